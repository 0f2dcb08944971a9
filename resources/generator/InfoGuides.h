#pragma once
#include <QtCore/QString>

// The first-run guides "iPad-info.jpg" and "iPhone5-info.jpg": a picture of
// the editor's two toolbars with every button labelled, drawn from the same
// layout table the editor uses. A variant per screen size
// ("iPad-info-1366x1024.jpg", ...) keeps the labels on their buttons.
namespace InfoGuides {
bool generate(const QString& folder);
}
