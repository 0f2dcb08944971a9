#include "app/AppWindow.h"
#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "app/WBDrawingsViewController.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>
#include <map>
#include <set>
#include <gtest/gtest.h>

namespace {
// (screen, keys in portable text, command name)
using Entry = std::tuple<QString, QString, QString>;

// The README's table rows: "| Where | Keys | Command |".
std::set<Entry> readmeTable() {
    QFile f(POSTERLY_README);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::set<Entry> rows;
    static const QRegularExpression row(R"(^\|\s*(Gallery|Editor)\s*\|\s*([^|]+?)\s*\|\s*([^|]+?)\s*\|\s*$)");
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const auto m = row.match(line);
        if (m.hasMatch())
            rows.insert({m.captured(1), QKeySequence(m.captured(2)).toString(QKeySequence::PortableText),
                         m.captured(3)});
    }
    return rows;
}

void add(std::set<Entry>& out, const QString& where, const QKeySequence& key, const QString& name) {
    if (!key.isEmpty())
        out.insert({where, key.toString(QKeySequence::PortableText), name});
}

std::string describe(const std::set<Entry>& entries) {
    std::string s;
    for (const auto& [where, key, name] : entries)
        s += "| " + where.toStdString() + " | " + key.toStdString() + " | " + name.toStdString() + " |\n";
    return s;
}

std::set<Entry> missingFrom(const std::set<Entry>& a, const std::set<Entry>& b) {
    std::set<Entry> out;
    for (const Entry& e : a)
        if (!b.count(e))
            out.insert(e);
    return out;
}
} // namespace

// The README's shortcut table is the program's: every row names a command that answers those
// keys on that screen, and every command with keys has its row. A key answered twice on one
// screen is a fault too (Qt then runs neither).
TEST(Readme, ShortcutTableIsTheProgramsOwn) {
    TestEnv env;
    WBDrawingsViewController::setBackgroundVideoEnabled(false);
    AppWindow window(Screen::size(), WBAppDelegate::ScreenSet::iPhone6Plus);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::set<Entry> program;
    const auto collect = [&](const QString& where) {
        std::map<QString, int> perKey;
        for (QAction* a : window.findChildren<QAction*>()) {
            if (!a->isVisible() || a->shortcut().isEmpty())
                continue;
            // The window's own commands stand aside by being disabled; a screen's command is
            // disabled only for the moment (Undo with nothing to undo) and still listed.
            if (!a->isEnabled() && a->parent() == &window)
                continue;
            // Only what the shown screen answers: the window's own, or the shown screen's.
            bool shown = true;
            for (QObject* p = a->parent(); p && p != &window; p = p->parent())
                if (auto* w = qobject_cast<QWidget*>(p); w && !w->isVisible())
                    shown = false;
            if (!shown)
                continue;
            add(program, where, a->shortcut(), a->text());
            ++perKey[a->shortcut().toString()];
        }
        for (QToolButton* b : window.findChildren<QToolButton*>()) {
            if (b->isVisible() && !b->shortcut().isEmpty()) {
                add(program, where, b->shortcut(), b->accessibleName());
                ++perKey[b->shortcut().toString()];
            }
        }
        for (const auto& [key, count] : perKey)
            EXPECT_EQ(count, 1) << where.toStdString() << ": " << key.toStdString() << " answered twice";
    };
    collect("Gallery");
    window.openCanvas(QString()); // once the start-up recovery has run
    ASSERT_TRUE(QTest::qWaitFor([&] {
        MainQueue::drain();
        return window.canvas() != nullptr;
    }));
    MainQueue::drain();
    collect("Editor");

    const std::set<Entry> readme = readmeTable();
    ASSERT_GT(readme.size(), 10u);
    EXPECT_TRUE(missingFrom(readme, program).empty())
        << "rows of the README no command answers:\n" << describe(missingFrom(readme, program));
    EXPECT_TRUE(missingFrom(program, readme).empty())
        << "commands the README does not list:\n" << describe(missingFrom(program, readme));
}
