/*
 * Tests WidgetDialogs, the widget-based prompts, alerts, sheets and notices, against a real window
 * that is shown on screen. Each dialog call returns at once and answers later through a callback.
 * Tests therefore find the open dialog among the window's children and act on it. They then call
 * settle to run queued deletions before checking the answer and that the dialog is gone. A
 * WidgetDialogs built with a window parents its dialogs to that window; the last two tests build
 * one without a window and check that a sheet asked for from a picker that deletes itself still
 * lands on the window.
 */
#include "platform/ui/WidgetDialogs.h"

#include "platform/ui/StyledAlert.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
class WidgetDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 300);
        window.show();
    }
    // Runs queued deletions and events without blocking.
    static void settle() {
        // Dialogs remove themselves by deferred deletion; flushing it here lets a test see them
        // gone without running an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template <class T> T* openDialog() {
        const auto found = window.findChildren<T*>();
        // The last match is taken as the newest dialog; the result is null when none is open.
        return found.isEmpty() ? nullptr : found.back();
    }

    QWidget window;
    WidgetDialogs dialogs{&window};
};

// Returns the first button whose text matches exactly, or null.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& title) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == title)
            return b;
    return nullptr;
}
} // namespace

TEST_F(WidgetDialogsTest, PromptReturnsAtOnceAndAnswersWithTheTextOrNothing) {
    std::vector<std::optional<QString>> answers;
    dialogs.promptForText("Text Tool", "Enter the text to draw.", "start",
                          [&](auto a) { answers.push_back(a); });
    auto* dialog = openDialog<QInputDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(answers.empty()); // nothing blocked, nothing answered yet
    EXPECT_TRUE(dialog->isVisible());
    // Window-modal, so it blocks the window it sits on without blocking other top-level windows.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), "Text Tool");
    EXPECT_EQ(dialog->labelText(), "Enter the text to draw.");
    EXPECT_EQ(dialog->textValue(), "start");
    EXPECT_EQ(dialog->okButtonText(), "Ok");
    EXPECT_EQ(dialog->cancelButtonText(), "Cancel");
    dialog->setTextValue("hello");
    // Accepting answers with the edited text, not the starting text.
    dialog->accept();
    settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], QString("hello"));
    EXPECT_EQ(openDialog<QInputDialog>(), nullptr); // cleaned up

    dialogs.promptForText("T", "M", "", [&](auto a) { answers.push_back(a); });
    // Rejecting answers with nullopt, not with the empty starting text.
    openDialog<QInputDialog>()->reject();
    settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::nullopt);
}

TEST_F(WidgetDialogsTest, AlertAnswersWithThePressedButtonAndWithCancelWhenDismissed) {
    struct Case {
        QStringList buttons;
        QString press; // empty: dismiss with Escape
        QString answer;
    };
    // Escape answers Cancel when that button exists and the first button otherwise; an empty
    // button list gives a single OK button.
    const Case cases[] = {
        {{"Delete", "Cancel"}, "Delete", "Delete"},
        {{"Delete", "Cancel"}, "", "Cancel"},
        {{"Save", "Discard"}, "", "Save"}, // no "Cancel": the first button stands for it
        {{}, "OK", "OK"},
        {{}, "", "OK"},
    };
    for (const Case& c : cases) {
        QStringList answers;
        dialogs.alert("Title", "Message", c.buttons, [&](QString a) { answers << a; });
        auto* box = openDialog<QMessageBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Title");
        EXPECT_EQ(box->informativeText(), "Message");
        // An empty list still gives one button, hence the floor of 1.
        EXPECT_EQ(box->buttons().size(), std::max<qsizetype>(c.buttons.size(), 1));
        if (c.press.isEmpty()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent straight to the box, so the key reaches it whatever has focus.
            QApplication::sendEvent(box, &esc);
        } else {
            buttonTitled(box, c.press)->click();
        }
        settle();
        EXPECT_EQ(answers, QStringList{c.answer}) << c.buttons.join(",").toStdString();
        EXPECT_EQ(openDialog<QMessageBox>(), nullptr);
    }
}

TEST_F(WidgetDialogsTest, HeadsUpNoticeIsCentredStaysCentredAndHides) {
    EXPECT_FALSE(dialogs.hudVisible());
    dialogs.showHud("Saving", false);
    ASSERT_TRUE(dialogs.hudVisible());
    QWidget* plain = dialogs.hudWidget();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->parentWidget(), &window);
    EXPECT_EQ(plain->accessibleName(), "Saving");
    // Centred to within one pixel of the window's centre.
    EXPECT_LE((plain->geometry().center() - window.rect().center()).manhattanLength(), 1);
    const int plainHeight = plain->height();

    dialogs.showHud("Working", true); // replaces the first; the spinner makes it taller
    QWidget* busy = dialogs.hudWidget();
    ASSERT_NE(busy, nullptr);
    // Only one notice exists at a time: a second showHud replaces the first, and the notice is
    // found by its object name, hud.
    EXPECT_EQ(window.findChildren<QWidget*>("hud").size(), 1);
    EXPECT_GT(busy->height(), plainHeight);

    window.resize(800, 500);
    // settle lets any work that follows the resize run before the centre is checked again.
    settle();
    EXPECT_LE((busy->geometry().center() - window.rect().center()).manhattanLength(), 1);

    dialogs.hideHud();
    EXPECT_FALSE(dialogs.hudVisible());
    // Hiding removes the widget as well as hiding it: the pointer becomes null and no child named
    // hud remains.
    EXPECT_EQ(dialogs.hudWidget(), nullptr);
    EXPECT_TRUE(window.findChildren<QWidget*>("hud").isEmpty());
}

TEST_F(WidgetDialogsTest, PromptWhoseWindowClosesUnansweredCallsNothing) {
    int calls = 0;
    {
        QWidget other;
        other.show();
        WidgetDialogs local(&other);
        // The callback must not run when the prompt dies with its window and its WidgetDialogs
        // instead of being answered.
        local.promptForText("T", "M", "", [&](auto) { ++calls; });
        local.showHud("Busy", true);
    } // window and dialogs gone with the prompt still open
    // Deletions queued during the teardown run here, and none of them may call back.
    settle();
    EXPECT_EQ(calls, 0);
}

// The styled alert covers its window, answers with the button clicked, Escape
// means "Cancel", and it is gone afterwards; the tint reaches the choices.
TEST_F(WidgetDialogsTest, StyledAlertAnswersWithItsButtonsAndEscapeCancels) {
    std::vector<QString> answers;
    // The #FFD110 given here is the colour the test expects to find painted on the Landscape
    // button.
    const Dialogs::AlertStyle style{"menuIcon.png", "#FFD110", true, QString()};
    dialogs.styledAlert(style, QString(), "What kind?", {"Portrait", "Landscape", "Cancel"},
                        [&](const QString& b) { answers.push_back(b); });
    auto* alert = openDialog<StyledAlert>();
    ASSERT_NE(alert, nullptr);
    // The alert is an overlay the size of its window, with its card placed at least partly inside
    // it.
    EXPECT_EQ(alert->geometry(), window.rect());
    EXPECT_TRUE(alert->card()->geometry().intersects(window.rect()));
    QPushButton* landscape = nullptr;
    for (QPushButton* b : alert->findChildren<QPushButton*>())
        if (b->text() == "Landscape")
            landscape = b;
    ASSERT_NE(landscape, nullptr);
    const QImage look = landscape->grab().toImage();
    // Six pixels in, at mid height, the button shows the tint, compared in Qt's lower-case #rrggbb
    // form.
    EXPECT_EQ(look.pixelColor(6, look.height() / 2).name(), "#ffd110");
    QTest::mouseClick(landscape, Qt::LeftButton);
    settle();
    EXPECT_EQ(answers, std::vector<QString>{"Landscape"});
    EXPECT_EQ(openDialog<StyledAlert>(), nullptr);

    dialogs.styledAlert(style, QString(), "What kind?", {"Portrait", "Landscape", "Cancel"},
                        [&](const QString& b) { answers.push_back(b); });
    alert = openDialog<StyledAlert>();
    ASSERT_NE(alert, nullptr);
    window.resize(700, 500);
    settle();
    EXPECT_EQ(alert->geometry(), window.rect()); // follows its window
    // Escape answers Cancel, which here is also one of the buttons.
    QTest::keyClick(alert, Qt::Key_Escape);
    settle();
    EXPECT_EQ(answers, (std::vector<QString>{"Landscape", "Cancel"}));
    EXPECT_EQ(openDialog<StyledAlert>(), nullptr);
}

// A success notice sits the given distance from the centre, but never off the window.
TEST_F(WidgetDialogsTest, SuccessNoticeSitsAtItsOffsetInsideTheWindow) {
    window.resize(400, 700);
    settle();
    // Negative offsets place the notice above the centre and positive ones below it, each to
    // within 1.5 pixels.
    for (double offset : {-105.0, 100.0, -80.0}) {
        dialogs.showSuccessHud("Design saved", offset);
        QWidget* hud = dialogs.hudWidget();
        ASSERT_NE(hud, nullptr);
        EXPECT_NEAR(hud->geometry().center().y() - window.rect().center().y(), offset, 1.5) << offset;
        EXPECT_NEAR(hud->geometry().center().x(), window.rect().center().x(), 1);
    }
    window.resize(400, 200);
    settle();
    // An offset of 400 in a 200-pixel-high window would put the notice off the bottom, so it is
    // kept inside the window.
    dialogs.showSuccessHud("Design saved", 400);
    EXPECT_LE(dialogs.hudWidget()->geometry().bottom(), window.rect().bottom());
    dialogs.hideHud();
}

// A picker that reports its choice and then closes and deletes itself must
// not take the sheet the report opened with it (the application's dialogs
// follow the active window, which is the picker at that moment).
TEST_F(WidgetDialogsTest, SheetAskedFromASelfDeletingDialogOutlivesIt) {
    // Built without a window, so it places each dialog on whichever window is active when the
    // dialog is asked for.
    WidgetDialogs followsActive;
    auto asks = [&](const QString& kind) {
        if (kind == "sheet")
            followsActive.actionSheet("Import", "", {"Full size", "Fit"}, [](QString) {});
        else if (kind == "alert")
            followsActive.alert("Title", "", {"OK"}, [](QString) {});
        else
            followsActive.promptForText("T", "M", "", [](auto) {});
    };
    for (const QString kind : {"sheet", "alert", "prompt"}) {
        SCOPED_TRACE(kind.toStdString());
        auto* picker = new QDialog(&window);
        // The picker deletes itself when it closes.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->show();
        QApplication::setActiveWindow(picker);
        // QPointer becomes null once the picker is deleted, which confirms it is gone before the
        // checks.
        QPointer<QDialog> watched = picker;
        asks(kind);
        // Closing right after the ask is the moment the new dialog could be taken down along with
        // its parent.
        picker->close();
        settle();
        ASSERT_TRUE(watched.isNull());
        QDialog* open = nullptr;
        // The visible dialog left over must be the one just asked for, parented to the window
        // rather than to the deleted picker.
        for (QDialog* d : window.findChildren<QDialog*>())
            if (d->isVisible())
                open = d;
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->parentWidget(), &window);
        // Rejected so that it does not stay open into the next kind.
        open->reject();
        settle();
    }
}

// Without a window manager nobody makes the window active again when a dialog closes: a picker
// opened then has no parent of its own. What it reports must still open on the window, not on
// the picker that deletes itself right after.
TEST_F(WidgetDialogsTest, SheetAskedFromAParentlessSelfDeletingDialogOpensOnTheWindow) {
    WidgetDialogs followsActive;
    // The picker has no parent, so no window can be reached from it; the sheet must still reach
    // the fixture's window.
    auto* picker = new QDialog;
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->show();
    QApplication::setActiveWindow(picker);
    QPointer<QDialog> watched = picker;
    followsActive.actionSheet("Import", "", {"Full size", "Fit"}, [](QString) {});
    picker->close();
    settle();
    ASSERT_TRUE(watched.isNull());
    QDialog* open = nullptr;
    for (QDialog* d : window.findChildren<QDialog*>())
        if (d->isVisible())
            open = d;
    ASSERT_NE(open, nullptr) << "the sheet went with the picker";
    EXPECT_EQ(open->parentWidget(), &window);
    open->reject();
    settle();
}
