/*
 * Hosts the image editor: a bar with a title and two buttons, an image area showing the working
 * image, a bottom strip of tool cells and, outside simple mode, a switch between editing the layer
 * and the whole image. Tapping a cell creates that tool, slides the strip off screen and turns the
 * buttons into Back and OK. OK runs the tool, makes its result originalImage_ and closes the tool;
 * Back restores the shown image and closes the tool without committing. Done hands originalImage_
 * to the delegate, Cancel asks the delegate, and several flags are read from and written to user
 * defaults.
 */
#include "effects/ui/PXImageEditor.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/PXImageEditorTheme.h"
#include "effects/PXToolRegistry.h"
#include "effects/ui/PXEditorWidgets.h"
#include "platform/Dialogs.h"
#include "platform/DocumentsFolder.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <algorithm>

namespace {
// User-defaults keys the editor reads and writes.
const QString kLayerEfx = QStringLiteral("LayerEfx");
// Cleared on every open and set when the user uses the switch.
const QString kChangeSwitchValue = QStringLiteral("changeSwitchValue");
// The least width of a bar button, and the least gap between the menu's cells where they close up.
constexpr int kLeastTarget = 44;
constexpr double kCellGap = 8;
// Read on open: when true, the editor opens a single tool and leaves once that tool is done or
// backed out of.
const QString kOpenSimpleScreen = QStringLiteral("openSimpleScreen");
// In simple mode, picks the text tool over the sticker tool; it is cleared once used.
const QString kOpenTxtScreen = QStringLiteral("openTxtScreen");
// While true, OK or Done only takes keyboard focus away.
const QString kShowingKeyboard = QStringLiteral("ShowingKeyboard");
const QString kBorderFile = QStringLiteral("Border.png");
const QString kLayerActiveButton = QStringLiteral("layer-active-button.png");
const QString kImageActiveButton = QStringLiteral("image-active-button.png");
const QString kErrorTitle = QStringLiteral("Error");
const QString kSwitchTitle = QStringLiteral("Switch what you edit?");
const QString kSwitchMessage = QStringLiteral("The effects you applied here will be dropped when the editor "
                                              "switches between the layer and the whole image.");
const QString kSwitchButton = QStringLiteral("Switch");
const QString kKeepButton = QStringLiteral("Keep Editing");

// The switch: a picture button showing which target is active.
class SwitchButton : public QAbstractButton {
public:
    explicit SwitchButton(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    Image picture;

protected:
    // The picture is stretched over the whole button with its pixel ratio forced to 1, so it fills
    // the rectangle whatever ratio it carries.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!picture.isNull()) {
            QImage img = picture.qimage();
            img.setDevicePixelRatio(1);
            p.drawImage(QRectF(rect()), img);
        }
    }
};

} // namespace

PXImageEditorViewController::PXImageEditorViewController(const Image& image, PXImageEditorDelegate* delegate,
                                                         QWidget* parent, PXEditorBackdrop backdrop)
    : QWidget(parent), originalImage_(ImageUtility::deepCopy(image)), delegate_(delegate),
      toolInfo_(PXToolRegistry::editorToolInfo()), backdrop_(std::move(backdrop)) {
    setFocusPolicy(Qt::StrongFocus);
    auto& defaults = UserDefaults::standard();
    // The switch flag starts false for each editor.
    defaults.setBool(kChangeSwitchValue, false);
    simpleMode_ = defaults.boolForKey(kOpenSimpleScreen);

    imageArea_ = new QWidget(this);
    imageView_ = new PXImageView(imageArea_);
    imageView_->setImage(originalImage_);

    bar_ = new QWidget(this);
    bar_->setObjectName("editorBar");
    title_ = new QLabel(bar_);
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet("color: white; font-size: 20px;");
    leftButton_ = new PXBarButton(QString(), false, bar_);
    rightButton_ = new PXBarButton(QString(), true, bar_);
    // The bar buttons change role with the tool: the left one is Cancel or Back, the right one
    // Done or OK.
    QObject::connect(leftButton_, &QAbstractButton::clicked, this,
                     [this] { currentTool_ ? pushedCancelBtn() : pushedCloseBtn(); });
    QObject::connect(rightButton_, &QAbstractButton::clicked, this,
                     [this] { currentTool_ ? pushedDoneBtn() : pushedFinishBtn(); });

    menuView_ = new PXMenuStrip(this);
    buildMenu();

    if (!simpleMode_) {
        auto* sw = new SwitchButton(this);
        sw->picture =
            Resources::imageNamed(defaults.boolForKey(kLayerEfx) ? kLayerActiveButton : kImageActiveButton);
        QObject::connect(sw, &QAbstractButton::pressed, this, [this] { pushedSwitchBtn(); });
        buttonSwitch_ = sw;
        const QString border = QDir(DocumentsFolder::path()).filePath(kBorderFile);
        // The border overlay is used only if the file exists and loads.
        if (QFileInfo::exists(border))
            border_ = ImageUtility::fastImageWithContentsOfFile(border);
        if (!border_.isNull())
            imageView_->setOverlay(border_, 0.25);
    }
    // Titles are set before layout, because the button widths come from their size hints.
    refreshBar();
    layoutViews();

    if (simpleMode_) {
        // Simple mode opens the text or the sticker tool, found by type.
        const bool text = defaults.boolForKey(kOpenTxtScreen);
        if (text)
            defaults.setBool(kOpenTxtScreen, false);
        defaults.synchronize();
        const QString type = text ? QStringLiteral("PXTextTool") : QStringLiteral("PXStickerTool");
        // If the tool is not found, the full editor stays open with no tool.
        if (auto info = toolInfo_->subToolInfoWithToolNameRecursive(type, false))
            setupToolWithToolInfo(info);
    } else {
        defaults.synchronize();
    }
}

// An open tool still gets cleanup, so it closes its runners and removes its views while the editor
// exists.
PXImageEditorViewController::~PXImageEditorViewController() {
    if (currentTool_)
        currentTool_->cleanup();
}

void PXImageEditorViewController::placeMenuItems() {
    const EditorDevice device = EditorDevice::current();
    const auto row = EditorLayout::menuRow(device);
    double start = row.startX;
    double step = row.step;
    const auto n = double(items_.size());
    // A tablet's wide spacing where the editor has the room; where it has not, the cells close up
    // and then the margins narrow (never nearer than a cell and a gap) so that every tool shows
    // instead of three and a half.
    if (device.pad && n > 1) {
        // For example, width 700, startX 40, cellWidth 60, 10 tools and step 90 give (700 − 80 −
        // 60)/9 ≈ 62.2, which is below 68. So step becomes 68 and start becomes (700 − 612 − 60)/2
        // = 14, inside 0..40.
        step = std::min(row.step, (width() - 2 * start - row.cellWidth) / (n - 1));
        if (step < row.cellWidth + kCellGap) {
            step = row.cellWidth + kCellGap;
            start = std::clamp((width() - (n - 1) * step - row.cellWidth) / 2, 0.0, row.startX);
        }
    }
    double x = start;
    for (PXToolbarMenuItem* item : items_) {
        item->move(int(x), 0);
        x += step;
    }
    // finalX is one step past the last cell; layoutViews turns it into the strip's content width.
    menuView_->setProperty("finalX", x);
}

void PXImageEditorViewController::buildMenu() {
    const EditorDevice device = EditorDevice::current();
    const auto row = EditorLayout::menuRow(device);
    double x = row.startX;
    // Unavailable tools get no cell; the x set here is replaced by placeMenuItems on each layout.
    for (const auto& info : toolInfo_->sortedSubtools()) {
        if (!info->available)
            continue;
        auto* item = new PXToolbarMenuItem(
            QRect(int(x), 0, int(row.cellWidth), int(EditorLayout::kMenuHeight)), menuView_->content());
        item->setToolInfo(info);
        item->onTap = [this](PXToolbarMenuItem* cell) { tappedMenuView(cell); };
        // tools of the next editor release are listed but cannot open yet
        if (!PXImageToolBase::canMake(info->toolName))
            item->setUserEnabled(false);
        items_.push_back(item);
        x += row.step;
    }
    menuView_->setProperty("finalX", x);
}

QRect PXImageEditorViewController::menuFrame() const {
    // On screens with a home indicator the menu reaches down under it: its cells keep their
    // place above the indicator and the strip below is the menu's own background.
    const int lift = Screen::bottomSafeAreaInset() > 0 ? 20 : 0;
    // With a home indicator the menu is kMenuHeight + 20 tall, still flush with the editor's
    // bottom edge.
    const int menuHeight = int(EditorLayout::kMenuHeight) + lift;
    return QRect(0, height() - menuHeight, width(), menuHeight);
}

// Lays out from top to bottom: the bar, then the menu at the bottom (or below the editor's edge
// while a tool is open), then the image area filling the gap between them. It then refits the
// shown image, places the switch and recentres the busy indicator.
void PXImageEditorViewController::layoutViews() {
    const EditorDevice device = EditorDevice::current();
    const int barTop = int(EditorLayout::navigationBarTop(device));
    const int barHeight = int(EditorLayout::navigationBarHeight(device));
    bar_->setGeometry(0, barTop, width(), barHeight);
    // The bar's buttons are at least the usual least target, 44 points, and as tall as the bar.
    leftButton_->resize(std::max(leftButton_->sizeHint().width(), kLeastTarget), barHeight);
    rightButton_->resize(std::max(rightButton_->sizeHint().width(), kLeastTarget), barHeight);
    leftButton_->move(8, (barHeight - leftButton_->height()) / 2);
    rightButton_->move(width() - rightButton_->width() - 8, (barHeight - rightButton_->height()) / 2);
    title_->setGeometry(leftButton_->geometry().right() + 8, 0,
                        rightButton_->x() - leftButton_->geometry().right() - 16, barHeight);

    const QRect menu = menuFrame();
    if (!currentTool_)
        menuView_->setGeometry(menu);
    else
        menuView_->setGeometry(menu.translated(0, menu.height() + 20));
    placeMenuItems();
    menuView_->setContentWidth(EditorLayout::contentWidth(menuView_->property("finalX").toDouble(), width()));
    menuView_->content()->resize(menuView_->content()->width(), menu.height());

    const int areaTop = barTop + barHeight;
    // Clamped at 0 so a window shorter than the bar and menu gives an empty area, not a negative
    // height.
    imageArea_->setGeometry(0, areaTop, width(), std::max(0, menu.top() - areaTop));
    // Refits whatever is shown, including a tool's preview, to the new area.
    showImage(imageView_->image().isNull() ? originalImage_ : imageView_->image());
    if (buttonSwitch_) {
        QRectF frame = EditorLayout::switchFrame(device, width());
        if (!device.pad) {
            // On phones the switch takes the title's place: centred on the editor as wide as it is
            // shown, inside the bar and clear of Cancel and Done (its fixed place covered "Cancel"
            // on the narrowest phone and hung below the bar).
            const double left = leftButton_->geometry().right() + 1 + 8;
            const double right = rightButton_->x() - 8;
            // For example, with a 120×40 frame and a 44 tall bar, the bar caps the width at 44 × 3
            // = 132, so w = 120 and h = 40. With only 90 between the buttons, w = 90 and h = 30.
            const double w = std::max(
                0.0, std::min({frame.width(), right - left, barHeight * frame.width() / frame.height()}));
            const double h = w * frame.height() / frame.width();
            // Centred on the editor, but kept right of left and, when there is room, left of right
            // − w.
            const double x = std::clamp(width() / 2.0 - w / 2, left, std::max(left, right - w));
            frame = QRectF(x, barTop + (barHeight - h) / 2, w, h);
        }
        buttonSwitch_->setGeometry(frame.toRect());
        buttonSwitch_->raise();
    }
    if (busy_)
        busy_->move((width() - busy_->width()) / 2, (height() - busy_->height()) / 2);
}

// Fits the picture inside the area less 6 px on each side, keeping its aspect, and centres it. For
// example, a 4000×3000 picture in a 400×300 area becomes 384×288 at (8, 6). With no picture size
// or no area, the view just fills the area.
void PXImageEditorViewController::showImage(const Image& image) {
    imageView_->setImage(image);
    const QSizeF area = imageArea_->size();
    const QSizeF pic = image.isNull() ? originalImage_.size() : image.size();
    if (pic.isEmpty() || area.isEmpty()) {
        imageView_->setGeometry(QRect(QPoint(0, 0), area.toSize()));
        return;
    }
    constexpr double kMargin = 6;
    const QSizeF fit = pic.scaled(area - QSizeF(2 * kMargin, 2 * kMargin), Qt::KeepAspectRatio);
    imageView_->setGeometry(QRectF((area.width() - fit.width()) / 2, (area.height() - fit.height()) / 2,
                                   fit.width(), fit.height())
                                .toRect());
}

QRect PXImageEditorViewController::imageViewFrameInEditor() const {
    // The image area is the view's parent, so its position shifts the rectangle into editor
    // coordinates.
    return imageView_->geometry().translated(imageArea_->pos());
}

void PXImageEditorViewController::resizeEvent(QResizeEvent*) {
    // a slide started before this layout would end where the old layout put the menu
    for (auto* slide : menuView_->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        slide->stop();
    layoutViews();
    if (currentTool_)
        currentTool_->layoutToolViews();
}

void PXImageEditorViewController::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Loaded once for all editors; without it a flat dark colour is painted.
    static const Image tab = Resources::imageNamed(QStringLiteral("tab.png"));
    if (!tab.isNull()) {
        QImage img = tab.qimage();
        img.setDevicePixelRatio(1);
        p.drawImage(rect(), img); // a vertical gradient: stretched, it stays smooth
    } else {
        p.fillRect(rect(), QColor(28, 29, 36));
    }
}

void PXImageEditorViewController::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        currentTool_ ? pushedCancelBtn() : pushedCloseBtn();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        currentTool_ ? pushedDoneBtn() : pushedFinishBtn();
    else
        QWidget::keyPressEvent(e);
}

void PXImageEditorViewController::refreshBar() {
    if (currentTool_) {
        title_->setText(currentTool_->toolInfo() ? currentTool_->toolInfo()->title : QString());
        leftButton_->setText(
            PXImageEditorTheme::localizedStringWithDefault("PXImageEditor_BackBtnTitle", "Back"));
        rightButton_->setText(
            PXImageEditorTheme::localizedStringWithDefault("PXImageEditor_OKBtnTitle", "OK"));
    } else {
        // the target switch sits over the title on phones
        title_->setText(buttonSwitch_ && !EditorDevice::current().pad ? QString()
                        : toolInfo_                                   ? toolInfo_->title
                                                                      : QString());
        leftButton_->setText(QStringLiteral("Cancel"));
        rightButton_->setText(
            PXImageEditorTheme::localizedStringWithDefault("PXImageEditor_DoneBtnTitle", "Done"));
    }
    // Ends with a full layout, because the button widths follow their new titles.
    layoutViews();
}

// A second show or hide does nothing. Hiding schedules the deletion and clears busy_ at once, so
// isBusy turns false immediately.
void PXImageEditorViewController::showBusyIndicator(bool show) {
    if (show && !busy_) {
        busy_ = new PXBusyIndicator(this);
        busy_->setProperty("tag", PXBusyIndicator::kTag);
        busy_->move((width() - busy_->width()) / 2, (height() - busy_->height()) / 2);
        busy_->show();
        busy_->raise();
    } else if (!show && busy_) {
        busy_->deleteLater();
        busy_ = nullptr;
    }
}

bool PXImageEditorViewController::isBusy() const {
    return busy_ != nullptr;
}

void PXImageEditorViewController::tappedMenuView(PXToolbarMenuItem* item) {
    if (!item || !item->isEnabled())
        return;
    // The tool opens 100 ms later, so the indicator gets a turn of the event loop to show. The
    // QPointers drop the step if the editor or the cell is gone by then.
    showBusyIndicator(true);
    QPointer<PXImageEditorViewController> self(this);
    QPointer<PXToolbarMenuItem> cell(item);
    QTimer::singleShot(100, this, [self, cell] {
        if (!self || !cell)
            return;
        cell->flash();
        self->showBusyIndicator(false);
        self->setupToolWithToolInfo(cell->toolInfo());
    });
}

void PXImageEditorViewController::setupToolWithToolInfo(const PXImageToolInfoPtr& info) {
    // Does nothing while a tool is open, for names the registry does not list as tools, or when
    // makeTool returns none.
    if (currentTool_ || !info)
        return;
    if (!PXToolRegistry::isKindOfClass(info->toolName, "PXImageToolBase"))
        return;
    if (auto tool = PXImageToolBase::makeTool(info->toolName, this, info))
        setCurrentTool(std::move(tool));
}

void PXImageEditorViewController::setCurrentTool(std::unique_ptr<PXImageToolBase> tool) {
    // This also returns early for nullptr when no tool is open. Otherwise the old tool cleans up
    // before the move destroys it.
    if (tool.get() == currentTool_.get())
        return;
    if (currentTool_)
        currentTool_->cleanup();
    currentTool_ = std::move(tool);
    const QRect menu = menuFrame();
    auto* anim = new QPropertyAnimation(menuView_, "pos", menuView_);
    anim->setDuration(300);
    // The strip slides for 300 ms to below the editor when a tool opens, and back up when it
    // closes.
    anim->setEndValue(currentTool_ ? menu.topLeft() + QPoint(0, menu.height() + 20) : menu.topLeft());
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    if (currentTool_)
        currentTool_->setup();
    if (buttonSwitch_)
        buttonSwitch_->setVisible(!currentTool_);
    refreshBar();
}

void PXImageEditorViewController::commit(const Image& image) {
    // The tool's result becomes the base image, so a later Back restores to it. The committed
    // property makes the switch ask before dropping it.
    originalImage_ = image;
    showImage(originalImage_);
    setProperty("committed", true);
    setCurrentTool(nullptr);
}

void PXImageEditorViewController::pushedDoneBtn() {
    auto& defaults = UserDefaults::standard();
    // While a keyboard is flagged as showing, OK only hides it by moving focus to the editor.
    if (defaults.boolForKey(kShowingKeyboard)) {
        defaults.setBool(kShowingKeyboard, false);
        defaults.synchronize();
        if (QWidget* focus = focusWidget())
            focus->clearFocus();
        setFocus();
        return;
    }
    if (!currentTool_ || executing_)
        return;
    // Until the result is in, "OK" and the tool's controls take no input: what
    // they changed now would be shown but not committed. "Back" still works.
    executing_ = true;
    // run tags this execution; pushedCancelBtn bumps executeRun_, so a result carrying an older
    // tag is ignored.
    const quint64 run = ++executeRun_;
    rightButton_->setEnabled(false);
    holdToolInput(true);
    QPointer<PXImageEditorViewController> self(this);
    currentTool_->executeWithCompletionBlock([self, run](const Image& image, const QString& error) {
        if (!self || !self->executing_ || self->executeRun_ != run)
            return; // "Back" came first
        self->endExecuting();
        if (!error.isEmpty()) {
            Dialogs::shared().alert(kErrorTitle, error, {QStringLiteral("OK")}, [](const QString&) {});
        } else if (!image.isNull()) {
            self->commit(image);
            // Simple mode leaves 200 ms after the commit through pushedFinishBtn, which passes the
            // result to the delegate.
            if (self->simpleMode_)
                QTimer::singleShot(200, self.data(), [self] {
                    if (self)
                        self->pushedFinishBtn();
                });
        }
        self->showBusyIndicator(false);
    });
}

void PXImageEditorViewController::endExecuting() {
    executing_ = false;
    rightButton_->setEnabled(true);
    holdToolInput(false);
}

// Holding disables each enabled direct child except the bar and the busy indicator, and remembers
// it. Releasing re-enables only those, so widgets that were already disabled stay disabled, and
// any deleted in between are skipped through their QPointer.
void PXImageEditorViewController::holdToolInput(bool hold) {
    if (!hold) {
        for (const QPointer<QWidget>& w : held_)
            if (w)
                w->setEnabled(true);
        held_.clear();
        return;
    }
    // Everything but the bar: the tool's strips and panels and the image area
    // with the tool's views in it.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == bar_ || w == busy_ || !w->isEnabled())
            continue;
        w->setEnabled(false);
        held_.emplace_back(w);
    }
}

void PXImageEditorViewController::pushedCancelBtn() {
    if (executing_) { // the result on its way is dropped
        ++executeRun_;
        endExecuting();
        showBusyIndicator(false);
    }
    // The committed image replaces any preview before the tool closes.
    showImage(originalImage_);
    setCurrentTool(nullptr);
    // In simple mode, Back leaves the editor and clears both flags, so the next open shows the
    // full editor.
    if (simpleMode_) {
        auto& defaults = UserDefaults::standard();
        defaults.setBool(kOpenSimpleScreen, false);
        defaults.setBool(kOpenTxtScreen, false);
        defaults.synchronize();
        showBusyIndicator(false);
        dismiss();
    }
}

void PXImageEditorViewController::pushedFinishBtn() {
    // While a tool is open, only simple mode may finish.
    if (currentTool_ && !simpleMode_)
        return;
    if (delegate_)
        delegate_->imageEditorDidFinishEdittingWithImage(this, originalImage_);
    else
        dismiss();
}

void PXImageEditorViewController::pushedCloseBtn() {
    // The delegate may take over the cancel by returning true; otherwise the editor closes itself.
    if (!delegate_ || !delegate_->imageEditorDidCancel(this))
        dismiss();
}

void PXImageEditorViewController::pushedSwitchBtn() {
    QPointer<PXImageEditorViewController> self(this);
    // The QPointer is needed because the dialog's answer can come after the editor is gone. The
    // delegate is read before dismiss, and the delegate is told the editing finished with a null
    // Image.
    auto doSwitch = [self] {
        if (!self)
            return;
        auto& defaults = UserDefaults::standard();
        defaults.setBool(kChangeSwitchValue, true);
        defaults.synchronize();
        const bool old = defaults.boolForKey(kLayerEfx);
        if (auto* sw = dynamic_cast<SwitchButton*>(self->buttonSwitch_)) {
            sw->picture = Resources::imageNamed(old ? kImageActiveButton : kLayerActiveButton);
            sw->update();
        }
        defaults.setBool(kLayerEfx, !old);
        defaults.synchronize();
        PXImageEditorDelegate* delegate = self->delegate_;
        self->dismiss();
        if (delegate)
            delegate->imageEditorDidFinishEdittingWithImage(self, Image());
    };
    // Committed effects would be lost by the switch: ask first.
    if (property("committed").toBool()) {
        // Only the switch button runs doSwitch; any other answer keeps the editor as it is.
        Dialogs::shared().alert(kSwitchTitle, kSwitchMessage, {kKeepButton, kSwitchButton},
                                [doSwitch](const QString& b) {
                                    if (b == kSwitchButton)
                                        doSwitch();
                                });
        return;
    }
    doSwitch();
}

// Several paths lead here (simple-mode Back, the switch, finishing), so the flag makes the editor
// close only once. An open tool is cleaned up and freed before close.
void PXImageEditorViewController::dismiss() {
    if (dismissed_)
        return;
    dismissed_ = true;
    if (currentTool_) {
        currentTool_->cleanup();
        currentTool_.reset();
    }
    close();
}
