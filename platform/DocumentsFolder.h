#pragma once
#include <QtCore/QString>

// The application's documents folder, where designs live. Overridable for
// tests and by the POSTERLY_DOCUMENTS environment variable.
namespace DocumentsFolder {
QString path();
void setPath(const QString& path);
} // namespace DocumentsFolder
