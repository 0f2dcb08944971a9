/*
 * Runs the gallery screen: a carousel of designs filled from model_, painted over the welcome film
 * or a still backdrop, with a cached layer holding the title bar, caption and page dots, plus
 * buttons for the guide, the tutorial and a new design. Everything is laid out in screen points,
 * scaled by pointScale into a centred, letterboxed rect. Thumbnails decode on a background queue
 * and return on the main queue; these and other deferred callbacks hold a weak pointer to alive_
 * and stop once it has expired. updateFilm plays or pauses the film whenever visibility, the guide
 * or the tutorial changes, and designs open through openCanvas.
 */
#include "app/WBDrawingsViewController.h"

#include "app/GalleryGuide.h"
#include "app/TutorialPlayer.h"

#include "app/WBBackgroundVideo.h"
#include "app/shell/FeedbackMail.h"
#include "app/shell/Thumbnails.h"
#include "canvas/DesignImport.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ExportImage.h"
#include "layers_io/ui/PictureDropFilter.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QToolButton>
#include <cmath>

namespace {
// Preference keys: a counter that brings up the review prompt at 5, a flag that suppresses the
// saved notice, and the orientation chosen for the next new design.
const QString kRateValueCounter = "rateValueCounter";
const QString kShowKeyboardInfoOnce = "ShowKeyboardInfoOnce";
const QString kSetDrawingOrientation = "setDrawingOrientation";

const QString kReviewTitle = "Feedback";
const QString kReviewMessage = "Do you like our app? Your opinion matters to us.";
const QString kLoveIt = "Yes, love it";
const QString kSendFeedback = "No,send feedback";
const QString kCancel = "Cancel";
const QString kOrientationQuestion = "What kind of Design would you want to create?";
const QString kPortrait = "Portrait";
const QString kLandscape = "Landscape";
const QString kImportFile = "Import a File…";
const QString kImporting = "Importing…";
const QString kImportedTitle = "Imported";
const QString kShowGuide = "Show Workspace Guide";
const QString kOurApps = "Check out our Apps";
const QString kMenuIcon = "menuIcon.png";
const QString kInfoIcon = "infoIcon.png";
const QString kOrientationTint = "#FFD110";
const QString kGuideMenuTint = "#444f59";
const QString kNoMailTitle = "No mail program";
const QString kNoMailMessage =
    "This computer has no program set up for mail. Write to %1 with your feedback.";
const QString kThanks = "Thank you!";
const QString kTutorialName = "tutorial.m4v";
// Delay between a press of the tutorial button and the creation of the player.
constexpr double kTutorialDelaySeconds = 0.1;
const QString kVideoName = "video.mp4";
const QString kNewDesignHint = "Click to start a new design";
const QString kRecoveredNotice = "Unsaved changes recovered";
const QString kKeptTitle = "Unsaved changes kept aside";
const QString kKeptMessage = "The changes of an interrupted session were not put back, because %1. Nothing "
                             "was lost: they are kept as a design folder in\n%2";
const QString kKeptIncomplete = "they were not completely written";
const QString kKeptOlder = "the design was saved again after them";
const QString kKeptBadName = "they belong to no design in the gallery";
const QString kShowFolder = "Show Folder";
const QString kOk = "OK";

// Bar heights in screen points; phones at least kTallPhoneHeight tall and the large tablet set get
// the tall bar.
constexpr double kBarHeight = 44;
constexpr double kTallBarHeight = 64;
constexpr double kTallPhoneHeight = 812;
constexpr double kLargeTabletSide = 1366;
constexpr double kNoticeSeconds = 1.5;
// Cache budget in kilobytes, the same unit as the per-thumbnail cost given on insert: 96 MB.
constexpr qint64 kCacheKilobytes = 96 * 1024;
// Thumbnails are decoded at twice their point size.
constexpr double kThumbnailPixelsPerPoint = 2.0;
// Shared by every gallery: it decides whether the welcome film is created and whether the tutorial
// loads its film.
bool g_videoEnabled = true;

QImage resourceImage(const QString& name) {
    return Resources::imageNamed(name).qimage();
}
} // namespace

void WBDrawingsViewController::setBackgroundVideoEnabled(bool on) {
    g_videoEnabled = on;
}

WBDrawingsViewController::WBDrawingsViewController(QSizeF screenSize, WBAppDelegate::ScreenSet screenSet,
                                                   QWidget* parent)
    : QWidget(parent), screen_(screenSize), screenSet_(screenSet), pad_(Screen::isPad()) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Gallery");
    setAcceptDrops(true);
    imageCache_.setMaxCost(kCacheKilobytes);
    placeholder_ = resourceImage("Blueprint.png");
    backdrop_ = resourceImage(pad_ ? "galleryBackdrop-iPad.jpg" : "galleryBackdrop.jpg");
    const bool large = screenSet_ == WBAppDelegate::ScreenSet::iPadPRO;
    // Bar art by screen set: the large tablet set first, then screens at least 812 points tall,
    // then the rest.
    bar_ = resourceImage(large                                  ? "tabHomePRO.png"
                         : screen_.height() >= kTallPhoneHeight ? "tabHomeX.png"
                                                                : "tabHome.png");

    carousel_ = new Flowdeck(pad_, this);
    carousel_->setDelegate(this);
    carousel_->setAccessibleName("Designs");
    guide_ = new GalleryGuide(this);
    // Closing the guide hands focus back to the carousel and lets the film resume.
    guide_->onClosed = [this] {
        carousel_->setFocus();
        updateFilm();
    };

    auto makeButton = [this](const QString& icon, const QString& tip, const QKeySequence& key) {
        auto* b = new QToolButton(this);
        b->setObjectName(icon);
        b->setIcon(QIcon(QPixmap::fromImage(resourceImage(icon))));
        // The tooltip shows the shortcut in the platform's own notation, as in "Guide and more
        // (F1)"; a button without a shortcut shows the plain tip.
        b->setToolTip(key.isEmpty() ? tip
                                    : QString("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
        b->setAccessibleName(tip);
        b->setShortcut(key);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet("QToolButton { border: none; background: transparent; border-radius: 8px; }"
                         "QToolButton:hover { background: rgba(255,255,255,0.12); }"
                         "QToolButton:pressed { background: rgba(255,255,255,0.22); }");
        return b;
    };
    // The guide and tutorial buttons act on press, and the new-design button acts on click.
    guideButton_ = makeButton("guide-button.png", "Guide and more", QKeySequence(Qt::Key_F1));
    connect(guideButton_, &QToolButton::pressed, this, [this] { popUpMenu(); });
    videoButton_ = makeButton("video-button.png", "Watch the tutorial", QKeySequence());
    connect(videoButton_, &QToolButton::pressed, this, [this] { infoButtonMethod(); });
    // Hidden when the tutorial film is not among the resources; infoButtonMethod checks the same
    // path again.
    videoButton_->setVisible(!Resources::pathFor(kTutorialName).isEmpty());
    newButton_ = makeButton("menuIcon.png", "New design", QKeySequence::New);
    connect(newButton_, &QToolButton::clicked, this, [this] { popUpForOrientation(); });

    // Load.
    model_.drawingsChanged = [this] {
        // Any change to the list reloads the carousel and refreshes the caption for the centred
        // item.
        carousel_->reloadData();
        setTitleForDrawingAtIndex(carousel_->currentItemIndex());
    };
    model_.backupChecked = [this](const DrawingsLibrary::RecoveryResult& result) {
        // A backup kept aside is reported instead of a restore, never along with it.
        if (!result.keptAt.isEmpty()) {
            showKeptBackupNotice(result);
            return;
        }
        // An interrupted edit is back: say so, and show that design first.
        if (result.outcome != DrawingsLibrary::Recovery::Restored)
            return;
        // The restored folder's stale thumbnail and any unreadable mark are dropped, so the
        // carousel decodes it afresh.
        imageCache_.remove(result.restoredFolder);
        unreadable_.remove(result.restoredFolder);
        Dialogs::shared().showHud(kRecoveredNotice, false);
        // The recovery notice stays twice as long as other notices, 3 seconds, and is hidden only
        // if a HUD is still up.
        Scheduler::shared().after(kNoticeSeconds * 2, [] {
            if (Dialogs::shared().hudVisible())
                Dialogs::shared().hideHud();
        });
    };
    // The callbacks are assigned before viewDidLoad so that any report it makes while loading
    // reaches them; the carousel gets its data source afterwards.
    model_.viewDidLoad();
    carousel_->setDataSource(this);
    layOut();
}

WBDrawingsViewController::~WBDrawingsViewController() {
    *alive_ = false;
    // Child widgets, the carousel among them, live on until QWidget's destructor runs after this
    // body. Clearing the delegate and data source keeps the carousel from calling back into a
    // half-destroyed controller.
    carousel_->setDelegate(nullptr);
    carousel_->setDataSource(nullptr);
}

// --- Layout ----------------------------------------------------------------------------

QRectF WBDrawingsViewController::screenRect() const {
    // The design screen, scaled to fit and centred; the space left over is the dark border that
    // paintEvent fills.
    const double s = pointScale();
    const QSizeF size = screen_ * s;
    return QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

double WBDrawingsViewController::pointScale() const {
    if (screen_.isEmpty() || width() <= 0 || height() <= 0)
        return 1.0;
    // Letterbox fit: a 375×812-point screen in a 750×1000 widget gives min(2, 1.23) = 1.23. An
    // empty screen size or an unsized widget falls back to 1.
    return std::min(width() / screen_.width(), height() / screen_.height());
}

double WBDrawingsViewController::barHeight() const {
    const bool tall = !pad_ && screen_.height() >= kTallPhoneHeight;
    // 64 points for tall phones and the large tablet set, otherwise 44.
    return tall || screenSet_ == WBAppDelegate::ScreenSet::iPadPRO ? kTallBarHeight : kBarHeight;
}

QRectF WBDrawingsViewController::carouselFrame() const {
    // Spans from the bar down to a 56-point strip at the bottom that holds the caption and page
    // dots.
    return QRectF(0, barHeight(), screen_.width(), screen_.height() - barHeight() - 56);
}

void WBDrawingsViewController::layOut() {
    const double s = pointScale();
    const QRectF screen = screenRect();
    const QRectF frame = carouselFrame();
    carousel_->setGeometry(
        QRectF(screen.x() + frame.x() * s, screen.y() + frame.y() * s, frame.width() * s, frame.height() * s)
            .toRect());
    carousel_->setPointScale(s);
    // The layout puts the item centre at a fixed share of the view's height; the content
    // offset moves it to the middle of the space the carousel has.
    FlowdeckModel& deck = carousel_->model();
    const double divisor = pad_ ? 3.6 : 1.65;
    // Phone example with a frame 600 points tall: 282 − 363.6 = −81.6 points. On a pad the divisor
    // 3.6 gives 282 − 166.7 = +115.3.
    deck.contentOffset = QSizeF(0, frame.height() * 0.47 - frame.height() / divisor);
    // Every layout pass clears a custom export size (the gallery's carousel does it).
    ExportImage::clearCustomExportSize(UserDefaults::standard());

    const double bar = barHeight();
    const double side = 40;
    // Buttons are centred in the bar and sit 8 points lower on the tall bar, next to the lowered
    // title: a 64-point bar at scale 1 gives 12 + 8 = 20.
    const double y = screen.y() + (bar - side) / 2 * s + (bar > kBarHeight ? 8 * s : 0);
    auto place = [&](QToolButton* b, double xPoints) {
        b->setGeometry(QRectF(screen.x() + xPoints * s, y, side * s, side * s).toRect());
        b->setIconSize(QSize(int(26 * s), int(26 * s)));
    };
    place(guideButton_, 10);
    // On a 375-point screen the new-design button sits at 325 and the tutorial button at 279, 6
    // points apart; the guide button is at the left edge.
    place(newButton_, screen_.width() - 10 - side);
    place(videoButton_, screen_.width() - 16 - 2 * side);
    guide_->setScreen(screenRect(), pointScale(), !pad_ && screen_.height() >= kTallPhoneHeight);
    guide_->raise();
    // Scale and sizes may have changed, so the cached chrome is rebuilt on the next paint.
    redrawChrome();
}

void WBDrawingsViewController::resizeEvent(QResizeEvent*) {
    layOut();
}

void WBDrawingsViewController::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // This dark fill is what shows in the letterbox around the screen.
    p.fillRect(rect(), QColor(20, 20, 22));
    const QRectF screen = screenRect();
    const double s = pointScale();
    p.save();
    p.setClipRect(screen);
    p.translate(screen.topLeft());
    p.scale(s, s);
    const QRectF all(QPointF(0, 0), screen_);
    // Backdrop (the welcome film covers it when it plays: not drawn then, each frame would pay for it).
    if (backgroundVideo_ && backgroundVideo_->hasFrame()) {
        backgroundVideo_->paintFrame(p, all);
    } else if (!backdrop_.isNull()) {
        // Aspect fill: the backdrop covers the whole screen and is cropped along the axis that
        // overflows.
        const QSizeF fill = QSizeF(backdrop_.size()).scaled(screen_, Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF((screen_.width() - fill.width()) / 2, (screen_.height() - fill.height()) / 2,
                           fill.width(), fill.height()),
                    backdrop_);
    } else {
        // A gradient stands in when the backdrop image is missing.
        QLinearGradient g(0, 0, 0, screen_.height());
        g.setColorAt(0, QColor(38, 42, 58));
        g.setColorAt(1, QColor(14, 15, 22));
        p.fillRect(all, g);
    }
    p.restore();
    // The bar, captions and dots, composed once for every film frame that follows.
    const double dpr = devicePixelRatioF();
    // Sized in device pixels so the cache stays sharp on high-density displays; any change in size
    // or ratio rebuilds it.
    const QSize chromeSize((screen.size() * dpr).toSize());
    if (chromeDirty_ || chrome_.size() != chromeSize || chrome_.devicePixelRatio() != dpr) {
        chrome_ = QImage(chromeSize, QImage::Format_ARGB32_Premultiplied);
        chrome_.setDevicePixelRatio(dpr);
        chrome_.fill(Qt::transparent);
        QPainter c(&chrome_);
        c.setRenderHint(QPainter::Antialiasing);
        c.setRenderHint(QPainter::SmoothPixmapTransform);
        c.scale(s, s);
        // Drawn in points like the backdrop, but with its origin at the image's corner; drawImage
        // below places it on the screen rect.
        paintChrome(c);
        chromeDirty_ = false;
    }
    // Because the image carries its device pixel ratio, it is drawn at its logical size, which
    // matches screen.
    p.drawImage(screen.topLeft(), chrome_);
}

void WBDrawingsViewController::paintChrome(QPainter& p) {
    // The title bar.
    const QRectF bar(0, 0, screen_.width(), barHeight());
    if (!bar_.isNull())
        p.drawImage(bar, bar_);
    else
        p.fillRect(bar, QColor(28, 30, 40, 230));
    QFont titleFont = font();
    titleFont.setPixelSize(pad_ ? 20 : 17);
    titleFont.setWeight(QFont::DemiBold);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    // The insets keep the title clear of the guide button on the left and the two buttons on the
    // right; on the tall bar the title also drops 16 points.
    const QRectF titleRect = bar.adjusted(60, bar.height() > kBarHeight ? 16 : 0, -110, 0);
    p.drawText(titleRect, Qt::AlignCenter,
               QFontMetrics(titleFont).elidedText(title_, Qt::ElideRight, int(titleRect.width())));
    // Under the carousel: when the design was last changed, and where we are.
    QFont small = font();
    small.setPixelSize(pad_ ? 15 : 13);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 170));
    const QRectF foot(0, screen_.height() - 56, screen_.width(), 28);
    p.drawText(foot, Qt::AlignCenter, subtitle_);
    // Page dots: where the centred item lies in the list.
    const int n = carousel_->numberOfItems();
    if (n > 1) {
        // At most 9 dots. With more items the lit dot is scaled: for 20 items, item 10 gives
        // round(10·8/19) = 4 and the last item gives 8.
        const int dots = std::min(n, 9);
        // A negative current index lights the first dot.
        const int current = std::max(0, carousel_->currentItemIndex());
        const int lit = n <= dots ? current : int(std::lround(double(current) * (dots - 1) / (n - 1)));
        const double gap = 12, y = screen_.height() - 20;
        const double x0 = screen_.width() / 2 - gap * (dots - 1) / 2;
        p.setPen(Qt::NoPen);
        for (int i = 0; i < dots; ++i) {
            p.setBrush(i == lit ? QColor(255, 209, 16) : QColor(255, 255, 255, 80));
            p.drawEllipse(QPointF(x0 + i * gap, y), i == lit ? 3.5 : 2.5, i == lit ? 3.5 : 2.5);
        }
    }
}

void WBDrawingsViewController::redrawChrome() {
    // paintEvent rebuilds the cache only when this flag is set, so every caption or layout change
    // has to come through here.
    chromeDirty_ = true;
    update();
}

// --- Appearing and listing -----------------------------------------------------------------

void WBDrawingsViewController::viewDidAppear() {
    // Shown again (a canvas closed): the carousel lays itself out anew, which ends a custom
    // export size chosen in the design just left.
    layOut();
    // Rereading the list picks up designs that were saved, deleted or imported while the canvas
    // was open.
    model_.populateDrawings();
    // At 5 or more the review prompt opens, and it resets the counter to 0.
    if (UserDefaults::standard().integerForKey(kRateValueCounter) >= 5)
        displayReviewPopUp();
    if (g_videoEnabled) {
        // A new film object is made each time, and it replaces and destroys the previous one.
        backgroundVideo_ = std::make_unique<WBBackgroundVideo>(this, kVideoName);
        backgroundVideo_->setUpBackground();
        updateFilm(); // set up while covered (a canvas opened at once): it waits
    }
    carousel_->setFocus();
}

bool WBDrawingsViewController::filmShouldPlay() const {
    return onScreen_ && !guideShown() && tutorial_.isNull(); // isNull: no cast of a player in the middle of going
}

void WBDrawingsViewController::updateFilm() {
    if (!backgroundVideo_)
        return;
    if (filmShouldPlay())
        backgroundVideo_->play();
    else
        backgroundVideo_->pause();
}

void WBDrawingsViewController::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Set before the film check below, which reads it.
    onScreen_ = true;
    // Back from a minimised window: the film starts over, as on a return to the foreground.
    if (e->spontaneous() && backgroundVideo_ && filmShouldPlay())
        backgroundVideo_->loopVideo();
    updateFilm();
}

void WBDrawingsViewController::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Through updateFilm, hiding pauses the film.
    onScreen_ = false;
    updateFilm();
}

void WBDrawingsViewController::didReceiveMemoryWarning() {
    // Thumbnails return through carouselPopulateItem, which decodes them again on demand.
    imageCache_.clear();
}

void WBDrawingsViewController::setTitleForDrawingAtIndex(int index) {
    title_ = model_.titleForItem(index);
    // Item 0, and a negative index when nothing is selected, show the new-design hint.
    if (index <= 0) {
        subtitle_ = kNewDesignHint;
    } else {
        const QFileInfo list(model_.folderForItem(index) + '/' + DrawingFolder::kLayersFileName);
        // The date of the layers file, then the position among the designs. The position is taken
        // from the item index, because item 0 is the new-design slot.
        subtitle_ = QString("Edited %1  ·  %2 of %3")
                        .arg(QLocale().toString(list.lastModified(), "d MMM yyyy, HH:mm"))
                        .arg(index)
                        .arg(model_.drawings().size());
    }
    // What the painted caption says, for screen readers.
    carousel_->setAccessibleDescription(title_ + '\n' + subtitle_);
    redrawChrome();
}

// --- Carousel data source and delegate -------------------------------------------------------

int WBDrawingsViewController::numberOfItemsInCarousel(Flowdeck&) {
    return model_.numberOfItems();
}

void WBDrawingsViewController::carouselPopulateItem(Flowdeck&, int index, FlowdeckItem& item) {
    // Every item starts with the placeholder; item 0, the new-design card, keeps it and gets no
    // border.
    item.image = placeholder_;
    item.bordered = index != 0;
    if (index == 0)
        return;
    const QString key = model_.folderForItem(index);
    if (const QImage* cached = imageCache_.object(key)) {
        item.image = *cached;
        return;
    }
    // Requested at 2 pixels per point of the thumbnail frame; the item shows the placeholder until
    // loadThumbnail reloads it.
    const QSizeF frame = Flowdeck::thumbnailFrame(pad_).size() * kThumbnailPixelsPerPoint;
    loadThumbnail(key, frame.toSize());
}

void WBDrawingsViewController::loadThumbnail(const QString& key, QSize box) {
    // loading_ stops a decode that is already running from starting twice, and unreadable_ stops a
    // failed one from being retried on every paint.
    if (key.isEmpty() || loading_.contains(key) || unreadable_.contains(key))
        return;
    loading_.insert(key);
    std::weak_ptr<bool> alive = alive_;
    // The background step touches no member, only the copied key and box; members are used only on
    // the main queue, after the alive check.
    BackgroundQueue::post([this, alive, key, box] {
        QImage image = Thumbnails::decode(key + '/' + DrawingFolder::kFlatFileName, box);
        MainQueue::post([this, alive, key, image = std::move(image)] {
            if (alive.expired())
                return;
            loading_.remove(key);
            if (image.isNull()) {
                unreadable_.insert(key);
                return; // the placeholder stays
            }
            // A picture the cache cannot take is not asked for again on every paint.
            if (!imageCache_.insert(key, new QImage(image), int(image.sizeInBytes() / 1024) + 1)) {
                unreadable_.insert(key);
                return;
            }
            // Only the item that still shows this design takes it.
            const int index = model_.itemForDrawingID(QFileInfo(key).fileName());
            // index > 0 excludes the new-design slot and non-positive lookups, and the folder
            // comparison rejects an item that now shows another design.
            if (index > 0 && model_.folderForItem(index) == key)
                carousel_->reloadItemAtIndex(index);
        });
    });
}

void WBDrawingsViewController::carouselDidSelectItemAtIndex(Flowdeck&, int index) {
    openItem(index);
}

void WBDrawingsViewController::carouselCurrentItemIndexDidChange(Flowdeck& deck) {
    setTitleForDrawingAtIndex(deck.currentItemIndex());
}

void WBDrawingsViewController::carouselTouchBegan(Flowdeck&) {
    // A touch on the carousel dismisses the guide.
    if (guideShown())
        closeGuide();
}

// --- Opening ---------------------------------------------------------------------------------

void WBDrawingsViewController::openItem(int index) {
    // Nothing opens while the guide covers the gallery.
    if (guideShown())
        return;
    const QString id = model_.drawingIDForItem(index);
    // Item 0 opens with an empty id, which means a new design; a design item without an id opens
    // nothing.
    if (index > 0 && id.isEmpty())
        return;
    if (openCanvas)
        openCanvas(id);
}

void WBDrawingsViewController::openNewProject() {
    if (openCanvas)
        openCanvas(QString());
}

void WBDrawingsViewController::popUpForOrientation() {
    // Cleared first, so choosing Cancel or Import leaves no orientation behind.
    UserDefaults::standard().setString(kSetDrawingOrientation, QString());
    UserDefaults::standard().synchronize();
    std::weak_ptr<bool> alive = alive_;
    const Dialogs::AlertStyle style{kMenuIcon, kOrientationTint, true,
                                    QString("%1/right_answer.wav").arg(Resources::directory())};
    Dialogs::shared().styledAlert(style, QString(), kOrientationQuestion,
                                  {kPortrait, kLandscape, kImportFile, kCancel},
                                  [this, alive](const QString& button) {
                                      // Import is posted so the file picker opens after this alert
                                      // has finished. The check below then returns, because Import
                                      // is neither orientation.
                                      if (!alive.expired() && button == kImportFile)
                                          MainQueue::post([this, alive] {
                                              if (!alive.expired())
                                                  importDesign();
                                          });
                                      if (alive.expired() || (button != kPortrait && button != kLandscape))
                                          return;
                                      // The orientation is stored and flushed before
                                      // openNewProject runs.
                                      UserDefaults::standard().setString(kSetDrawingOrientation, button);
                                      UserDefaults::standard().synchronize();
                                      openNewProject();
                                  });
}

void WBDrawingsViewController::importDesign() {
    std::weak_ptr<bool> alive = alive_;
    DesktopServices::shared().pickDesignFile([this, alive](QString path) {
        if (!alive.expired() && !path.isEmpty())
            importDesignFromFile(path);
    });
}

void WBDrawingsViewController::importDesignFromFile(const QString& path) {
    // The layout of the canvas the design will open in, taken here: it reads the screen.
    WBDrawingViewController canvas(screen_);
    canvas.setSizeSaveView();
    const DesignImport::Layout layout = DesignImport::Layout::of(canvas);
    Dialogs::shared().showHud(kImporting, true);
    std::weak_ptr<bool> alive = alive_;
    BackgroundQueue::post([this, alive, path, layout] {
        DesignImport::Result r = DesignImport::importFile(path, layout);
        MainQueue::post([this, alive, r = std::move(r)] {
            // The HUD is hidden before the alive check, so it never outlasts a destroyed gallery.
            Dialogs::shared().hideHud();
            if (alive.expired())
                return;
            if (!r.ok) {
                Dialogs::shared().alert(DesignImport::kErrorTitle, r.error, {kOk}, [](QString) {});
                return;
            }
            // The list is reread before opening, so the imported design is already listed.
            model_.populateDrawings();
            const QString id = r.drawingID;
            // Without notices the design opens at once; with notices it opens after the alert is
            // dismissed.
            if (r.notices.isEmpty()) {
                if (openCanvas)
                    openCanvas(id);
                return;
            }
            Dialogs::shared().alert(kImportedTitle, r.notices.join('\n'), {kOk}, [this, alive, id](QString) {
                if (!alive.expired() && openCanvas)
                    openCanvas(id);
            });
        });
    });
}

// --- Canvas reports ----------------------------------------------------------------------------

void WBDrawingsViewController::viewControllerDidSaveDrawing(WBDrawingViewController* controller) {
    // The canvas reports only once the folder is complete on disk.
    imageCache_.remove(DrawingFolder::drawingsDirectory() + '/' + controller->drawingID);
    // The unreadable mark is dropped too, so a design whose flat picture failed to decode before
    // is tried again.
    unreadable_.remove(DrawingFolder::drawingsDirectory() + '/' + controller->drawingID);
    if (dismissDrawing)
        dismissDrawing();
    if (delegate)
        delegate->viewControllerDidSaveDrawing(controller);
    // The saved notice shows only while kShowKeyboardInfoOnce is false.
    if (!UserDefaults::standard().boolForKey(kShowKeyboardInfoOnce))
        showSavedNotice();
}

void WBDrawingsViewController::viewControllerDidCancelDrawing(WBDrawingViewController* controller) {
    if (dismissDrawing)
        dismissDrawing();
    if (delegate)
        delegate->viewControllerDidCancelDrawing(controller);
}

void WBDrawingsViewController::viewControllerDidDeleteDrawing(WBDrawingViewController* controller) {
    // The deleted design's thumbnail leaves the cache.
    imageCache_.remove(DrawingFolder::drawingsDirectory() + '/' + controller->drawingID);
    if (dismissDrawing)
        dismissDrawing();
    if (delegate)
        delegate->viewControllerDidDeleteDrawing(controller);
}

// Said once: the backup is moved aside by the recovery that reports it, never found again.
void WBDrawingsViewController::showKeptBackupNotice(const DrawingsLibrary::RecoveryResult& result) {
    using R = DrawingsLibrary::Recovery;
    // Any outcome other than older or bad name is read as incompletely written.
    const QString why = result.outcome == R::KeptAsideOlder     ? kKeptOlder
                        : result.outcome == R::KeptAsideBadName ? kKeptBadName
                                                                : kKeptIncomplete;
    // Native separators are for the message only; the button opens the stored path as it is.
    const QString folder = QDir::toNativeSeparators(result.keptAt);
    Dialogs::shared().alert(kKeptTitle, kKeptMessage.arg(why, folder), {kShowFolder, kOk},
                            [folder = result.keptAt](const QString& button) {
                                if (button == kShowFolder)
                                    DesktopServices::shared().openDocument(folder);
                            });
}

void WBDrawingsViewController::showSavedNotice() {
    // The model computes the offset from the screen size and the device kind.
    Dialogs::shared().showSuccessHud(kSavedNotice, GalleryModel::savedNoticeOffset(screen_, pad_));
    Scheduler::shared().after(kNoticeSeconds, [] {
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

// --- Prompts -----------------------------------------------------------------------------------

void WBDrawingsViewController::displayReviewPopUp() {
    // Reset before asking, so every answer, Cancel included, starts the count over.
    UserDefaults::standard().setInteger(kRateValueCounter, 0);
    UserDefaults::standard().synchronize();
    std::weak_ptr<bool> alive = alive_;
    Dialogs::shared().alert(kReviewTitle, kReviewMessage, {kLoveIt, kSendFeedback, kCancel},
                            [this, alive](const QString& button) {
                                if (alive.expired())
                                    return;
                                if (button == kLoveIt) {
                                    // The desktop has no store review sheet; a thank-you stands in.
                                    Log::write("review requested");
                                    Dialogs::shared().showHud(kThanks, false);
                                    Scheduler::shared().after(kNoticeSeconds,
                                                              [] { Dialogs::shared().hideHud(); });
                                } else if (button == kSendFeedback) {
                                    sendEmail();
                                }
                            });
}

void WBDrawingsViewController::sendEmail() {
    const QUrl url = FeedbackMail::feedbackUrl();
    DesktopServices& desktop = DesktopServices::shared();
    // The alert is the fallback for any of three failures: no feedback URL, no mail program, or
    // the URL failing to open.
    if (url.isEmpty() || !desktop.canSendMail() || !desktop.openUrl(url)) {
        Log::write("Mail sent failure: no mail program");
        // The address shown is the path of the mail URL.
        Dialogs::shared().alert(kNoMailTitle, kNoMailMessage.arg(QUrl(url).path()), {"OK"},
                                [](const QString&) {});
        return;
    }
    Log::write("Mail saved"); // handed to the mail program; what happens there is not reported back
}

// --- Guide and tutorial -----------------------------------------------------------------------

void WBDrawingsViewController::popUpMenu() {
    std::weak_ptr<bool> alive = alive_;
    const Dialogs::AlertStyle style{kInfoIcon, kGuideMenuTint, false, QString()};
    Dialogs::shared().styledAlert(style, QString(), QString(), {kShowGuide, kOurApps, kCancel},
                                  [this, alive](const QString& button) {
                                      if (alive.expired())
                                          return;
                                      if (button == kShowGuide)
                                          showGuide();
                                      else if (button == kOurApps) {
                                          WBAppDelegate app;
                                          app.moreApps();
                                      }
                                  });
}

void WBDrawingsViewController::showGuide() {
    const QString base = pad_ ? "iPad-info" : "iPhone5-info";
    // A picture made for this exact screen size is tried first, as in iPhone5-info-375x812.jpg,
    // then the generic one. If neither exists, the guide stays closed and the film is left alone.
    QImage picture =
        resourceImage(QString("%1-%2x%3.jpg").arg(base).arg(int(screen_.width())).arg(int(screen_.height())));
    if (picture.isNull())
        picture = resourceImage(base + ".jpg");
    if (picture.isNull())
        return;
    guide_->showPicture(picture);
    // The guide is now showing, so updateFilm pauses the film.
    updateFilm();
}

bool WBDrawingsViewController::guideShown() const {
    return guide_->isShown();
}

void WBDrawingsViewController::closeGuide() {
    guide_->close();
}

void WBDrawingsViewController::infoButtonMethod() {
    const QString path = Resources::pathFor(kTutorialName);
    // Ignored when the tutorial resource is missing or a player already exists.
    if (path.isEmpty() || !tutorial_.isNull())
        return;
    std::weak_ptr<bool> alive = alive_;
    Scheduler::shared().after(kTutorialDelaySeconds, [this, alive, path] {
        // Checked again after the delay: two presses within 0.1 s each schedule a call, and only
        // the first of them creates a player.
        if (alive.expired() || !tutorial_.isNull())
            return;
        // When g_videoEnabled is false, the player shows its screen without loading the film.
        tutorial_ = new TutorialPlayer(window(), QUrl::fromLocalFile(path), g_videoEnabled);
        // The tutorial covers the whole window: the film waits behind it.
        connect(tutorial_, &QObject::destroyed, this, [this] { updateFilm(); });
        // tutorial_ is set now, so this pause holds until the player is destroyed and the
        // connection above resumes the film.
        updateFilm();
    });
}

void WBDrawingsViewController::dragEnterEvent(QDragEnterEvent* e) {
    // A drag is accepted only when it carries a local file and only while the guide is closed; the
    // move handler applies the same test.
    if (!guideShown() && !PictureDropFilter::localFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void WBDrawingsViewController::dragMoveEvent(QDragMoveEvent* e) {
    if (!guideShown() && !PictureDropFilter::localFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void WBDrawingsViewController::dropEvent(QDropEvent* e) {
    const QString file = PictureDropFilter::localFile(e->mimeData());
    if (guideShown() || file.isEmpty())
        return;
    // A dropped file is imported exactly like one picked through the menu.
    e->acceptProposedAction();
    importDesignFromFile(file);
}

void WBDrawingsViewController::mousePressEvent(QMouseEvent* e) {
    if (guideShown()) {
        e->accept(); // the guide's own click; it lies over the whole gallery
        return;
    }
    QWidget::mousePressEvent(e);
}
