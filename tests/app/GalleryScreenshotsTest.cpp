/*
 * Draws twelve made-up posters, saves each as a design folder, and saves pictures of the gallery
 * window on four device profiles as PNG files in the folder named by POSTERLY_SCREENSHOTS. For
 * each profile, writePosters fills a fresh test environment and the app window is opened. The
 * carousel is scrolled to items 0, 1 and 4, then to a half-way offset, and the window is grabbed
 * each time. settle runs between steps so that queued loading and painting finish before each
 * grab.
 */
#include "app/AppWindow.h"
#include "app/WBDrawingsViewController.h"
#include "document/DrawingFolder.h"
#include "document/FolderWriteQueue.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Uuid.h"
#include "tests/app/ShellFixtures.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// Pictures of the gallery with a dozen designs on a phone and a tablet, for a
// person to look at. Runs only when POSTERLY_SCREENSHOTS names a folder.
namespace {

// Motif picks the switch branch in posterImage; any other value leaves only the gradient and the
// text.
struct Poster {
    const char* title;
    QColor from, to, accent;
    int motif; // 0 circles, 1 stripes, 2 triangle, 3 grid of dots, 4 sun, 5 waves
};

const Poster kPosters[] = {
    {"Summer Fest", {255, 140, 66}, {255, 61, 104}, {255, 236, 140}, 4},
    {"Jazz Night", {24, 30, 66}, {72, 40, 120}, {255, 200, 80}, 0},
    {"Yard Sale", {120, 200, 120}, {40, 140, 110}, {255, 255, 255}, 1},
    {"Open Studio", {240, 240, 235}, {210, 210, 200}, {230, 60, 50}, 2},
    {"Night Run 10K", {10, 10, 14}, {40, 44, 60}, {80, 255, 180}, 5},
    {"Bake Sale", {255, 214, 224}, {255, 170, 190}, {140, 60, 80}, 3},
    {"Poetry Slam", {250, 220, 90}, {245, 170, 40}, {30, 30, 30}, 1},
    {"Ocean Days", {40, 170, 220}, {10, 80, 160}, {255, 255, 255}, 5},
    {"Garden Club", {200, 230, 170}, {120, 180, 90}, {250, 120, 60}, 0},
    {"Film Week", {60, 20, 20}, {20, 10, 10}, {250, 200, 60}, 2},
    {"Code Camp", {30, 36, 48}, {20, 24, 32}, {90, 170, 255}, 3},
    {"Spring Market", {255, 250, 230}, {240, 225, 190}, {60, 150, 90}, 4},
};

// Every position and size is a fraction of w or h, so one poster looks the same at any flat size.
// For example, in motif 0 at w = 375 the circles have radius 60 and centres from x = 75 to x =
// 300, with alpha rising from 60 to 200.
QImage posterImage(const Poster& poster, QSize size) {
    // The gradient fillRect below covers every pixel, so the new buffer needs no clearing.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // The gradient runs slantwise, from the top-left corner to (0.3w, h).
    QLinearGradient g(0, 0, w * 0.3, h);
    g.setColorAt(0, poster.from);
    g.setColorAt(1, poster.to);
    p.fillRect(img.rect(), g);
    QColor a = poster.accent;
    p.setPen(Qt::NoPen);
    switch (poster.motif) {
    case 0:
        for (int i = 0; i < 5; ++i) {
            a.setAlpha(60 + 35 * i);
            p.setBrush(a);
            // i % 2 moves every other circle down by 0.05h, so the row zigzags.
            p.drawEllipse(QPointF(w * (0.2 + 0.15 * i), h * (0.3 + 0.05 * (i % 2))), w * 0.16, w * 0.16);
        }
        break;
    case 1:
        for (int i = 0; i < 9; ++i) {
            a.setAlpha(i % 2 ? 200 : 90);
            p.setBrush(a);
            // There are nine bands 0.022h high, one every 0.045h, from 0.1h down to 0.46h,
            // alternately faint (alpha 90) and strong (alpha 200).
            p.drawRect(QRectF(0, h * 0.1 + i * h * 0.045, w, h * 0.022));
        }
        break;
    case 2: {
        QPainterPath t;
        t.moveTo(w * 0.5, h * 0.1);
        t.lineTo(w * 0.9, h * 0.6);
        t.lineTo(w * 0.1, h * 0.6);
        t.closeSubpath();
        p.setBrush(a);
        p.drawPath(t);
        break;
    }
    case 3:
        p.setBrush(a);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 6; ++x)
                p.drawEllipse(QPointF(w * (0.12 + 0.15 * x), h * (0.1 + 0.075 * y)), w * 0.03, w * 0.03);
        break;
    case 4: {
        p.setBrush(a);
        p.drawEllipse(QPointF(w * 0.5, h * 0.38), w * 0.24, w * 0.24);
        p.setPen(QPen(a, w * 0.02, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 12; ++k) {
            // save and restore keep each ray's translate and rotate from piling up. Twelve rays
            // 30° apart make a full circle, each from 0.3w to 0.4w, just outside the sun's 0.24w
            // radius.
            p.save();
            p.translate(w * 0.5, h * 0.38);
            p.rotate(30 * k);
            p.drawLine(QPointF(w * 0.3, 0), QPointF(w * 0.4, 0));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        break;
    }
    case 5:
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 6; ++i) {
            a.setAlpha(90 + 25 * i);
            p.setPen(QPen(a, h * 0.012));
            QPainterPath wave;
            const double y = h * (0.18 + 0.07 * i);
            wave.moveTo(0, y);
            // k runs 0 to 8, giving nine arcs each w/8 wide, so the last one ends at 9w/8, past
            // the right edge. Each control point sits 0.04h above or below the line in turn.
            for (int k = 0; k <= 8; ++k)
                wave.quadTo(w * (k + 0.5) / 8, y + (k % 2 ? -1 : 1) * h * 0.04, w * (k + 1) / 8, y);
            p.drawPath(wave);
        }
        p.setPen(Qt::NoPen);
        break;
    }
    QFont f;
    f.setFamily("DejaVu Sans");
    f.setBold(true);
    // The title is 11% of the shorter side, so at 375×560 it is 41 px.
    f.setPixelSize(int(std::min(w, h) * 0.11));
    p.setFont(f);
    // Text colour follows the lightness of the gradient's starting colour: white on dark starts
    // such as Jazz Night, near-black on light ones.
    const bool dark = poster.from.lightness() < 128;
    p.setPen(dark ? QColor(255, 255, 255) : QColor(25, 25, 30));
    p.drawText(QRectF(w * 0.06, h * 0.66, w * 0.88, h * 0.18),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, poster.title);
    f.setBold(false);
    f.setPixelSize(int(std::min(w, h) * 0.045));
    p.setFont(f);
    p.drawText(QRectF(w * 0.06, h * 0.84, w * 0.88, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter,
               "SAT 14 JUNE  ·  7 PM  ·  TOWN HALL");
    return img;
}

void writePosters(QSize flatSize) {
    // ++n gives the posters modification times 7 hours apart, from base + 7 h for the first to
    // base + 84 h for the twelfth, all about 20 days back.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-20);
    int n = 0;
    for (const Poster& poster : kPosters) {
        DrawingSnapshot d = shell_fixtures::design(poster.title, Qt::black, flatSize);
        const QImage img = posterImage(poster, flatSize);
        // The same picture is the design's only image and also its flat picture.
        d.images = {Image(img)};
        const QString folder = DrawingFolder::drawingsDirectory() + '/' + Uuid::makeString();
        DrawingFolder::write(folder, d, Image(img));
        shell_fixtures::setModified(folder + "/layers.txt", base.addSecs(3600 * 7 * ++n));
    }
}

// Three rounds let work that one queue posts to the other finish too. qWait lets Qt handle the
// resulting events and paints.
void settle() {
    for (int i = 0; i < 3; ++i) {
        BackgroundQueue::waitForAll();
        MainQueue::drain();
        QTest::qWait(50);
    }
}
} // namespace

TEST(Screenshots, GalleryOnPhoneAndTablet) {
    const QString out = qEnvironmentVariable("POSTERLY_SCREENSHOTS");
    // GTEST_SKIP returns from the test, so nothing is created when no folder is set.
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    // device is both the profile name and part of the file names, flat is the poster size, and
    // window is the size of the top-level window.
    const struct {
        const char* device;
        QSize flat;
        QSize window;
        WBAppDelegate::ScreenSet set;
    } rows[] = {
        {"phone-375x667", {375, 560}, {430, 760}, WBAppDelegate::ScreenSet::iPhone6Plus},
        {"phone-375x812", {375, 680}, {430, 900}, WBAppDelegate::ScreenSet::iPhone6Plus},
        {"tablet-1024x768", {1024, 660}, {1100, 840}, WBAppDelegate::ScreenSet::Configured},
        {"tablet-1366x1024", {1366, 900}, {1400, 1060}, WBAppDelegate::ScreenSet::iPadPRO},
    };
    for (const auto& r : rows) {
        // A new TestEnv per row means each device gets its own set of posters.
        TestEnv env;
        Scheduler::shared().setVirtual(false);
        Dialogs::setShared(std::make_unique<ScriptedDialogs>());
        WBDrawingsViewController::setBackgroundVideoEnabled(false);
        const DeviceProfile device = *DeviceProfile::named(r.device);
        device.makeCurrent();
        writePosters(r.flat);
        AppWindow window(device.size, r.set);
        window.resize(r.window);
        window.show();
        // If the window is never exposed, the ASSERT ends the test before any grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        Flowdeck& deck = window.gallery().carousel();
        for (int index : {0, 1, 4}) {
            deck.scrollToItemAtIndex(index, false);
            settle();
            QTest::qWait(600); // the borders and the settle
            settle();
            window.grab().save(QString("%1/gallery-%2-item%3.png").arg(out, r.device).arg(index));
        }
        // Half-way between two items, as during a drag.
        deck.model().setScrollOffset(2.5, deck.now());
        settle();
        window.grab().save(QString("%1/gallery-%2-between.png").arg(out, r.device));
    }
    // The desktop profile is made current again so that later tests do not run on the last phone
    // or tablet profile.
    DeviceProfile::desktopDefault().makeCurrent();
}
