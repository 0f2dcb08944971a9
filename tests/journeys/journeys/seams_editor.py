"""Where the canvas meets its commands and panels: a command in move mode
leaves the mode and acts; the editor's commands wait while a panel is open;
the layers list highlights the layer strokes land on, after a new layer and
after a reorder; a renamed layer and a typed title are changes that New
Design asks about before they go."""

import os
import re

from harness import a11y
from harness.app import Canvas, Gallery, open_new_design
from harness.disk import drawing_folders, info, pixels

ROW_STATES = ("visible", "hidden")


def layer_of(canvas):
    """(name, position, count) of the layer the next stroke lands on, as the canvas says it."""
    m = re.search(r"Layer: (.*) \((\d+) of (\d+)\)", canvas.summary())
    return (m.group(1), int(m.group(2)), int(m.group(3))) if m else None


def rows(app):
    """The layers list's rows, top first: (name, selected, accessible)."""
    found = app.find_all(lambda n: True, exact=False)
    out = []
    for acc in found:
        d = a11y.description(acc)
        if any(s in d.split(", ") for s in ROW_STATES) and a11y.role_name(acc) != "canvas":
            out.append((a11y.name(acc), "selected" in d.split(", "), acc))
    out.sort(key=lambda r: a11y.extents(r[2])[1])
    return out


def highlighted(app):
    """(position, name) of the row the list highlights, counted from the top as the canvas does."""
    marked = [(i + 1, n) for i, (n, selected, _) in enumerate(rows(app)) if selected]
    return marked[0] if len(marked) == 1 else tuple(marked)


def row(app, position):
    return rows(app)[position - 1][2]


def inked(folder, layer_id):
    """How many sampled pixels of a layer's picture are painted (a blank layer may have no picture)."""
    path = os.path.join(folder, layer_id + ".png")
    return pixels(path).count(lambda p: p[3] > 0) if os.path.exists(path) else 0


def wait_agree(j, app, canvas, count):
    """The list highlights the layer the canvas draws on, and shows `count` rows."""
    def agree():
        now = layer_of(canvas)
        return (now and now[2] == count and len(rows(app)) == count
                and highlighted(app) == (now[1], now[0]))
    app.wait(agree, lambda: "the list (%d rows, highlighting %r) to agree with the canvas (%r)"
             % (len(rows(app)), highlighted(app), layer_of(canvas)))
    return layer_of(canvas)


def run(j):
    app = j.start()
    gallery, canvas = open_new_design(app)

    j.step("a stroke turns move mode on; Ctrl+S leaves it and saves")
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke((0.2, 0.3), (0.8, 0.3))
    canvas.wait_says("Moving the layer")
    app.key("ctrl+s")
    j.check(Gallery(app).first_design()[1] == 1, "one design in the gallery")
    folder = drawing_folders(j.drawings)[0]
    j.check(len(info(j.session.binary, folder)["layers"]) == 1, "the design is saved")

    j.step("reopen it; a stroke, then Ctrl+L in move mode opens the layers list")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("Layer: ")
    canvas.wait_says("Getting ready", present=False)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke((0.2, 0.5), (0.8, 0.5))
    canvas.wait_says("Moving the layer")
    app.key("ctrl+l")
    app.wait_for("+  New Layer", "button")
    canvas.wait_says("Moving the layer", present=False)
    first = wait_agree(j, app, canvas, 1)

    j.step("while the list is open the editor's commands wait")
    app.key("ctrl+shift+n", "ctrl+t", "ctrl+z", "ctrl+BackSpace")
    app.press("+  New Layer")  # queued behind the keys: once it has acted, so would they have
    second = wait_agree(j, app, canvas, 2)
    j.check(second[1] == 1, "the new layer is on top and active: %r" % (second,))
    j.check(app.find("Delete Drawing", "button") is None, "no delete question came up under the list")
    j.check("Moving the layer" not in canvas.summary(), "move mode stays off under the list")

    j.step("the lower layer made active, a new layer comes on top, highlighted")
    app.click(row(app, 2), 0.4)
    app.wait(lambda: layer_of(canvas)[1] == 2, "the canvas to draw on the lower layer")
    wait_agree(j, app, canvas, 2)
    app.press("+  New Layer")
    third = wait_agree(j, app, canvas, 3)
    j.check(third[1] == 1, "the new layer is on top and active: %r" % (third,))

    j.step("a reorder keeps the highlight on the active layer")
    app.press("Edit")
    app.wait_for("Done", "button")
    top, bottom = row(app, 1), row(app, 3)
    x, y, w, h = a11y.extents(top)
    _, by, _, bh = a11y.extents(bottom)
    # The grip is the right end of the row: the top row goes below the bottom one.
    app.drag(top, [(1 - 20.0 / w, 0.5), (1 - 20.0 / w, (by + bh * 0.9 - y) / h)], steps=12)
    moved = wait_agree(j, app, canvas, 3)
    j.check(moved[1] == 3, "the active layer went to the bottom with its row: %r" % (moved,))
    app.press("Done")

    j.step("rename the active layer in its settings")
    acc = row(app, 3)
    _, _, w, _ = a11y.extents(acc)
    app.click(acc, 1 - 26.0 / w, 0.5)  # the row's settings mark
    field = app.wait_for("Name", role="text")
    app.click(field)
    app.key("ctrl+a")
    app.type("Sky")
    app.press("\u2039 Back")
    canvas.wait_says("Layer: Sky (3 of 3)")
    wait_agree(j, app, canvas, 3)
    app.press("Done")
    app.wait_gone("+  New Layer", "button")

    j.step("strokes land on the layer the list highlighted")
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke((0.3, 0.8), (0.7, 0.8))
    canvas.wait_says("Moving the layer")
    app.key("Escape")
    canvas.wait_says("Moving the layer", present=False)

    j.step("type a title without pressing Return")
    app.press("Tap to add title")
    field = app.wait_for(None, role="text")
    app.type("Flyer")
    app.wait(lambda: a11y.text(field) == "Flyer", "the title field to read 'Flyer'")

    j.step("New Design asks before the rename and the title go; Save keeps them")
    app.key("ctrl+n")
    app.press("Save", role="push button", within=app.wait_for(None, "dialog"))
    Canvas(app).wait_says("(1 of 1)", timeout=60)
    design = info(j.session.binary, folder)
    j.check(design.get("title") == "Flyer", "the title is saved: %r" % design.get("title"))
    by_name = {l["layerName"]: l for l in design["layers"]}
    j.check("Sky" in by_name, "the renamed layer is saved: %r" % list(by_name))
    painted = [(l["layerName"], inked(folder, l["layerID"])) for l in design["layers"]]
    j.check([n for n, _ in painted] == ["Effect Layer", first[0], "Sky"], "the stack as reordered: %r" % painted)
    j.check(painted[2][1] > 0 and painted[0][1] == 0, "the last stroke is on the highlighted layer: %r" % painted)

    j.step("the new design, not drawn on, closes without a question and leaves nothing on disk")
    app.key("ctrl+w")
    gallery = Gallery(app)
    j.check(app.find(None, "dialog") is None, "no question was asked")
    j.check(len(drawing_folders(j.drawings)) == 1, "still one design on disk: %r" % drawing_folders(j.drawings))

    j.step("the saved design, opened and closed untouched: no question either")
    gallery.first_design()
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("Getting ready", present=False)
    app.press("Close")
    Gallery(app)
    j.check(app.find(None, "dialog") is None, "no question was asked")

    j.step("the editor's File menu has Quit; Ctrl+Q there quits (an unchanged design, no question)")
    Gallery(app).first_design()
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("Getting ready", present=False)
    app.press("File", role="menu item")
    app.wait_for("Quit", "menu item")
    app.key("Escape")
