#include "app/CanvasWindow.h"

#include "canvas/WBDrawingViewController.h"
#include "platform/ui/CanvasWidget.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

CanvasWindow::CanvasWindow(QSizeF screenSize, QWidget* parent)
    : QMainWindow(parent), controller_(std::make_unique<WBDrawingViewController>(screenSize)) {
    setWindowTitle("Posterly");
    controller_->viewDidLoad();
    canvas_ = new CanvasWidget(this);
    canvas_->setRootView(controller_->screenView);
    canvas_->setResponder(controller_.get());
    setCentralWidget(canvas_);
    buildToolbar();
    controller_->onStateChanged = [this] { refresh(); };
    pickTool("Pen");
    resize(int(screenSize.width()), int(screenSize.height()) + 40);
}

CanvasWindow::~CanvasWindow() = default;

void CanvasWindow::buildToolbar() {
    auto* bar = addToolBar("Tools");
    bar->setMovable(false);
    auto add = [&](const QString& text, const QKeySequence& key, auto fn) {
        QAction* a = bar->addAction(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    add("Pen", QKeySequence("P"), [this] { pickTool("Pen"); });
    add("Eraser", QKeySequence("E"), [this] { pickTool("Eraser"); });
    bar->addSeparator();
    add("Colour…", QKeySequence("C"), [this] {
        auto& s = *controller_->toolSettings;
        const QColor c = QColorDialog::getColor(s.primaryColor.toQColor(), this, "Colour",
                                                QColorDialog::ShowAlphaChannel);
        if (c.isValid())
            s.primaryColor = Color::fromQColor(c);
    });
    add("Width…", QKeySequence("W"), [this] {
        auto& s = *controller_->toolSettings;
        bool ok = false;
        const int w = QInputDialog::getInt(this, "Line width", "Width in points:", s.lineWidth, 1,
                                           WBToolSettings::kMaxLineWidth, 1, &ok);
        if (ok)
            s.lineWidth = w;
    });
    add("Add layer", QKeySequence("Ctrl+L"), [this] { controller_->addNewLayer(); });
    bar->addSeparator();
    toolLabel_ = new QLabel(bar);
    bar->addWidget(toolLabel_);
}

void CanvasWindow::pickTool(const QString& name) {
    controller_->toolSettings->drawingTool = name;
    refresh();
}

void CanvasWindow::refresh() {
    if (toolLabel_ && controller_->toolSettings)
        toolLabel_->setText("  " + controller_->toolSettings->drawingTool);
}

void CanvasWindow::closeEvent(QCloseEvent* event) {
    controller_->viewWillDisappear();
    event->accept();
}
