#include "tools/TextFont.h"

namespace {
QString& current() {
    static QString name = TextFont::kDefaultName;
    return name;
}
} // namespace

QString TextFont::currentName() {
    return current();
}

void TextFont::setCurrentName(const QString& name) {
    current() = name.isEmpty() ? kDefaultName : name;
}
