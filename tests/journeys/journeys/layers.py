"""Layers: add three, rename one, hide one, fade one, reorder by dragging,
delete one, all through the layers panel. After each step the highlighted row
is the layer the canvas draws on, and the next stroke lands there; undo and
redo walk back and forth across the steps."""

import os
import re

from harness import a11y
from harness.app import open_new_design
from harness.disk import pixels

ROW_STATE = re.compile(r"^(selected, )?(visible|hidden)")


class LayersPanel:
    """The layers panel, read through its rows (name; "selected, visible, 40% transparent")."""

    def __init__(self, app):
        self.app = app
        app.press("Layers")
        self.add = app.wait_for("+  New Layer")

    def rows(self):
        found = [r for r in self.app.find_all(None, a11y.pyatspi.ROLE_FILLER)
                 if ROW_STATE.match(a11y.description(r)) and a11y.name(r) != "Canvas"]
        return sorted(found, key=lambda r: a11y.extents(r)[1])

    def names(self):
        return [a11y.name(r) for r in self.rows()]

    def highlighted(self):
        rows = self.rows()
        marked = [i for i, r in enumerate(rows) if a11y.description(r).startswith("selected")]
        return (marked[0], a11y.name(rows[marked[0]])) if len(marked) == 1 else (None, None)

    def row(self, name):
        return self.app.wait(lambda: next((r for r in self.rows() if a11y.name(r) == name), None),
                             "the row %r" % name)

    def bar_button(self, name, rightmost):
        """The bar's "Done" stands left (close) and, while editing, right (end editing)."""
        found = self.app.find_all(name, "button")
        return sorted(found, key=lambda b: a11y.extents(b)[0])[-1 if rightmost else 0]

    def click_in_row(self, name, dx, from_right=False):
        """A control painted in the row, `dx` pixels from its left (or right) edge."""
        x, y, w, h = a11y.extents(self.row(name))
        self.app.click_at(x + w - dx if from_right else x + dx, y + h / 2)

    def close(self):
        self.app.click(self.bar_button("Done", rightmost=False))
        self.app.wait_gone("+  New Layer")


def canvas_layer(canvas):
    """(name, index from 0, count) of the layer the canvas draws on, from its description."""
    m = re.search(r"Layer: (.*) \((\d+) of (\d+)\)", canvas.summary())
    return (m.group(1), int(m.group(2)) - 1, int(m.group(3))) if m else (None, None, None)


def run(j):
    app = j.start()
    _, canvas = open_new_design(app)
    canvas.wait_says("Layer: Brush Layer #1 (1 of 1)")

    j.step("a thin line width, so the strokes stay apart")
    app.press("Width")
    app.click(app.wait_for("Size", a11y.pyatspi.ROLE_FILLER), 0.02, 0.5)
    app.press("Done")
    app.wait_gone("Size", a11y.pyatspi.ROLE_FILLER)

    drawn = []
    deleted_names = []

    def next_height():
        drawn.append(0.04 + 0.075 * len(drawn))
        return drawn[-1]

    strokes = {}  # layer name -> the heights (band fractions) of the strokes drawn on it

    def agree(panel, what):
        """The panel's highlighted row and the canvas's drawing layer are one layer."""
        def same():
            index, name = panel.highlighted()
            return name is not None and (name, index, len(panel.rows())) == canvas_layer(canvas)
        app.wait(same, lambda: "after %s the highlighted row %r to be the canvas's layer %r (rows %r)"
                 % (what, panel.highlighted(), canvas_layer(canvas), panel.names()))
        return panel.highlighted()[1]

    def stroke(name, at):
        # A thin pen line; the brush stays the tool between strokes, so every
        # layer the panel adds gets a name of its own ("Brush Layer #n").
        app.key("p")
        canvas.wait_says("Tool: Pen")
        canvas.stroke((0.1, at), (0.9, at))
        app.key("b")
        canvas.wait_says("Tool: Icons-Advanced Mode")
        strokes.setdefault(name, []).append(at)

    def step_with_stroke(what, act):
        j.step(what)
        panel = LayersPanel(app)
        act(panel)
        name = agree(panel, what)
        panel.close()
        j.step("a stroke after: " + what)
        stroke(name, next_height())
        return name

    for n in range(3):
        step_with_stroke("add layer %d" % (n + 1), lambda p: app.click(p.add))
    app.wait(lambda: canvas_layer(canvas)[2] == 4, "four layers")

    def rename(panel):
        panel.click_in_row("Brush Layer #3", 26, from_right=True)  # the settings button
        field = app.wait_for("Name", "text")
        app.click(field)
        app.key("ctrl+a")
        app.type("Sky")
        app.press("\u2039 Back")
        panel.row("Sky")
        strokes["Sky"] = strokes.pop("Brush Layer #3", [])
        panel.click_in_row("Sky", 40)  # the row's name: make it the active one
    step_with_stroke("rename a layer and pick it", rename)

    def hide(panel):
        panel.click_in_row("Brush Layer #2", 66, from_right=True)  # the eye
        app.wait(lambda: "hidden" in a11y.description(panel.row("Brush Layer #2")), "the layer hidden")
        panel.click_in_row("Brush Layer #2", 100)  # strokes now land on a hidden layer
    step_with_stroke("hide a layer", hide)

    def fade(panel):
        panel.click_in_row("Brush Layer #4", 26, from_right=True)
        slider = app.wait_for("Transparency", a11y.pyatspi.ROLE_FILLER)
        app.click(slider, 0.5, 0.5)
        app.press("\u2039 Back")
        app.wait(lambda: "transparent" in a11y.description(panel.row("Brush Layer #4")), "the layer faded")
        panel.click_in_row("Brush Layer #4", 100)
    step_with_stroke("fade a layer", fade)

    def reorder(panel):
        before = panel.names()
        app.click(panel.bar_button("Edit", rightmost=True))
        top, bottom = panel.row(before[0]), panel.row(before[-1])
        _, y0, _, h0 = a11y.extents(top)
        _, y1, _, h1 = a11y.extents(bottom)
        # The top row's grip, dragged down to the last row's middle.
        app.drag(top, [(0.97, 0.5), (0.97, 0.5 + (y1 + h1 / 2 - y0 - h0 / 2) / h0)], steps=12)
        app.wait(lambda: panel.names() == before[1:] + before[:1],
                 lambda: "the rows reordered from %r (they read %r)" % (before, panel.names()))
        app.click(panel.bar_button("Done", rightmost=True))
    step_with_stroke("reorder by dragging", reorder)

    def delete(panel):
        app.click(panel.bar_button("Edit", rightmost=True))
        victim = "Brush Layer #1"
        panel.click_in_row(victim, 22)  # the red control
        panel.click_in_row(victim, 50, from_right=True)  # its Delete button
        app.wait(lambda: victim not in panel.names(), "the row %r deleted" % victim)
        strokes.pop(victim, None)
        deleted_names.append(victim)
        app.click(panel.bar_button("Done", rightmost=True))
    step_with_stroke("delete a layer", delete)

    j.step("undo and redo across the steps")
    deleted = deleted_names[0]
    final = canvas_layer(canvas)
    j.check(final[2] == 3, "three layers left, the canvas says %r" % (final,))
    app.press("Undo")  # the last stroke
    app.press("Undo")  # the delete
    app.wait(lambda: canvas_layer(canvas)[2] == 4, lambda: "the deleted layer back (%r)" % (canvas_layer(canvas),))
    panel = LayersPanel(app)
    agree(panel, "undoing the delete")
    j.check(deleted in panel.names(), "the deleted layer %r is back in the list %r" % (deleted, panel.names()))
    panel.close()
    app.press("Redo")
    app.press("Redo")
    app.wait(lambda: canvas_layer(canvas)[2] == 3, lambda: "the delete redone (%r)" % (canvas_layer(canvas),))
    panel = LayersPanel(app)
    agree(panel, "redoing")
    j.check(deleted not in panel.names(), "the deleted layer %r gone again from %r" % (deleted, panel.names()))
    kept = panel.names()
    panel.close()
    j.step("a stroke after undo and redo")
    stroke(canvas_layer(canvas)[0], next_height())

    j.step("save; every stroke is on the layer that was highlighted when it was drawn")
    folder, design = j.save_the_one_design()
    saved = {l["layerName"]: l for l in design["layers"]}
    j.check(sorted(saved) == sorted(kept),
            "the saved layers %r are the panel's %r" % (sorted(saved), panel.names()))
    j.check(saved["Brush Layer #2"]["visible"] is False, "the hidden layer is saved hidden")
    j.check(40 <= saved["Brush Layer #4"]["transparency"] <= 60,
            "the faded layer is saved half transparent: %r" % saved["Brush Layer #4"])
    lines = {}
    for name, layer in saved.items():
        for y in lines_in(pixels(os.path.join(folder, layer["layerID"] + ".png"))):
            lines[y] = name
    found = [lines[y] for y in sorted(lines)]
    wanted = [name for at, name in sorted((at, n) for n, ats in strokes.items() for at in ats)]
    j.check(found == wanted, "the strokes top to bottom lie on the layers %r, drawn on %r" % (found, wanted))


def lines_in(picture):
    """The middle rows of the horizontal lines drawn across a layer picture."""
    rows = []
    for y in range(picture.height):
        row = picture.data[y * picture.width * 4:(y + 1) * picture.width * 4]
        inked = sum(1 for x in range(3, len(row), 16) if row[x] > 0)
        rows.append(inked > picture.width / 4 / 3)
    lines, start = [], None
    for y, inked in enumerate(rows + [False]):
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            lines.append((start + y - 1) // 2)
            start = None
    return lines
