#pragma once
#include "platform/Image.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class PXImageToolInfo;
using PXImageToolInfoPtr = std::shared_ptr<PXImageToolInfo>;

// Describes one editor tool, or one entry of a tool's catalogue.
class PXImageToolInfo {
public:
    // The info of a registered tool type, or none when the type does not
    // describe a tool or is not available.
    static PXImageToolInfoPtr toolInfoForToolClass(const QString& typeName);
    // The info of the type itself (if any), then of every type derived from it.
    static std::vector<PXImageToolInfoPtr> toolsWithToolClass(const QString& typeName);

    QString toolName;
    QString title;
    bool available = false;
    double dockedNumber = 0;
    std::optional<QString> iconImagePath;
    std::optional<std::vector<PXImageToolInfoPtr>> subtools;
    std::optional<QVariantMap> optionalInfo;

    Image iconImage() const;
    // "toolName", "title", "available" ("YES"/"NO"), "dockedNumber",
    // "iconImagePath", "subtools" (in docked order), "optionalInfo"; absent
    // values leave their key out.
    QVariantMap descriptionDictionary() const;
    QString description() const;
    QString toolTreeDescription() const;
    // The first subtool of that name; when recursive, each subtool's subtree
    // is searched right after the subtool itself.
    PXImageToolInfoPtr subToolInfoWithToolNameRecursive(const QString& name, bool recursive) const;
    // Sorts the subtools by docked number, stores and returns them.
    std::vector<PXImageToolInfoPtr> sortedSubtools();

private:
    void appendTree(QString& out, const QString& indent) const;
};
