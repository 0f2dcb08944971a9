#include "app/TutorialPlayer.h"
#include "app/WBBackgroundVideo.h"
#include "app/WBDrawingsViewController.h"
#include "app/shell/Thumbnails.h"
#include "document/DrawingFolder.h"
#include "layers_io/DesktopServices.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tests/app/ShellFixtures.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtCore/QUrlQuery>
#include <QtGui/QDropEvent>
#include <QtGui/QImageWriter>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace shell_fixtures;

// The gallery screen's own behaviour through its widgets: thumbnails, prompts,
// the guide, the layout pass.

namespace {
struct Scripted {
    ScriptedDialogs* dialogs;
    ScriptedDesktopServices* desktop;
};

Scripted install() {
    auto d = std::make_unique<ScriptedDialogs>();
    auto s = std::make_unique<ScriptedDesktopServices>();
    Scripted out{d.get(), s.get()};
    Dialogs::setShared(std::move(d));
    DesktopServices::setShared(std::move(s));
    WBDrawingsViewController::setBackgroundVideoEnabled(false);
    return out;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        BackgroundQueue::waitForAll();
        MainQueue::drain();
    }
}

std::unique_ptr<WBDrawingsViewController> gallery() {
    DeviceProfile::named("phone-375x667")->makeCurrent();
    auto g =
        std::make_unique<WBDrawingsViewController>(QSizeF(375, 667), WBAppDelegate::ScreenSet::iPhone6Plus);
    g->resize(375, 667);
    g->show();
    g->viewDidAppear();
    settle();
    return g;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

int shownWithTitle(const ScriptedDialogs& d, const QString& title) {
    int n = 0;
    for (const auto& s : d.shown())
        n += s.title == title;
    return n;
}
} // namespace

TEST(Thumbnails, DamagedTruncatedOrHugeFilesGiveNoImage) {
    TestEnv env;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    const QByteArray jpeg = encoded(picture, "jpeg"), png = encoded(picture, "png");
    QByteArray hugeHeader = encoded(QImage(1, 1, QImage::Format_RGB32), "png");
    // IHDR width and height at bytes 16..23: 40000 x 40000, the rest untouched (CRC wrong too).
    hugeHeader[16] = 0, hugeHeader[17] = 0, hugeHeader[18] = char(0x9c), hugeHeader[19] = 0x40;
    hugeHeader[20] = 0, hugeHeader[21] = 0, hugeHeader[22] = char(0x9c), hugeHeader[23] = 0x40;
    const struct {
        const char* name;
        QByteArray bytes;
        bool decodes;
    } rows[] = {
        {"whole JPEG", jpeg, true},
        {"whole PNG", png, true},
        {"JPEG cut in half", jpeg.left(jpeg.size() / 2), false},
        {"PNG cut short", png.left(png.size() - 20), false},
        {"not a picture", QByteArray("hello, this is text"), false},
        {"empty file", QByteArray(), false},
        {"huge announced size", hugeHeader, false},
    };
    for (const auto& r : rows) {
        const QString path = env.documents() + "/flat.png";
        QDir().mkpath(env.documents());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.bytes);
        f.close();
        const QImage thumb = Thumbnails::decode(path, QSize(100, 100));
        EXPECT_EQ(!thumb.isNull(), r.decodes) << r.name;
        if (r.decodes) {
            EXPECT_EQ(thumb.size(), QSize(100, 50)) << r.name; // scaled while decoding, aspect kept
        }
    }
}

TEST(GalleryScreen, ThumbnailsArriveForTheirDesignOnlyAndSavingDropsTheOldOne) {
    TestEnv env;
    install();
    const QString good = writeDesign("good", Qt::green);
    const QString broken = writeDesign("broken", Qt::blue);
    setModified(layersFile(broken), QDateTime::currentDateTimeUtc().addSecs(-60));
    QFile f(broken + "/flat.png");
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("garbage");
    f.close();
    auto g = gallery();
    g->carousel().scrollToItemAtIndex(2, false);
    settle();
    ASSERT_EQ(g->model().folderForItem(1), good);
    EXPECT_NE(g->cachedThumbnail(good), nullptr);
    EXPECT_EQ(g->cachedThumbnail(broken), nullptr);
    // The broken design keeps the placeholder; the good one shows its own picture.
    const FlowdeckItem* brokenItem = g->carousel().itemAtIndex(2);
    ASSERT_NE(brokenItem, nullptr);
    const QImage placeholder = Resources::imageNamed("Blueprint.png").qimage();
    EXPECT_EQ(brokenItem->image.size(), placeholder.size());
    EXPECT_EQ(g->carousel().itemAtIndex(1)->image.cacheKey(), g->cachedThumbnail(good)->cacheKey());
    // The list changes while a thumbnail is on its way: it lands in the cache, and only on
    // the item that still shows that design.
    g->didReceiveMemoryWarning();
    EXPECT_EQ(g->cachedThumbnail(good), nullptr);
    g->carousel().reloadData(); // asks for thumbnails again
    const QString newer = writeDesign("newer", Qt::red);
    g->model().populateDrawings(); // now item 1 is "newer", item 2 "good"
    settle();
    EXPECT_EQ(g->model().folderForItem(2), good);
    EXPECT_EQ(g->carousel().itemAtIndex(2)->image.cacheKey(), g->cachedThumbnail(good)->cacheKey());
    EXPECT_EQ(g->carousel().itemAtIndex(1)->image.cacheKey(), g->cachedThumbnail(newer)->cacheKey());
}

TEST(GalleryScreen, ReviewPromptAtFiveAndFeedbackMail) {
    const struct {
        qint64 counter;
        bool shown;
    } rows[] = {{4, false}, {5, true}, {7, true}};
    for (const auto& r : rows) {
        TestEnv env;
        Scripted io = install();
        UserDefaults::standard().setInteger("rateValueCounter", r.counter);
        io.dialogs->queueAlertAnswer("Cancel");
        auto g = gallery();
        EXPECT_EQ(shownWithTitle(*io.dialogs, "Feedback"), r.shown ? 1 : 0) << r.counter;
        EXPECT_EQ(UserDefaults::standard().integerForKey("rateValueCounter"), r.shown ? 0 : r.counter);
    }
    TestEnv env;
    Scripted io = install();
    auto g = gallery();
    io.dialogs->queueAlertAnswer("No,send feedback");
    g->displayReviewPopUp();
    ASSERT_EQ(io.desktop->openedUrls.size(), 1u);
    const QUrl mail = io.desktop->openedUrls[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded), "Feedback for Posterly");
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("body", QUrl::FullyDecoded), "Hi! My feedback: ");
    // No mail program: a clear notice instead of nothing.
    io.desktop->mailAvailable = false;
    g->sendEmail();
    EXPECT_EQ(shownWithTitle(*io.dialogs, "No mail program"), 1);
    EXPECT_EQ(io.desktop->openedUrls.size(), 1u);
}

TEST(GalleryScreen, LayoutClearsTheCustomExportSizeAndTheGuideClosesOnATouch) {
    TestEnv env;
    install();
    UserDefaults::standard().setDouble("NewWidth", 2000);
    UserDefaults::standard().setDouble("NewHeight", 1000);
    auto g = gallery();
    g->resize(400, 700);
    QApplication::processEvents();
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewWidth"), 0.0);
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewHeight"), 0.0);
    g->showGuide();
    EXPECT_TRUE(g->guideShown());
    QTest::mousePress(&g->carousel(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(g->guideShown());
    // The orientation prompt stores the answer and opens a new design.
    int opened = 0;
    g->openCanvas = [&](const QString& id) {
        EXPECT_TRUE(id.isEmpty());
        ++opened;
    };
    auto* dialogs = static_cast<ScriptedDialogs*>(&Dialogs::shared());
    dialogs->queueAlertAnswer("Landscape");
    g->popUpForOrientation();
    EXPECT_EQ(UserDefaults::standard().stringForKey("setDrawingOrientation"), "Landscape");
    EXPECT_EQ(opened, 1);
    // In the prompt's own look, with its chime (a file the build made).
    EXPECT_EQ(dialogs->lastAlertStyle().iconName, "menuIcon.png");
    EXPECT_EQ(dialogs->lastAlertStyle().tint, "#FFD110");
    EXPECT_TRUE(dialogs->lastAlertStyle().darkText);
    EXPECT_EQ(dialogs->lastAlertStyle().soundPath, Resources::directory() + "/right_answer.wav");
    EXPECT_TRUE(QFileInfo(dialogs->lastAlertStyle().soundPath).size() > 1000);
    dialogs->queueAlertAnswer("Cancel");
    g->popUpForOrientation();
    EXPECT_EQ(UserDefaults::standard().stringForKey("setDrawingOrientation"), "");
    EXPECT_EQ(opened, 1);
}

// The guide menu in its own look, its choices in order; the video button
// brings the tutorial up over the window a moment later, Escape takes it away.
TEST(GalleryScreen, GuideMenuAndTutorial) {
    TestEnv env;
    Scripted io = install();
    auto g = gallery();
    io.dialogs->queueAlertAnswer("Show Workspace Guide");
    g->popUpMenu();
    ASSERT_FALSE(io.dialogs->shown().empty());
    EXPECT_EQ(io.dialogs->shown().back().buttons,
              (QStringList{"Show Workspace Guide", "Check out our Apps", "Cancel"}));
    EXPECT_EQ(io.dialogs->lastAlertStyle().iconName, "infoIcon.png");
    EXPECT_EQ(io.dialogs->lastAlertStyle().tint, "#444f59");
    EXPECT_TRUE(g->guideShown());
    g->closeGuide();

    ASSERT_FALSE(Resources::pathFor("tutorial.m4v").isEmpty()); // the build made the film
    auto* video = g->findChild<QToolButton*>("video-button.png");
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isVisible());
    QTest::mousePress(video, Qt::LeftButton);
    QTest::mouseRelease(video, Qt::LeftButton);
    EXPECT_EQ(g->findChild<TutorialPlayer*>(), nullptr); // presented 0.1 s later
    Scheduler::shared().advance(0.1);
    auto* player = g->findChild<TutorialPlayer*>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->geometry(), g->rect());
    EXPECT_TRUE(player->isVisible());
    QTest::keyClick(player, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g->findChild<TutorialPlayer*>(), nullptr);
}

// The welcome film runs only while the gallery is uncovered: the guide, the tutorial and a hidden
// window (a minimised one sends the same hide) each stop it, and it runs again once they are gone.
TEST(GalleryScreen, FilmWaitsWhileSomethingCoversTheGallery) {
    TestEnv env;
    install();
    auto g = gallery();
    EXPECT_TRUE(g->filmShouldPlay());
    g->showGuide();
    ASSERT_TRUE(g->guideShown());
    EXPECT_FALSE(g->filmShouldPlay());
    g->closeGuide();
    EXPECT_TRUE(g->filmShouldPlay());

    g->infoButtonMethod();
    Scheduler::shared().advance(0.1);
    auto* player = g->findChild<TutorialPlayer*>();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(g->filmShouldPlay());
    QTest::keyClick(player, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(g->findChild<TutorialPlayer*>(), nullptr);
    EXPECT_TRUE(g->filmShouldPlay());

    g->hide();
    EXPECT_FALSE(g->filmShouldPlay());
    g->show();
    EXPECT_TRUE(g->filmShouldPlay());
    g->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(g->filmShouldPlay());
    g->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(g->filmShouldPlay());
}

// The carousel through real input: a drag, the wheel, a trackpad, the arrow keys, Enter.
TEST(GalleryScreen, CarouselTakesDragWheelTrackpadAndKeys) {
    TestEnv env;
    install();
    for (int i = 0; i < 6; ++i)
        setModified(layersFile(writeDesign(QString("design %1").arg(i))),
                    QDateTime::currentDateTimeUtc().addSecs(-100 * i));
    auto g = gallery();
    Flowdeck& deck = g->carousel();
    ASSERT_EQ(deck.numberOfItems(), 7);
    const auto waitForRest = [&] {
        for (int i = 0; i < 200 && (deck.model().scrolling() || deck.model().decelerating()); ++i)
            QTest::qWait(10);
    };
    // A slow drag of one item width to the left moves two items (the offset multiplier).
    const double s = deck.pointScale();
    const QPoint start(deck.width() / 2, deck.height() / 2);
    QTest::mousePress(&deck, Qt::LeftButton, Qt::NoModifier, start);
    for (int k = 1; k <= 10; ++k) {
        QTest::qWait(20);
        QMouseEvent move(QEvent::MouseMove, QPointF(start) - QPointF(25 * s * k, 0),
                         deck.mapToGlobal(QPointF(start)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&deck, &move);
    }
    QTest::qWait(150); // a pause before letting go: no flick
    QTest::mouseRelease(&deck, Qt::LeftButton, Qt::NoModifier, start - QPoint(int(250 * s), 0));
    waitForRest();
    EXPECT_EQ(deck.currentItemIndex(), 2);
    EXPECT_EQ(g->titleText(), "design 1");
    // Arrow keys, one item each.
    QTest::keyClick(&deck, Qt::Key_Right);
    waitForRest();
    EXPECT_EQ(deck.currentItemIndex(), 3);
    QTest::keyClick(&deck, Qt::Key_Left);
    waitForRest();
    EXPECT_EQ(deck.currentItemIndex(), 2);
    // A wheel notch moves one item.
    QWheelEvent notch(QPointF(start), deck.mapToGlobal(QPointF(start)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&deck, &notch);
    waitForRest();
    EXPECT_EQ(deck.currentItemIndex(), 3);
    // A trackpad follows the fingers, then settles on an item.
    QWheelEvent swipe(QPointF(start), deck.mapToGlobal(QPointF(start)), QPoint(int(-125 * s), 0),
                      QPoint(0, 0), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(&deck, &swipe);
    EXPECT_NEAR(deck.model().scrollOffset(), 4.0, 0.05);
    QTest::qWait(400);
    waitForRest();
    EXPECT_EQ(deck.currentItemIndex(), 4);
    // Enter opens the centred design.
    QString opened;
    g->openCanvas = [&](const QString& id) { opened = id; };
    QTest::keyClick(&deck, Qt::Key_Return);
    EXPECT_EQ(opened, g->model().drawingIDForItem(4));
}

TEST(WelcomeVideo, NamesAreCheckedAndAMissingFilmIsLogged) {
    TestEnv env;
    QWidget screen;
    const struct {
        const char* name;
        const char* line;
    } rows[] = {{"video", "Wrong video name format"},
                {"my.video.mp4", "Wrong video name format"},
                {"missing.mp4", "Invalid Video"}};
    for (const auto& r : rows) {
        LogCapture log;
        WBBackgroundVideo video(&screen, r.name);
        video.setUpBackground(); // nothing to play: the screen keeps its backdrop
        EXPECT_TRUE(log.contains(r.line)) << r.name;
        EXPECT_FALSE(video.hasPlayer()) << r.name;
        QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::red);
        QPainter p(&canvas);
        video.paintFrame(p, QRectF(0, 0, 10, 10));
        p.end();
        EXPECT_EQ(canvas.pixel(5, 5), QColor(Qt::red).rgba());
    }
}

// "Import a File…" in the new-design prompt makes a design of the picked
// OpenRaster file and opens it, after saying what was changed on the way in;
// a file that cannot be read is said in an alert and adds no design.
TEST(GalleryScreen, ImportAFileMakesANewDesignAndOpensIt) {
    TestEnv env;
    const Scripted s = install();
    auto g = gallery();
    settle();
    QStringList opened;
    g->openCanvas = [&](const QString& id) { opened << id; };
    const QString fixtures = QString(POSTERLY_TEST_FIXTURES) + "/openraster/";

    s.desktop->photoPath = fixtures + "bad_zip_bomb.ora";
    s.dialogs->queueAlertAnswer("Import a File…");
    g->popUpForOrientation();
    settle();
    EXPECT_EQ(s.desktop->designPickerShown, 1);
    EXPECT_EQ(s.dialogs->shown().back().title, "Cannot Import");
    EXPECT_TRUE(s.dialogs->shown().back().message.startsWith("\"bad_zip_bomb.ora\" cannot be imported"));
    s.dialogs->answerAlert("OK");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(g->model().drawings().isEmpty());

    s.desktop->photoPath = fixtures + "layered.ora";
    s.dialogs->queueAlertAnswer("Import a File…");
    s.dialogs->queueAlertAnswer("OK");
    g->popUpForOrientation();
    settle();
    EXPECT_FALSE(s.dialogs->hudVisible());
    EXPECT_EQ(s.dialogs->shown().back().message,
              "Parts of layer \"Edge\" outside the picture were left out.");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(g->model().drawings().size(), 1);
    const auto design = DrawingFolder::read(DrawingFolder::directoryFor(opened[0]));
    ASSERT_TRUE(design.ok);
    QStringList names;
    for (const auto& l : design.design.layers)
        names << l->layerName;
    EXPECT_EQ(names, QStringList({"Top", "Glass & water", "Leaf", "Hidden sun", "Edge", "Paper"}));
    EXPECT_EQ(design.design.title, "layered");
}

// A file dragged from a file manager onto the gallery is imported as "Import a File…" does:
// a readable one opens as a new design, a damaged one is said and adds nothing, and what
// is not a local file is not taken.
TEST(GalleryScreen, DroppedFileBecomesANewDesign) {
    TestEnv env;
    const Scripted s = install();
    auto g = gallery();
    QStringList opened;
    g->openCanvas = [&](const QString& id) { opened << id; };
    const QString fixtures = QString(POSTERLY_TEST_FIXTURES) + "/openraster/";
    // Sent to what lies under the pointer (the carousel): the application hands a drag on up
    // to the first widget that takes drops, which must be the gallery.
    const auto drop = [&](const QMimeData& mime) {
        QWidget* target = g->childAt(g->rect().center());
        if (!target)
            target = g.get();
        const QPoint at = target->mapFrom(g.get(), g->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        settle();
        return dropped.isAccepted();
    };

    QMimeData text;
    text.setText("hello");
    EXPECT_FALSE(drop(text));
    QMimeData web;
    web.setUrls({QUrl("https://example.invalid/poster.png")});
    EXPECT_FALSE(drop(web));

    QMimeData bad;
    bad.setUrls({QUrl::fromLocalFile(fixtures + "bad_no_stack.ora")});
    EXPECT_TRUE(drop(bad));
    ASSERT_FALSE(s.dialogs->shown().empty());
    EXPECT_EQ(s.dialogs->shown().back().title, "Cannot Import");
    s.dialogs->answerAlert("OK");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(g->model().drawings().isEmpty());

    QMimeData ora;
    ora.setUrls({QUrl("https://example.invalid/other.ora"), QUrl::fromLocalFile(fixtures + "layered.ora")});
    s.dialogs->queueAlertAnswer("OK");
    EXPECT_TRUE(drop(ora));
    EXPECT_FALSE(s.dialogs->hudVisible());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(g->model().drawings().size(), 1);
    const auto design = DrawingFolder::read(DrawingFolder::directoryFor(opened[0]));
    ASSERT_TRUE(design.ok);
    EXPECT_EQ(design.design.layers.size(), 6u);
    EXPECT_EQ(design.design.title, "layered");
}
