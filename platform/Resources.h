#pragma once
#include "platform/Image.h"

#include <QtCore/QString>

// Finds the application's generated resources (icons, brush patterns, ...).
// They live where POSTERLY_RESOURCES says, else in "resources" beside the binary
// (a build), else in "../share/posterly" from the binary (an installed program).
namespace Resources {
QString directory();
void setDirectory(const QString& dir);
// Full path of a bundled file, or empty when the name is not a plain file
// name of the bundle (no separators, no "..") or the file does not exist.
QString pathFor(const QString& name);
// The named image at scale 1, or no image.
Image imageNamed(const QString& name);
} // namespace Resources
