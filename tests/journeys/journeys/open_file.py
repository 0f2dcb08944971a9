"""Open from outside: the program started with an OpenRaster file, as its menu entry
or a file manager starts it, opens a new design made from that file, every layer
kept with its name, visibility and transparency; saved, the design on disk says
the same."""

import os
import shutil

from harness import a11y
from harness.app import Canvas
from journeys.layers import LayersPanel, canvas_layer

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures",
                       "openraster", "layered.ora")
# Top layer first, as the layers panel lists them: (name, visible, transparency).
LAYERS = [("Top", True, 0), ("Glass & water", True, 50), ("Leaf", True, 20),
          ("Hidden sun", False, 20), ("Edge", True, 75), ("Paper", True, 0)]


def run(j):
    # A copy under a name with spaces in the user's home, as a file manager hands one on.
    path = os.path.join(j.session.home, "From another program.ora")
    shutil.copy(FIXTURE, path)
    app = j.start([path])

    j.step("the import says what it changed")
    # One layer reaches past the picture's edge; the notice says so before the design opens.
    app.wait_for("outside the picture were left out", exact=False, timeout=60)
    app.press("OK")

    j.step("the design opens with every layer")
    canvas = Canvas(app)
    canvas.dismiss_guide()
    app.wait(lambda: canvas_layer(canvas)[2] == len(LAYERS),
             lambda: "%d layers on the canvas (it says %r)" % (len(LAYERS), canvas.summary()))
    panel = LayersPanel(app)
    app.wait(lambda: panel.names() == [name for name, _, _ in LAYERS],
             lambda: "the panel lists the file's layers (it lists %r)" % panel.names())
    for name, visible, transparency in LAYERS:
        state = panel.row(name)
        described = a11y.description(state)
        j.check(("visible" if visible else "hidden") in described, "%s is %s: %r"
                % (name, "visible" if visible else "hidden", described))
        j.check((transparency == 0) == ("transparent" not in described),
                "%s is %d%% transparent: %r" % (name, transparency, described))
    panel.close()

    j.step("saved, the design on disk has the same layers")
    _, design = j.save_the_one_design()
    j.check([(l["layerName"], l["visible"], l["transparency"]) for l in design["layers"]] == LAYERS,
            "posterly info lists the file's layers: %r" % design["layers"])
    j.check(design.get("title") == "From another program",
            "the design is named after the file: %r" % design.get("title"))
    j.check(os.path.exists(path), "the file it came from is left where it was")
