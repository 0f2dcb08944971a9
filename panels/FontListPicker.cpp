/*
 * Lists the installed, non-private font families as headed sections, each holding one row per
 * style drawn in that face, and hands the chosen face's name to the delegate. The constructor
 * builds a search field and a tree, wires them, and fills the tree with reloadFonts. Typing in the
 * field runs filter, and clicking or activating a style row runs selectFont. Only style rows carry
 * a name under kNameRole, and that is how they are told apart from section headers.
 */
#include "panels/FontListPicker.h"

#include "panels/PanelStyle.h"
#include "tools/TextFont.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <tuple>

namespace {
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kRowFontSize = 18;
const char* const kSearchPlaceholder = "Search fonts";

const char* const kTableStyle =
    "QTreeWidget { background: transparent; border: none; color: #f0f2f5; outline: none; }"
    "QTreeWidget::item { height: 44px; border-bottom: 1px solid #3a3f48; padding-left: 6px; }"
    "QTreeWidget::item:hover { background: rgba(255,255,255,14); }"
    "QTreeWidget::item:selected { background: rgba(61,139,253,90); color: white; }"
    "QTreeWidget::branch { background: transparent; border: none; image: none; }"
    "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
    "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 3px; min-height: 30px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }";
} // namespace

FontListPicker::FontListPicker(QWidget* parent) : PanelScreen(parent) {
    setObjectName("FontListPicker");
    setTitle(kTitle);
    search_ = new QLineEdit(this);
    search_->setObjectName("fontSearch");
    search_->setPlaceholderText(kSearchPlaceholder);
    search_->setClearButtonEnabled(true);
    search_->setStyleSheet("QLineEdit { background: #2a2e35; color: #f0f2f5; border: 1px solid #3a3f48;"
                           " border-radius: 10px; padding: 6px 10px; font-size: 15px; }"
                           "QLineEdit:focus { border: 1px solid #3d8bfd; }");
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { filter(t); });
    table_ = new QTreeWidget(this);
    table_->setObjectName("fontTable");
    table_->setHeaderHidden(true);
    table_->setRootIsDecorated(false);
    table_->setIndentation(0);
    table_->setUniformRowHeights(false);
    table_->setStyleSheet(kTableStyle);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Section headers store no name, so the empty check makes activating one do nothing.
    connect(table_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString name = item->data(0, kNameRole).toString();
        if (!name.isEmpty())
            selectFont(name);
    });
    connect(table_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString name = item->data(0, kNameRole).toString();
        if (!name.isEmpty())
            selectFont(name);
    });
    reloadFonts();
}

void FontListPicker::reloadFonts() {
    // Clearing first means a reload replaces the list instead of adding to it.
    table_->clear();
    QFont header = PanelStyle::captionFont();
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        auto* section = new QTreeWidgetItem(table_, {family});
        // Enabled but not selectable, so a header never takes the selection highlight.
        section->setFlags(Qt::ItemIsEnabled);
        section->setFont(0, header);
        section->setForeground(0, PanelStyle::kSecondaryText);
        section->setSizeHint(0, QSize(0, 34));
        // Upright before slanted, the regular face first, then out from the normal weight.
        QStringList styles = QFontDatabase::styles(family);
        auto slanted = [&family](const QString& style) {
            return QFontDatabase::italic(family, style) || style.contains("Oblique", Qt::CaseInsensitive) ||
                   style.contains("Italic", Qt::CaseInsensitive);
        };
        auto key = [&](const QString& style) {
            const int weight = QFontDatabase::weight(family, style);
            // Tuples compare field by field, and false sorts first. So the order is upright faces
            // first, then the face whose name is the bare family, then nearness to normal weight,
            // then the weight itself, then the style name. Of two faces equally far from normal,
            // the lighter one comes first.
            return std::make_tuple(slanted(style), TextFont::nameFor(family, style) != family,
                                   std::abs(weight - int(QFont::Normal)), weight, style);
        };
        std::stable_sort(styles.begin(), styles.end(),
                         [&key](const QString& a, const QString& b) { return key(a) < key(b); });
        for (const QString& style : styles) {
            const QString name = TextFont::nameFor(family, style);
            auto* row = new QTreeWidgetItem(section, {name});
            row->setData(0, kNameRole, name);
            QFont f = QFontDatabase::font(family, style, kRowFontSize);
            // font() takes a point size; setPixelSize fixes every row at 18 px instead.
            f.setPixelSize(kRowFontSize);
            row->setFont(0, f);
            row->setSizeHint(0, QSize(0, 44));
        }
        // Sections open expanded, with every style row visible.
        section->setExpanded(true);
    }
}

void FontListPicker::filter(const QString& text) {
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* section = table_->topLevelItem(i);
        // Matches the family name only, case-insensitively. An empty search shows every section,
        // and style rows are never hidden one by one.
        section->setHidden(!text.isEmpty() && !section->text(0).contains(text, Qt::CaseInsensitive));
    }
}

QString FontListPicker::nameAtRow(int section, int row) const {
    QTreeWidgetItem* s = table_->topLevelItem(section);
    QTreeWidgetItem* r = s ? s->child(row) : nullptr;
    // A section or row out of range gives an empty name.
    return r ? r->data(0, kNameRole).toString() : QString();
}

void FontListPicker::selectFont(const QString& name) {
    // With no delegate set, the choice is dropped.
    if (delegate)
        delegate->fontPickerViewControllerDidSelectFont(this, name);
}

void FontListPicker::layoutControls() {
    // The search field sits 8 below the nav bar and is 34 high; the table starts after it plus an
    // 8 gap (42) and fills the rest.
    const int top = int(navBarFrame().bottom()) + 8;
    search_->setGeometry(10, top, width() - 20, 34);
    table_->setGeometry(0, top + 42, width(), height() - top - 42);
}
