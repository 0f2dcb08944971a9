/*
 * Shows the canvas's layer list as rows, index 0 on top, and edits that shared vector in place
 * before telling the canvas delegate what changed. reloadData grows or trims the row widgets to
 * match the list, rebinds each row's callbacks to its index and re-applies the selection; most
 * edits end with it. activeLayerIndex_ is the layer index reported as active, while selectedRow_
 * is the highlighted row, which selectActiveLayer sets. The settings panel reports back through
 * the settings delegate methods, which update the layer and forward to the canvas.
 */
#include "layers_io/ui/WBLayersViewController.h"

#include "layers_io/LayerThumbnail.h"
#include "layers_io/ui/LayerRow.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelStyle.h"
#include "platform/ImageView.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
const char* const kTitle = "Layers";
const char* const kEditText = "Edit";
const char* const kDoneText = "Done";
const char* const kAddText = "+  New Layer";
const char* const kHintText = "Layers higher in the list lie in front. Tap Edit to reorder or delete them.";
const QSize kThumbPixels(120, 90);
constexpr double kFooter = 56;
} // namespace

WBLayersViewController::WBLayersViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("layersPanel");
    setTitle(kTitle);
    setLeftBarButton(kDoneText, [this] { doneTapped(); });
    setRightBarButton(kEditText, [this] { editTapped(); });
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("layersList");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list below the last row is the panel's own surface, not the desktop's default grey.
    QPalette surface = scroll_->palette();
    surface.setColor(QPalette::Window, PanelStyle::kSurface);
    surface.setColor(QPalette::Base, PanelStyle::kSurface);
    scroll_->setPalette(surface);
    scroll_->viewport()->setPalette(surface);
    scroll_->viewport()->setAutoFillBackground(true);
    list_ = new QWidget(scroll_);
    list_->setPalette(surface);
    list_->setAutoFillBackground(true);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(1);
    hint_ = new QLabel(kHintText, list_);
    hint_->setObjectName("layersHint");
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hint_->setStyleSheet(QString("QLabel { color: %1; font-size: 12px; padding: 14px 20px; }")
                             .arg(PanelStyle::kSecondaryText.name()));
    // Rows are inserted ahead of this hint, so it always sits below the last row, with the stretch
    // taking the spare height.
    listLayout_->addWidget(hint_);
    listLayout_->addStretch(1);
    scroll_->setWidget(list_);
    addButton_ = new QPushButton(kAddText, this);
    addButton_->setObjectName("addLayerButton");
    addButton_->setCursor(Qt::PointingHandCursor);
    addButton_->setStyleSheet(
        "QPushButton { background: #3d8bfd; color: white; border: none; border-radius: 10px;"
        " font-size: 15px; font-weight: 600; padding: 8px; }"
        "QPushButton:hover { background: #5a9dff; }"
        "QPushButton:pressed { background: #2a6fd6; }");
    connect(addButton_, &QPushButton::clicked, this, [this] { addTapped(); });
}

WBLayersViewController::~WBLayersViewController() = default;

std::size_t WBLayersViewController::numberOfRows() const {
    // A null list reads as zero rows, so every row-driven path does nothing before the canvas
    // assigns its list.
    return layers ? layers->size() : 0;
}

void WBLayersViewController::setActiveLayerIndex(std::size_t index) {
    activeLayerIndex_ = index;
    // The index is stored even when out of range; only an in-range index is reported, and
    // selectActiveLayer likewise ignores it until the list is long enough.
    if (delegate && layers && index < layers->size())
        delegate->viewControllerDidActivateLayer(this, (*layers)[index]);
    selectActiveLayer();
}

void WBLayersViewController::selectActiveLayer() {
    // An out-of-range index leaves both the old selectedRow_ and the highlights alone.
    if (activeLayerIndex_ >= numberOfRows())
        return;
    selectedRow_ = activeLayerIndex_;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setSelected(i == activeLayerIndex_);
    // Row widgets can lag the list until reloadData runs, so scrolling checks the widget count
    // separately.
    if (activeLayerIndex_ < rows_.size())
        scroll_->ensureWidgetVisible(rows_[activeLayerIndex_], 0, 0);
}

void WBLayersViewController::ensureActiveLayerSelected() {
    // Selects the active layer only when no row is selected yet; an existing selection, even on
    // another row, is kept.
    if (!selectedRow_)
        selectActiveLayer();
}

void WBLayersViewController::addTapped() {
    if (!layers)
        return;
    // An empty record; the canvas gives it its name, id and pixels.
    auto layer = std::make_shared<WBDrawingLayer>();
    // New layers start hidden, and the record goes in at index 0, the top of the list, before the
    // delegate hears of it.
    layer->visible = false;
    layers->insert(layers->begin(), layer);
    if (delegate)
        delegate->viewControllerDidAddLayer(this, layer);
    // The canvas makes the new layer the one strokes land on; the list highlights that same layer.
    activeLayerIndex_ = 0;
    reloadData();
}

void WBLayersViewController::editTapped() {
    editing_ = !editing_;
    // Rebinds the right button so its title reads Done while editing and Edit otherwise;
    // reloadData then switches every row's editing state.
    setRightBarButton(editButtonTitle(), [this] { editTapped(); });
    reloadData();
}

QString WBLayersViewController::editButtonTitle() const {
    return editing_ ? kDoneText : kEditText;
}

void WBLayersViewController::doneTapped() {
    dismiss();
}

void WBLayersViewController::didSelectRow(std::size_t row) {
    setActiveLayerIndex(row);
}

bool WBLayersViewController::canEditRow(std::size_t) {
    // Delete is allowed only while more than one layer remains; asking also makes sure some row is
    // selected first.
    ensureActiveLayerSelected();
    return numberOfRows() > 1;
}

void WBLayersViewController::commitDeleteOfRow(std::size_t r) {
    if (!layers || r >= layers->size() || layers->size() <= 1)
        return; // the last layer stays
    const auto layer = (*layers)[r];
    layers->erase(layers->begin() + std::ptrdiff_t(r));
    if (delegate)
        delegate->viewControllerDidDeleteLayer(this, layer);
    // Rows are rebuilt before the active index is adjusted, because setActiveLayerIndex selects
    // through the rebuilt rows.
    reloadData();
    const std::size_t n = layers->size();
    // Deleting a row above the active one shifts its index down by one (active 3, delete row 1,
    // gives 2); deleting the active row itself leaves the index unchanged, so it now points at the
    // layer that moved up into that place.
    if (activeLayerIndex_ < n) {
        if (r < activeLayerIndex_)
            setActiveLayerIndex(activeLayerIndex_ - 1);
    } else {
        // The active index fell off the end, so the new last layer becomes active and is reported.
        setActiveLayerIndex(n - 1);
    }
    // With one layer left nothing can be deleted, so editing ends; editTapped toggles, hence the
    // editing_ check.
    if (n == 1 && editing_)
        editTapped();
    selectActiveLayer();
}

void WBLayersViewController::moveRow(std::size_t from, std::size_t to) {
    if (!layers || from >= layers->size() || to >= layers->size() || from == to)
        return;
    const auto layer = (*layers)[from];
    // Remembers which record is active before the vector shifts, so the index can follow it below;
    // nullptr when the index is out of range.
    const auto active = activeLayerIndex_ < layers->size() ? (*layers)[activeLayerIndex_] : nullptr;
    layers->erase(layers->begin() + std::ptrdiff_t(from));
    // Erasing and then inserting at `to` puts the layer at final index `to`: moving row 0 to 2 in
    // A,B,C gives B,C,A, and an active B moves from 1 to 0.
    layers->insert(layers->begin() + std::ptrdiff_t(to), layer);
    if (delegate)
        delegate->viewControllerDidMoveLayerToIndex(this, layer, to);
    // The active layer stays the same layer wherever it now sits, as on the canvas: the highlight
    // follows it instead of staying on the row it left.
    if (const auto it = std::find(layers->begin(), layers->end(), active); it != layers->end())
        activeLayerIndex_ = std::size_t(it - layers->begin());
    reloadData();
}

void WBLayersViewController::accessoryButtonTappedForRow(std::size_t row) {
    performLayerSettingsSegue(row);
}

void WBLayersViewController::toggleVisibilityOfRow(std::size_t row) {
    if (!layers || row >= layers->size())
        return;
    const auto layer = (*layers)[row];
    // Flips the shared record directly and updates only this row's visibility display, without a
    // full reload.
    layer->visible = !layer->visible;
    if (delegate)
        delegate->viewControllerDidChangeLayerVisibility(this, layer);
    if (row < rows_.size())
        rows_[row]->setLayerVisible(layer->visible);
}

void WBLayersViewController::performLayerSettingsSegue(std::size_t row) {
    if (!layers || row >= layers->size())
        return;
    // Each open creates a new panel, and settings_ points at the latest one.
    settings_ = new WBLayerSettingsViewController;
    settings_->layer = (*layers)[row];
    settings_->delegate = this;
    // Filled before it is pushed, so its controls already show the layer and its viewWillAppear
    // does not load it again.
    settings_->viewDidLoad();
    if (PanelNavigationController* nav = navigationController())
        nav->pushViewController(settings_);
}

void WBLayersViewController::viewControllerDidChangeLayerVisibility(WBLayerSettingsViewController* panel,
                                                                    bool visible) {
    if (!panel || !panel->layer)
        return;
    // The panel's layer is the same shared record as the list entry, so the list sees the change
    // before the canvas is told.
    panel->layer->visible = visible;
    if (delegate)
        delegate->viewControllerDidChangeLayerVisibility(this, panel->layer);
}

void WBLayersViewController::viewControllerDidChangeLayerTransparency(WBLayerSettingsViewController* panel,
                                                                      unsigned transparency) {
    if (!panel || !panel->layer)
        return;
    panel->layer->transparency = int(transparency);
    if (delegate)
        delegate->viewControllerDidChangeLayerTransparency(this, panel->layer);
}

void WBLayersViewController::viewControllerDidRenameLayer(WBLayerSettingsViewController* panel) {
    if (panel && panel->layer && delegate)
        delegate->viewControllerDidRenameLayer(this, panel->layer);
}

void WBLayersViewController::viewWillAppear() {
    // Names changed in the settings panel show at once.
    reloadData();
    selectActiveLayer();
}

LayerRow* WBLayersViewController::rowWidget(std::size_t row) const {
    return row < rows_.size() ? rows_[row] : nullptr;
}

void WBLayersViewController::reloadData() {
    const std::size_t n = numberOfRows();
    // Trims extra row widgets from the end and adds missing ones, so existing rows are reused and
    // only their contents are reset below.
    while (rows_.size() > n) {
        delete rows_.back();
        rows_.pop_back();
    }
    while (rows_.size() < n) {
        auto* row = new LayerRow(list_);
        // Inserted at its own index, ahead of the hint label and the stretch that follow the rows
        // in the layout.
        listLayout_->insertWidget(int(rows_.size()), row);
        rows_.push_back(row);
    }
    // With a single layer every row is told it cannot be deleted.
    const bool deletable = n > 1;
    for (std::size_t i = 0; i < n; ++i) {
        LayerRow* row = rows_[i];
        const auto& layer = (*layers)[i];
        row->setName(layer->layerName);
        row->setLayerVisible(layer->visible);
        row->setLayerTransparency(layer->transparency);
        row->setEditing(editing_, deletable);
        row->setSelected(selectedRow_ && *selectedRow_ == i);
        // Callbacks capture the row index, not the layer, so they are rebound on every reload to
        // stay correct after adds, deletes and moves.
        row->onTap = [this, i] { didSelectRow(i); };
        row->onAccessoryTap = [this, i] { accessoryButtonTappedForRow(i); };
        row->onVisibilityTap = [this, i] { toggleVisibilityOfRow(i); };
        // A delete from the row still passes through canEditRow, so the last layer cannot be
        // removed this way.
        row->onDelete = [this, i] {
            if (canEditRow(i))
                commitDeleteOfRow(i);
        };
        row->onDragMove = [this, i](double y) { dragRow(i, y, false); };
        row->onDragEnd = [this, i](double y) { dragRow(i, y, true); };
        refreshThumbnail(i);
    }
    // A selection past the new end is dropped, then the active layer is selected again.
    if (selectedRow_ && *selectedRow_ >= n)
        selectedRow_.reset();
    selectActiveLayer();
}

void WBLayersViewController::refreshThumbnail(std::size_t row) {
    const auto layer = (*layers)[row];
    // A layer without a live image view gets an empty thumbnail at once.
    const auto view = layer->imageView.lock();
    if (!view) {
        rows_[row]->setThumbnail(QImage());
        return;
    }
    LayerRow* target = rows_[row];
    std::weak_ptr<WBDrawingLayer> weakLayer = layer;
    // The callback captures the row widget and a weak layer pointer rather than the index, because
    // rows are reused and the list can change before the picture arrives.
    LayerThumbnail::request(view->image(), kThumbPixels, alive_, [this, target, weakLayer](QImage picture) {
        // The row may show another layer by the time a slow picture arrives.
        const auto l = weakLayer.lock();
        const auto it = std::find(rows_.begin(), rows_.end(), target);
        // The picture is applied only if the layer still exists, the widget is still one of the
        // rows within the list length, and that row's index still holds the same layer; after a
        // move the old row shows another layer and the picture is dropped.
        if (!l || it == rows_.end() || std::size_t(it - rows_.begin()) >= numberOfRows() ||
            (*layers)[std::size_t(it - rows_.begin())] != l)
            return;
        target->setThumbnail(picture);
    });
}

void WBLayersViewController::dragRow(std::size_t row, double y, bool done) {
    if (rows_.empty())
        return;
    // The row pitch is a row's height plus the layout spacing; with rows 44 high, a drop at y 100
    // targets row 100/45 = 2, clamped to the existing rows.
    const double h = rows_.front()->height() + listLayout_->spacing();
    const std::size_t target = std::size_t(std::clamp(int(y / h), 0, int(rows_.size()) - 1));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setSelected(done ? (selectedRow_ && *selectedRow_ == i) : i == target);
    if (done) {
        // Deferred: the dragged row must finish its own event first.
        QTimer::singleShot(0, this, [this, row, target] { moveRow(row, target); });
    }
}

void WBLayersViewController::layoutControls() {
    const double top = navBarFrame().bottom();
    // The list fills from the bar down to the footer, and the add button sits 8 points inside the
    // 56-point footer with 14-point side margins.
    scroll_->setGeometry(QRectF(0, top, width(), height() - top - kFooter).toRect());
    addButton_->setGeometry(QRectF(14, height() - kFooter + 8, width() - 28, kFooter - 16).toRect());
}
