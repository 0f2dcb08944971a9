/*
 * makeString gives Qt's random UUID, braceless and upper-case. isUuidString accepts exactly 36
 * characters, with hyphens at indices 8, 13, 18 and 23 and hexadecimal digits in every other
 * place.
 */
#include "platform/Uuid.h"

#include <QtCore/QUuid>

QString Uuid::makeString() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool Uuid::isUuidString(const QString& s) {
    if (s.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}
