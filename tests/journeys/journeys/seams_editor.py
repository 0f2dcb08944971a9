"""Where the canvas meets its commands and panels: a command in move mode
leaves the mode and acts; the editor's commands wait while a panel is open;
the layers list highlights the layer strokes land on; a renamed layer and a
typed title are changes a new design asks about before they go."""

import re

from harness.app import Canvas, Gallery
from harness.disk import drawing_folders, info

STROKE = ((0.2, 0.4), (0.5, 0.45), (0.8, 0.4))


def layer_of(canvas):
    """(name, position, count) of the layer the next stroke lands on, as the canvas says it."""
    m = re.search(r"Layer: (.*) \((\d+) of (\d+)\)", canvas.summary())
    return (m.group(1), int(m.group(2)), int(m.group(3))) if m else None


def highlighted_row(app, panel):
    """The name of the row the layers list highlights."""
    rows = [r for r in app.find_all(role="list item", exact=False, within=panel)
            if "selected" in (r.description or "")]
    return rows[0].name if len(rows) == 1 else None


def run(j):
    app = j.start()
    gallery = Gallery(app)
    gallery.wait_says("New Design")
    gallery.open_centred()
    canvas = Canvas(app)
    canvas.dismiss_guide()

    j.step("a stroke turns move mode on; Ctrl+S leaves it and saves")
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke(*STROKE)
    canvas.wait_says("Moving the layer")
    app.key("ctrl+s")
    Gallery(app).wait_says("1 of 1", timeout=60)
    folder = drawing_folders(j.drawings)[0]
    j.check(len(info(j.session.binary, folder)["layers"]) == 1, "the design is saved")

    j.step("reopen it and open the layers panel")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("Layer: ")
    app.press("Layers")
    panel = app.wait_for("Layers", role="panel", exact=False)

    j.step("while the panel is open the commands wait")
    before = layer_of(canvas)
    app.key("ctrl+shift+n")
    app.key("ctrl+t")
    app.key("ctrl+z")
    j.check(layer_of(canvas) == before, "the layer stack is as it was: %r, not %r" % (before, layer_of(canvas)))
    j.check("Moving the layer" not in canvas.summary(), "move mode stays off under the panel")

    j.step("add a layer from the list: it is highlighted and strokes land on it")
    app.press("+  New Layer")
    app.wait(lambda: layer_of(canvas) and layer_of(canvas)[2] == 2, "two layers")
    name, position, count = layer_of(canvas)
    app.wait(lambda: highlighted_row(app, panel) == name,
             "the list to highlight %r (it highlights %r)" % (name, highlighted_row(app, panel)))

    j.step("rename the active layer in its settings")
    app.press("Layer settings", exact=False)
    field = app.wait_for("Name", role="text", exact=False)
    app.click(field)
    app.key("ctrl+a")
    app.type("Sky")
    app.key("Escape")
    canvas.wait_says("Layer: Sky")

    j.step("type a title without pressing Return")
    app.press("Tap to add title")
    app.type("Flyer")

    j.step("New Design asks before the rename and the title go; Save keeps them")
    app.key("ctrl+n")
    app.press("Save", role="push button")
    app.wait(lambda: len(drawing_folders(j.drawings)) >= 1 and
             info(j.session.binary, folder).get("title") == "Flyer", "the title saved", timeout=60)
    names = [l["layerName"] for l in info(j.session.binary, folder)["layers"]]
    j.check("Sky" in names, "the renamed layer is saved: %r" % names)
    Canvas(app).wait_says("Layer: ")
