/*
 * Tests the design storage flows through the canvas and DrawingFolder on disk: opening new,
 * existing, damaged, refused and badly named designs, then saving, failed saves, flattening,
 * cropping, cancel and delete, auto-save and the saving notice. Reports records the delegate's
 * save, cancel and delete calls. scriptedDialogs installs dialogs that record alerts and the
 * progress notice, and answer questions from a queue. paintTestStack builds a known four-colour
 * layer stack. Each test creates a TestEnv first and then writes any design it needs before
 * opening the canvas on it.
 */
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "document/LayerListArchive.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "platform/Uuid.h"
#include "tests/canvas/StorageFixtures.h"

#include <QtGui/QImageReader>
#include <gtest/gtest.h>

using namespace storage_fixtures;

namespace {
// A fixed UUID-shaped id, so the design's folder path is known before any canvas opens it.
const QString kId = "F1E2D3C4-B5A6-4978-8695-A4B3C2D1E0F9";

struct Reports : WBDrawingViewControllerDelegate {
    QStringList calls;
    void viewControllerDidSaveDrawing(WBDrawingViewController*) override { calls << "save"; }
    void viewControllerDidCancelDrawing(WBDrawingViewController*) override { calls << "cancel"; }
    void viewControllerDidDeleteDrawing(WBDrawingViewController*) override { calls << "delete"; }
};

// Ownership of the new dialogs moves into Dialogs::setShared. The returned reference is to that
// installed instance, so alerts shown afterwards are recorded in it.
ScriptedDialogs& scriptedDialogs() {
    auto d = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *d;
    Dialogs::setShared(std::move(d));
    return ref;
}

QString folder() {
    return DrawingFolder::directoryFor(kId);
}

// A picture of the whole layer area in one colour.
Image filled(const WBDrawingViewController& c, QColor colour) {
    // A scale-1 picture the size of the layer container, filled in one colour.
    Image img = Image::blank(c.layerContainerView->bounds().size(), 1);
    img.qimage().fill(colour);
    return img;
}

// at() throws for an index past the end, and the view is reached through the layer's weak pointer.
void setLayerImage(WBDrawingViewController& c, std::size_t i, Image image) {
    c.layers.at(i)->imageView.lock()->setImage(std::move(image));
}

// Three new layers over the canvas's top layer, which turns opaque red: an
// empty one, a blue one at transparency 50 and a hidden green one on top.
void paintTestStack(WBDrawingViewController& c) {
    // New layers go on top, so after three additions the list is, top first: new, new, new, the
    // original. The original ends up at index 3.
    c.addNewLayer();
    c.addNewLayer();
    c.addNewLayer();
    setLayerImage(c, 0, filled(c, Qt::green));
    c.layers[0]->visible = false;
    c.setupLayerVisibility(c.layers[0]);
    setLayerImage(c, 1, filled(c, Qt::blue));
    c.layers[1]->transparency = 50;
    c.setupLayerVisibility(c.layers[1]);
    setLayerImage(c, 3, filled(c, Qt::red));
}
} // namespace

// A new design gets a UUID id and one layer. The auto-save name is a second UUID, different from
// the design id. Its folder holds only the undo folder, with one undo step at position 0.
TEST(StorageFlow, ANewDesignStartsWithOneLayerAndOnlyAnUndoFolder) {
    TestEnv env;
    auto c = openCanvas();
    MainQueue::drain();
    EXPECT_TRUE(Uuid::isUuidString(c->drawingID));
    EXPECT_TRUE(c->isNewDrawing);
    ASSERT_EQ(c->layers.size(), 1u);
    EXPECT_EQ(c->layers[0]->layerName, "Brush Layer #1");
    // The auto-save name is a separate UUID. The design id is kept under its own key.
    const QString autosaveName = UserDefaults::standard().stringForKey("autosaveNameString");
    EXPECT_TRUE(Uuid::isUuidString(autosaveName));
    EXPECT_NE(autosaveName, c->drawingID);
    EXPECT_EQ(UserDefaults::standard().stringForKey("autosaveDesignString"), c->drawingID)
        << "recovery knows whose undo steps the auto-save goes with";
    EXPECT_EQ(entries(c->photoDirectory()), QStringList({"undo"}));
    EXPECT_EQ(c->undoStackLocation, 0);
    EXPECT_EQ(c->undoStackCount, 1);
}

// Opening design A from disk must give back the same records, pictures and title. Its id becomes
// the auto-save name.
TEST(StorageFlow, OpeningAnExistingDesignShowsItsLayersAndTitle) {
    TestEnv env;
    ASSERT_TRUE(DrawingFolder::write(folder(), designA(), Image()));
    auto c = openCanvas(kId);
    EXPECT_FALSE(c->isNewDrawing);
    EXPECT_EQ(c->drawingTitle, designA().title);
    EXPECT_EQ(UserDefaults::standard().stringForKey("autosaveNameString"), kId);
    EXPECT_TRUE(sameDesign(c->snapshotOfDrawing(), designA()));
    // Views back to front are the layers bottom up; visibility and alpha applied.
    const auto& views = c->layerContainerView->subviews();
    ASSERT_EQ(views.size(), 3u);
    // Layers are listed top first, while subviews run back to front, so layer i is view 2 - i.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(views[2 - i].get(), c->layers[i]->imageView.lock().get());
    EXPECT_TRUE(views[1]->isHidden());
    // The bottom view belongs to design A's bottom layer, whose transparency of 25 shows as alpha
    // 0.75. The hidden middle layer's view is hidden.
    EXPECT_DOUBLE_EQ(views[0]->alpha(), 0.75);
}

// What cannot be read is reported once, and the folder is left as it was
// until the user saves.
TEST(StorageFlow, ADamagedDesignOpensWithWarningsAndIsNotOverwritten) {
    TestEnv env;
    ScriptedDialogs& dialogs = scriptedDialogs();
    ASSERT_TRUE(DrawingFolder::write(folder(), designA(), Image()));
    // The top layer's picture file is overwritten with bytes that are not an image.
    const QString damaged = folder() + "/0B6F3C7E-1D2A-4E55-9A41-6F0C2B7D8E10.png";
    putFile(damaged, "not a picture");
    const QByteArray list = fileBytes(folder() + "/layers.txt");

    auto c = openCanvas(kId);
    // All unreadable parts are reported in a single alert, naming the damaged layer.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Some parts of this drawing could not be read");
    EXPECT_TRUE(dialogs.shown()[0].message.contains("Brush Layer #2"))
        << dialogs.shown()[0].message.toStdString();
    ASSERT_EQ(c->layers.size(), 3u);
    // The damaged layer still opens, with a null picture in place of its content.
    EXPECT_TRUE(c->layers[0]->imageView.lock()->image().isNull());

    stroke(*c, 300);
    c->autoSaveCurrentDrawing();
    MainQueue::drain();
    // Drawing and auto-saving after the warning leave both the damaged file and the layer list
    // byte for byte as they were.
    EXPECT_EQ(fileBytes(damaged), "not a picture");
    EXPECT_EQ(fileBytes(folder() + "/layers.txt"), list);
}

// Only UUID-shaped names open as designs. "backup" is a folder of the drawings folder too, but
// opened as a design its save would move the backup aside and delete it.
TEST(StorageFlow, AnUnusableDrawingIdOpensANewDesign) {
    // One id tries to climb out of the drawings folder. The other names the backup folder. A
    // backup of design A is written first so its survival can be checked.
    for (const QString id : {"../../escape", "backup"}) {
        SCOPED_TRACE(id.toStdString());
        TestEnv env;
        ScriptedDialogs& dialogs = scriptedDialogs();
        ASSERT_TRUE(DrawingFolder::write(DrawingFolder::backupDirectory(), designA(), Image()));
        auto c = openCanvas(id);
        EXPECT_TRUE(Uuid::isUuidString(c->drawingID));
        EXPECT_TRUE(c->isNewDrawing);
        EXPECT_EQ(c->layers.size(), 1u);
        // The single alert explains why a new design was opened instead.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(c->saveCurrentDrawing());
        MainQueue::drain();
        // entries lists names sorted, so the expected list is sorted too. Only the new design's
        // folder and the backup remain.
        QStringList expected{c->drawingID, DrawingFolder::kBackupName};
        expected.sort();
        EXPECT_EQ(entries(DrawingFolder::drawingsDirectory()), expected);
        const DrawingFolder::ReadResult backup = DrawingFolder::read(DrawingFolder::backupDirectory());
        EXPECT_TRUE(sameDesign(backup.design, designA())) << "the backup is left as it was";
    }
}

// Design B has two layers and paintTestStack adds three. One of the five, the empty one, writes no
// picture, so the folder should hold four layer PNGs plus flat.png, layers.txt and title.txt,
// seven entries in all. The save is reported only after the queued write runs. The auto-save
// backup and keys are cleared, and the canvas tears down 5 s later.
TEST(StorageFlow, SavingWritesTheDesignReportsAndTearsDownLater) {
    TestEnv env;
    ASSERT_TRUE(DrawingFolder::write(folder(), designB(), Image()));
    auto c = openCanvas(kId);
    Reports reports;
    c->delegate = &reports;
    paintTestStack(*c);
    c->drawingTitle = "Sommerfest";
    stroke(*c, 300); // an undo step inside the folder
    c->autoSaveCurrentDrawing();

    c->saveDrawingTapped();
    EXPECT_TRUE(reports.calls.isEmpty()) << "reported before the files are on disk";
    MainQueue::drain();
    EXPECT_EQ(reports.calls, QStringList({"save"}));
    const QString f = folder();
    QStringList expected = {"flat.png", "layers.txt", "title.txt"};
    for (const auto& l : c->layers)
        if (!l->imageView.lock()->image().isNull())
            expected << l->layerID + ".png";
    expected.sort();
    EXPECT_EQ(entries(f), expected);   // no undo folder, no PNG of the replaced layers
    EXPECT_EQ(expected.size(), 3 + 4); // four of the five layers have pictures
    EXPECT_EQ(fileBytes(f + "/title.txt"), "Sommerfest");
    // Despite the .png name, flat.png holds JPEG data: its first bytes are the JPEG start marker.
    EXPECT_TRUE(fileBytes(f + "/flat.png").startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(sameDesign(DrawingFolder::read(f).design, c->snapshotOfDrawing()));
    EXPECT_FALSE(QFileInfo::exists(DrawingFolder::backupDirectory()));
    EXPECT_FALSE(UserDefaults::standard().hasKey("autosaveNameString"));
    EXPECT_FALSE(UserDefaults::standard().hasKey("autosaveDesignString"));

    LogCapture log;
    // At 4.9 s the canvas is still intact. At 5.1 s its layers and views have been released.
    Scheduler::shared().advance(4.9);
    EXPECT_FALSE(c->isClearingCash);
    Scheduler::shared().advance(0.2);
    EXPECT_TRUE(c->isClearingCash);
    EXPECT_TRUE(c->layers.empty());
    EXPECT_TRUE(c->screenView->subviews().empty());
    EXPECT_TRUE(log.contains("Old Views released from memory"));
}

// A plain file sitting where the folder's aside copy must go makes the save fail. The user gets an
// alert and no report, the canvas never tears down, and the folder keeps design B.
TEST(StorageFlow, AFailedSaveKeepsTheCanvasOpenAndTheOldDesign) {
    TestEnv env;
    ScriptedDialogs& dialogs = scriptedDialogs();
    ASSERT_TRUE(DrawingFolder::write(folder(), designB(), Image()));
    auto c = openCanvas(kId);
    Reports reports;
    c->delegate = &reports;
    MainQueue::drain();
    putFile(DrawingFolder::bakTwin(folder()), "a file where the folder must go aside");
    stroke(*c, 300);

    c->saveDrawingTapped();
    MainQueue::drain();
    EXPECT_TRUE(reports.calls.isEmpty());
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().title, "The drawing could not be saved");
    // Even 10 s later no teardown has started.
    Scheduler::shared().advance(10);
    EXPECT_FALSE(c->isClearingCash);
    EXPECT_TRUE(sameDesign(DrawingFolder::read(folder()).design, designB()));
}

// The flat image is cropped to the visible area, at scale 1 and the size of the touch view. Blue
// at transparency 50 over opaque red blends to (128, 0, 127). The hidden green layer contributes
// nothing.
TEST(StorageFlow, TheFlatImageIsTheVisibleAreaOfTheVisibleLayers) {
    TestEnv env;
    auto c = openCanvas();
    paintTestStack(*c);
    // A marker at the crop's top-left corner, in the bottom layer.
    const QPoint corner(int(-c->layerContainerView->frame().x()), int(VisibleDrawingRect::saveViewOriginY));
    // The white marker sits at the container point that becomes flat pixel (0, 0): the container's
    // negative x offset, and the visible rect's top.
    Image bottom = c->layers[3]->imageView.lock()->image();
    bottom.qimage().setPixelColor(corner, Qt::white);
    setLayerImage(*c, 3, bottom);

    const Image flat = c->getFlattenedImageOfDrawing();
    EXPECT_EQ(flat.scale(), 1.0);
    EXPECT_EQ(flat.pixelSize(), c->touchView->frame().size().toSize());
    // Red under half-transparent blue; the hidden green is absent.
    EXPECT_EQ(pixelAt(flat, 10, 10), QColor(128, 0, 127));
    // White under half-transparent blue gives (128, 128, 255), which proves the crop starts
    // exactly at the marker.
    EXPECT_EQ(pixelAt(flat, 0, 0), QColor(128, 128, 255));

    const QString path = env.documents() + "/flat.png";
    ASSERT_TRUE(c->saveFlatDrawing(path));
    // The path ends in .png, yet the written file is read back as JPEG at the flat image's pixel
    // size.
    EXPECT_EQ(QImageReader(path).format(), "jpeg");
    EXPECT_EQ(QImageReader(path).size(), flat.pixelSize());
}

// A rectangle inside the 100x50 picture keeps its own size. One from (90, 40) keeps the 10x10 that
// overlaps, and one entirely outside gives a 0x0 null image. From (-5, -5) only the 5x5 overlap
// survives. The pixels must equal a plain QImage copy of the intersection.
TEST(StorageFlow, CroppingKeepsTheOverlapOnly) {
    TestEnv env;
    auto c = openCanvas();
    const Image img = picture(1, QSize(100, 50));
    struct Case {
        QRect rect;
        QSize size;
    } cases[] = {{{10, 5, 20, 10}, {20, 10}},
                 {{90, 40, 50, 50}, {10, 10}},
                 {{200, 0, 10, 10}, {0, 0}},
                 {{-5, -5, 10, 10}, {5, 5}}};
    for (const auto& k : cases) {
        const Image part = c->cropImageRect(img, k.rect);
        EXPECT_EQ(part.pixelSize(), k.size);
        if (!part.isNull()) {
            EXPECT_EQ(part.qimage(), img.qimage().copy(k.rect.intersected(QRect(0, 0, 100, 50))));
        }
    }
}

// Each case sets whether the design is new, which flow runs, the scripted answer, the expected
// report, whether the folder survives and the teardown delay. An empty answer means no question
// may be asked. Backing out with "Cancel" gives no report, keeps the folder and backup, and never
// tears down. Cancel tears down after 5 s, delete after 4 s.
TEST(StorageFlow, CancelAndDeleteFlows) {
    struct Case {
        const char* name;
        bool newDesign;
        bool del;           // delete flow, else cancel flow
        QString answer;     // the button the user presses
        QString report;     // expected report, empty for none
        bool folderRemains; // the design's folder after the flow
        double teardownAfter;
        // Has a default, so the cases that draw can leave it out of the aggregate initialiser.
        bool drawn = true; // a stroke before the flow; without one no question is asked
    } cases[] = {
        {"cancel a new design", true, false, "Yes", "cancel", false, 5.0},
        {"cancel an existing design", false, false, "Yes", "cancel", true, 5.0},
        {"cancel, then change mind", false, false, "Cancel", "", true, 0},
        {"delete a design", false, true, "Delete Drawing", "delete", false, 4.0},
        {"delete, then change mind", false, true, "Cancel", "", true, 0},
        // nothing drawn: the design closes without a question
        {"close an untouched new design", true, false, "", "cancel", false, 5.0, false},
        {"close an unchanged existing design", false, false, "", "cancel", true, 5.0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEnv env;
        ScriptedDialogs& dialogs = scriptedDialogs();
        if (!k.newDesign) {
            ASSERT_TRUE(DrawingFolder::write(folder(), designA(), Image()));
        }
        auto c = openCanvas(k.newDesign ? QString() : kId);
        Reports reports;
        c->delegate = &reports;
        if (k.drawn) {
            stroke(*c, 300);
            c->autoSaveCurrentDrawing();
        }
        const QString f = c->photoDirectory();
        const QByteArray list = fileBytes(f + "/layers.txt");

        // Alerts shown so far. A flow with nothing drawn must not add to them.
        const size_t asked = dialogs.shown().size();
        if (!k.answer.isEmpty())
            dialogs.queueAlertAnswer(k.answer);
        k.del ? c->deleteDrawingTapped() : c->cancelDrawingTapped();
        if (k.answer.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), asked);
        } else {
            EXPECT_EQ(dialogs.shown().back().title,
                      k.del ? "Delete the current drawing?"
                            : "You are closing project. You will lose all changes. Are you sure?");
        }
        MainQueue::drain();
        EXPECT_EQ(reports.calls, k.report.isEmpty() ? QStringList() : QStringList(k.report));
        EXPECT_EQ(QFileInfo::exists(f), k.folderRemains);
        if (k.folderRemains) {
            EXPECT_EQ(fileBytes(f + "/layers.txt"), list);
        }
        // The auto-save backup survives exactly when the flow was abandoned and nothing was
        // reported.
        EXPECT_EQ(QFileInfo::exists(DrawingFolder::backupDirectory()), k.report.isEmpty());
        if (k.teardownAfter > 0) {
            // First checks 0.1 s before the expected teardown that it has not started, then moves
            // 0.1 s past it.
            Scheduler::shared().advance(k.teardownAfter - 0.1);
            EXPECT_FALSE(c->isClearingCash);
            Scheduler::shared().advance(0.2);
        } else {
            Scheduler::shared().advance(10);
        }
        EXPECT_EQ(c->isClearingCash, k.teardownAfter > 0);
    }
}

// The backup written by auto-save must read back as the full current design and include a flat
// picture.
TEST(StorageFlow, AutoSaveWritesACompleteBackupThatDeletingCannotRace) {
    TestEnv env;
    auto c = openCanvas();
    stroke(*c, 300);
    c->autoSaveCurrentDrawing();
    MainQueue::drain();
    const QString backup = DrawingFolder::backupDirectory();
    EXPECT_TRUE(sameDesign(DrawingFolder::read(backup).design, c->snapshotOfDrawing()));
    EXPECT_TRUE(QFileInfo::exists(backup + "/flat.png"));

    stroke(*c, 340);
    c->autoSaveCurrentDrawing(); // still queued when the backup is deleted
    // Deleting while the second auto-save is still queued must win: after the queue runs, no
    // backup folder remains.
    c->deleteAutoSave();
    MainQueue::drain();
    EXPECT_FALSE(QFileInfo::exists(backup));
}

// A design the reader refuses (here: more layers than it opens) is never shown in part, so saving
// cannot write the part back over it: the canvas opens a new design and says why.
TEST(StorageFlow, ADesignOverTheLayerLimitIsRefusedWholeAndNeverSavedBack) {
    TestEnv env;
    ScriptedDialogs& dialogs = scriptedDialogs();
    DrawingSnapshot big;
    // The loop runs from 0 to kMaxLayers inclusive, so the design has kMaxLayers + 1 layers, one
    // more than the reader opens. Its top layer is design A's, with a picture.
    for (qsizetype i = 0; i <= LayerListArchive::kMaxLayers; ++i)
        big.layers.push_back(layer(Uuid::makeString(), QString("Layer %1").arg(i)));
    big.images.resize(big.layers.size());
    big.layers[0] = designA().layers[0];
    big.images[0] = picture(1);
    ASSERT_TRUE(DrawingFolder::write(folder(), big, Image()));
    const QByteArray list = fileBytes(folder() + "/layers.txt");

    auto c = openCanvas(kId);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.shown()[0].message.contains(QString::number(big.layers.size())))
        << dialogs.shown()[0].message.toStdString();
    // The refused design is replaced by a new one under a new id, with one layer. The alert
    // message contains the refused layer count.
    EXPECT_NE(c->drawingID, kId);
    EXPECT_EQ(c->layers.size(), 1u);
    stroke(*c, 300);
    c->saveDrawingTapped();
    MainQueue::drain();
    // Saving the new design leaves the refused folder's layer list and its top layer's picture on
    // disk untouched.
    EXPECT_EQ(fileBytes(folder() + "/layers.txt"), list);
    EXPECT_TRUE(QFileInfo::exists(folder() + '/' + designA().layers[0]->layerID + ".png"));
}

// While a save is writing, the stroke, undo, add-layer and second save below are all ignored, and
// the saving notice stays up. After the queue runs, exactly one save is reported, the notice is
// gone and the disk holds the pre-save design. Drawing then works again.
TEST(StorageFlow, ChangesWaitForASaveThatIsWritingAndTheNoticeTellsWhy) {
    TestEnv env;
    ScriptedDialogs& dialogs = scriptedDialogs();
    ASSERT_TRUE(DrawingFolder::write(folder(), designB(), Image()));
    auto c = openCanvas(kId);
    Reports reports;
    c->delegate = &reports;
    stroke(*c, 300);
    MainQueue::drain();
    const DrawingSnapshot before = c->snapshotOfDrawing();
    const int pushes = c->undoPushCount;

    c->saveDrawingTapped();
    EXPECT_TRUE(c->isSaving());
    EXPECT_TRUE(dialogs.hudVisible());
    EXPECT_EQ(dialogs.hudText(), WBDrawingViewController::kSavingNotice);
    stroke(*c, 420);
    c->undoActionTapped();
    c->addLayerTapped();
    c->saveDrawingTapped(); // a second save waits too: the first one's result is what the user gets
    EXPECT_EQ(c->undoPushCount, pushes) << "a change went through while the save was writing";
    EXPECT_TRUE(sameDesign(c->snapshotOfDrawing(), before));
    EXPECT_EQ(dialogs.hudText(), WBDrawingViewController::kSavingNotice);

    MainQueue::drain();
    EXPECT_FALSE(c->isSaving());
    EXPECT_EQ(reports.calls, QStringList({"save"}));
    EXPECT_FALSE(dialogs.hudVisible());
    EXPECT_TRUE(sameDesign(DrawingFolder::read(folder()).design, before));
    stroke(*c, 420); // and once it is on disk, drawing goes on
    EXPECT_EQ(c->undoPushCount, pushes + 1);
}

// While the save writes, its notice counts the layer pictures the writer has put on disk, the ring
// filling with them; the count never goes back and the notice is gone once "Design saved" is
// reported.
TEST(StorageFlow, TheSavingNoticeCountsTheLayersAsTheyAreWritten) {
    TestEnv env;
    ScriptedDialogs& dialogs = scriptedDialogs();
    ASSERT_TRUE(DrawingFolder::write(folder(), designB(), Image()));
    auto c = openCanvas(kId);
    Reports reports;
    c->delegate = &reports;
    c->addLayerTapped();
    stroke(*c, 300);
    MainQueue::drain();
    int pictures = 0;
    for (const Image& image : c->snapshotOfDrawing().images)
        pictures += image.isNull() ? 0 : 1;
    // At least two pictures are needed so the notice steps can be told apart.
    ASSERT_GE(pictures, 2);

    c->saveDrawingTapped();
    // Right after the tap the notice shows only the plain saving text, before the writer starts
    // counting.
    EXPECT_EQ(dialogs.hudText(), WBDrawingViewController::kSavingNotice); // before the writer starts
    MainQueue::drain();
    // With n pictures there are n + 1 steps, for done from 0 to n. The text shows min(done + 1, n)
    // of n and the ring shows done / n. For n = 3: "1 of 3" at 0, "2 of 3" at 1/3, "3 of 3" at
    // 2/3, "3 of 3" at 1.
    std::vector<std::pair<QString, double>> expected;
    for (int done = 0; done <= pictures; ++done)
        expected.emplace_back(QString("Saving… %1 of %2").arg(std::min(done + 1, pictures)).arg(pictures),
                              double(done) / pictures);
    EXPECT_EQ(dialogs.hudProgress(), expected);
    EXPECT_EQ(reports.calls, QStringList({"save"}));
    EXPECT_FALSE(dialogs.hudVisible());
}
