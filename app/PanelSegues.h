#pragma once
#include <QtCore/QString>

class QWidget;
class WBDrawingViewController;

// The panel a canvas segue opens, holding the values the canvas hands over
// and reporting to the canvas; nothing for identifiers that open no panel.
// Panels that lead to further panels come inside a navigation stack.
QWidget* panelForSegue(WBDrawingViewController& canvas, const QString& identifier);
