/*
 * Builds descriptions of editor tools from the tool registry and presents them as dictionaries, as
 * text and as an indented tree. Each info can hold subtools, forming a tree of shared pointers
 * that the lookups walk depth first. Docked numbers order the subtools: descriptionDictionary
 * sorts a copy, while sortedSubtools reorders the stored list itself.
 */
#include "effects/PXImageToolInfo.h"

#include "effects/ImageUtility.h"
#include "effects/PXToolRegistry.h"

#include <QtCore/QDebug>
#include <algorithm>

PXImageToolInfoPtr PXImageToolInfo::toolInfoForToolClass(const QString& typeName) {
    const PXToolRegistry::ToolClass* cls = PXToolRegistry::classNamed(typeName);
    // An unknown type, one that does not describe a tool, or one the registry reports unavailable
    // gives no info, which is why available can be set true below.
    if (!cls || !cls->describesTool || !PXToolRegistry::isAvailable(typeName))
        return nullptr;
    auto info = std::make_shared<PXImageToolInfo>();
    info->toolName = typeName;
    info->title = PXToolRegistry::defaultTitle(typeName);
    info->available = true;
    info->dockedNumber = PXToolRegistry::defaultDockedNumber(typeName);
    const QString icon = PXToolRegistry::defaultIconImagePath(typeName);
    // An empty registry path leaves iconImagePath unset, so iconImage and the dictionary treat the
    // tool as having no icon.
    if (!icon.isEmpty())
        info->iconImagePath = icon;
    info->subtools = PXToolRegistry::subtools(typeName);
    info->optionalInfo = PXToolRegistry::optionalInfo(typeName);
    return info;
}

std::vector<PXImageToolInfoPtr> PXImageToolInfo::toolsWithToolClass(const QString& typeName) {
    std::vector<PXImageToolInfoPtr> out;
    // The type's own info comes first, then each registry subclass in the order the registry
    // gives; any type without info is left out.
    if (auto own = toolInfoForToolClass(typeName))
        out.push_back(own);
    for (const QString& sub : PXToolRegistry::subclassesOfClass(typeName))
        if (auto info = toolInfoForToolClass(sub))
            out.push_back(info);
    return out;
}

Image PXImageToolInfo::iconImage() const {
    return iconImagePath ? ImageUtility::fastImageWithContentsOfFile(*iconImagePath) : Image();
}

QVariantMap PXImageToolInfo::descriptionDictionary() const {
    QVariantMap d;
    if (!toolName.isNull())
        d.insert("toolName", toolName);
    if (!title.isNull())
        d.insert("title", title);
    d.insert("available", available ? QStringLiteral("YES") : QStringLiteral("NO"));
    d.insert("dockedNumber", dockedNumber);
    if (iconImagePath)
        d.insert("iconImagePath", *iconImagePath);
    if (subtools) {
        // Sorting a copy keeps this method const. The stable sort keeps equal docked numbers in
        // their stored order, so A(2), B(1), C(1) becomes B, C, A.
        std::vector<PXImageToolInfoPtr> sorted = *subtools;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a->dockedNumber < b->dockedNumber; });
        QVariantList list;
        for (const auto& s : sorted)
            list << s->descriptionDictionary();
        d.insert("subtools", list);
    }
    if (optionalInfo)
        d.insert("optionalInfo", *optionalInfo);
    return d;
}

QString PXImageToolInfo::description() const {
    QString out;
    // nospace drops the spaces QDebug would put between streamed items.
    QDebug(&out).nospace() << descriptionDictionary();
    return out;
}

void PXImageToolInfo::appendTree(QString& out, const QString& indent) const {
    // Each level adds four spaces and follows the stored order, not the docked order: a tool A
    // with one subtool B gives "\nA\n    B\n".
    out += indent + toolName + '\n';
    if (subtools)
        for (const auto& s : *subtools)
            s->appendTree(out, indent + QStringLiteral("    "));
}

QString PXImageToolInfo::toolTreeDescription() const {
    QString out = QStringLiteral("\n");
    appendTree(out, QString());
    return out;
}

PXImageToolInfoPtr PXImageToolInfo::subToolInfoWithToolNameRecursive(const QString& name,
                                                                     bool recursive) const {
    if (!subtools)
        return nullptr;
    for (const auto& s : *subtools) {
        // A direct match wins before that subtool's own subtree is searched, so the result is the
        // first match in depth-first pre-order.
        if (s->toolName == name)
            return s;
        if (recursive)
            if (auto found = s->subToolInfoWithToolNameRecursive(name, true))
                return found;
    }
    return nullptr;
}

std::vector<PXImageToolInfoPtr> PXImageToolInfo::sortedSubtools() {
    if (!subtools)
        return {};
    // Unlike descriptionDictionary, this reorders the stored subtools, so later tree descriptions
    // and searches see docked order.
    std::stable_sort(subtools->begin(), subtools->end(),
                     [](const auto& a, const auto& b) { return a->dockedNumber < b->dockedNumber; });
    return *subtools;
}
