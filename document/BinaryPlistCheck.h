#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

// Structural check of a binary property list ("bplist00") before a parser builds a tree from it.
//
// A tree parser turns every reference into a node of its own, so a few hundred bytes whose objects
// refer twice to the next one expand into billions of nodes; lengths and counts in the file can
// also claim more bytes than there are. This walks the object table without allocating from what
// the file claims and answers why the data is unsafe to parse, or an empty string when it is sound.
namespace BinaryPlistCheck {

struct Limits {
    qsizetype maxBytes = 16 << 20; // layer lists are a few kilobytes
    quint64 maxObjects = 100000;   // entries of the object table
    quint64 maxNodes = 250000;     // nodes of the parsed tree, shared references counted each time
    int maxDepth = 32;             // nesting of arrays and dictionaries
};

QString problem(const QByteArray& data, const Limits& limits = {});

} // namespace BinaryPlistCheck
