#pragma once
#include <QtCore/QString>

namespace Uuid {
// A new random UUID, upper-case hexadecimal in 8-4-4-4-12 groups.
QString makeString();
// True for exactly that shape (either case), so the name is safe in a path.
bool isUuidString(const QString& s);
} // namespace Uuid
