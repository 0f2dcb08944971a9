/*
 * Builds the premade-design picker on top of a Button_ExampleViewController model: a navigation
 * bar with Cancel, and a scrolled grid of thumbnail buttons placed at frames the model computes.
 * Each user action goes to the model (cancelTapped or buttonPressed). The model's dismiss hook,
 * set in the constructor and cleared in the destructor, calls onClose. PremadePickerDialog::open
 * wraps the widget in a dialog that deletes itself on close: onClose accepts it, Escape reaches
 * the model through reject, and the closed callback runs once the dialog finishes.
 */
#include "layers_io/ui/PremadePickerWidget.h"

#include "platform/Resources.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr double kThumbnailPoints = 90; // the thumbnail is redrawn at this size first
constexpr int kCorner = 10;
constexpr int kNavHeight = 52;
constexpr const char* kCancel = "Cancel";

// The thumbnail as the button shows it: redrawn into 90 x 90 points, then
// stretched to the button with rounded corners. A missing thumbnail leaves
// an empty (but working) button.
QIcon thumbnailIcon(const QString& name, double side, qreal dpr) {
    const Image thumb = Resources::imageNamed(name);
    if (thumb.isNull())
        return {};
    // The thumbnail is always redrawn into 180 by 180 pixels (90 points at twice scale), whatever
    // the screen's pixel ratio, and only then stretched to the button.
    QImage small(QSize(int(kThumbnailPoints * 2), int(kThumbnailPoints * 2)),
                 QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(small.rect(), thumb.qimage());
    }
    // The pixmap has side × dpr device pixels and measures side points; a side of 80 at a ratio of
    // 3 gives 240 pixels.
    QPixmap pix(QSize(int(side * dpr), int(side * dpr)));
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), kCorner, kCorner);
    p.setClipPath(clip);
    p.drawImage(QRectF(0, 0, side, side), small);
    // Clipping is turned off so the outline, inset half a point, is not cut by the rounded clip.
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), kCorner, kCorner);
    return QIcon(pix);
}
} // namespace

PremadePickerWidget::PremadePickerWidget(Button_ExampleViewController& model, bool pad, QSizeF screen,
                                         QWidget* parent, bool ownNavigationBar)
    : QWidget(parent), model_(model) {
    setObjectName("premadePicker");
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_StyledBackground);
    // The model is loaded only when it has no sections yet, so a model that is already filled is
    // not loaded again.
    if (model_.sections.empty())
        model_.loadView();
    // The hook captures this, which is why the destructor clears it.
    model_.dismiss = [this] {
        if (onClose)
            onClose();
    };

    const auto g = Button_ExampleViewController::gridFor(pad, screen.height());
    // On tablets the width is rightX + s + leftX from the model's grid. On phones it is at least
    // the screen width, and wider if rightX + s needs more.
    const double gridWidth = pad ? g.rightX + g.s + g.leftX : std::max(screen.width(), g.rightX + g.s);
    // Only section 0 is sized and shown; every button below comes from it.
    const double gridHeight = model_.heightForRowInSection(0, pad, screen.height());

    auto* nav = new QWidget(this);
    nav->setObjectName("navigationBar");
    nav->setFixedHeight(kNavHeight);
    auto* navLayout = new QHBoxLayout(nav);
    navLayout->setContentsMargins(12, 0, 12, 0);
    auto* cancel = new QPushButton(kCancel, nav);
    cancel->setObjectName("cancelButton");
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QPushButton::clicked, this, [this] { model_.cancelTapped(); });
    auto* title = new QLabel(kTitle, nav);
    title->setObjectName("navigationTitle");
    title->setAlignment(Qt::AlignCenter);
    navLayout->addWidget(cancel);
    navLayout->addWidget(title, 1);
    // Balances the cancel button so the title sits in the middle.
    auto* spacer = new QWidget(nav);
    spacer->setFixedWidth(cancel->sizeHint().width());
    navLayout->addWidget(spacer);

    grid_ = new QWidget;
    grid_->setObjectName("hlCellID");
    // The grid has a fixed size and the scroll area does not resize it, so tall grids scroll
    // instead of being squeezed.
    grid_->setFixedSize(int(gridWidth), int(gridHeight));
    const qreal dpr = devicePixelRatioF();
    const auto& items = model_.sections[0];
    for (int i = 0; i < int(items.size()); ++i) {
        auto* b = new QToolButton(grid_);
        const QRectF f = model_.buttonFrame(i, pad, screen.height());
        b->setGeometry(f.toRect());
        b->setIcon(thumbnailIcon(items[std::size_t(i)].image, f.width(), dpr));
        b->setIconSize(f.size().toSize());
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(QString("Design %1").arg(i + 1));
        b->setAccessibleName(QString("Design %1").arg(i + 1));
        // The tag combines section 0 with the index. The model receives it on a press, and it is
        // also stored as a property on the button.
        const int tag = Button_ExampleViewController::tagFor(0, i);
        b->setProperty("tag", tag);
        connect(b, &QToolButton::clicked, this, [this, tag] { model_.buttonPressed(tag); });
    }

    scroll_ = new QScrollArea(this);
    scroll_->setWidget(grid_);
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(nav);
    layout->addWidget(scroll_, 1);
    // The bar is hidden when the host supplies its own bar; the Cancel button still exists.
    nav->setVisible(ownNavigationBar);

    setStyleSheet("#premadePicker { background: white; }"
                  "#navigationBar { background: #f7f7f8; border-bottom: 1px solid #dcdcdf; }"
                  "#navigationTitle { font-size: 17px; font-weight: 600; color: #1c1c1e; }"
                  "#cancelButton { color: #1f6fd6; font-size: 16px; border: none; padding: 6px 4px; }"
                  "#cancelButton:hover { color: #0b4fa8; }"
                  "QScrollArea, #hlCellID { background: white; }"
                  "QToolButton { border: 3px solid transparent; border-radius: 13px; padding: 0; }"
                  "QToolButton:hover { border-color: #1f6fd6; }"
                  "QToolButton:pressed { border-color: #0b4fa8; }");

    // Phones show the picker over the whole screen; tablets as a popover.
    const int scrollBar = 14;
    // On tablets the size is the grid width plus 14 for a scroll bar, and 80% of the screen height
    // capped at 640; a screen 1024 tall gives 819, so 640. On phones it is the whole screen.
    preferred_ = pad ? QSize(int(gridWidth) + scrollBar, std::min(int(screen.height() * 0.8), 640))
                     : QSize(int(screen.width()), int(screen.height()));
    setProperty("preferredContentSize", QSizeF(preferred_));
    resize(preferred_);
}

PremadePickerWidget::~PremadePickerWidget() {
    model_.dismiss = nullptr;
}

namespace {
class PickerDialog : public QDialog {
public:
    PickerDialog(Button_ExampleViewController& model, QWidget* parent) : QDialog(parent), model_(model) {}
    void reject() override {
        // The visibility guard keeps a reject that arrives after the dialog has closed from
        // reporting a cancel again.
        if (isVisible())
            model_.cancelTapped(); // reports NO, then closes through onClose
    }

private:
    Button_ExampleViewController& model_;
};
} // namespace

PremadePickerWidget* PremadePickerDialog::open(Button_ExampleViewController& model, bool pad, QSizeF screen,
                                               QWidget* parent, std::function<void()> closed) {
    auto* dialog = new PickerDialog(model, parent);
    dialog->setObjectName("premadePickerDialog");
    dialog->setWindowTitle(PremadePickerWidget::kTitle);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new PremadePickerWidget(model, pad, screen, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker);
    dialog->resize(picker->preferredSize());
    // Accepting closes the dialog, and WA_DeleteOnClose then deletes the dialog together with the
    // picker inside it.
    picker->onClose = [dialog] { dialog->QDialog::accept(); };
    // finished is emitted for both accept and reject, so closed runs once for a pick and once for
    // a cancel alike.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed = std::move(closed)](int) {
        if (closed)
            closed();
    });
    dialog->open();
    return picker;
}

QWidget* PremadePickerWidget::buttonForIndex(int index) const {
    // The buttons are the only direct children made in grid_, in creation order, so list positions
    // match design indices; an index out of range gives nullptr.
    const auto buttons = grid_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}
