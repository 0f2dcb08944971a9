/*
 * Builds and runs the map screen: a search bar over a MapView, a style bar with Cancel and Done, a
 * suggestion list and a short-lived error notice. Typing asks the geocoder for suggestions on the
 * main thread; Return or a picked row runs a full search on a background queue, whose result
 * returns on the main queue to finishSearch, which pins one place or lists several close matches.
 * Until MapService has loaded there is no geocoder or renderer, so a search entered meanwhile is
 * held by searching_ and replayed from the load callback. Posted callbacks hold a weak pointer to
 * alive_ and do nothing once the screen is destroyed. Cancel and Done end the screen once through
 * ended_; Done may first wait, with finishing_ set, until drawingChanged finds the map ready for a
 * snapshot.
 */
#include "maps/ui/WBMapViewController.h"

#include "maps/MapService.h"
#include "maps/Mercator.h"
#include "maps/ui/MapView.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Screen.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const char* const kNotFound = "Not Found";
const char* const kDrawingTheMap = "Drawing the map…";
const char* const kErrorImage = "hud_error.png";
// Span in degrees, both ways, around a place with no bounding box and around coordinates given to
// showCoordinateOnMapViewWithAddress.
constexpr double kRegionSpan = 0.2;
// Caps both typed suggestions and full search results.
constexpr std::size_t kMostChoices = 6;
constexpr int kHudMilliseconds = 2000;
constexpr int kBarHeight = 44;

// The snapshot becomes a layer's picture: the layers' pixels per point.
double snapshotScale() {
    // Never below 1, so a lower reported scale still yields one device pixel per point.
    return std::max(1.0, Screen::mainScale());
}
const char* const kStyle = R"(
WBMapViewController { background: #1c1f24; }
#mapNavBar, #mapBottomBar { background: #262a31; }
#mapSearch { background: #f4f5f7; color: #15171a; border: none; border-radius: 10px; padding: 6px 12px;
             font-size: 15px; selection-background-color: #3d8bfd; }
#mapBarButton { color: #3d8bfd; background: transparent; border: none; font-size: 16px; padding: 6px 10px; }
#mapBarButton:hover { color: #6aa6ff; }
#mapDoneButton { color: #3d8bfd; background: transparent; border: none; font-size: 16px; font-weight: 600;
                 padding: 6px 10px; }
#mapStyleSegment { color: #e8eaee; background: #343943; border: none; padding: 5px 8px; font-size: 13px; }
#mapStyleSegment:checked { background: #3d8bfd; color: white; }
#mapLoading { color: #30343c; background: rgba(255, 255, 255, 200); border-radius: 10px; padding: 8px 14px;
              font-size: 14px; }
#mapHud { background: rgba(0, 0, 0, 190); border-radius: 12px; }
#mapChoices { background: #f4f5f7; color: #15171a; border: 1px solid #b8bdc6; border-radius: 8px; font-size: 15px;
               padding: 2px; }
#mapChoices::item { padding: 7px 10px; }
#mapChoices::item:selected { background: #3d8bfd; color: white; border-radius: 6px; }
#mapHud QLabel { color: white; font-size: 16px; font-weight: 600; background: transparent; }
)";
} // namespace

WBMapViewController::WBMapViewController(QWidget* parent)
    : QWidget(parent), alive_(std::make_shared<bool>(true)) {
    setObjectName("mapScreen");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kStyle);
    navBar_ = new QWidget(this);
    navBar_->setObjectName("mapNavBar");
    navBar_->setAttribute(Qt::WA_StyledBackground);
    searchBar_ = new QLineEdit(navBar_);
    searchBar_->setObjectName("mapSearch");
    searchBar_->setPlaceholderText("Search for a city or \"lat, lon\"");
    searchBar_->setClearButtonEnabled(true);
    searchBar_->setAccessibleName("Search");
    connect(searchBar_, &QLineEdit::returnPressed, this, [this] {
        // After showChoices no row is current (-1), so Return searches the typed text unless Up or
        // Down, or finishSearch, has highlighted a row.
        const int row = choices_->isVisible() ? choices_->currentRow() : -1;
        row >= 0 ? pick(row) : searchBarSearchButtonClicked();
    });
    connect(searchBar_, &QLineEdit::textEdited, this, [this](const QString& t) { textEdited(t); });
    // Lets Up, Down and Escape steer the list while focus stays in the search bar.
    searchBar_->installEventFilter(this);
    mapView_ = new MapView(this);
    bottomToolbar_ = new QWidget(this);
    bottomToolbar_->setObjectName("mapBottomBar");
    bottomToolbar_->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bottomToolbar_);
    row->setContentsMargins(8, 0, 8, 0);
    cancel_ = new QPushButton("Cancel", bottomToolbar_);
    cancel_->setObjectName("mapBarButton");
    done_ = new QPushButton("Done", bottomToolbar_);
    done_->setObjectName("mapDoneButton");
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelTapped(); });
    connect(done_, &QPushButton::clicked, this, [this] { doneTapped(); });
    styles_ = new QButtonGroup(this);
    auto* segments = new QHBoxLayout();
    segments->setSpacing(1);
    int index = 0;
    // Button ids 0, 1, 2 are cast straight to MapStyle by mapStyleSegmentChanged, so this order
    // must follow that enum's order.
    for (const char* title : {"Standard", "Satellite", "Hybrid"}) {
        auto* b = new QPushButton(title, bottomToolbar_);
        b->setObjectName("mapStyleSegment");
        b->setCheckable(true);
        b->setChecked(index == 0);
        b->setCursor(Qt::PointingHandCursor);
        styles_->addButton(b, index++);
        segments->addWidget(b);
    }
    connect(styles_, &QButtonGroup::idClicked, this, [this](int id) { mapStyleSegmentChanged(id); });
    row->addWidget(cancel_);
    row->addStretch(1);
    row->addLayout(segments);
    row->addStretch(1);
    row->addWidget(done_);
    choices_ = new QListWidget(this);
    choices_->setObjectName("mapChoices");
    choices_->setAccessibleName("Places");
    // Clicking a row must not take keyboard focus from the search bar.
    choices_->setFocusPolicy(Qt::NoFocus);
    choices_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden until showChoices; layoutViews places it only while it is visible.
    choices_->hide();
    connect(choices_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(choices_->row(item)); });
    loading_ = new QLabel("Loading the map…", this);
    loading_->setObjectName("mapLoading");
    loading_->adjustSize();
    // the whole world until a place is searched
    mapView_->setRegion(20, 0, 140, 300, false);
    std::weak_ptr<bool> alive = alive_;
    MapService::whenLoaded([this, alive](const MapService::Data& data) {
        if (alive.expired())
            return;
        geocoder_ = data.geocoder;
        mapView_->setRenderer(data.renderer);
        loading_->hide();
        // a search typed while loading runs now; text typed meanwhile gets its suggestions
        if (searching_)
            searchBarSearchButtonClicked();
        else if (searchBar_->hasFocus())
            textEdited(searchBar_->text());
    });
    // tall phones: the bottom bar sits above the home indicator, the top bars below the sensor housing
    layoutViews();
}

WBMapViewController::~WBMapViewController() {
    *alive_ = false;
}

void WBMapViewController::layoutViews() {
    // Screens at least 812 tall that are not a pad get 24 extra at the top and 20 at the bottom.
    const bool tall = Screen::size().height() >= 812 && !Screen::isPad();
    const int top = tall ? 24 : 0;
    navBar_->setGeometry(0, 0, width(), kBarHeight + 12 + top);
    searchBar_->setGeometry(10, 6 + top, width() - 20, kBarHeight);
    const int bottomHeight = kBarHeight + (tall ? 20 : 0);
    bottomToolbar_->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    bottomToolbar_->layout()->setContentsMargins(8, 0, 8, tall ? 20 : 0);
    // QRect::bottom is inclusive: a bar of height 56 at y 0 has bottom 55, so the map starts at
    // 56.
    const int mapTop = navBar_->geometry().bottom() + 1;
    // Clamped at 0 so a window shorter than both bars gives the map no negative height.
    mapView_->setGeometry(0, mapTop, width(), std::max(0, bottomToolbar_->y() - mapTop));
    loading_->move(mapView_->geometry().center() - QPoint(loading_->width() / 2, loading_->height() / 2));
    if (choices_->isVisible()) {
        // Rows are at least 20 high even when the hint is smaller; four rows of 30 give a list 128
        // high.
        const int rowHeight = std::max(choices_->sizeHintForRow(0), 20);
        const int rows = std::min(choices_->count(), 6);
        choices_->setGeometry(10, searchBar_->geometry().bottom() + 4, width() - 20, rows * rowHeight + 8);
        choices_->raise();
    }
    if (hud_)
        hud_->move(mapView_->geometry().center() - QPoint(hud_->width() / 2, hud_->height() / 2));
}

void WBMapViewController::resizeEvent(QResizeEvent*) {
    layoutViews();
}

void WBMapViewController::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        cancelTapped();
    else
        QWidget::keyPressEvent(e);
}

void WBMapViewController::searchBarSearchButtonClicked() {
    const QString text = searchBar_->text();
    // Set before the geocoder check so the load callback knows a search is waiting.
    searching_ = true;
    hideChoices();
    if (!geocoder_)
        return; // runs when the data has loaded
    // The copied pointer keeps the geocoder alive while the background search runs, even if the
    // screen closes.
    const auto geocoder = geocoder_;
    std::weak_ptr<bool> alive = alive_;
    BackgroundQueue::post([this, alive, geocoder, text] {
        auto found = geocoder->search(text, kMostChoices);
        MainQueue::post([this, alive, found = std::move(found)] {
            // a screen closed meanwhile is left alone
            if (!alive.expired())
                finishSearch(found);
        });
    });
}

void WBMapViewController::finishSearch(const std::vector<GeocodeResult>& found) {
    // Results arriving after Cancel or Done are dropped.
    if (ended_)
        return;
    searching_ = false;
    if (found.empty()) {
        showErrorHUD(kNotFound);
        return;
    }
    // several places match as well as the best: the person chooses rather than the first being guessed
    const auto close = Geocoder::closeMatches(found);
    // The first close match is highlighted so a plain Return takes it.
    if (close.size() > 1) {
        showChoices(close);
        choices_->setCurrentRow(0);
        return;
    }
    showPlace(found.front());
}

void WBMapViewController::textEdited(const QString& text) {
    // from two letters on, straight from the index: cheap enough for every key
    if (!geocoder_) {
        hideChoices();
        return;
    }
    const auto suggestions = geocoder_->suggest(text, kMostChoices);
    // Text that parses as coordinates hides suggestions, so Return searches the coordinates
    // themselves.
    if (suggestions.empty() || Geocoder::parseCoordinates(text))
        hideChoices();
    else
        showChoices(suggestions);
}

void WBMapViewController::showChoices(const std::vector<GeocodeResult>& places) {
    // Kept in step with the list's rows; pick indexes it by row.
    shownChoices_ = places;
    choices_->clear();
    for (const GeocodeResult& p : places)
        choices_->addItem(p.choice());
    choices_->setCurrentRow(-1);
    choices_->show();
    layoutViews();
}

void WBMapViewController::hideChoices() {
    choices_->hide();
    choices_->clear();
    shownChoices_.clear();
}

void WBMapViewController::pick(int row) {
    // Ignores -1 and any row past the shown places.
    if (row < 0 || size_t(row) >= shownChoices_.size())
        return;
    // Copied because hideChoices clears shownChoices_ before showPlace uses it.
    const GeocodeResult place = shownChoices_[size_t(row)];
    hideChoices();
    searching_ = false;
    showPlace(place);
}

bool WBMapViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBar_ && event->type() == QEvent::KeyPress && choices_->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int n = choices_->count();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            // From no current row (-1), Up gives clamp(-2, 0, n-1) = 0; Down on the last row stays
            // there.
            choices_->setCurrentRow(std::clamp(choices_->currentRow() + step, 0, n - 1));
            return true;
        }
        if (key == Qt::Key_Escape) {
            hideChoices();
            return true;
        }
    }
    // Every other key reaches the search bar as usual.
    return QWidget::eventFilter(watched, event);
}

void WBMapViewController::showPlace(const GeocodeResult& place) {
    searchBar_->setText(place.label);
    mapView_->setAnnotation(WBMapAnnotation::initWithCoordinateAndTitle(place.latitude, place.longitude, place.label));
    if (place.box.isEmpty()) {
        mapView_->setRegion(place.latitude, place.longitude, kRegionSpan, kRegionSpan, true);
    } else {
        // the whole area, a little margin around it; across 180° the east side is a world further
        const GeoBox& b = place.box;
        // A box from west 170 to east -170 becomes 170 to 190, a width of 20 degrees rather than
        // 340.
        const double east = b.east < b.west ? b.east + 360 : b.east;
        // Projects the north-west and south-east corners; normalized orders them whatever
        // Mercator's axis direction.
        QRectF world = QRectF(Mercator::project(b.north, b.west), Mercator::project(b.south, east)).normalized();
        // Adds 6% of the size on each side: a width of 0.01 grows to 0.0112.
        world = world.marginsAdded(QMarginsF(world.width(), world.height(), world.width(), world.height()) * 0.06);
        mapView_->showWorldRect(world, true);
    }
    dismissKeyboard();
}

void WBMapViewController::showCoordinateOnMapViewWithAddress(double latitude, double longitude,
                                                             const QString& address) {
    mapView_->setAnnotation(WBMapAnnotation::initWithCoordinateAndTitle(latitude, longitude, address));
    mapView_->setRegion(latitude, longitude, kRegionSpan, kRegionSpan, true);
}

void WBMapViewController::showErrorHUD(const QString& text) {
    // Only one notice at a time; a newer one replaces any still shown.
    delete hud_;
    hud_ = new QWidget(this);
    hud_->setObjectName("mapHud");
    hud_->setAttribute(Qt::WA_StyledBackground);
    // Drags and clicks pass through the notice to the map beneath.
    hud_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(hud_);
    column->setContentsMargins(24, 18, 24, 16);
    auto* icon = new QLabel(hud_);
    const Image mark = Resources::imageNamed(kErrorImage);
    if (!mark.isNull())
        icon->setPixmap(
            QPixmap::fromImage(mark.qimage().scaled(37, 37, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    icon->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(text, hud_);
    label->setObjectName("mapHudText");
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(label);
    hud_->adjustSize();
    // At least 140 wide, even for a short message.
    hud_->resize(std::max(hud_->width(), 140), hud_->height());
    // layoutViews centres the notice over the map.
    layoutViews();
    auto* fade = new QGraphicsOpacityEffect(hud_);
    hud_->setGraphicsEffect(fade);
    hud_->show();
    hud_->raise();
    // The timer removes this notice only if it still exists and no newer one has replaced it.
    QPointer<QWidget> shown = hud_;
    QTimer::singleShot(kHudMilliseconds, this, [this, shown] {
        if (shown && shown == hud_) {
            hud_->deleteLater();
            hud_ = nullptr;
        }
    });
}

void WBMapViewController::dismissKeyboard() {
    searchBar_->clearFocus();
    mapView_->setFocus();
}

void WBMapViewController::mapStyleSegmentChanged(int index) {
    // Only the three segment ids map to a style.
    if (index < 0 || index > 2)
        return;
    mapView_->setMapStyle(MapStyle(index));
    // Checks the segment too, so a call from code keeps the bar in step with the map.
    if (auto* b = styles_->button(index))
        b->setChecked(true);
}

void WBMapViewController::cancelTapped() {
    if (ended_)
        return;
    ended_ = true;
    // Cancel while Done waits takes down the busy notice; the queued drawingChanged handler stays
    // connected but does nothing since it checks ended_.
    if (finishing_) {
        finishing_ = false;
        Dialogs::shared().hideHud();
    }
    if (delegate)
        delegate->viewControllerWasDismissed(this, false);
    // onDismiss, if set, closes the screen; otherwise it is only hidden.
    onDismiss ? onDismiss() : hide();
}

bool WBMapViewController::mapReadyForSnapshot() {
    return mapView_->readyForSnapshot(snapshotScale());
}

void WBMapViewController::doneTapped() {
    // finishing_ keeps a second Done from adding another drawingChanged connection.
    if (ended_ || finishing_)
        return;
    // Already still and fully drawn: report at once, with no busy notice.
    if (mapReadyForSnapshot()) {
        finishDone();
        return;
    }
    // A snapshot now would catch the fly-in half way or with coarse stand-ins for tiles.
    finishing_ = true;
    // Disabled so the wait cannot be restarted; readyForSnapshot has already asked for the missing
    // tiles.
    done_->setEnabled(false);
    Dialogs::shared().showHud(kDrawingTheMap, true);
    // queued: a move that is stopped to start another one is not yet the end of the move
    connect(
        mapView_, &MapView::drawingChanged, this,
        [this] {
            // Each tile arrival or end of move rechecks, and the first check that passes finishes.
            if (finishing_ && !ended_ && mapReadyForSnapshot())
                finishDone();
        },
        Qt::QueuedConnection);
}

void WBMapViewController::finishDone() {
    // Set first so late search results and any further Cancel or Done are ignored.
    ended_ = true;
    if (finishing_) {
        finishing_ = false;
        // Drops the waiting handler so a later drawingChanged cannot finish twice.
        disconnect(mapView_, &MapView::drawingChanged, this, nullptr);
        Dialogs::shared().hideHud();
    }
    if (delegate)
        delegate->viewControllerWasDismissed(this, true);
    onDismiss ? onDismiss() : hide();
}

Image WBMapViewController::imageOfMap() const {
    // the map exactly as shown, pin included, drawn at the layers' pixel density
    return Image(mapView_->snapshot(snapshotScale()));
}
