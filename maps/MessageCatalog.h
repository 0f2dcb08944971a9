#pragma once
#include <QtCore/QString>

#include <functional>

// Reads a compiled message catalogue (the .mo files of /usr/share/locale): calls
// `take(key, text)` for each of its messages. A damaged or foreign file gives
// nothing (false), never a read outside the file.
namespace MessageCatalog {
bool read(const QString& path, const std::function<void(const QString& key, const QString& text)>& take);
}
