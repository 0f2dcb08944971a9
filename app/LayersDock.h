#pragma once
#include <QtWidgets/QWidget>

class QListWidget;
class QSlider;
class WBDrawingViewController;

// A compact layer list beside the canvas: it edits the canvas's own layer
// list in place and reports each change, as the layers panel does.
class LayersDock : public QWidget {
    Q_OBJECT
public:
    explicit LayersDock(QWidget* parent = nullptr);
    void setCanvas(WBDrawingViewController* canvas);
    void refresh();

private:
    void addLayer();
    void deleteLayer();
    void moveLayer(int delta);
    void toggleVisibility();
    void activateRow(int row);
    void setTransparency(int value);
    void renameRow(int row);

    WBDrawingViewController* canvas_ = nullptr;
    QListWidget* list_ = nullptr;
    QSlider* transparency_ = nullptr;
    bool refreshing_ = false;
};
