/*
 * Builds the resize tool: a panel over the picture showing the original size and editable width
 * and height fields, and a bottom strip of preset sizes beside a switch that decides whether a
 * preset sets the width or the height. The panel keeps its numbers in PXResizePanelModel and
 * rewrites the fields from it after every edit, preset tap or chain toggle. Setup slides the
 * bottom strip in from below, restores a stored size and focuses the width field; a filter on the
 * image area keeps the panel and the strip on the editor's frames when the editor lays out again.
 * On "OK" the size is checked against the limit and stored, and the original image goes back
 * unchanged.
 */
#include "effects/ui/PXResizeTool.h"

#include "effects/EditorLayout.h"
#include "effects/PXImageEditorTheme.h"
#include "effects/ui/PXImageEditor.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>

namespace {
// Keys for the panel's two localized headings; the English defaults are given where they are read.
const QString kTitleOriginal = QStringLiteral("PXResizeTool_InfoPanelTextOriginalSize");
const QString kTitleNew = QStringLiteral("PXResizeTool_InfoPanelTextNewSize");
const QString kSizeTitle = QStringLiteral("Size");
// Width kept free at the right of the bottom strip for the width/height switch.
constexpr double kSwitchWidth = 70;

const QColor kPanelColour(30, 31, 38, 236);
const QColor kFieldColour(16, 17, 22);

// The chain between the two fields: a picture of the bundle, on or off.
class ChainButton : public QAbstractButton {
public:
    explicit ChainButton(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Keep the picture's proportions"));
    }

protected:
    // The picture is loaded from the theme bundle on every paint, chosen by the checked state.
    void paintEvent(QPaintEvent*) override {
        static const QString base = PXImageEditorTheme::bundle() + QStringLiteral("/PXResizeTool/");
        const Image pic(QImage(base + (isChecked() ? "btn_chain_on.png" : "btn_chain_off.png")));
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        if (!pic.isNull()) {
            QImage img = pic.qimage();
            img.setDevicePixelRatio(1);
            p.drawImage(QRectF(rect()), img);
        } else { // no bundle: a plain link sign
            p.setPen(QPen(isChecked() ? QColor(255, 160, 100) : QColor(160, 160, 170), 3));
            p.drawRoundedRect(QRectF(rect()).adjusted(6, 12, -6, -12), 6, 6);
        }
    }
};

// Builds a label in the toolbar's font and text colour at the given pixel size.
QLabel* label(QWidget* parent, const QString& text, int px, bool bold, Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    QFont f = PXImageEditorTheme::theme().toolbarTextFont();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, PXImageEditorTheme::theme().toolbarTextColor);
    l->setPalette(pal);
    return l;
}

// Calls `react` after `watched` moved or changed size.
class FollowGeometry : public QObject {
public:
    FollowGeometry(QWidget* watched, QObject* owner, std::function<void()> react)
        : QObject(owner), react_(std::move(react)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
            react_();
        // Returning false lets the watched widget handle the event as usual.
        return false;
    }

private:
    std::function<void()> react_;
};

} // namespace

// --- The panel -----------------------------------------------------------------

PXResizePanel::PXResizePanel(QWidget* parent, QSizeF originalSize, double limit)
    : QWidget(parent), model_(originalSize, limit) {
    info_ = new QWidget(this);
    // The card has a fixed size of 300 by 180 and is centred in the panel by resizeEvent.
    info_->resize(300, 180);
    const QString original =
        PXImageEditorTheme::bundleLocalizedStringWithDefault(kTitleOriginal, "Original Image Size:");
    const QString fresh = PXImageEditorTheme::bundleLocalizedStringWithDefault(kTitleNew, "New Image Size:");
    label(info_, original, 17, false, Qt::AlignLeft | Qt::AlignVCenter)->setGeometry(10, 5, 280, 30);
    // Sizes are shown truncated to whole pixels.
    label(info_,
          QStringLiteral("%1 x %2")
              .arg(static_cast<long>(originalSize.width()))
              .arg(static_cast<long>(originalSize.height())),
          30, true, Qt::AlignCenter)
        ->setGeometry(0, 32, 300, 50);
    auto* newLabel = label(info_, fresh, 17, false, Qt::AlignLeft | Qt::AlignVCenter);
    newLabel->setGeometry(10, 90, 280, 30);

    // x holds the width field's left edge and y the height field's.
    const QPointF xs = EditorLayout::resizeFieldsX(EditorDevice::current());
    auto field = [this](double x) {
        auto* f = new QLineEdit(info_);
        f->setGeometry(int(x), 125, 100, 40);
        QFont font = f->font();
        font.setPixelSize(30);
        f->setFont(font);
        f->setAlignment(Qt::AlignCenter);
        f->setInputMethodHints(Qt::ImhDigitsOnly);
        f->setStyleSheet(
            QStringLiteral("QLineEdit { color: white; background: %1; border: 1px solid "
                           "rgba(255,255,255,110); border-radius: 6px; selection-background-color: "
                           "rgb(255,160,100); } QLineEdit:focus { border: 1px solid rgb(255,160,100); }")
                .arg(kFieldColour.name()));
        return f;
    };
    fieldW_ = field(xs.x());
    fieldH_ = field(xs.y());
    fieldW_->setToolTip(QStringLiteral("Width in pixels"));
    fieldH_->setToolTip(QStringLiteral("Height in pixels"));
    auto* chain = new ChainButton(info_);
    chain->setChecked(model_.chain());
    // The chain sits midway between the fields: with the width field at x 40 and the height field
    // at 160, both 100 wide, the centre is (139 + 1 + 160) / 2 = 150, and the 35-point button
    // starts at 133 (132.5 rounded away from zero); its top is at 128.
    const double chainCentreX = (fieldW_->geometry().right() + 1 + fieldH_->x()) / 2.0;
    chain->setGeometry(int(std::lround(chainCentreX - 17.5)), 120 + 25 - 17, 35, 35);
    chainBtn_ = chain;
    // textEdited fires only for the user's edits, not for setText, so refreshFields does not feed
    // back into the model.
    QObject::connect(chain, &QAbstractButton::clicked, this, [this] { chainBtnDidPush(); });
    QObject::connect(fieldW_, &QLineEdit::textEdited, this,
                     [this](const QString& t) { textFieldDidChanged(true, t); });
    QObject::connect(fieldH_, &QLineEdit::textEdited, this,
                     [this](const QString& t) { textFieldDidChanged(false, t); });
    refreshFields();
}

void PXResizePanel::refreshFields() {
    // lastW_ and lastH_ keep the model's texts so a rejected edit can be rolled back to them.
    lastW_ = model_.widthText();
    lastH_ = model_.heightText();
    // Text is only set when it differs, so the caret of a field the user is typing in is not moved
    // without need.
    if (fieldW_->text() != lastW_)
        fieldW_->setText(lastW_);
    if (fieldH_->text() != lastH_)
        fieldH_->setText(lastH_);
    if (chainBtn_)
        chainBtn_->setChecked(model_.chain());
}

void PXResizePanel::textFieldDidChanged(bool width, const QString& text) {
    QLineEdit* f = width ? fieldW_ : fieldH_;
    const QString before = width ? lastW_ : lastH_;
    // A rejected edit restores the previous text and moves the caret back by the number of
    // characters added: typing a letter at the end of "12" leaves the caret at 3, which becomes 3
    // - (3 - 2) = 2.
    if (!PXResizePanelModel::acceptsEdit(before, text)) {
        const int cursor = std::max(0, f->cursorPosition() - int(text.size() - before.size()));
        f->setText(before);
        f->setCursorPosition(std::min(cursor, int(before.size())));
        return;
    }
    // The caret is kept across the model's rewrite of the fields and clamped to the new text's
    // length.
    const int cursor = f->cursorPosition();
    model_.textFieldDidChange(width, text);
    refreshFields();
    f->setCursorPosition(std::min(cursor, int(f->text().size())));
}

void PXResizePanel::setImageWidth(double w) {
    model_.setImageWidth(w);
    refreshFields();
}

void PXResizePanel::setImageHeight(double h) {
    model_.setImageHeight(h);
    refreshFields();
}

void PXResizePanel::showSize(QSizeF size) {
    model_.showSize(size);
    refreshFields();
}

void PXResizePanel::chainBtnDidPush() {
    model_.chainBtnDidPush();
    refreshFields();
}

void PXResizePanel::endEditing() {
    // Focus is only cleared when one of the two fields has it.
    if (QWidget* f = QApplication::focusWidget(); f == fieldW_ || f == fieldH_)
        f->clearFocus();
}

void PXResizePanel::resizeEvent(QResizeEvent*) {
    info_->move((width() - info_->width()) / 2, (height() - info_->height()) / 2);
}

void PXResizePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Dims the picture under the panel before the card is drawn.
    p.fillRect(rect(), QColor(0, 0, 0, 51));
    const QRectF card = QRectF(info_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    p.fillPath(path, kPanelColour);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    // A separator 86 points below the card's top, between the original size (ending at 82) and the
    // "new size" heading at 90.
    const double y = card.top() + 86;
    p.drawLine(QPointF(card.left() + 12, y), QPointF(card.right() - 12, y));
}

void PXResizePanel::mousePressEvent(QMouseEvent*) {
    // A click on the panel outside the fields ends editing.
    endEditing();
}

// --- The tool ------------------------------------------------------------------

Image PXResizeTool::imageWithString(const QString& text) {
    QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::white);
    QFont f;
    f.setBold(true);
    f.setPixelSize(30);
    // shrinks to half its size to fit
    for (int px = 30; px >= 15; --px) {
        f.setPixelSize(px);
        if (QFontMetricsF(f).horizontalAdvance(text) <= 92)
            break;
    }
    p.setFont(f);
    p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, text);
    p.end();
    return Image(std::move(img));
}

void PXResizeTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    // Null when there is no tool info or no optional info; limitSize gets it as it is.
    const QVariantMap* info = toolInfo() && toolInfo()->optionalInfo ? &*toolInfo()->optionalInfo : nullptr;
    limit_ = PXResizeStore::limitSize(info);

    const QRect frame = ed->menuFrame();
    auto* container = new QWidget(ed);
    container->setAutoFillBackground(true);
    QPalette pal = container->palette();
    pal.setColor(QPalette::Window, QColor(20, 21, 27));
    container->setPalette(pal);
    // The container takes the menu's frame, so it covers the editor's own tool menu.
    container->setGeometry(frame);
    menuContainer_ = container;

    menuScroll_ = new PXMenuStrip(container);
    // The preset strip starts 10 points down and stops kSwitchWidth short of the right edge, where
    // the switch area sits.
    menuScroll_->setGeometry(0, 10, frame.width() - int(kSwitchWidth), frame.height());
    auto* switchArea = new QWidget(container);
    switchArea->setGeometry(frame.width() - int(kSwitchWidth), 0, int(kSwitchWidth), frame.height());
    switchArea->setAutoFillBackground(true);
    QPalette sw = switchArea->palette();
    sw.setColor(QPalette::Window, QColor(28, 29, 37, 247));
    switchArea->setPalette(sw);
    switchBtn_ = new PXToolbarMenuItem(QRect(0, 10, int(kSwitchWidth), int(EditorLayout::kMenuHeight) - 10),
                                       switchArea);
    // Tag 0 means presets set the width, 1 the height; pushedSwitchBtn toggles it.
    switchBtn_->setProperty("tag", 0);
    switchBtn_->setIconImage(PXImageEditorTheme::imageNamedImage("PXResizeTool", "btn_width.png"));
    switchBtn_->setToolTip(QStringLiteral("Presets set the width (click to set the height)"));
    switchBtn_->onTap = [this](PXToolbarMenuItem*) { pushedSwitchBtn(); };

    // the panel covers the picture; the bar and the presets stay usable
    resizePanel_ = new PXResizePanel(ed, originalImage_.size(), limit_);
    const QRect area = ed->imageArea()->geometry();
    resizePanel_->setGeometry(area);
    resizePanel_->show();
    resizePanel_->raise();
    // the editor laid out again (the window changed size): the panel and the presets follow
    QPointer<PXImageEditorViewController> edGuard(ed);
    QPointer<PXResizePanel> panel = resizePanel_;
    QPointer<QWidget> bottom = menuContainer_;
    QPointer<PXMenuStrip> strip = menuScroll_;
    QPointer<QWidget> switches = switchArea;
    new FollowGeometry(ed->imageArea(), resizePanel_, [edGuard, panel, bottom, strip, switches] {
        if (!edGuard)
            return;
        if (panel)
            panel->setGeometry(edGuard->imageArea()->geometry());
        if (bottom) {
            // Running slide animations are stopped first, so they cannot carry the container back
            // to the old frame after the new geometry is set.
            for (auto* a : bottom->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
                a->stop();
            const QRect m = edGuard->menuFrame();
            bottom->setGeometry(m);
            if (strip)
                strip->setGeometry(0, 10, m.width() - int(kSwitchWidth), m.height());
            if (switches)
                switches->setGeometry(m.width() - int(kSwitchWidth), 0, int(kSwitchWidth), m.height());
        }
    });

    setResizeMenu();
    // The container starts just below the editor's bottom edge and slides up to the menu frame
    // over 300 ms.
    container->move(frame.x(), ed->height());
    container->show();
    container->raise();
    auto* anim = new QPropertyAnimation(container, "pos", container);
    anim->setDuration(300);
    anim->setEndValue(frame.topLeft());
    anim->setEasingCurve(QEasingCurve::OutCubic);
    // The animation deletes itself when it stops, including when FollowGeometry stops it.
    anim->start(QAbstractAnimation::DeleteWhenStopped);

    const QSizeF stored = PXResizeStore::storedSize(UserDefaults::standard());
    // A size stored by an earlier "OK" replaces the original size in the fields; an empty stored
    // size leaves them as they were.
    if (!stored.isEmpty())
        resizePanel_->showSize(stored);
    resizePanel_->fieldW()->setFocus();
    // Selecting the width's text lets the first keystroke replace it.
    resizePanel_->fieldW()->selectAll();
}

void PXResizeTool::setResizeMenu() {
    const QVariantMap* info = toolInfo() && toolInfo()->optionalInfo ? &*toolInfo()->optionalInfo : nullptr;
    const auto row = EditorLayout::resizePresetStrip(EditorDevice::current());
    double x = row.startX;
    // Preset cells take the strip's height.
    const int h = menuScroll_->height();
    for (double n : PXResizeStore::presetSizes(info)) {
        auto* cell = new PXToolbarMenuItem(QRect(int(x), 0, int(row.cellWidth), h), menuScroll_->content());
        cell->setProperty("presetSize", n);
        // Precision 10 writes whole sizes in plain digits, so 1234567 reads "1234567" and not
        // "1.23457e+06".
        cell->setIconImage(imageWithString(QString::number(n, 'g', 10)));
        cell->setToolTip(QStringLiteral("%1 pixels").arg(QString::number(n, 'g', 10)));
        cell->onTap = [this](PXToolbarMenuItem* c) { tappedResizePanel(c); };
        x += row.step;
    }
    menuScroll_->setContentWidth(EditorLayout::contentWidth(x, menuScroll_->width()));
}

std::vector<PXToolbarMenuItem*> PXResizeTool::cells() const {
    return menuScroll_ ? menuScroll_->cells() : std::vector<PXToolbarMenuItem*>{};
}

void PXResizeTool::tappedResizePanel(PXToolbarMenuItem* cell) {
    if (!cell)
        return;
    // The cell flashes even when it carries no preset size.
    cell->flash();
    const QVariant size = cell->property("presetSize");
    if (!size.isValid() || !resizePanel_ || !switchBtn_)
        return;
    if (switchBtn_->property("tag").toInt() == 1)
        resizePanel_->setImageHeight(size.toDouble());
    else
        resizePanel_->setImageWidth(size.toDouble());
}

void PXResizeTool::pushedSwitchBtn() {
    if (!switchBtn_)
        return;
    // Flips the tag between 0 and 1, and the icon and tooltip below follow it.
    const int tag = switchBtn_->property("tag").toInt() == 0 ? 1 : 0;
    switchBtn_->setProperty("tag", tag);
    switchBtn_->setIconImage(
        PXImageEditorTheme::imageNamedImage("PXResizeTool", tag == 0 ? "btn_width.png" : "btn_height.png"));
    switchBtn_->setToolTip(tag == 0 ? QStringLiteral("Presets set the width (click to set the height)")
                                    : QStringLiteral("Presets set the height (click to set the width)"));
    switchBtn_->flash();
}

void PXResizeTool::executeWithCompletionBlock(Completion completion) {
    const QSizeF size = resizePanel_ ? resizePanel_->imageSize() : QSizeF();
    const QString problem = PXResizeStore::problemWithSize(size, limit_);
    // On a problem the alert is shown and the completion gets a null image with no error text.
    if (!problem.isEmpty()) {
        // the tool stays open so the size can be mended
        Dialogs::shared().alert(kSizeTitle, problem, {QStringLiteral("OK")}, [](const QString&) {});
        completion(Image(), QString());
        return;
    }
    // Only "OK" keeps the size: "Back" leaves the export size as it was.
    PXResizeStore::storeSize(UserDefaults::standard(), size, limit_);
    // The picture itself is not scaled; the chosen size lives only in the stored defaults.
    const Image image = originalImage_;
    // The completion is posted to the main queue rather than called inline.
    MainQueue::post([completion, image] { completion(image, QString()); });
}

void PXResizeTool::cleanup() {
    if (resizePanel_) {
        // Editing is ended before the panel is removed, so neither field keeps focus.
        resizePanel_->endEditing();
        removeToolView(resizePanel_);
    }
    if (menuContainer_)
        slideOutAndDelete(menuContainer_);
}
