/*
 * Drives the layers panel the way the canvas does, on a shared list of named layers, and checks
 * both the list it edits and what it reports back. A Recorder turns each delegate call into one
 * text line, so a whole sequence of reports compares as one string list. The Panel fixture sets
 * the list, then the starting index, then the delegate, and tests call panel methods or click row
 * widgets directly. Other tests cover the settings panel pushed onto the navigation stack, and
 * thumbnails made either at once or after the main queue drains.
 */
#include "layers_io/LayerThumbnail.h"
#include "layers_io/ui/LayerRow.h"
#include "layers_io/ui/ToggleSwitch.h"
#include "layers_io/ui/WBLayersViewController.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelSlider.h"
#include "platform/ImageView.h"
#include "platform/Queues.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {
// Records what the panel tells the canvas, one line per report.
struct Recorder : WBLayersViewControllerDelegate {
    // One entry per delegate call, in call order; tests compare the whole log or only its last
    // entry.
    QStringList log;
    void viewControllerDidAddLayer(WBLayersViewController*, const Layer&) override { log << "add"; }
    void viewControllerDidDeleteLayer(WBLayersViewController*, const Layer& l) override {
        log << "delete " + l->layerName;
    }
    void viewControllerDidMoveLayerToIndex(WBLayersViewController*, const Layer& l, std::size_t i) override {
        log << QString("move %1 %2").arg(l->layerName).arg(i);
    }
    void viewControllerDidActivateLayer(WBLayersViewController*, const Layer& l) override {
        log << "activate " + l->layerName;
    }
    void viewControllerDidChangeLayerVisibility(WBLayersViewController*, const Layer& l) override {
        // The flag is written as a number, so a hidden layer logs as "visible B 0", as the tests
        // expect.
        log << QString("visible %1 %2").arg(l->layerName).arg(l->visible);
    }
    void viewControllerDidChangeLayerTransparency(WBLayersViewController*, const Layer& l) override {
        log << QString("transparency %1 %2").arg(l->layerName).arg(l->transparency);
    }
    void viewControllerDidRenameLayer(WBLayersViewController*, const Layer& l) override {
        log << "rename " + l->layerName;
    }
};

// Builds fresh layers with only their names set; list index i is also panel row i, so deleting row
// 2 of A, B, C removes C.
WBDrawingLayerList layersNamed(const QStringList& names) {
    WBDrawingLayerList list;
    for (const QString& n : names) {
        auto l = std::make_shared<WBDrawingLayer>();
        l->layerName = n;
        list.push_back(l);
    }
    return list;
}

// Reads the names back in list order, so one assertion can check a whole list after an edit.
QStringList namesOf(const WBDrawingLayerList& list) {
    QStringList out;
    for (const auto& l : list)
        out << l->layerName;
    return out;
}

// The panel as the canvas prepares it: list, index, then delegate.
struct Panel {
    // Declared first, so it is constructed before the panel and destroyed after it.
    TestEnv env;
    // The panel edits this list through a pointer; the tests then read it to see the edits.
    WBDrawingLayerList list;
    Recorder canvas;
    // Declared before nav, so it already exists when nav is built on it as its first view.
    WBLayersViewController* panel = new WBLayersViewController;
    PanelNavigationController nav{panel};

    // The delegate is set only after the index, so setting the starting index logs nothing, which
    // each case checks before it acts.
    Panel(const QStringList& names, std::size_t active) : list(layersNamed(names)) {
        panel->layers = &list;
        panel->setActiveLayerIndex(active);
        panel->delegate = &canvas;
        nav.resize(340, 520);
        nav.viewWillAppear();
        nav.viewDidAppear();
    }
};
} // namespace

TEST(LayersPanel, EditsTheSharedListAndReportsAsTheCanvasExpects) {
    enum class Op { Delete, Move, Add };
    struct Case {
        const char* name;
        std::size_t active;
        Op op;
        std::size_t row, to;
        QStringList after;
        std::size_t activeAfter;
        QStringList reports;
    } cases[] = {
        {"delete below the active row", 0, Op::Delete, 2, 0, {"A", "B"}, 0, {"delete C"}},
        {"delete the active row", 1, Op::Delete, 1, 0, {"A", "C"}, 1, {"delete B"}},
        {"delete above the active row", 1, Op::Delete, 0, 0, {"B", "C"}, 0, {"delete A", "activate B"}},
        {"delete above the active last row", 2, Op::Delete, 0, 0, {"B", "C"}, 1, {"delete A", "activate C"}},
        {"delete the active last row", 2, Op::Delete, 2, 0, {"A", "B"}, 1, {"delete C", "activate B"}},
        // The active layer stays the same layer wherever it moves, as on the canvas; a layer
        // added from the list becomes the active one, as on the canvas.
        {"move the top layer down", 0, Op::Move, 0, 2, {"B", "C", "A"}, 2, {"move A 2"}},
        {"move a layer up", 2, Op::Move, 2, 0, {"C", "A", "B"}, 0, {"move C 0"}},
        {"move another layer past the active one", 1, Op::Move, 0, 2, {"B", "C", "A"}, 0, {"move A 2"}},
        {"add", 1, Op::Add, 0, 0, {"", "A", "B", "C"}, 0, {"add"}},
    };
    // Each case starts from a fresh panel on A, B, C, so no case sees another's edits.
    for (const auto& c : cases) {
        Panel p({"A", "B", "C"}, c.active);
        EXPECT_TRUE(p.canvas.log.isEmpty()) << c.name << ": the first index reaches no delegate";
        switch (c.op) {
        // Deleting above the active row shifts it up and reports it again: active 1 (B), delete
        // row 0 gives B, C with active 0 and logs "delete A", "activate B". Deleting the active
        // row keeps the index, unless it was the last row, where the index steps back to the new
        // last row.
        case Op::Delete:
            ASSERT_TRUE(p.panel->canEditRow(c.row));
            p.panel->commitDeleteOfRow(c.row);
            break;
        // The active index follows its layer: A active at 0 and moved to 2 gives B, C, A with
        // active 2; only the move is reported, never an activation.
        case Op::Move:
            p.panel->moveRow(c.row, c.to);
            break;
        // The new unnamed layer goes in at index 0 and becomes active, yet only "add" is reported.
        case Op::Add:
            p.panel->addTapped();
            break;
        }
        EXPECT_EQ(namesOf(p.list), c.after) << c.name;
        EXPECT_EQ(p.panel->activeLayerIndex(), c.activeAfter) << c.name;
        EXPECT_EQ(p.canvas.log, c.reports) << c.name;
        // The row count and the selected row must stay in step with the list and the active index.
        EXPECT_EQ(p.panel->numberOfRows(), c.after.size()) << c.name;
        EXPECT_EQ(p.panel->selectedRow(), std::optional<std::size_t>(c.activeAfter)) << c.name;
        EXPECT_TRUE(p.panel->rowWidget(c.activeAfter)->isSelected()) << c.name;
    }
}

// With one layer left, no row can be edited: edit mode ends by itself and the title goes back to
// "Edit".
TEST(LayersPanel, TheLastLayerStaysAndEditModeEndsWithIt) {
    Panel p({"A", "B"}, 0);
    p.panel->editTapped();
    EXPECT_TRUE(p.panel->isEditing());
    EXPECT_EQ(p.panel->editButtonTitle(), "Done");
    p.panel->commitDeleteOfRow(1);
    EXPECT_FALSE(p.panel->isEditing()) << "one layer left";
    EXPECT_EQ(p.panel->editButtonTitle(), "Edit");
    EXPECT_FALSE(p.panel->canEditRow(0));
    // Called although canEditRow is false, to show the panel itself refuses to remove the last
    // layer: nothing is removed or reported.
    p.panel->commitDeleteOfRow(0);
    EXPECT_EQ(namesOf(p.list), QStringList{"A"});
    EXPECT_EQ(p.canvas.log, QStringList{"delete B"});
    EXPECT_EQ(p.panel->rowWidget(0)->shownName(), "A");
}

TEST(LayersPanel, RowsRespondToClicks) {
    Panel p({"A", "B", "C"}, 0);
    p.nav.show();
    LayerRow* row = p.panel->rowWidget(1);
    ASSERT_NE(row, nullptr);
    // A click on the row body activates the layer; a click on the eye rectangle toggles visibility
    // instead.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 3, row->height() / 2));
    EXPECT_EQ(p.canvas.log, QStringList{"activate B"});
    EXPECT_EQ(p.panel->activeLayerIndex(), 1u);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->eyeRect().center().toPoint());
    EXPECT_EQ(p.canvas.log.last(), "visible B 0");
    // In edit mode the red control arms the row; its button deletes it.
    p.panel->editTapped();
    LayerRow* c = p.panel->rowWidget(2);
    // In edit mode the first click only arms the row; the list keeps all three layers until the
    // delete button is clicked.
    QTest::mouseClick(c, Qt::LeftButton, {}, c->deleteControlRect().center().toPoint());
    EXPECT_TRUE(c->isDeleteArmed());
    EXPECT_EQ(p.list.size(), 3u) << "one click never deletes";
    QTest::mouseClick(c, Qt::LeftButton, {}, c->deleteButtonRect().center().toPoint());
    EXPECT_EQ(namesOf(p.list), (QStringList{"A", "B"}));
    // The grip drags a row to another place.
    LayerRow* a = p.panel->rowWidget(0);
    const QPoint grip = a->gripRect().center().toPoint();
    QTest::mousePress(a, Qt::LeftButton, {}, grip);
    // Dragging the grip down by one row height plus 10 points takes A past B's row, so A lands at
    // index 1 and "move A 1" is logged.
    QTest::mouseMove(a, grip + QPoint(0, LayerRow::kHeight + 10));
    QTest::mouseRelease(a, Qt::LeftButton, {}, grip + QPoint(0, LayerRow::kHeight + 10));
    // Lets pending events run before the list and the log are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(namesOf(p.list), (QStringList{"B", "A"}));
    EXPECT_EQ(p.canvas.log.last(), "move A 1");
}

// Slider and switch changes reach the layer and the delegate at once; the name is stored only when
// the settings panel closes.
TEST(LayerSettingsPanel, ReportsAtOnceAndRenamesOnClose) {
    Panel p({"A", "B"}, 0);
    p.list[1]->transparency = 10;
    p.list[1]->visible = true;
    p.panel->accessoryButtonTappedForRow(1);
    WBLayerSettingsViewController* s = p.panel->settingsPanel();
    ASSERT_NE(s, nullptr);
    // The settings panel is pushed onto the navigation stack, above the list.
    EXPECT_EQ(p.nav.depth(), 2);
    EXPECT_EQ(s->layerNameField()->text(), "B");
    EXPECT_TRUE(s->visibleSwitch()->isChecked());
    EXPECT_EQ(s->transparencySlider()->value(), 10);

    // 37.9 is stored and reported as 37, so the fraction is dropped rather than rounded.
    s->transparencySliderChanged(37.9);
    EXPECT_EQ(p.list[1]->transparency, 37);
    EXPECT_EQ(p.canvas.log.last(), "transparency B 37");
    s->visibleSwitch()->click();
    EXPECT_FALSE(p.list[1]->visible) << "hidden at once, before the panel closes";
    EXPECT_EQ(p.canvas.log.last(), "visible B 0");
    p.nav.popViewController();

    struct Rename {
        QString typed;
        QString stored;
        bool elided;
    } renames[] = {
        {"", "", false},
        {QString(10000, 'x'), QString(10000, 'x'), true},
        {"Sky", "Sky", false},
    };
    // Each rename reopens the settings for B and pops them, because the typed name counts only on
    // close.
    for (const auto& r : renames) {
        p.panel->accessoryButtonTappedForRow(1);
        s = p.panel->settingsPanel();
        s->layerNameField()->setText(r.typed);
        p.nav.popViewController();
        p.nav.show(); // the rows need their width to elide
        QCoreApplication::processEvents();
        // An empty name is stored as typed; only the row shows "Untitled layer" in its place.
        EXPECT_EQ(p.list[1]->layerName, r.stored);
        EXPECT_EQ(p.canvas.log.last(), "rename " + r.stored) << "a rename is a change the canvas hears of";
        const QString shown = p.panel->rowWidget(1)->shownName();
        if (r.typed.isEmpty()) {
            EXPECT_EQ(shown, "Untitled layer");
        } else if (r.elided) {
            // The 10000-character name stays whole in the layer, but the row shows fewer than 200
            // characters ending in an ellipsis.
            EXPECT_TRUE(shown.size() < 200 && shown.endsWith(QChar(0x2026))) << shown.size();
        } else {
            EXPECT_EQ(shown, r.typed);
        }
    }
    // Closing without a change of name reports nothing.
    const qsizetype before = p.canvas.log.size();
    // Opening and closing without touching the field must not log a rename.
    p.panel->accessoryButtonTappedForRow(1);
    p.nav.popViewController();
    EXPECT_EQ(p.canvas.log.size(), before);
}

TEST(LayerThumbnail, SmallLayersAtOnceLargeOnesInTheBackground) {
    TestEnv env;
    struct Case {
        QSize pixels;
        bool immediate;
    } cases[] = {{{200, 150}, true}, {{2048, 1536}, false}};
    for (const auto& c : cases) {
        QImage img(c.pixels, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.fillRect(QRect(0, 0, c.pixels.width() / 2, c.pixels.height()), Qt::red);
        }
        // The callback runs only while this token is alive; here the test holds it across the
        // drain.
        auto alive = std::make_shared<int>(0);
        QImage got;
        LayerThumbnail::request(Image(img), QSize(120, 90), alive, [&](QImage t) { got = t; });
        EXPECT_EQ(got.isNull(), !c.immediate);
        MainQueue::drain();
        ASSERT_FALSE(got.isNull());
        EXPECT_EQ(got.size(), QSize(120, 90));
        // Both sources are 4:3, like the 120 x 90 thumbnail, so the red left half covers x below
        // 60: x = 20 is red and x = 100 is clear.
        EXPECT_EQ(qRed(got.pixel(20, 45)), 255) << "left half red";
        EXPECT_EQ(qAlpha(got.pixel(100, 45)), 0) << "right half clear";
    }
    // A panel gone before the picture is ready gets nothing.
    QImage big(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::blue);
    bool called = false;
    {
        auto alive = std::make_shared<int>(0);
        LayerThumbnail::request(Image(big), QSize(60, 45), alive, [&](QImage) { called = true; });
    }
    MainQueue::drain();
    EXPECT_FALSE(called);
}
