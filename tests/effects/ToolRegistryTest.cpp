/*
 * Tests the static tool registry, the shared editor theme and the per-device layout numbers. The
 * registry builds a root tool info for the editor. Its subtools, and each tool's catalogue of
 * filters or effects, sort by docked number, and which of them exist depends on a global system
 * version. The theme reads strings and images from a bundle under a global resource directory.
 * Tests that change the system version or the resource directory put the old value back, because
 * later tests read the same global state.
 */
#include "effects/EditorLayout.h"
#include "effects/PXImageEditorTheme.h"
#include "effects/PXToolRegistry.h"
#include "platform/Resources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saves the registry's global system version, sets `v`, and puts the old one back on destruction.
// The restore also runs when an ASSERT leaves the loop body early.
struct VersionScope {
    explicit VersionScope(double v) : old(PXToolRegistry::systemVersion()) {
        PXToolRegistry::setSystemVersion(v);
    }
    ~VersionScope() { PXToolRegistry::setSystemVersion(old); }
    double old;
};

// One tool entry as compared. `docked` is a double because docked numbers can be fractional, such
// as 5.5 for Size.
struct Row {
    QString type, title;
    double docked;
};

// Keeps the order of `infos`, so comparing the rows checks the order as well as the content.
std::vector<Row> rows(const std::vector<PXImageToolInfoPtr>& infos) {
    std::vector<Row> out;
    for (const auto& i : infos)
        out.push_back({i->toolName, i->title, i->dockedNumber});
    return out;
}

// The ASSERT on size stops the test before the loop could index past the shorter vector. Each
// failed field reports its index.
void expectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_EQ(got[i].title, want[i].title) << i;
        EXPECT_EQ(got[i].docked, want[i].docked) << i;
    }
}

} // namespace

// The root editor entry has no icon and no optional info. Its eight tools sort by docked number,
// and Size at 5.5 lands between Effect at 5 and Adjustment at 6.
TEST(ToolRegistry, EditorMenuOrderTitlesAndDockedNumbers) {
    auto root = PXToolRegistry::editorToolInfo();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->toolName, "PXImageEditor");
    EXPECT_EQ(root->title, "Apply Effects");
    EXPECT_EQ(root->dockedNumber, 0);
    EXPECT_FALSE(root->iconImagePath);
    EXPECT_FALSE(root->optionalInfo);
    // sortedSubtools also reorders `subtools` in place, which the check on the first stored entry
    // confirms.
    expectRows(rows(root->sortedSubtools()), {{"PXToneCurveTool", "ToneCurve", 2},
                                              {"PXBlurTool", "Blur & Focus", 3},
                                              {"PXFilterTool", "Filter", 4},
                                              {"PXEffectTool", "Effect", 5},
                                              {"PXResizeTool", "Size", 5.5},
                                              {"PXAdjustmentTool", "Adjustment", 6},
                                              {"PXStickerTool", "Icons", 7},
                                              {"PXTextTool", "Text", 8}});
    // the sorted order is stored back
    EXPECT_EQ((*root->subtools)[0]->toolName, "PXToneCurveTool");
}

// PXFilterTool is a direct child of the root, so the non-recursive lookup finds it.
TEST(ToolRegistry, CataloguesInDockedOrder) {
    auto root = PXToolRegistry::editorToolInfo();
    auto filter = root->subToolInfoWithToolNameRecursive("PXFilterTool", false);
    ASSERT_TRUE(filter);
    expectRows(rows(filter->sortedSubtools()), {{"PXDefaultEmptyFilter", "None", 0},
                                                {"PXDefaultLinearFilter", "Linear", 1},
                                                {"PXDefaultVignetteFilter", "Vignette", 2},
                                                {"PXDefaultInstantFilter", "Instant", 3},
                                                {"PXDefaultProcessFilter", "Process", 4},
                                                {"PXDefaultTransferFilter", "Transfer", 5},
                                                {"PXDefaultSepiaFilter", "Sepia", 6},
                                                {"PXDefaultChromeFilter", "Chrome", 7},
                                                {"PXDefaultFadeFilter", "Fade", 8},
                                                {"PXDefaultCurveFilter", "Curve", 9},
                                                {"PXDefaultTonalFilter", "Tonal", 10},
                                                {"PXDefaultNoirFilter", "Noir", 11},
                                                {"PXDefaultMonoFilter", "Mono", 12},
                                                {"PXDefaultInvertFilter", "Invert", 13}});
    // filterNameOf maps an entry to a system filter name. An entry with no mapping, like the empty
    // filter, gets its own type name back.
    EXPECT_EQ(PXToolRegistry::filterNameOf("PXDefaultSepiaFilter"), "CISepiaTone");
    EXPECT_EQ(PXToolRegistry::filterNameOf("PXDefaultEmptyFilter"), "PXDefaultEmptyFilter");
    EXPECT_EQ(PXToolRegistry::filterNameOf("PXDefaultCurveFilter"), "CILinearToSRGBToneCurve");

    auto effect = root->subToolInfoWithToolNameRecursive("PXEffectTool", false);
    expectRows(rows(effect->sortedSubtools()), {{"PXEffectBase", "None", 0},
                                                {"PXSpotEffect", "Spot", 1},
                                                {"PXHueEffect", "Hue", 2},
                                                {"PXHighlightShadowEffect", "Highlight", 3},
                                                {"PXBloomEffect", "Bloom", 4},
                                                {"PXGloomEffect", "Gloom", 5},
                                                {"PXPosterizeEffect", "Posterize", 6},
                                                {"PXPixellateEffect", "Pixelate", 7}});
    // Effect icons live at `<bundle>/<tool type>/<effect type>.png`. Index 1 is Spot because
    // sortedSubtools above stored the docked order.
    const QString bundle = PXImageEditorTheme::bundle();
    EXPECT_EQ(*(*effect->subtools)[1]->iconImagePath, bundle + "/PXEffectTool/PXSpotEffect.png");
}

// Each case gives the counts at one version. At 5, filters are None and Sepia (2) and effects are
// None, Hue and Highlight (3). At 6.1 Invert joins (3 filters) and four more effects appear (7).
TEST(ToolRegistry, AvailabilityFollowsTheSystemVersion) {
    struct Case {
        double version;
        int tools, filters, effects;
    };
    // tools from 5; filters: None 0, Sepia 5, Invert 6, the rest 7; effects: None any, Hue/Highlight 5, four
    // at 6, Spot 7
    for (const Case c : {Case{4.9, 0, 0, 0}, Case{5, 8, 2, 3}, Case{6.1, 8, 3, 7}, Case{7, 8, 14, 8}}) {
        // Each iteration sets its version and restores the earlier one before the next case
        // begins.
        VersionScope scope(c.version);
        auto root = PXToolRegistry::editorToolInfo();
        EXPECT_EQ(int(root->subtools->size()), c.tools) << c.version;
        // Below version 5 there are no tools, so the filter and effect lookups below would find
        // nothing to dereference.
        if (c.tools == 0)
            continue;
        EXPECT_EQ(int(root->subToolInfoWithToolNameRecursive("PXFilterTool", false)->subtools->size()),
                  c.filters)
            << c.version;
        EXPECT_EQ(int(root->subToolInfoWithToolNameRecursive("PXEffectTool", false)->subtools->size()),
                  c.effects)
            << c.version;
    }
}

TEST(ToolRegistry, DescriptionDictionaryAndLookups) {
    auto root = PXToolRegistry::editorToolInfo();
    auto curve = root->subToolInfoWithToolNameRecursive("PXToneCurveTool", false);
    // The description holds `available` as the string "YES" and `dockedNumber` as a number.
    const QVariantMap d = curve->descriptionDictionary();
    EXPECT_EQ(d.value("toolName").toString(), "PXToneCurveTool");
    EXPECT_EQ(d.value("title").toString(), "ToneCurve");
    EXPECT_EQ(d.value("available").toString(), "YES");
    EXPECT_EQ(d.value("dockedNumber").toDouble(), 2.0);
    EXPECT_TRUE(d.value("iconImagePath").toString().endsWith("/PXToneCurveTool/white/icon.png"));
    // A tool with no subtools leaves the `subtools` key out rather than storing an empty list.
    EXPECT_FALSE(d.contains("subtools"));
    EXPECT_EQ(d.value("optionalInfo").toMap(),
              (QVariantMap{{"arrowIconAssetsName", ""}, {"resetIconAssetsName", ""}}));
    // optionalInfo is a QMap, so firstKey is the smallest key in key order.
    EXPECT_EQ(root->subToolInfoWithToolNameRecursive("PXBlurTool", false)->optionalInfo->firstKey(),
              "bandIconAssetsName");
    EXPECT_TRUE(root->subToolInfoWithToolNameRecursive("PXBlurTool", false)
                    ->optionalInfo->contains("nonrmalIconAssetsName"));

    // filter entries have no icon and no subtools: those keys are left out; subtools come in docked order
    const QVariantMap filter =
        root->subToolInfoWithToolNameRecursive("PXFilterTool", false)->descriptionDictionary();
    const QVariantList subs = filter.value("subtools").toList();
    // Fourteen entries is the full filter catalogue, which the case table above shows at version
    // 7.
    ASSERT_EQ(subs.size(), 14);
    // Sepia's docked number is 6, so it sits at index 6 in docked order.
    EXPECT_EQ(subs[6].toMap().value("title").toString(), "Sepia");
    EXPECT_FALSE(subs[0].toMap().contains("iconImagePath"));
    EXPECT_FALSE(subs[0].toMap().contains("optionalInfo"));

    // depth-first search, only when recursive
    EXPECT_FALSE(root->subToolInfoWithToolNameRecursive("PXDefaultSepiaFilter", false));
    auto sepia = root->subToolInfoWithToolNameRecursive("PXDefaultSepiaFilter", true);
    ASSERT_TRUE(sepia);
    EXPECT_EQ(sepia->title, "Sepia");
    EXPECT_FALSE(root->subToolInfoWithToolNameRecursive("PXNoSuchTool", true));

    // The tree text starts with a newline and indents each level by four more spaces.
    const QString tree = root->toolTreeDescription();
    EXPECT_TRUE(tree.startsWith("\nPXImageEditor\n    PXToneCurveTool\n")) << tree.toStdString();
    EXPECT_TRUE(tree.contains("\n    PXFilterTool\n        PXDefaultEmptyFilter\n"));
}

TEST(ToolRegistry, TypesAndInheritedClassOperations) {
    // Filter types derive from PXFilterBase, not from PXImageToolBase, while tools do derive from
    // PXImageToolBase.
    EXPECT_TRUE(PXToolRegistry::isKindOfClass("PXDefaultNoirFilter", "PXFilterBase"));
    EXPECT_FALSE(PXToolRegistry::isKindOfClass("PXDefaultNoirFilter", "PXImageToolBase"));
    EXPECT_TRUE(PXToolRegistry::isKindOfClass("PXBlurTool", "PXImageToolBase"));
    // Seven subclasses are the eight effect entries minus PXEffectBase itself, which serves as the
    // "None" entry.
    const QStringList effects = PXToolRegistry::subclassesOfClass("PXEffectBase");
    EXPECT_EQ(effects.size(), 7);
    EXPECT_FALSE(effects.contains("PXEffectBase"));
    // a type missing from the docked list sorts after everything
    EXPECT_GT(PXToolRegistry::defaultDockedNumber("PXImageToolBase"), 1e18);
    EXPECT_EQ(PXToolRegistry::defaultTitle("PXImageToolBase"), "DefaultTitle");
    EXPECT_FALSE(PXToolRegistry::isAvailable("PXImageToolBase"));
    // Base classes and unknown type names give no tool info.
    EXPECT_FALSE(PXImageToolInfo::toolInfoForToolClass("PXFilterBase"));
    EXPECT_FALSE(PXImageToolInfo::toolInfoForToolClass("NoSuchType"));
}

TEST(EditorTheme, SharedInstanceAndResourceLookup) {
    // The same address on both calls shows that theme() returns one shared instance.
    EXPECT_EQ(&PXImageEditorTheme::theme(), &PXImageEditorTheme::theme());
    const auto& t = PXImageEditorTheme::theme();
    EXPECT_EQ(t.bundleName, "PXImageEditor");
    EXPECT_EQ(t.toolIconColor, "white");
    EXPECT_EQ(t.toolbarColor, QColor::fromRgbF(1, 1, 1, 0.8f));
    EXPECT_EQ(t.toolbarTextFont().pixelSize(), 10);

    // The resource directory is global. The old one is saved so that later tests do not read from
    // this temporary directory after it is deleted.
    const QString oldDir = Resources::directory();
    QTemporaryDir dir;
    Resources::setDirectory(dir.path());
    // reloadStrings rereads the bundle and its string table from the current directory. An empty
    // directory gives no bundle, so defaults come back and images are null.
    PXImageEditorTheme::reloadStrings();
    // no bundle: defaults, no images
    EXPECT_EQ(PXImageEditorTheme::bundle(), QString());
    EXPECT_EQ(PXImageEditorTheme::localizedStringWithDefault("PXFilterTool_DefaultTitle", "Filter"),
              "Filter");
    EXPECT_TRUE(PXImageEditorTheme::imageNamedImage("PXBlurTool", "circle.png").isNull());
    // a bundle with a string table and one image
    QDir(dir.path()).mkpath("PXImageEditor.bundle/PXBlurTool/white");
    // The string table uses the `"key" = "value";` line format.
    QFile strings(dir.filePath("PXImageEditor.bundle/Localizable.strings"));
    ASSERT_TRUE(strings.open(QIODevice::WriteOnly));
    strings.write("\"PXFilterTool_DefaultTitle\" = \"Filtres\";\n");
    strings.close();
    QImage img(3, 3, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    ASSERT_TRUE(img.save(dir.filePath("PXImageEditor.bundle/PXBlurTool/white/circle.png")));
    PXImageEditorTheme::reloadStrings();
    // The bundle is found as `<dir>/PXImageEditor.bundle`, matching the theme's bundleName.
    EXPECT_EQ(PXImageEditorTheme::bundle(), dir.filePath("PXImageEditor.bundle"));
    EXPECT_EQ(PXImageEditorTheme::localizedStringWithDefault("PXFilterTool_DefaultTitle", "Filter"),
              "Filtres");
    // A key missing from the table falls back to the given default.
    EXPECT_EQ(PXImageEditorTheme::localizedStringWithDefault("PXEffectTool_DefaultTitle", "Effect"),
              "Effect");
    // Images resolve under `<bundle>/<tool>/<toolIconColor>/<name>`, which is why the file went
    // into the `white` folder.
    EXPECT_EQ(PXImageEditorTheme::imageNamedImage("PXBlurTool", "circle.png").pixelSize(), QSize(3, 3));
    // A name containing `..` yields a null image, even though the path would point at the same
    // file.
    EXPECT_TRUE(PXImageEditorTheme::imageNamedImage("PXBlurTool", "../white/circle.png").isNull());
    // Restores the directory and reloads, so the theme drops the temporary bundle.
    Resources::setDirectory(oldDir);
    PXImageEditorTheme::reloadStrings();
}

// Pads start at 70 with a step of 195. Phones start at 0, 10, 14 or 20 depending on screen size,
// and 414x736 alone widens cells and step to 73.
TEST(EditorLayout, MenuCellsPerDevice) {
    struct Case {
        bool pad;
        QSizeF screen;
        double startX, cellWidth, step;
    };
    const Case cases[] = {
        {true, {768, 1024}, 70, 70, 195}, {true, {1024, 1366}, 70, 70, 195}, {false, {375, 812}, 14, 70, 70},
        {false, {414, 896}, 14, 70, 70},  {false, {320, 480}, 0, 70, 70},    {false, {320, 568}, 0, 70, 70},
        {false, {375, 667}, 10, 70, 70},  {false, {414, 736}, 20, 73, 73},   {false, {360, 640}, 0, 70, 70},
    };
    for (const Case& c : cases) {
        const auto row = EditorLayout::menuRow({c.pad, c.screen});
        EXPECT_EQ(row.startX, c.startX) << c.screen.height();
        EXPECT_EQ(row.cellWidth, c.cellWidth) << c.screen.height();
        EXPECT_EQ(row.step, c.step) << c.screen.height();
    }
    // A width below the screen width gives 376. A wider one, like 560, is kept unchanged.
    EXPECT_EQ(EditorLayout::contentWidth(300, 375), 376);
    EXPECT_EQ(EditorLayout::contentWidth(560, 375), 560);
}

TEST(EditorLayout, SwitchAndStripsPerDevice) {
    struct Case {
        bool pad;
        QSizeF screen;
        QRectF switchFrame;
        double filterStart, filterStep, blurStart, blurStep;
    };
    // The large pad's switch is 410x110 at half width minus 204. Every other device uses 205x55 at
    // half width minus 102, and only the top offset differs.
    const Case cases[] = {
        {true, {1024, 1366}, {1024 / 2.0 - 204, 100, 410, 110}, 35, 175, 320, 320},
        {true, {768, 1024}, {768 / 2.0 - 102, 68, 205, 55}, 0, 70, 240, 240},
        {false, {375, 812}, {375 / 2.0 - 102, 90, 205, 55}, 0, 70, 0, 150},
        {false, {375, 667}, {375 / 2.0 - 102, 35, 205, 55}, 0, 70, 0, 150},
        {false, {414, 736}, {414 / 2.0 - 102, 35, 205, 55}, 0, 70, 0, 172},
        {false, {320, 568}, {320 / 2.0 - 102, 35, 205, 55}, 0, 70, 0, 70},
    };
    for (const Case& c : cases) {
        const EditorDevice d{c.pad, c.screen};
        // switchFrame takes the device and a width, here the full screen width.
        EXPECT_EQ(EditorLayout::switchFrame(d, c.screen.width()), c.switchFrame) << c.screen.height();
        EXPECT_EQ(EditorLayout::filterStrip(d).startX, c.filterStart);
        EXPECT_EQ(EditorLayout::filterStrip(d).step, c.filterStep);
        EXPECT_EQ(EditorLayout::blurModeStrip(d).startX, c.blurStart);
        EXPECT_EQ(EditorLayout::blurModeStrip(d).step, c.blurStep);
    }
}
