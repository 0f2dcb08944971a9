/*
 * Puts editable text items on an overlay above the picture and drives them from a seven-cell menu
 * strip and a three-page settings panel. setup builds the overlay, the panel with its close
 * button, the strip and the backdrop, then wires the callbacks. Panel callbacks write into the
 * overlay's active item; a change of active item goes through setSelectedTextView, which loads the
 * panel, enables cells, marks the alignment and redraws the colour swatch.
 * executeWithCompletionBlock ends editing, deselects and renders copies of the items onto the
 * original image through execute_. cleanup closes that runner, cuts the callbacks and removes the
 * views.
 */
#include "effects/ui/PXTextTool.h"

#include "effects/EditorLayout.h"
#include "effects/PXImageEditorTheme.h"
#include "effects/ui/PXImageEditor.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPlainTextEdit>

namespace {
// User-defaults flag set true whenever text editing starts, mirrored from the panel's
// keyboardShown, and set false at cleanup.
const QString kShowingKeyboard = QStringLiteral("ShowingKeyboard");
// Only read and cleared here: executeWithCompletionBlock resets it to false if it was set.
const QString kTxtToolBarAction = QStringLiteral("txtToolBarAction");
// The panel sits directly on top of the menu frame, so its top is the menu's top minus this
// height.
constexpr double kPanelHeight = 180;

struct CellSpec {
    const char* key;
    const char* title;
    const char* icon; // none for the colour cell
};
// Order must match the Cell enum: setMenu numbers the cells in this order as their "tag", and
// tappedMenu switches on that tag. The tooltip list in setMenu follows the same order.
const CellSpec kCells[] = {
    {"PXTextTool_MenuItemNew", "New", "btn_add.png"},
    {"PXTextTool_MenuItemText", "Text", "icon.png"},
    {"PXTextTool_MenuItemColor", "Color", nullptr},
    {"PXTextTool_MenuItemFont", "Font", "btn_font.png"},
    {"PXTextTool_MenuItemAlignLeft", " ", "btn_align_left.png"},
    {"PXTextTool_MenuItemAlignCenter", " ", "btn_align_center.png"},
    {"PXTextTool_MenuItemAlignRight", " ", "btn_align_right.png"},
};

// synchronize is called after every write, so each change is pushed straight away.
void writeShowingKeyboard(bool on) {
    auto& d = UserDefaults::standard();
    d.setBool(kShowingKeyboard, on);
    d.synchronize();
}

// On phones a new item starts smaller (the screen is small against the text).
double phoneDivisor() {
    // Pads keep the full starting size.
    if (Screen::isPad())
        return 1;
    const double h = Screen::size().height();
    // A screen 568 high gives 1.85; one 800 high gives 1.4. addNewText divides the new item's
    // scale by this.
    return h == 480 || h == 568 ? 1.85 : 1.4;
}

// The close button of the settings panel.
class CloseButton : public QAbstractButton {
public:
    // Fixed at 32 by 32; the tool places it 10 from the panel's right edge and 8 from its top.
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        resize(32, 32);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Both statics are built on the first paint and then shared by every close button for the
        // life of the process.
        static const QString path =
            PXImageEditorTheme::bundle() + QStringLiteral("/PXTextTool/btn_delete.png");
        static const QImage img(path);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        // With no image, a red disc inset 3 pixels is drawn in its place.
        if (!img.isNull()) {
            p.drawImage(QRectF(rect()), img);
        } else {
            p.setBrush(QColor(226, 62, 70));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
        }
    }
};
} // namespace

// Ends by raising the overlay, creating the backdrop, then raising the strip and the panel, so the
// strip and panel sit above the backdrop and the overlay.
void PXTextTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    // The shown part of the picture as fractions; sizing and placing new text works inside this
    // area.
    focus_ = PXToolBackdrop::focusFraction(originalImage_.size(), ed->frameImage());
    menuScroll_ = new PXMenuStrip(ed);
    workingView_ = new PXOverlayView(ed);
    workingView_->minScale = 0.075;
    workingView_->followImageView(ed, ed->imageView());
    // On each change of the overlay's geometry, the border, strip, panel and close button are
    // re-placed. Every view is checked first, since the QPointers go null once the views are
    // deleted.
    workingView_->onGeometryChanged = [this] {
        PXImageEditorViewController* e = editor();
        if (!e || !workingView_)
            return;
        if (backdrop_.border)
            backdrop_.border->setGeometry(workingView_->geometry());
        const QRect m = e->menuFrame();
        if (menuScroll_)
            settleStrip(menuScroll_);
        if (settingView_) {
            settingView_->setGeometry(0, m.top() - int(kPanelHeight), e->width(), int(kPanelHeight));
            if (closeButton_)
                closeButton_->move(settingView_->width() - 32 - 10, 8);
        }
    };
    workingView_->show();
    // Selecting another item reloads the panel; tapping the active item opens text editing.
    workingView_->onActiveChanged = [this](int index) { setSelectedTextView(index); };
    workingView_->onActiveTapped = [this] { beginTextEditting(); };

    const QRect menu = ed->menuFrame();
    settingView_ = new PXTextSettingView(ed);
    settingView_->setGeometry(0, menu.top() - int(kPanelHeight), ed->width(), int(kPanelHeight));
    settingView_->hide();
    // A text change can only shrink the item. Example: limit 0.8 × 500 = 400, content width 250 at
    // scale 2 gives 500, so the scale becomes 2 × 400/500 = 1.6. The width check keeps the
    // division off zero.
    settingView_->didChangeText = [this](const QString& t) {
        if (auto* item = selectedTextView()) {
            item->text = t;
            // a growing text keeps within 80 % of the shown part's width
            const double limit = PXToolBackdrop::inWorkingArea(focus_, workingView_->size()).width() * 0.8;
            const double width = item->contentSize().width() * item->scale;
            if (width > limit && width > 0)
                item->scale *= limit / width;
            changed();
        }
    };
    // The swatch is redrawn even with no item selected; it then shows the panel's own colours.
    settingView_->didChangeFillColor = [this](const QColor& c) {
        if (auto* item = selectedTextView()) {
            item->fillColor = c;
            changed();
        }
        refreshColorCell();
    };
    settingView_->didChangeBorderColor = [this](const QColor& c) {
        if (auto* item = selectedTextView()) {
            item->borderColor = c;
            changed();
        }
        refreshColorCell();
    };
    settingView_->didChangeBorderWidth = [this](double w) {
        if (auto* item = selectedTextView()) {
            item->borderWidth = w;
            changed();
        }
        refreshColorCell();
    };
    // sizeToFit replaces whatever scale the item had, so a font change resets its size.
    settingView_->didChangeFont = [this](const QString& family) {
        if (auto* item = selectedTextView()) {
            item->fontFamily = family;
            sizeToFit(*item);
            changed();
        }
    };
    settingView_->keyboardShown = [](bool shown) { writeShowingKeyboard(shown); };
    auto* close = new CloseButton(settingView_);
    close->move(settingView_->width() - 32 - 10, 8);
    // While editing, the first tap only ends editing and the panel stays open; a tap when not
    // editing hides the panel.
    QObject::connect(close, &QAbstractButton::clicked, settingView_, [this] {
        if (!settingView_)
            return;
        if (settingView_->isEditing())
            settingView_->endEditing();
        else
            settingView_->hide();
    });
    closeButton_ = close;

    setMenu();
    // With no selection this disables every cell but New, hides the panel and draws the swatch
    // from the panel's colours.
    setSelectedTextView(-1);
    menuScroll_->slideIn(menu);
    workingView_->raise();
    backdrop_.create(ed, workingView_, 0.55);
    menuScroll_->raise();
    settingView_->raise();
}

// Cells go left to right from row.startX, one row.step apart, and each is tagged with its position
// in kCells. Afterwards x is one step past the last cell; it is stored as "finalX" and sets the
// strip's content width.
void PXTextTool::setMenu() {
    const QRect frame = editor()->menuFrame();
    const auto row = EditorLayout::textStrip(EditorDevice::current());
    double x = row.startX;
    int tag = 0;
    for (const CellSpec& entry : kCells) {
        auto* cell = new PXToolbarMenuItem(
            QRect(int(x), 0, int(row.cellWidth), int(EditorLayout::kMenuHeight)), menuScroll_->content());
        cell->setProperty("tag", tag++);
        cell->setTitle(PXImageEditorTheme::bundleLocalizedStringWithDefault(entry.key, entry.title));
        if (entry.icon)
            cell->setIconImage(PXImageEditorTheme::imageNamedImage("PXTextTool", entry.icon));
        cell->onTap = [this](PXToolbarMenuItem* c) { tappedMenu(c); };
        x += row.step;
    }
    // Indexed by the position in cells(), so this list follows kCells' order.
    static const char* const tips[] = {"Add a text", "Edit the text", "Colours and outline", "Font",
                                       "Align left", "Centre",        "Align right"};
    const auto all = cells();
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->setToolTip(QString::fromLatin1(tips[i]));
    menuScroll_->setProperty("finalX", x);
    menuScroll_->setContentWidth(EditorLayout::contentWidth(x, frame.width()));
}

std::vector<PXToolbarMenuItem*> PXTextTool::cells() const {
    // Empty once the strip is gone, so callers loop over nothing.
    return menuScroll_ ? menuScroll_->cells() : std::vector<PXToolbarMenuItem*>{};
}

void PXTextTool::tappedMenu(PXToolbarMenuItem* cell) {
    // Taps on disabled cells are dropped, so Text, Color, Font and the alignments do nothing
    // without a selection.
    if (!cell || !cell->isEnabled())
        return;
    cell->flash();
    switch (cell->property("tag").toInt()) {
    case New:
        addNewText();
        break;
    case Text:
        // Text editing begins only when an item is selected.
        beginTextEditting();
        break;
    case Color:
        // Page 1 is the colour page and page 2 the font page.
        showSettingViewWithMenuIndex(1);
        break;
    case Font:
        showSettingViewWithMenuIndex(2);
        break;
    case AlignLeft:
        setTextAlignment(0);
        break;
    case AlignCenter:
        setTextAlignment(1);
        break;
    case AlignRight:
        setTextAlignment(2);
        break;
    }
}

void PXTextTool::showSettingViewWithMenuIndex(int page) {
    if (settingView_)
        settingView_->showSettingMenuWithIndex(page);
}

void PXTextTool::setTextAlignment(int alignment) {
    // The index is clamped for the flag: 5 becomes 2 and gives AlignRight. The alignment cells are
    // marked even when no item is selected.
    static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    if (auto* item = selectedTextView()) {
        item->alignment = flags[std::clamp(alignment, 0, 2)];
        changed();
    }
    const auto all = cells();
    for (int i = AlignLeft; i <= AlignRight && i < int(all.size()); ++i)
        all[std::size_t(i)]->setSelected(i - AlignLeft == alignment);
}

void PXTextTool::setSelectedTextView(int index) {
    const auto all = cells();
    // The index only decides which cells are enabled; the item itself comes from the overlay's
    // active item. Cell 0 (New) is never touched here, so it stays usable.
    const bool any = index >= 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        all[i]->setUserEnabled(any);
    PXOverlayItem* item = selectedTextView();
    if (item) {
        settingView_->setSelected(item->text, item->fillColor, item->borderColor, item->borderWidth,
                                  item->fontFamily);
        // A left bit gives 0 and a right bit gives 2; any other alignment, including AlignHCenter,
        // counts as centre.
        const int align = item->alignment & Qt::AlignLeft ? 0 : item->alignment & Qt::AlignRight ? 2 : 1;
        for (int i = AlignLeft; i <= AlignRight && i < int(all.size()); ++i)
            all[std::size_t(i)]->setSelected(i - AlignLeft == align);
    } else {
        // With nothing selected, editing ends, the panel hides and no alignment cell stays marked.
        settingView_->endEditing();
        settingView_->hide();
        for (int i = AlignLeft; i <= AlignRight && i < int(all.size()); ++i)
            all[std::size_t(i)]->setSelected(false);
    }
    refreshColorCell();
}

// Draws a 100×100 icon: a rounded square filled with the fill colour, outlined in the outline
// colour. Example: outline width 0.5 gives width max(5, 2) = 5, a 10-pixel pen, and a rect at (11,
// 11) that is 78 wide. With no item, the outline is black and width is 2.
void PXTextTool::refreshColorCell() {
    const auto all = cells();
    // Nothing is drawn while there is no colour cell or no panel.
    if (all.size() <= std::size_t(Color) || !settingView_)
        return;
    const PXOverlayItem* item = selectedTextView();
    const QColor fill = item ? item->fillColor : settingView_->selectedFillColor();
    const QColor border = item ? item->borderColor : settingView_->selectedBorderColor();
    const double width = item ? std::max(10 * item->borderWidth, 2.0) : 2.0;
    QImage swatch(100, 100, QImage::Format_ARGB32_Premultiplied);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(item ? border : QColor(Qt::black), width * 2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(width + 6, width + 6, 88 - 2 * width, 88 - 2 * width), 12, 12);
    p.end();
    all[std::size_t(Color)]->setIconImage(Image(swatch));
}

// The scale is the smaller of two fits: text width to 80 % of the shown width, and one line to 20
// % of the shown height. Example: area 500×400, content width 250, line spacing 40 gives min(1.6,
// 2.0) = 1.6.
void PXTextTool::sizeToFit(PXOverlayItem& item) {
    if (!workingView_)
        return;
    const QSizeF work = PXToolBackdrop::inWorkingArea(focus_, workingView_->size()).size();
    const QSizeF content = item.contentSize();
    const double line = QFontMetricsF(item.font()).lineSpacing();
    item.scale = std::min(work.width() * 0.8 / content.width(), work.height() * 0.2 / line);
}

// A new item takes the panel's current colours, outline width and font. Unlike sizeToFit, it fits
// the whole content height rather than one line, then divides by phoneDivisor.
void PXTextTool::addNewText() {
    if (!workingView_ || !settingView_)
        return;
    writeShowingKeyboard(true);
    PXOverlayItem item;
    item.kind = PXOverlayItem::Kind::Text;
    item.fillColor = settingView_->selectedFillColor();
    item.borderColor = settingView_->selectedBorderColor();
    item.borderWidth = settingView_->selectedBorderWidth();
    item.fontFamily = settingView_->selectedFontFamily();
    // sized and placed on the part of the picture the canvas shows
    const QRectF focus = PXToolBackdrop::inWorkingArea(focus_, workingView_->size());
    const QSizeF work = focus.size();
    const QSizeF content = item.contentSize();
    // Example: area 500×400, content 250×50 on a phone 568 high gives min(1.6, 1.6) / 1.85 ≈ 0.86.
    item.scale = std::min(work.width() * 0.8 / content.width(), work.height() * 0.2 / content.height()) /
                 phoneDivisor();
    const double d = EditorLayout::newTextOffset(EditorDevice::current());
    const double h = content.height() * item.scale;
    // Centred across the shown area, with its top about d below the area's top, but its centre
    // never lower than the area's middle.
    item.center = QPointF(focus.center().x(), focus.top() + std::min(h / 2 + d, work.height() / 2));
    workingView_->addItem(item);
    // Editing opens only if the overlay now reports an active item, since beginTextEditting checks
    // for one.
    beginTextEditting();
}

// Does nothing without a panel or a selected item.
void PXTextTool::beginTextEditting() {
    if (!settingView_ || !selectedTextView())
        return;
    writeShowingKeyboard(true);
    settingView_->beginEditing();
}

// Only the overlay is redrawn; the picture itself is rendered at execute time.
void PXTextTool::changed() {
    if (workingView_)
        workingView_->update();
}

void PXTextTool::executeWithCompletionBlock(Completion completion) {
    // With no overlay, the original picture comes back unchanged.
    if (!workingView_) {
        completion(originalImage_, QString());
        return;
    }
    if (settingView_)
        settingView_->endEditing();
    // Editing ends and nothing stays selected before the items are copied out.
    workingView_->setActive(-1);
    auto& d = UserDefaults::standard();
    if (d.boolForKey(kTxtToolBarAction)) {
        d.setBool(kTxtToolBarAction, false);
        d.synchronize();
    }
    const Image picture = originalImage_;
    const std::vector<PXOverlayItem> items = workingView_->items();
    // Item centres are placed in the overlay's coordinates, so the overlay's size is passed along
    // with the items.
    const QSizeF working = workingView_->size();
    editor()->showBusyIndicator(true);
    // The picture, items and size are captured by value, so the render works only on its own
    // copies.
    execute_.request([picture, items, working] { return PXOverlay::render(picture, items, working); },
                     [completion](const Image& result) { completion(result, QString()); });
}

void PXTextTool::cleanup() {
    // The runner is closed before the views go.
    execute_.close();
    // Hidden and cut off at once: until they go at the next turn of the loop,
    // nothing must reach the tool through them.
    if (settingView_) {
        settingView_->endEditing();
        settingView_->didChangeText = nullptr;
        settingView_->didChangeFillColor = nullptr;
        settingView_->didChangeBorderColor = nullptr;
        settingView_->didChangeBorderWidth = nullptr;
        settingView_->didChangeFont = nullptr;
        settingView_->keyboardShown = nullptr;
        removeToolView(settingView_);
    }
    // The flag is cleared even if no editing was under way.
    writeShowingKeyboard(false);
    if (workingView_) {
        // Same as for the panel: the overlay's callbacks go before it is removed.
        workingView_->dropCallbacks();
        removeToolView(workingView_);
    }
    if (menuScroll_)
        menuScroll_->slideOutAndDelete();
    backdrop_.remove();
}
