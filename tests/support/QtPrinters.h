/*
 * Stream operators and gtest PrintTo overloads that print Qt strings, string lists, points and
 * rectangles readably in failures. Strings are quoted and lists are bracketed and comma-joined
 * with unquoted items, so ["a, b"] and ["a", "b"] look alike. Rectangles print as (x, y wxh), e.g.
 * (0, 0 120x100). Each PrintTo forwards to its operator.
 */
#pragma once
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <ostream>

// Lets test assertions and messages print Qt values readably.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << '"' << s.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& os, const QStringList& l) {
    return os << '[' << l.join(", ").toStdString() << ']';
}
inline std::ostream& operator<<(std::ostream& os, const QPointF& p) {
    return os << '(' << p.x() << ", " << p.y() << ')';
}
inline std::ostream& operator<<(std::ostream& os, const QRectF& r) {
    return os << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << r;
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s;
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << l;
}
inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << p;
}
