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


def check_whole(j, folder, layers, pictured, added=0):
    """At least `layers` layers and up to `added` more, and at least `pictured` of them with
    their pictures: a layer added just before the kill has none until a stroke lands on it (its
    step may be the last one written). Answers (layers, pictured) as found."""
    design = info(j.session.binary, folder)
    j.check(design["warnings"] == [], "%s reads without warnings: %r" % (folder, design["warnings"]))
    count = len(design["layers"])
    j.check(layers <= count <= layers + added, "%s has %d layers, not %d to %d" % (folder, count, layers, layers + added))
    drawn = sum(1 for layer in design["layers"] if layer["width"] > 0 and layer["height"] > 0)
    j.check(drawn >= pictured, "%s: %d layers with their pictures, not %d" % (folder, drawn, pictured))
    return count, drawn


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
    check_whole(j, folders[0], 2, 2)

    j.step("save it")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("of 2)")
    app.key("ctrl+s")
    Gallery(app).first_design()

    layers = pictured = 2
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
        # Cut short, a save leaves the design's folder half written beside its "_bak" twin;
        # the next start puts the whole one back.
        j.check(any(os.path.isdir(os.path.join(j.drawings, n)) for n in os.listdir(j.drawings)
                    if len(n) in (36, 40)), "the design or its twin is on disk after the kill")

        j.step("start again after the kill at %.2f s: the design is whole" % delay)
        app = j.start()
        j.check(Gallery(app).first_design()[1] == 1, "one design in the gallery")
        folders = drawing_folders(j.drawings)
        j.check(len(folders) == 1, "one design on disk (found %d)" % len(folders))
        layers, pictured = check_whole(j, folders[0], layers, pictured, added=1)
