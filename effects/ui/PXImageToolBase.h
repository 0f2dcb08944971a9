#pragma once
#include "effects/EditorLayout.h"
#include "effects/PXImageToolInfo.h"
#include "platform/Image.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>
#include <memory>

class PXImageEditorViewController;
class PXMenuStrip;
class PXToolbarMenuItem;

// The contract between the editor and one open tool: setup builds the
// controls, execute produces the final image (its completion always runs on
// the user-interface thread), cleanup removes the controls.
class PXImageToolBase : public QObject {
public:
    // image, error text (empty: none)
    using Completion = std::function<void(const Image&, const QString&)>;

    PXImageToolBase(PXImageEditorViewController* editor, PXImageToolInfoPtr info);
    ~PXImageToolBase() override;

    virtual void setup() {}
    virtual void cleanup() {}
    // The editor laid itself out again (its window changed size): the tool's views go where the
    // same tool opened now would put them, and keep what the user set on them.
    virtual void layoutToolViews() {}
    // The base hands back the editor's shown image.
    virtual void executeWithCompletionBlock(Completion completion);

    PXImageEditorViewController* editor() const { return editor_; }
    const PXImageToolInfoPtr& toolInfo() const { return toolInfo_; }
    // The optional-info image under `key` when set, else the theme's image of this tool.
    Image imageForKeyDefaultImageName(const QString& key, const QString& defaultName) const;
    // The strip of a tool with a catalogue (filters, effects): over the editor's menu, one cell per
    // available entry in docked order, placed by `row`, each calling `onTap`; it slides in.
    PXMenuStrip* makeCatalogueStrip(const EditorLayout::MenuRow& row,
                                    const std::function<void(PXToolbarMenuItem*)>& onTap);
    // Stops a strip's slide and stands it over the editor's menu as it is now.
    void settleStrip(PXMenuStrip* strip) const;

    // The tool types this build can open, by type name (the registry names
    // each type once; this table adds how to make the open tool).
    using Factory =
        std::function<std::unique_ptr<PXImageToolBase>(PXImageEditorViewController*, PXImageToolInfoPtr)>;
    static std::unique_ptr<PXImageToolBase>
    makeTool(const QString& typeName, PXImageEditorViewController* editor, PXImageToolInfoPtr info);
    static bool canMake(const QString& typeName);

private:
    QPointer<PXImageEditorViewController> editor_;
    PXImageToolInfoPtr toolInfo_;
};
