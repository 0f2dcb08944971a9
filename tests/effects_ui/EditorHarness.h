#pragma once
// A headless effects editor on a chosen device, a recording delegate and
// helpers that let the editor's timers, animations and background work run.
#include "effects/ImageUtility.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageEditor.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

struct RecordingDelegate : PXImageEditorDelegate {
    std::vector<Image> finished;
    int cancels = 0;
    bool answerCancel = false;
    void imageEditorDidFinishEdittingWithImage(PXImageEditorViewController* editor,
                                               const Image& image) override {
        finished.push_back(image);
        if (!image.isNull())
            editor->close();
    }
    bool imageEditorDidCancel(PXImageEditorViewController*) override {
        ++cancels;
        return answerCancel;
    }
};

// A small picture with smooth colour changes, so every filter shows.
inline Image samplePicture(int w = 96, int h = 72) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 + x * 200 / w, 30 + y * 200 / h, 220 - (x + y) * 180 / (w + h)));
    return Image(img);
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs_ = new ScriptedDialogs;
        Dialogs::setShared(std::unique_ptr<Dialogs>(dialogs_));
        useDevice(false, {375, 667});
    }
    void TearDown() override {
        editor_.reset();
        settle(50);
        Screen::setIdiom(Screen::Idiom::Pad);
        Screen::setBottomSafeAreaInset(0);
    }

    void useDevice(bool pad, QSizeF screen) {
        Screen::setIdiom(pad ? Screen::Idiom::Pad : Screen::Idiom::Phone);
        Screen::setSize(screen);
    }

    PXImageEditorViewController& open(const Image& image = samplePicture(), PXEditorBackdrop backdrop = {}) {
        editor_ = std::make_unique<PXImageEditorViewController>(image, &delegate_, nullptr, std::move(backdrop));
        editor_->resize(Screen::size().toSize());
        editor_->show();
        settle(10);
        return *editor_;
    }

    // Lets timers, animations, queued and background work run for `ms`.
    static void settle(int ms = 400) {
        QElapsedTimer t;
        t.start();
        do {
            MainQueue::drain();
            QTest::qWait(5);
        } while (t.elapsed() < ms);
        MainQueue::drain();
    }

    // Lets the event loop run until `done` holds (or a generous limit passes): slides finish
    // late on a loaded machine, so a check after them waits on their end, not on a clock.
    template <class Done> static bool settleUntil(Done done, int limitMs = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > limitMs)
                return false;
            settle(10);
        }
        return true;
    }

    PXToolbarMenuItem* menuCell(const QString& type) {
        for (auto* c : editor_->menuItems())
            if (c->toolInfo() && c->toolInfo()->toolName == type)
                return c;
        return nullptr;
    }

    template <class Tool> Tool* openTool(const QString& type) {
        editor_->tappedMenuView(menuCell(type));
        settle(200);
        return dynamic_cast<Tool*>(editor_->currentTool());
    }

    // Presses "OK" and waits for the commit.
    void ok() {
        editor_->pushedDoneBtn();
        for (int i = 0; i < 200 && editor_->currentTool(); ++i)
            settle(10);
        settle(50);
    }

    TestEnv env_;
    ScriptedDialogs* dialogs_ = nullptr;
    RecordingDelegate delegate_;
    std::unique_ptr<PXImageEditorViewController> editor_;
};
