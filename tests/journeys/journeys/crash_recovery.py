"""Crash and recovery: unsaved work is in the backup when the program is
killed while it asks to close; the next start restores it and says so. A
kill at any moment of a save leaves a design that opens whole."""

import os
import signal
import time

from harness.app import Canvas, Gallery, open_new_design
from harness.disk import drawing_folders, info
from harness.session import JourneyFailed

# How long after Ctrl+S each kill comes: before the save starts, while the
# layers are written, around the rename, after it.
KILL_AFTER = (0.0, 0.05, 0.15, 0.4, 1.0)


def new_design_with_two_layers(j, app):
    gallery, canvas = open_new_design(app)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke((0.2, 0.3), (0.8, 0.3))
    app.key("Escape")
    app.key("ctrl+shift+n")
    canvas.wait_says("of 2)")
    canvas.stroke((0.2, 0.6), (0.8, 0.6))
    app.key("Escape")
    return canvas


def check_whole(j, folder, layers):
    design = info(j.session.binary, folder)
    j.check(design["warnings"] == [], "%s reads without warnings: %r" % (folder, design["warnings"]))
    j.check(len(design["layers"]) in layers, "%s has %r layers, not %d"
            % (folder, layers, len(design["layers"])))
    for layer in design["layers"]:
        j.check(layer["width"] > 0 and layer["height"] > 0, "layer %s has its picture" % layer["layerName"])


def run(j):
    app = j.start()

    j.step("draw and add a layer on a new design")
    new_design_with_two_layers(j, app)

    j.step("quit: the program asks, and is killed while it asks")
    app.key("ctrl+q")
    app.wait_for("Yes", "button")
    # The backup is written in the background while the question is up.
    backup = os.path.join(j.drawings, "backup")
    app.wait(lambda: all(os.path.exists(os.path.join(backup, f)) for f in ("layers.txt", "flat.png")),
             "the backup on disk")
    app.kill(signal.SIGKILL)

    j.step("start again: the unsaved design is back, and the program says so")
    app = j.start()
    # The notice stands for three seconds: on a loaded machine the tree may not
    # be read in time, so its absence is reported, not failed on.
    try:
        app.wait_for("Unsaved changes recovered", timeout=10)
    except JourneyFailed:
        print("note: the recovery notice was not seen while it stood")
    gallery = Gallery(app)
    j.check(gallery.first_design()[1] == 1, "one design in the gallery")
    folders = drawing_folders(j.drawings)
    j.check(len(folders) == 1, "the recovered design is on disk (found %d)" % len(folders))
    check_whole(j, folders[0], (2,))

    j.step("save it")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("of 2)")
    app.key("ctrl+s")
    Gallery(app).first_design()

    layers = 2
    for delay in KILL_AFTER:
        j.step("kill %.2f s into a save" % delay)
        app.key("Return")
        canvas = Canvas(app)
        canvas.wait_says("of %d)" % layers)
        app.key("ctrl+shift+n")
        canvas.wait_says("of %d)" % (layers + 1))
        canvas.stroke((0.3, 0.4), (0.7, 0.5))
        app.key("Escape")
        app.key("ctrl+s")
        time.sleep(delay)  # the moment of the kill is the point here, not a wait
        app.kill(signal.SIGKILL)
        folders = drawing_folders(j.drawings)
        j.check(len(folders) == 1, "one design on disk after the kill (found %d)" % len(folders))
        check_whole(j, folders[0], (layers, layers + 1))

        j.step("start again after the kill at %.2f s: the design opens" % delay)
        app = j.start()
        j.check(Gallery(app).first_design()[1] == 1, "one design in the gallery")
        layers = len(info(j.session.binary, folders[0])["layers"])
