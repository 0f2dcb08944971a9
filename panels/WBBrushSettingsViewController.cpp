/*
 * The brush-pattern picker panel. PatternButton is a button carrying a tag that asks PreviewCache
 * for its preview on first paint and draws it centred on a rounded tile. The controller reads the
 * colour-brush setting, fills sections from BrushGrid, builds a white grid of buttons inside a
 * scroll area and prefetches every preview. Pressing a button saves the item's link under the
 * brush tool's pattern key, tells the delegate and closes the panel. Cancel tells the delegate and
 * closes the panel without saving.
 */
#include "panels/WBBrushSettingsViewController.h"

#include "panels/PanelLayout.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelStyle.h"
#include "panels/PreviewCache.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tools/WBBrushTool.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace {
const char* const kTitlePlain = "Brushes";
const char* const kTitleColourable = "Colour Brushes";
const char* const kCancel = "Cancel";
// What a log line shows for a missing text.
const char* const kNoText = "(null)";
} // namespace

// --- PatternButton -------------------------------------------------------------

PatternButton::PatternButton(const QString& previewFile, int tag, QWidget* parent)
    : QAbstractButton(parent), preview_(previewFile), tag_(tag) {
    setCursor(Qt::PointingHandCursor);
    // With Tab focus only, clicks do not take focus, so the focus highlight follows keyboard
    // navigation.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void PatternButton::requestPreview() {
    // One request per button: a preview that came back null is not asked for again, and the tile
    // stays blank.
    if (requested_)
        return;
    requested_ = true;
    // The callback may run at once from the cache or later from the main queue; QPointer makes it
    // do nothing if the button has been destroyed by then.
    QPointer<PatternButton> self(this);
    // The same points and scale as buildGrid's prefetch, so the keys match and the prefetch's
    // decode is shared.
    PreviewCache::shared().request(preview_, BrushGrid::kPreviewPoints, Screen::mainScale(),
                                   [self](const QImage& image) {
                                       if (!self)
                                           return;
                                       self->image_ = image;
                                       self->update();
                                   });
}

void PatternButton::paintEvent(QPaintEvent*) {
    requestPreview();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Quiet until pointed at: the previews carry their own frame.
    const bool lit = hover_ || hasFocus();
    p.setPen(lit ? QPen(PanelStyle::kAccent, 2.5) : QPen(Qt::NoPen));
    // The background is pressed blue when down, a lighter blue when hovered or focused, and
    // near-white otherwise.
    p.setBrush(isDown() ? QColor(224, 236, 255) : lit ? QColor(240, 246, 255) : QColor(248, 249, 251));
    p.drawRoundedRect(r, 16, 16);
    if (!image_.isNull()) {
        // The preview's 90-point square, centred in the button.
        const QSizeF s(BrushGrid::kPreviewPoints, BrushGrid::kPreviewPoints);
        // The image's device pixel ratio lets it fill this 90-point rectangle at full resolution.
        const QRectF target(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
        p.drawImage(target, image_);
    }
}

void PatternButton::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}
void PatternButton::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

// --- WBBrushSettingsViewController ---------------------------------------------

WBBrushSettingsViewController::WBBrushSettingsViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("WBBrushSettingsViewController");
    table_ = new QScrollArea(this);
    table_->setObjectName("tableView");
    table_->setFrameShape(QFrame::NoFrame);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setStyleSheet("QScrollArea { background: white; }"
                          "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
                          "QScrollBar::handle:vertical { background: rgba(0,0,0,70); border-radius: 3px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }");
    // Scroll by 40 pixels per step.
    table_->verticalScrollBar()->setSingleStep(40);
    // A grid narrower than the viewport sits centred at the top.
    table_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setLeftBarButton(kCancel, [this] { cancelTapped(); });
    // The view is built in the constructor, so the panel is complete before it is shown.
    loadView();
}

void WBBrushSettingsViewController::loadView() {
    // sections is rebuilt from scratch, with a single section; buttonPressed reads only the first.
    sections.clear();
    colourable_ = UserDefaults::standard().boolForKey(WBBrushTool::kColorBrushKey);
    sections.push_back(BrushGrid::entries(colourable_));
    setTitle(colourable_ ? kTitleColourable : kTitlePlain);
    const PanelLayout::Device device = PanelLayout::currentDevice();
    // On phones whose screen is at least 812 high, the navigation bar is moved to y 30 and made 64
    // tall.
    if (!device.pad && device.screen.height() >= 812)
        setNavBarFrame(QRectF(0, 30, width(), 64));
    buildGrid();
}

double WBBrushSettingsViewController::tableViewHeightForRowAtIndexPath() const {
    const PanelLayout::Device device = PanelLayout::currentDevice();
    // Counts only the first section's items, or 0 when there are none.
    const int n = sections.empty() ? 0 : int(sections.front().size());
    return BrushGrid::rowHeight(n, device.pad, device.screen.height());
}

void WBBrushSettingsViewController::buildGrid() {
    const PanelLayout::Device device = PanelLayout::currentDevice();
    const BrushGrid::Metrics m = BrushGrid::metricsFor(device.pad, device.screen.height());
    // A new grid each time; the scroll area destroys its previous widget when this one is set,
    // along with the old buttons.
    grid_ = new QWidget;
    grid_->setObjectName(kCellIdentifier);
    grid_->setAutoFillBackground(true);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    grid_->setPalette(pal);
    // The old pointers belonged to the old grid, so the list starts empty.
    buttons_.clear();
    double width = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const std::vector<Item>& items = sections[s];
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The frame comes from the item's index within its section.
            const QRectF frame = BrushGrid::buttonFrame(m, int(i));
            // The tag packs the section and index through BrushGrid, and buttonPressed unpacks it
            // with indexForTag.
            auto* b = new PatternButton(BrushGrid::previewFileName(items[i]),
                                        BrushGrid::buttonTag(int(s), int(i)), grid_);
            b->setGeometry(frame.toRect());
            // a name for the pointer's tip and for screen readers; the file name says nothing
            b->setToolTip(QString("Pattern %1").arg(buttons_.size() + 1));
            b->setAccessibleName(b->toolTip());
            // Capturing b is tied to the button's lifetime, because the connection ends when the
            // button is destroyed.
            QObject::connect(b, &QAbstractButton::clicked, this, [this, b] { buttonPressed(b); });
            buttons_.push_back(b);
            width = std::max(width, frame.right());
        }
    }
    // Width is the rightmost button edge plus m.leftX, and never under 320; height comes from the
    // row-height calculation.
    grid_->setFixedSize(int(std::max(width + m.leftX, 320.0)), int(tableViewHeightForRowAtIndexPath()));
    table_->setWidget(grid_);
    // Decode every preview now, in the background, so scrolling finds them ready.
    for (PatternButton* b : buttons_)
        PreviewCache::shared().request(b->previewFile(), BrushGrid::kPreviewPoints, Screen::mainScale(),
                                       nullptr);
}

QSizeF WBBrushSettingsViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("brush");
}

void WBBrushSettingsViewController::layoutControls() {
    // The table starts below the navigation bar, whose frame loadView may have moved.
    const int top = int(navBarFrame().bottom());
    table_->setGeometry(0, top, width(), height() - top);
}

void WBBrushSettingsViewController::buttonPressed(PatternButton* button) {
    if (!button || sections.empty())
        return;
    // The index is logged before the range check, so a bad tag still leaves a log line.
    const int index = BrushGrid::indexForTag(button->tag());
    Log::write(kSectionLog.arg(0).arg(index));
    if (index < 0 || index >= int(sections.front().size()))
        return;
    const Item& item = sections.front()[std::size_t(index)];
    // An empty title is logged as kNoText.
    Log::write(kItemLog.arg(item.title.isEmpty() ? QString(kNoText) : item.title, item.link));
    UserDefaults::standard().setString(WBBrushTool::kPatternNameKey, item.link);
    // The chosen link is written and flushed before the panel closes.
    UserDefaults::standard().synchronize();
    PanelNavigationController* nav = navigationController();
    // The panel is popped only when it was pushed onto a stack and is still on top.
    if (nav && nav->depth() > 1 && nav->topViewController() == this)
        nav->popViewController();
    // The delegate hears of the dismissal before the panel closes.
    if (delegate)
        delegate->viewControllerWasDismissed1(this, true);
    // With a navigation controller the whole stack is dismissed; otherwise only this screen is.
    if (nav)
        nav->dismiss();
    else
        dismiss();
}

void WBBrushSettingsViewController::cancelTapped() {
    if (delegate)
        delegate->viewControllerWasDismissed1(this, true);
    // Cancel writes no setting.
    dismiss();
}

void WBBrushSettingsViewController::viewDidAppear() {
    // The optional callback runs on each appearance, when it is set.
    if (removeBusyIndicator)
        removeBusyIndicator();
}
