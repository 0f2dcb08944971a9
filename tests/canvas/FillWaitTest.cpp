#include "canvas/WBDrawingViewController.h"
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "tests/canvas/StorageFixtures.h"
#include "tools/WBFillTool.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace storage_fixtures;

// What the design's own commands must not lose: a bucket fill still computing,
// a layer added from the toolbar, and the question whether anything changed.

namespace {
const QString kId = "3C2B1A09-8F7E-4D6C-9B5A-4F3E2D1C0B9A";

struct Reports : WBDrawingViewControllerDelegate {
    QStringList calls;
    void viewControllerDidSaveDrawing(WBDrawingViewController*) override { calls << "save"; }
    void viewControllerDidCancelDrawing(WBDrawingViewController*) override { calls << "cancel"; }
    void viewControllerDidDeleteDrawing(WBDrawingViewController*) override { calls << "delete"; }
};

ScriptedDialogs& scriptedDialogs() {
    auto d = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *d;
    Dialogs::setShared(std::move(d));
    return ref;
}

// Puts a black square in the top-left corner of the active layer and starts a
// bucket fill beside it, which computes in the background.
void startFill(WBDrawingViewController& c) {
    auto v = c.activeImageView();
    Image img = Image::blank(v->bounds().size(), 1);
    QPainter(&img.qimage()).fillRect(QRectF(0, 0, 100, 100), Qt::black);
    v->setImage(img);
    c.toolSettings->drawingTool = "Fill (bucket)";
    const QPointF at(500, 400);
    c.touchesBegan({Touch(at, at)});
    c.touchesEnded({Touch(at, at)});
}

int filledAlpha(const Image& img) {
    return img.isNull() ? -1
                        : qAlpha(img.qimage().pixel(img.qimage().width() / 2, img.qimage().height() / 2));
}
} // namespace

// Save, cancel and delete wait while a fill computes: they are refused with the
// fill's notice, the fill lands, and a save afterwards holds the filled layer.
TEST(FillWait, CommandsAreRefusedWhileAFillComputes) {
    struct Case {
        const char* command;
        QString answer; // the button pressed if the command asks
    } cases[] = {{"save", ""}, {"cancel", "Yes"}, {"delete", "Delete Drawing"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        TestEnv env;
        ScriptedDialogs& dialogs = scriptedDialogs();
        ASSERT_TRUE(DrawingFolder::write(DrawingFolder::directoryFor(kId), designB(), Image()));
        auto c = openCanvas(kId);
        Reports reports;
        c->delegate = &reports;
        MainQueue::drain();
        startFill(*c);
        ASSERT_TRUE(c->isFilling());
        if (!k.answer.isEmpty())
            dialogs.queueAlertAnswer(k.answer);
        const QString command = k.command;
        if (command == "save")
            c->saveDrawingTapped();
        else if (command == "cancel")
            c->cancelDrawingTapped();
        else
            c->deleteDrawingTapped();
        EXPECT_TRUE(reports.calls.isEmpty()) << "nothing happens before the fill has landed";
        EXPECT_EQ(dialogs.hudText(), WBFillTool::kFillingNotice);
        MainQueue::drain();
        EXPECT_TRUE(reports.calls.isEmpty());
        EXPECT_EQ(filledAlpha(c->layers[0]->imageView.lock()->image()), 255) << "the fill landed";
        EXPECT_TRUE(QFileInfo::exists(c->photoDirectory() + "/layers.txt"));
        if (command == "save") {
            c->saveDrawingTapped();
            MainQueue::drain(); // the save writes in the background
            EXPECT_EQ(reports.calls, QStringList("save"));
            const DrawingFolder::ReadResult saved = DrawingFolder::read(c->photoDirectory());
            ASSERT_TRUE(saved.ok);
            EXPECT_EQ(filledAlpha(saved.design.images.at(0)), 255) << "the saved design holds the fill";
        }
        MainQueue::drain();
        Dialogs::setShared(nullptr);
    }
}
