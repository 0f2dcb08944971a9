"""Where the gallery meets the canvas and the disk: the workspace guide lies
over the cards and buttons and its closing click opens nothing; a design
named on the command line after a crash opens on what the recovery put back,
and its next save keeps it; a design open in one instance opens in a second
one as a copy, with a notice, and the copy's save leaves the first one's
files alone."""

import hashlib
import os
import signal

from harness import a11y
from harness.app import Canvas, Gallery, Posterly, open_new_design
from harness.disk import drawing_folders, info, near
from harness.session import grab

YELLOW = (255, 209, 16)  # the gallery's New design button


def files_of(folder):
    """Every file of a design folder with a digest of its bytes (the undo steps left out)."""
    out = {}
    for root, dirs, names in os.walk(folder):
        dirs[:] = [d for d in dirs if d != "undo"]
        for n in names:
            with open(os.path.join(root, n), "rb") as f:
                out[os.path.relpath(os.path.join(root, n), folder)] = hashlib.sha256(f.read()).hexdigest()
    return out


def yellow_in(j, acc):
    """How many pixels of the control's own square show the New design button's yellow."""
    x, y, w, h = a11y.extents(acc)
    return grab(j.session.display, x, y, w, h).count(lambda p: near(p[:3], YELLOW, 60), step=1)


def run(j):
    app = j.start()

    j.step("make a design: one stroke, saved")
    gallery, canvas = open_new_design(app)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke((0.15, 0.3), (0.85, 0.3))
    app.key("Escape")
    app.key("ctrl+s")
    gallery = Gallery(app)
    j.check(gallery.first_design()[1] == 1, "one design in the gallery")
    folder = drawing_folders(j.drawings)[0]
    design = os.path.basename(folder)

    j.step("the workspace guide lies over the gallery's cards and buttons")
    button = app.wait_for("New design", "button")
    j.check(yellow_in(j, button) > 20, "the New design button shows before the guide")
    app.press("Guide and more")
    app.press("Show Workspace Guide")
    app.wait_for("Workspace Guide")
    app.wait(lambda: yellow_in(j, button) == 0, "the guide to cover the New design button")

    j.step("the click that closes the guide opens nothing")
    app.click(gallery.deck)
    app.wait_gone("Workspace Guide")
    gallery.wait_says("1 of 1")
    j.check(app.find("Canvas") is None, "no design opened under the guide's closing click")

    j.step("open the design, add a layer with a stroke, and crash while quitting")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("(1 of 1)")
    app.key("ctrl+shift+n")
    canvas.wait_says("(1 of 2)")
    app.key("p")
    canvas.wait_says("Tool: Pen")
    empty = canvas.colour(0.5, 0.7)
    canvas.stroke((0.15, 0.7), (0.85, 0.7))
    app.wait(lambda: canvas.colour(0.5, 0.7) != empty, "the stroke on screen")
    stroke = canvas.colour(0.5, 0.7)
    app.key("Escape")
    app.key("ctrl+q")
    app.wait_for("Yes", "button")
    backup = os.path.join(j.drawings, "backup")
    app.wait(lambda: all(os.path.exists(os.path.join(backup, f)) for f in ("layers.txt", "flat.png")),
             "the backup on disk")
    app.kill(signal.SIGKILL)

    j.step("opened by name at start, the design shows what the recovery put back")
    app = j.start(["--drawing", design])
    canvas = Canvas(app)
    canvas.wait_says("(1 of 2)", timeout=60)
    j.check(not near(empty, stroke, 30), "the stroke differs from the empty canvas")
    app.wait(lambda: near(canvas.colour(0.5, 0.7), stroke, 30),
             lambda: "the recovered stroke on the canvas (it shows %r)" % (canvas.colour(0.5, 0.7),))
    j.check(not os.path.exists(backup), "the backup was put back")

    j.step("its next save keeps the recovered work")
    app.key("ctrl+s")
    Gallery(app).first_design()
    layers = info(j.session.binary, folder)["layers"]
    j.check(len(layers) == 2, "both layers saved, found %d" % len(layers))

    j.step("a second instance opens the design as a copy and says so")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("(1 of 2)")
    before = files_of(folder)
    other = Posterly(j.session, j.device, ["--drawing", design], j.slow).start()
    # The program's own alert, over the copy's canvas.
    notice = other.wait_for("This design is open in another window", timeout=60)
    j.check("as a copy" in a11y.description(notice), "the notice says it is a copy: %r" % a11y.description(notice))
    j.check(other.find("Canvas") is not None, "the copy's canvas is open under the notice")
    other.press("OK", within=notice)
    other.wait_gone("This design is open in another window")

    j.step("the copy is changed and saved as a design of its own")
    copy = Canvas(other)
    copy.wait_says("(1 of 2)")
    other.key("ctrl+shift+n")
    copy.wait_says("(1 of 3)")
    other.key("ctrl+s")
    j.check(Gallery(other).first_design()[1] == 2, "two designs in the second instance's gallery")
    j.check(len(drawing_folders(j.drawings)) == 2, "two designs on disk")
    j.check(files_of(folder) == before, "the first instance's design is untouched on disk")
    other.quit()

    j.step("the first instance still has its design, and saves it")
    app.key("ctrl+shift+n")
    canvas.wait_says("(1 of 3)")
    app.key("ctrl+s")
    Gallery(app).first_design()
    j.check(len(info(j.session.binary, folder)["layers"]) == 3, "the first instance saved its own design")
