#include "maps/MapService.h"
#include "maps/Mercator.h"
#include "maps/ui/MapView.h"
#include "maps/ui/WBMapViewController.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QVariantAnimation>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

namespace {
struct Recorder : WBMapViewControllerDelegate {
    std::vector<std::pair<bool, bool>> reports; // (confirmed, the map still shown)
    Image snapshot;                             // taken in the report, as the canvas does
    bool moving = false;                        // the map was moving then
    void viewControllerWasDismissed(WBMapViewController* map, bool confirmed) override {
        reports.push_back({confirmed, map->isVisible()});
        moving = map->mapView()->isMoving();
        if (confirmed)
            snapshot = map->imageOfMap();
    }
};

// Pixels that differ from their neighbour inside the same 2×2 block: none in a picture whose
// every pixel is doubled.
int detailInsideBlocks(const QImage& img) {
    int n = 0;
    for (int y = 0; y + 1 < img.height(); y += 2)
        for (int x = 0; x + 1 < img.width(); x += 2)
            n += img.pixel(x, y) != img.pixel(x + 1, y) || img.pixel(x, y) != img.pixel(x, y + 1);
    return n;
}

class MapScreen : public ::testing::Test {
protected:
    void SetUp() override {
        auto places = std::make_shared<const Gazetteer>(
            std::vector<Place>{{"Paris", "Île-de-France Region", "France", "FR", 48.853, 2.349, 2138551},
                               {"Lyon", "Auvergne-Rhône-Alpes", "France", "FR", 45.748, 4.847, 472317},
                               {"Paris", "Texas", "United States", "US", 33.661, -95.556, 24782},
                               {"Lyons", "Colorado", "United States", "US", 40.225, -105.271, 2200}});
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

TEST_F(MapScreen, EachSearchLeavesOnePinTitledWithThePlaceFound) {
    search("Lyons");
    ASSERT_TRUE(screen_->mapView()->annotation().has_value());
    search("LYON");
    const auto& pin = screen_->mapView()->annotation();
    ASSERT_TRUE(pin.has_value());
    // the place's own name and country, in the pin and in the field: what was found, not what was typed
    EXPECT_EQ(pin->title(), "Lyon, France");
    EXPECT_EQ(screen_->searchBar()->text(), "Lyon, France");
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
        EXPECT_EQ(map->accessibleDescription(), "Pin: Lyon, France; drawing");
    }
    QElapsedTimer t;
    t.start();
    while (!map->isComplete() && t.elapsed() < 20000)
        settle(50);
    ASSERT_TRUE(map->isComplete());
    settle(100);
    EXPECT_EQ(map->accessibleDescription(), "Pin: Lyon, France");
}

TEST_F(MapScreen, UnknownPlaceShowsNotFoundForTwoSecondsAndKeepsTheMap) {
    search("lyon");
    const QPointF before = screen_->mapView()->centreCoordinate();
    search("Atlantis");
    ASSERT_NE(screen_->errorHUD(), nullptr);
    EXPECT_TRUE(screen_->errorHUD()->findChild<QLabel*>("mapHudText")->text() == "Not Found");
    EXPECT_EQ(screen_->mapView()->annotation()->title(), "Lyon, France");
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

TEST_F(MapScreen, SeveralPlacesOfTheNameAreOfferedToChooseByKeyOrClick) {
    QListWidget* list = screen_->choices();
    search("Paris");
    ASSERT_TRUE(list->isVisible()) << "two Parises: the person chooses";
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Paris — Île-de-France Region, France");
    EXPECT_EQ(list->item(1)->text(), "Paris — Texas, United States");
    EXPECT_FALSE(screen_->mapView()->annotation().has_value()) << "nothing is guessed";
    // keyboard: down to the second, Return picks it
    QTest::keyClick(screen_->searchBar(), Qt::Key_Down);
    QTest::keyClick(screen_->searchBar(), Qt::Key_Return);
    settle(100);
    EXPECT_FALSE(list->isVisible());
    ASSERT_TRUE(screen_->mapView()->annotation().has_value());
    EXPECT_EQ(screen_->mapView()->annotation()->title(), "Paris, United States");
    EXPECT_EQ(screen_->searchBar()->text(), "Paris, United States");
    EXPECT_NEAR(screen_->mapView()->annotation()->latitude(), 33.661, 1e-9);
    // mouse: a click on the first
    search("Paris");
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    settle(100);
    EXPECT_EQ(screen_->mapView()->annotation()->title(), "Paris, France");
    // Escape closes the list without leaving the screen
    search("Paris");
    QTest::keyClick(screen_->searchBar(), Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(recorder_.reports.empty());
}

TEST_F(MapScreen, SuggestionsAppearFromTwoLettersAsThePersonTypes) {
    QListWidget* list = screen_->choices();
    screen_->searchBar()->setFocus();
    QTest::keyClicks(screen_->searchBar(), "L");
    EXPECT_FALSE(list->isVisible());
    QTest::keyClicks(screen_->searchBar(), "y");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Lyon — Auvergne-Rhône-Alpes, France") << "the larger first";
    EXPECT_EQ(list->currentRow(), -1) << "Return still searches for what was typed";
    QTest::keyClicks(screen_->searchBar(), "onsx");
    EXPECT_FALSE(list->isVisible()) << "nothing starts so";
    QTest::keyClick(screen_->searchBar(), Qt::Key_Backspace);
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(screen_->searchBar(), Qt::Key_Down);
    QTest::keyClick(screen_->searchBar(), Qt::Key_Return);
    settle(100);
    EXPECT_EQ(screen_->mapView()->annotation()->title(), "Lyons, United States");
    EXPECT_FALSE(list->isVisible());
}

TEST_F(MapScreen, CancelAndDoneReportWhileTheMapIsShownAndTheSnapshotHasThePin) {
    screen_->mapStyleSegmentChanged(2);
    search("lyon");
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
    // the report waits for the last tiles
    while (recorder_.reports.empty() && waited.elapsed() < 20000)
        settle(20);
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

class MapSnapshot : public MapScreen, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        Screen::setMainScale(GetParam());
        MapScreen::SetUp();
    }
    void TearDown() override {
        MapScreen::TearDown();
        Screen::setMainScale(1.0);
    }
    template <class F> static bool waitFor(F done, int ms = 20000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            settle(20);
        return done();
    }
};

// "Done" during the fly-in, with tiles still to come: the report (and with it the canvas's
// snapshot) waits, with the busy notice, until the map holds still and is fully drawn; then
// the snapshot is the map as it stays.
TEST_P(MapSnapshot, DoneWaitsForTheMoveAndTheTiles) {
    auto* dialogs = new ScriptedDialogs;
    Dialogs::setShared(std::unique_ptr<Dialogs>(dialogs));
    MapView* map = screen_->mapView();
    ASSERT_TRUE(waitFor([&] { return map->hasRenderer(); }));
    screen_->searchBar()->setText("lyon");
    screen_->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitFor([&] { return map->annotation().has_value(); }, 5000));
    ASSERT_TRUE(map->isMoving()) << "the fly-in has begun";
    screen_->doneTapped();
    EXPECT_TRUE(recorder_.reports.empty()) << "no snapshot half way";
    EXPECT_TRUE(screen_->isFinishing());
    EXPECT_TRUE(dialogs->hudVisible());
    EXPECT_EQ(dialogs->hudText(), "Drawing the map…");
    screen_->doneTapped(); // pressed again while waiting: still one report
    ASSERT_TRUE(waitFor([&] { return !recorder_.reports.empty(); }));
    ASSERT_EQ(recorder_.reports.size(), 1u);
    EXPECT_EQ(recorder_.reports[0], std::pair(true, true));
    EXPECT_FALSE(recorder_.moving);
    EXPECT_FALSE(dialogs->hudVisible());
    const QPointF centre = map->centreCoordinate();
    EXPECT_NEAR(centre.x(), 45.748, 1e-3) << "at the place, not on the way";
    EXPECT_NEAR(centre.y(), 4.847, 1e-3);
    // nothing came later that the snapshot missed
    settle(300);
    const Image later = screen_->imageOfMap();
    EXPECT_TRUE(recorder_.snapshot.pixelsEqual(later));
    EXPECT_EQ(recorder_.snapshot.pixelSize(), map->size() * GetParam());
}

// Cancel while "Done" waits: one report, the cancel, and the notice goes.
TEST_P(MapSnapshot, CancelWhileDoneWaitsReportsOnlyTheCancel) {
    auto* dialogs = new ScriptedDialogs;
    Dialogs::setShared(std::unique_ptr<Dialogs>(dialogs));
    MapView* map = screen_->mapView();
    ASSERT_TRUE(waitFor([&] { return map->hasRenderer(); }));
    map->setRegion(45.748, 4.847, 0.2, 0.2, true);
    ASSERT_TRUE(map->isMoving());
    screen_->doneTapped();
    screen_->cancelTapped();
    settle(900);
    ASSERT_EQ(recorder_.reports.size(), 1u);
    EXPECT_FALSE(recorder_.reports[0].first);
    EXPECT_FALSE(dialogs->hudVisible());
}

// The snapshot becomes a layer's picture at the screen's scale: drawn at that density, not the
// screen's picture enlarged.
TEST_P(MapSnapshot, TheSnapshotIsDrawnAtTheLayersPixelDensity) {
    MapView* map = screen_->mapView();
    ASSERT_TRUE(waitFor([&] { return map->hasRenderer(); }));
    map->setRegion(48.853, 2.349, 0.2, 0.2, false); // a city's name in view, no pin
    screen_->doneTapped();
    ASSERT_TRUE(waitFor([&] { return !recorder_.reports.empty(); }));
    const QImage shot = recorder_.snapshot.qimage();
    ASSERT_EQ(shot.size(), map->size() * GetParam());
    EXPECT_EQ(shot.devicePixelRatio(), GetParam());
    if (GetParam() >= 2) {
        // the name's letters have edges finer than a point
        EXPECT_GT(detailInsideBlocks(shot), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, MapSnapshot, ::testing::Values(1.0, 2.0));
