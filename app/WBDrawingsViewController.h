#pragma once
#include "app/Flowdeck.h"
#include "app/shell/GalleryModel.h"
#include "app/shell/WBAppDelegate.h"
#include "canvas/WBDrawingViewControllerDelegate.h"

#include <QtCore/QCache>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class GalleryGuide;
class QToolButton;
class TutorialPlayer;
class WBBackgroundVideo;

// The gallery: the saved designs as a cover flow, newest first, after one
// new-design item; the centred design's title above it. It opens the canvas
// (through `openCanvas`, which the window answers), takes the canvas's save,
// cancel and delete reports, restores an interrupted edit from the backup at
// load and removes folders that are not designs 4 seconds later.
//
// The device screen is drawn scaled to fit the widget, letterboxed.
class WBDrawingsViewController : public QWidget,
                                 public FlowdeckDataSource,
                                 public FlowdeckDelegate,
                                 public WBDrawingViewControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kSavedNotice = QStringLiteral("Design saved");

    WBDrawingsViewController(QSizeF screenSize, WBAppDelegate::ScreenSet screenSet,
                             QWidget* parent = nullptr);
    ~WBDrawingsViewController() override;

    // The window opens the canvas on a design (empty id: a new one) with this gallery as its delegate.
    std::function<void(const QString& drawingID)> openCanvas;
    // The window closes the canvas and shows the gallery again.
    std::function<void()> dismissDrawing;
    // Forwarded canvas reports (the parent container's delegate, when it has one).
    WBDrawingViewControllerDelegate* delegate = nullptr;
    // Whether films play: the welcome film behind the carousel and the tutorial (off in tests).
    static void setBackgroundVideoEnabled(bool on);

    GalleryModel& model() { return model_; }
    Flowdeck& carousel() { return *carousel_; }
    QString titleText() const { return title_; }

    // Screen events.
    void viewDidAppear();
    // Whether the welcome film runs now: only while the gallery is on screen and nothing covers it
    // (the editor, the guide, the tutorial, a minimised or hidden window), so an idle program
    // decodes nothing.
    bool filmShouldPlay() const;
    void didReceiveMemoryWarning();

    // Opening.
    void openItem(int index);
    void openNewProject();
    void popUpForOrientation();
    // A new design from a picture or an OpenRaster file the user picks: made
    // off the user-interface thread, then opened; a file that cannot be read
    // is said in an alert and leaves the designs as they were.
    void importDesign();
    void importDesignFromFile(const QString& path);
    // Prompts.
    void displayReviewPopUp();
    void sendEmail();
    // Guide and tutorial.
    void popUpMenu();
    void showGuide();
    void closeGuide();
    bool guideShown() const;
    GalleryGuide& guide() { return *guide_; }
    void infoButtonMethod();

    // The thumbnail cache (tests): the image cached for a design folder, if any.
    const QImage* cachedThumbnail(const QString& folder) const { return imageCache_.object(folder); }
    int pendingThumbnails() const { return int(loading_.size()); }

    // FlowdeckDataSource / FlowdeckDelegate.
    int numberOfItemsInCarousel(Flowdeck&) override;
    void carouselPopulateItem(Flowdeck&, int index, FlowdeckItem& item) override;
    void carouselDidSelectItemAtIndex(Flowdeck&, int index) override;
    void carouselCurrentItemIndexDidChange(Flowdeck&) override;
    void carouselTouchBegan(Flowdeck&) override;

    // WBDrawingViewControllerDelegate.
    void viewControllerDidSaveDrawing(WBDrawingViewController* controller) override;
    void viewControllerDidCancelDrawing(WBDrawingViewController* controller) override;
    void viewControllerDidDeleteDrawing(WBDrawingViewController* controller) override;

    // Where the device screen is drawn in the widget, and its scale.
    QRectF screenRect() const;
    double pointScale() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    // A file dragged from a file manager and dropped here is imported as a new design.
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void layOut();
    void updateFilm();
    // The bar, captions and page dots change only with the list or the layout: drawn once into
    // `chrome_`, so a film frame costs the backdrop and two copies, not the text and the bar.
    void redrawChrome();
    void paintChrome(QPainter& p);
    void setTitleForDrawingAtIndex(int index);
    void loadThumbnail(const QString& key, QSize box);
    void showSavedNotice();
    void showKeptBackupNotice(const DrawingsLibrary::RecoveryResult& result);
    double barHeight() const;
    QRectF carouselFrame() const; // in points

    QSizeF screen_;
    WBAppDelegate::ScreenSet screenSet_;
    bool pad_;
    GalleryModel model_;
    Flowdeck* carousel_ = nullptr;
    QCache<QString, QImage> imageCache_;
    QSet<QString> loading_;
    QSet<QString> unreadable_;
    QString title_;
    QString subtitle_;
    GalleryGuide* guide_ = nullptr; // over everything else of the gallery
    QImage backdrop_;
    QImage bar_;
    QImage placeholder_;
    QImage chrome_;
    bool chromeDirty_ = true;
    bool onScreen_ = false; // between a show and a hide event (a minimised window sends a hide)
    QToolButton* guideButton_ = nullptr;
    QToolButton* videoButton_ = nullptr;
    QPointer<TutorialPlayer> tutorial_;
    QToolButton* newButton_ = nullptr;
    std::unique_ptr<WBBackgroundVideo> backgroundVideo_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
