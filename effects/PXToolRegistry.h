#pragma once
#include "effects/PXImageToolInfo.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <functional>
#include <optional>
#include <vector>

// The editor's tool types, named once each in one table (registration order
// stands for the order in which a runtime would list its classes). Every
// type has a base type and the class operations of the tool protocol; a
// type that leaves an operation out inherits its base type's.
namespace PXToolRegistry {

struct ToolClass {
    QString name;
    QString superName;          // empty for a root type
    bool describesTool = false; // conforms to the tool protocol
    // class operations, given the receiving type's name
    std::function<QString(const QString&)> defaultIconImagePath;
    std::function<double(const QString&)> defaultDockedNumber;
    std::function<QString(const QString&)> defaultTitle;
    std::function<bool(const QString&)> isAvailable;
    std::function<std::optional<std::vector<PXImageToolInfoPtr>>(const QString&)> subtools;
    std::function<std::optional<QVariantMap>(const QString&)> optionalInfo;
};

const ToolClass* classNamed(const QString& name);
// Every registered type with `name` among its base types, at any depth.
QStringList subclassesOfClass(const QString& name);
bool isKindOfClass(const QString& type, const QString& base);

// Class operations resolved through the base chain.
QString defaultIconImagePath(const QString& type);
double defaultDockedNumber(const QString& type);
QString defaultTitle(const QString& type);
bool isAvailable(const QString& type);
std::optional<std::vector<PXImageToolInfoPtr>> subtools(const QString& type);
std::optional<QVariantMap> optionalInfo(const QString& type);

// The operating-system version the availability rules compare with
// (major.minor as a number). Ours offers everything; tests lower it.
double systemVersion();
void setSystemVersion(double version);

// The editor's root info: "PXImageEditor" with the tools as subtools.
PXImageToolInfoPtr editorToolInfo();

// Catalogue entries: the filter name of a filter entry type ("PXDefaultEmptyFilter"
// for none), and the record value of a key for it ("name", "title", "version", "dockedNum").
QString filterNameOf(const QString& filterType);
QVariant defaultFilterInfoForKey(const QString& filterType, const QString& key);

} // namespace PXToolRegistry
