/*
 * Drives one editor window per device profile and zoom, triggers each toolbar command that
 * presents a panel or popover, then the effects editor, and collects layout faults from faults()
 * into one list that is checked once at the end. nameOf turns each widget into a readable path for
 * the messages, and scrolled exempts widgets whose place is set by a scroll area. settle runs
 * between every step so that a presentation or dismissal has finished before anything is measured.
 */
#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "canvas/WBDrawingViewController.h"
#include "effects/ui/PXImageEditor.h"
#include "panels/PanelScreen.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/Presenter.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

// Every panel and popover of the editor, and the effects editor, on every device profile, with the device
// screen shown smaller and larger than its points: each control lies whole inside the device screen and
// inside the widget that holds it, and no label shows its text cut off or shortened.

namespace {
// Builds a path from the widget up through its parents, using the object name or else the class
// name, and stops after the popover card, full-screen panel or effects editor root, so a label
// might read "popoverCard/QWidget/titleLabel".
QString nameOf(const QWidget* w) {
    QStringList parts;
    for (; w; w = w->parentWidget()) {
        // Prepending while walking upward keeps the outermost ancestor first in the joined path.
        parts.prepend(w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName());
        if (w->objectName() == "popoverCard" || w->objectName() == "fullScreenPanel" ||
            w->inherits("PXImageEditorViewController"))
            break;
    }
    return parts.join('/');
}

// True when an ancestor strictly between w and top is the viewport of a scroll area; such widgets
// may lie outside their holder by design, since scrolling moves them.
bool scrolled(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return true;
    return false;
}

// What does not fit inside `frame`, shown on `screen` (both in the coordinates of frame's parent).
QStringList faults(QWidget* frame, QRect screen) {
    // Faults collect as readable messages rather than failing at once, so one panel can report
    // every problem it has.
    QStringList out;
    if (!screen.contains(frame->geometry()))
        out << QString("the screen %1 leaves the screen %2")
                   .arg(QString("%1,%2 %3x%4")
                            .arg(frame->x())
                            .arg(frame->y())
                            .arg(frame->width())
                            .arg(frame->height()),
                        QString("%1,%2 %3x%4")
                            .arg(screen.x())
                            .arg(screen.y())
                            .arg(screen.width())
                            .arg(screen.height()));
    // No button lies over another (the effects editor's target switch once covered its Cancel).
    QList<QAbstractButton*> buttons;
    // Hidden and scrolled buttons are left out; the first could not cover anything on screen, and
    // the second move with their scroll area.
    for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(frame) && !scrolled(b, frame))
            buttons << b;
    // Each unordered pair is compared once; geometry is mapped into frame's coordinates because
    // the buttons may sit under different parents.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            const QRect a(buttons[i]->mapTo(frame, QPoint(0, 0)), buttons[i]->size());
            const QRect b(buttons[j]->mapTo(frame, QPoint(0, 0)), buttons[j]->size());
            // A button nested inside another button always intersects it, so ancestor pairs are
            // not counted as overlaps.
            if (a.intersects(b) && !buttons[i]->isAncestorOf(buttons[j]) &&
                !buttons[j]->isAncestorOf(buttons[i]))
                out << nameOf(buttons[i]) + " and " + nameOf(buttons[j]) + " overlap";
        }
    for (QWidget* w : frame->findChildren<QWidget*>()) {
        // Top-level windows are skipped because their geometry is not relative to the parent they
        // are attached to.
        if (!w->isVisibleTo(frame) || w->isWindow() || scrolled(w, frame))
            continue;
        // geometry() is in the parent's coordinates and rect() starts at 0,0, so this asks whether
        // the widget lies whole inside its parent.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            out << nameOf(w) + " is cut off by what holds it";
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->text().isEmpty() && !Qt::mightBeRichText(label->text())) {
            // The margin is taken off each side of the contents rect, which leaves the room the
            // text is actually laid out in.
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
            // Passing the label's own alignment and word wrap makes the measurement wrap and place
            // the text the way the label does.
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
            // One pixel of slack absorbs rounding: with room 100x20, a needed 101x20 passes and
            // 102x20 is reported.
            if (needed.width() > room.width() + 1 || needed.height() > room.height() + 1)
                out << QString("%1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(nameOf(label), label->text())
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height());
        }
        // A direct child label ending in the ellipsis character while the panel's own title does
        // not means the title was shortened to fit.
        if (auto* panel = dynamic_cast<PanelScreen*>(w))
            for (QLabel* title : panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                if (title->isVisibleTo(frame) && title->text().endsWith(QChar(0x2026)) &&
                    !panel->title().endsWith(QChar(0x2026)))
                    out << nameOf(title) + " shortens \"" + panel->title() + "\"";
    }
    return out;
}

// Four rounds let work that the main queue posts to Qt events, and the reverse, go through a few
// hops before layouts are read.
void settle() {
    for (int i = 0; i < 4; ++i) {
        MainQueue::drain();
        QApplication::processEvents();
    }
}
} // namespace

// Every problem is added to one list with its profile, zoom and command, so a single run shows all
// the failures together.
TEST(ScreenFit, EveryPanelFitsItsScreenOnEveryProfile) {
    // The toolbar commands that open a panel or a popover.
    const char* const commands[] = {
        "ToolSizeButton",         "TransparencyButton", "color1Button", "color2Button",
        "textToolSettingsButton", "drawingToolButton",  "toolSettings", "layerButton",
        "newbrushButton",         "coloredBrushButton", "moreButton"};
    QStringList all;
    // Tablets are also checked smaller than their points to catch tight layouts; phones are
    // checked only at their size and larger.
    for (const DeviceProfile& profile : DeviceProfile::all()) {
        // Tablets shown smaller and larger than their points; phones as large or larger.
        const std::vector<double> zooms =
            profile.isPad() ? std::vector<double>{0.8, 1.4} : std::vector<double>{1.0, 1.4};
        for (double zoom : zooms) {
            // A fresh environment for each zoom keeps state from one window out of the next.
            TestEnv env(profile.scale);
            // The profile is made current after the environment is set up, so the window built
            // below takes this profile's idiom and size.
            profile.makeCurrent();
            // Scripted dialogs keep a command from blocking on a real modal dialog.
            Dialogs::setShared(std::make_unique<ScriptedDialogs>());
            CanvasWindow window(profile.size);
            const int bar = window.menuBar()->sizeHint().height();
            // The menu bar height is added so the area below it gets the zoomed size, e.g. a
            // 1024x768 tablet at 0.8 becomes 819x614 plus the bar.
            window.resize(int(profile.size.width() * zoom), int(profile.size.height() * zoom) + bar);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settle();
            EditorScreen& screen = window.screen();
            Presenter& presenter = screen.presenter();
            for (const char* command : commands) {
                const QString where = QString("%1 at %2: %3").arg(profile.name).arg(zoom).arg(command);
                QAction* a = window.findChild<QAction*>(command);
                // A missing command is recorded as a fault rather than skipped quietly, so a
                // renamed action cannot hide a panel from the check.
                if (!a) {
                    all << where + ": no such command";
                    continue;
                }
                // Enabling the action first lets the command run even where the current editor
                // state would have disabled it.
                a->setEnabled(true);
                a->trigger();
                settle();
                if (!presenter.isPresenting())
                    continue; // not a panel on this profile (the command works in place)
                // The presented frame is checked against the device screen rectangle, rounded
                // outward to whole pixels.
                for (const QString& f : faults(presenter.frame(), screen.screenRect().toAlignedRect()))
                    all << where + ": " + f;
                // Each command's panel is dismissed and settled before the next trigger, so only
                // one presentation is ever measured.
                presenter.dismiss();
                settle();
            }
            // The effects editor over the window.
            const QString where = QString("%1 at %2: effects editor").arg(profile.name).arg(zoom);
            window.findChild<QAction*>("efxButton")->trigger();
            settle();
            if (auto* editor = window.findChild<PXImageEditorViewController*>()) {
                // The editor is measured against its parent's whole area, since it covers the
                // window rather than a presented screen.
                for (const QString& f : faults(editor, editor->parentWidget()->rect()))
                    all << where + ": " + f;
                // Deleting the editor removes it before the window closes, so it is not present
                // when the next window is built.
                delete editor;
                settle();
            } else {
                all << where + ": did not open";
            }
            window.close();
            MainQueue::drain();
        }
    }
    // The desktop default profile is restored so later tests do not run under the last phone or
    // tablet profile.
    DeviceProfile::desktopDefault().makeCurrent();
    EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
}
