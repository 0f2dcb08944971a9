#include "maps/ui/WBMapViewController.h"

#include "maps/MapService.h"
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
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const char* const kNotFound = "Not Found";
const char* const kDrawingTheMap = "Drawing the map…";
const char* const kErrorImage = "hud_error.png";
constexpr double kRegionSpan = 0.2;
constexpr int kHudMilliseconds = 2000;
constexpr int kBarHeight = 44;

// The snapshot becomes a layer's picture: the layers' pixels per point.
double snapshotScale() {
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
    connect(searchBar_, &QLineEdit::returnPressed, this, [this] { searchBarSearchButtonClicked(); });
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
        // a search typed while loading runs now
        if (searching_)
            searchBarSearchButtonClicked();
    });
    // tall phones: the bottom bar sits above the home indicator, the top bars below the sensor housing
    layoutViews();
}

WBMapViewController::~WBMapViewController() {
    *alive_ = false;
}

void WBMapViewController::layoutViews() {
    const bool tall = Screen::size().height() >= 812 && !Screen::isPad();
    const int top = tall ? 24 : 0;
    navBar_->setGeometry(0, 0, width(), kBarHeight + 12 + top);
    searchBar_->setGeometry(10, 6 + top, width() - 20, kBarHeight);
    const int bottomHeight = kBarHeight + (tall ? 20 : 0);
    bottomToolbar_->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    bottomToolbar_->layout()->setContentsMargins(8, 0, 8, tall ? 20 : 0);
    const int mapTop = navBar_->geometry().bottom() + 1;
    mapView_->setGeometry(0, mapTop, width(), std::max(0, bottomToolbar_->y() - mapTop));
    loading_->move(mapView_->geometry().center() - QPoint(loading_->width() / 2, loading_->height() / 2));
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
    searching_ = true;
    if (!geocoder_)
        return; // runs when the data has loaded
    const auto geocoder = geocoder_;
    std::weak_ptr<bool> alive = alive_;
    BackgroundQueue::post([this, alive, geocoder, text] {
        const auto found = geocoder->geocode(text);
        std::optional<std::pair<double, double>> at;
        if (found)
            at = std::pair{found->latitude, found->longitude};
        MainQueue::post([this, alive, text, at] {
            // a screen closed meanwhile is left alone
            if (!alive.expired())
                finishSearch(text, at);
        });
    });
}

void WBMapViewController::finishSearch(const QString& text, std::optional<std::pair<double, double>> found) {
    if (ended_)
        return;
    searching_ = false;
    if (!found) {
        showErrorHUD(kNotFound);
        return;
    }
    showCoordinateOnMapViewWithAddress(found->first, found->second, text);
    dismissKeyboard();
}

void WBMapViewController::showCoordinateOnMapViewWithAddress(double latitude, double longitude,
                                                             const QString& address) {
    mapView_->setAnnotation(WBMapAnnotation::initWithCoordinateAndTitle(latitude, longitude, address));
    mapView_->setRegion(latitude, longitude, kRegionSpan, kRegionSpan, true);
}

void WBMapViewController::showErrorHUD(const QString& text) {
    delete hud_;
    hud_ = new QWidget(this);
    hud_->setObjectName("mapHud");
    hud_->setAttribute(Qt::WA_StyledBackground);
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
    hud_->resize(std::max(hud_->width(), 140), hud_->height());
    layoutViews();
    auto* fade = new QGraphicsOpacityEffect(hud_);
    hud_->setGraphicsEffect(fade);
    hud_->show();
    hud_->raise();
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
    if (index < 0 || index > 2)
        return;
    mapView_->setMapStyle(MapStyle(index));
    if (auto* b = styles_->button(index))
        b->setChecked(true);
}

void WBMapViewController::cancelTapped() {
    if (ended_)
        return;
    ended_ = true;
    if (finishing_) {
        finishing_ = false;
        Dialogs::shared().hideHud();
    }
    if (delegate)
        delegate->viewControllerWasDismissed(this, false);
    onDismiss ? onDismiss() : hide();
}

bool WBMapViewController::mapReadyForSnapshot() {
    return mapView_->readyForSnapshot(snapshotScale());
}

void WBMapViewController::doneTapped() {
    if (ended_ || finishing_)
        return;
    if (mapReadyForSnapshot()) {
        finishDone();
        return;
    }
    // A snapshot now would catch the fly-in half way or with coarse stand-ins for tiles.
    finishing_ = true;
    done_->setEnabled(false);
    Dialogs::shared().showHud(kDrawingTheMap, true);
    // queued: a move that is stopped to start another one is not yet the end of the move
    connect(
        mapView_, &MapView::drawingChanged, this,
        [this] {
            if (finishing_ && !ended_ && mapReadyForSnapshot())
                finishDone();
        },
        Qt::QueuedConnection);
}

void WBMapViewController::finishDone() {
    ended_ = true;
    if (finishing_) {
        finishing_ = false;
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
