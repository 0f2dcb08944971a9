#include "maps/MapService.h"
#include "maps/Mercator.h"
#include "maps/ui/MapView.h"
#include "maps/ui/WBMapViewController.h"
#include "platform/Queues.h"
#include "platform/Screen.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QVariantAnimation>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {
struct Recorder : WBMapViewControllerDelegate {
    std::vector<std::pair<bool, bool>> reports; // (confirmed, the map still shown)
    void viewControllerWasDismissed(WBMapViewController* map, bool confirmed) override {
        reports.push_back({confirmed, map->isVisible()});
    }
};

class MapScreen : public ::testing::Test {
protected:
    void SetUp() override {
        auto places = std::make_shared<const Gazetteer>(
            std::vector<Place>{{"Paris", "Île-de-France Region", "France", "FR", 48.853, 2.349, 2138551},
                               {"Lyon", "Auvergne-Rhône-Alpes", "France", "FR", 45.748, 4.847, 472317}});
        MapService::setData(
            {std::make_shared<const MapRenderer>(std::make_shared<const WorldShapes>(), places),
             std::make_shared<const Geocoder>(places)});
        Screen::setSize({375, 667});
        screen_ = std::make_unique<WBMapViewController>();
        screen_->delegate = &recorder_;
        screen_->resize(375, 667);
        screen_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
    }
    void TearDown() override {
        screen_.reset();
        MainQueue::drain();
    }
    void search(const QString& text) {
        screen_->searchBar()->setText(text);
        QTest::keyClick(screen_->searchBar(), Qt::Key_Return);
        settle();
    }
    static void settle(int ms = 700) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            MainQueue::drain();
            QTest::qWait(20);
        }
    }
    Recorder recorder_;
    std::unique_ptr<WBMapViewController> screen_;
};
} // namespace

TEST_F(MapScreen, EachSearchLeavesOnePinTitledWithItsText) {
    search("paris");
    ASSERT_TRUE(screen_->mapView()->annotation().has_value());
    search("LYON");
    const auto& pin = screen_->mapView()->annotation();
    ASSERT_TRUE(pin.has_value());
    EXPECT_EQ(pin->title(), "LYON");
    EXPECT_NEAR(pin->latitude(), 45.748, 1e-9);
    // the region after a search is 0.2° on its longer side, centred on the place
    const QPointF centre = screen_->mapView()->centreCoordinate();
    EXPECT_NEAR(centre.x(), 45.748, 1e-3);
    EXPECT_NEAR(centre.y(), 4.847, 1e-3);
    EXPECT_NEAR(screen_->mapView()->pixelsPerWorld(),
                std::min(375.0 / (0.2 / 360), screen_->mapView()->height() /
                                                  (Mercator::regionRect(45.748, 4.847, 0.2, 0.2).height())),
                1.0);
    EXPECT_FALSE(screen_->searchBar()->hasFocus()) << "the keyboard goes away";
}

TEST_F(MapScreen, ScreenReadersHearThePinAndWhenTheMapIsDrawn) {
    MapView* map = screen_->mapView();
    EXPECT_EQ(screen_->searchBar()->accessibleName(), "Search");
    EXPECT_EQ(map->accessibleName(), "Map");
    search("LYON");
    // Right after the search the region moves and its tiles are still being drawn.
    if (!map->isComplete()) {
        EXPECT_EQ(map->accessibleDescription(), "Pin: LYON; drawing");
    }
    QElapsedTimer t;
    t.start();
    while (!map->isComplete() && t.elapsed() < 20000)
        settle(50);
    ASSERT_TRUE(map->isComplete());
    settle(100);
    EXPECT_EQ(map->accessibleDescription(), "Pin: LYON");
}

TEST_F(MapScreen, UnknownPlaceShowsNotFoundForTwoSecondsAndKeepsTheMap) {
    search("paris");
    const QPointF before = screen_->mapView()->centreCoordinate();
    search("Atlantis");
    ASSERT_NE(screen_->errorHUD(), nullptr);
    EXPECT_TRUE(screen_->errorHUD()->findChild<QLabel*>("mapHudText")->text() == "Not Found");
    EXPECT_EQ(screen_->mapView()->annotation()->title(), "paris");
    EXPECT_EQ(screen_->mapView()->centreCoordinate(), before);
    settle(2200);
    EXPECT_EQ(screen_->errorHUD(), nullptr);
}

TEST_F(MapScreen, StyleSegmentsAndTheirBounds) {
    // the whole world at first, never more than its height: no band beyond the poles
    settle(100);
    EXPECT_GE(screen_->mapView()->pixelsPerWorld(), screen_->mapView()->height());
    for (const auto& [index, style] : {std::pair{2, MapStyle::Hybrid},
                                       {1, MapStyle::Satellite},
                                       {7, MapStyle::Satellite},
                                       {-1, MapStyle::Satellite},
                                       {0, MapStyle::Standard}}) {
        screen_->mapStyleSegmentChanged(index);
        EXPECT_EQ(screen_->mapView()->mapStyle(), style) << index;
    }
}

TEST_F(MapScreen, CancelAndDoneReportWhileTheMapIsShownAndTheSnapshotHasThePin) {
    screen_->mapStyleSegmentChanged(2);
    search("paris");
    // the move to the place ends (waited for, not timed: a loaded machine runs it late)
    QElapsedTimer waited;
    waited.start();
    const auto moving = [this] {
        for (auto* a : screen_->mapView()->findChildren<QVariantAnimation*>())
            if (a->state() == QAbstractAnimation::Running)
                return true;
        return false;
    };
    while ((moving() || waited.elapsed() < 600) && waited.elapsed() < 20000)
        settle(50);
    ASSERT_FALSE(moving());
    screen_->doneTapped();
    ASSERT_EQ(recorder_.reports.size(), 1u);
    EXPECT_EQ(recorder_.reports[0], std::pair(true, true));
    EXPECT_FALSE(screen_->isVisible());
    const Image shot = screen_->imageOfMap();
    ASSERT_EQ(shot.qimage().size(), screen_->mapView()->size() * std::max(1.0, Screen::mainScale()));
    // the pin's red head stands just above the map's centre
    const QImage img = shot.qimage();
    const QPoint centre(img.width() / 2, img.height() / 2);
    bool red = false;
    for (int y = centre.y() - int(40 * img.devicePixelRatio()); y < centre.y(); ++y) {
        const QColor c = img.pixelColor(centre.x(), y);
        red = red || (c.red() > 180 && c.green() < 110 && c.blue() < 110);
    }
    EXPECT_TRUE(red);
    screen_->cancelTapped(); // a second end is ignored
    EXPECT_EQ(recorder_.reports.size(), 1u);

    WBMapViewController other;
    Recorder r;
    other.delegate = &r;
    other.show();
    other.cancelTapped();
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0], std::pair(false, true));
}

TEST_F(MapScreen, ASearchStillRunningWhenTheScreenClosesTouchesNothing) {
    screen_->searchBar()->setText("paris");
    screen_->searchBarSearchButtonClicked();
    screen_.reset(); // closed before the answer comes
    settle(300);     // the answer arrives and is dropped (the sanitizer build would see a use after free)
    SUCCEED();
}
