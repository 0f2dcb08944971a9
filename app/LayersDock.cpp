/*
 * Mirrors the canvas's layer list in a list widget and edits that list in place. Each button,
 * slider move, row change or double-click changes the canvas's `layers` vector or one layer's
 * fields, then calls the matching viewController… report on the canvas with a null sender. Most
 * actions end with refresh, which rebuilds the rows from the canvas. refresh sets `refreshing_`
 * while it repopulates, so the signals raised by clearing, selecting and setting the slider are
 * not taken as user edits. Until setCanvas is given a canvas, every action returns at once.
 */
#include "app/LayersDock.h"

#include "canvas/WBDrawingViewController.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

LayersDock::LayersDock(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    list_ = new QListWidget(this);
    list_->setObjectName("layerList");
    // Letters are tool shortcuts; the list must not swallow them for its search.
    list_->setFocusPolicy(Qt::NoFocus);
    v->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    // Captures `buttons` and `this` by reference; each button takes its tooltip as object name and
    // never takes focus, so keys stay with the canvas.
    auto button = [&](const QString& text, const QString& tip, auto fn) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setObjectName(tip);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, fn);
        buttons->addWidget(b);
    };
    button("+", "Add layer", [this] { addLayer(); });
    button("−", "Delete layer", [this] { deleteLayer(); });
    // Row 0 is the top of the list and index 0 of `layers`, so moving up means a lower index.
    button("↑", "Move up", [this] { moveLayer(-1); });
    button("↓", "Move down", [this] { moveLayer(1); });
    button("👁", "Show or hide", [this] { toggleVisibility(); });
    v->addLayout(buttons);
    v->addWidget(new QLabel("Transparency", this));
    transparency_ = new QSlider(Qt::Horizontal, this);
    transparency_->setRange(0, 100);
    transparency_->setFocusPolicy(Qt::NoFocus);
    v->addWidget(transparency_);
    // valueChanged also fires on setValue from code; setTransparency ignores it while
    // `refreshing_` is set.
    connect(transparency_, &QSlider::valueChanged, this, [this](int value) { setTransparency(value); });
    // currentRowChanged fires during clear and setCurrentRow in refresh; activateRow ignores those
    // while `refreshing_` is set.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { activateRow(row); });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { renameRow(list_->row(item)); });
}

void LayersDock::setCanvas(WBDrawingViewController* canvas) {
    canvas_ = canvas;
    refresh();
}

void LayersDock::refresh() {
    if (!canvas_)
        return;
    refreshing_ = true;
    list_->clear();
    for (const auto& l : canvas_->layers)
        list_->addItem(QString("%1%2").arg(l->visible ? "" : "(hidden) ", l->layerName));
    // An active index past the end leaves no row selected and the slider where it was.
    if (canvas_->activeLayerIndex < canvas_->layers.size()) {
        list_->setCurrentRow(int(canvas_->activeLayerIndex));
        transparency_->setValue(canvas_->layers[canvas_->activeLayerIndex]->transparency);
    }
    // The whole dock follows the canvas's controlsEnabled.
    const bool enabled = canvas_->controlsEnabled;
    setEnabled(enabled);
    refreshing_ = false;
}

void LayersDock::addLayer() {
    if (!canvas_ || canvas_->refuseWhileFilling())
        return;
    auto layer = std::make_shared<WBDrawingLayer>();
    // A new layer goes to index 0, the top row; the active index is not changed here.
    canvas_->layers.insert(canvas_->layers.begin(), layer);
    canvas_->viewControllerDidAddLayer(nullptr, layer);
    refresh();
}

void LayersDock::deleteLayer() {
    if (!canvas_ || canvas_->layers.size() <= 1 || canvas_->refuseWhileFilling())
        return; // a design always keeps one layer
    // Only the active layer is deleted.
    const std::size_t i = canvas_->activeLayerIndex;
    if (i >= canvas_->layers.size())
        return;
    auto layer = canvas_->layers[i];
    canvas_->layers.erase(canvas_->layers.begin() + std::ptrdiff_t(i));
    canvas_->viewControllerDidDeleteLayer(nullptr, layer);
    refresh();
}

void LayersDock::moveLayer(int delta) {
    if (!canvas_)
        return;
    const std::size_t i = canvas_->activeLayerIndex;
    // With 4 layers and active index 3, delta 1 gives t = 4, which the check below rejects; delta
    // -1 gives 2.
    const long t = long(i) + delta;
    if (i >= canvas_->layers.size() || t < 0 || t >= long(canvas_->layers.size()))
        return;
    auto layer = canvas_->layers[i];
    canvas_->layers.erase(canvas_->layers.begin() + std::ptrdiff_t(i));
    // After the erase, inserting at t leaves the layer exactly at t: [A,B,C,D] with i = 1, t = 2
    // becomes [A,C,D], then [A,C,B,D].
    canvas_->layers.insert(canvas_->layers.begin() + t, layer);
    canvas_->viewControllerDidMoveLayerToIndex(nullptr, layer, std::size_t(t));
    refresh();
}

void LayersDock::toggleVisibility() {
    if (!canvas_ || !canvas_->activeLayer())
        return;
    auto layer = canvas_->activeLayer();
    layer->visible = !layer->visible;
    canvas_->viewControllerDidChangeLayerVisibility(nullptr, layer);
    refresh();
}

void LayersDock::activateRow(int row) {
    if (refreshing_ || !canvas_ || row < 0 || std::size_t(row) >= canvas_->layers.size())
        return;
    canvas_->viewControllerDidActivateLayer(nullptr, canvas_->layers[std::size_t(row)]);
    // The slider is set under `refreshing_`, so setTransparency does not write the new layer's
    // value back as an edit.
    refreshing_ = true;
    transparency_->setValue(canvas_->layers[std::size_t(row)]->transparency);
    refreshing_ = false;
}

void LayersDock::setTransparency(int value) {
    if (refreshing_ || !canvas_ || !canvas_->activeLayer())
        return;
    auto layer = canvas_->activeLayer();
    // The value lies in 0 to 100, the slider's range.
    layer->transparency = value;
    canvas_->viewControllerDidChangeLayerTransparency(nullptr, layer);
}

void LayersDock::renameRow(int row) {
    if (!canvas_ || row < 0 || std::size_t(row) >= canvas_->layers.size())
        return;
    auto layer = canvas_->layers[std::size_t(row)];
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, "Layer name", "Name:", QLineEdit::Normal, layer->layerName, &ok);
    // A cancelled dialog changes nothing; an accepted one applies the text as entered, even when
    // it is empty.
    if (ok) {
        layer->layerName = name;
        canvas_->viewControllerDidRenameLayer(nullptr, layer);
        refresh();
    }
}
