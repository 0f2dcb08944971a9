"""Pictures: a 6000x4000 JPEG imported through the file dialog with each of
the three placements, a premade design placed with each placement, and a map
of a city placed on the canvas; every placement leaves pixels in its layer."""

import os
import subprocess

from harness import a11y
from harness.app import open_new_design
from harness.disk import near, pixels

PHOTO_COLOUR = (224, 64, 32)
PLACEMENTS = ("Full Size", "Full Size Aspect Fit", "Trace Size")


def make_photo(path):
    """A 6000x4000 JPEG in one warm colour, made now (nothing large is kept in the checkout)."""
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "color=c=0x%02x%02x%02x:s=6000x4000" % PHOTO_COLOUR, "-frames:v", "1",
                    "-q:v", "3", path], check=True, timeout=120)


def open_through_dialog(app, path):
    """The file dialog: the path typed into its file name field, then Return."""
    dialog = app.wait_for(None, "dialog", timeout=60)
    field = app.wait(lambda: app.find("File name", "text", exact=False, within=dialog)
                     or app.find(None, "text", within=dialog), "the dialog's file name field")
    app.click(field)
    app.key("ctrl+a")
    app.type(path)
    app.wait(lambda: a11y.text(field) == path, lambda: "the typed path in the field (it reads %r)" % a11y.text(field))
    app.key("Return")
    app.wait_gone(a11y.name(dialog), "dialog", timeout=60)


def run(j):
    photo = os.path.join(j.session.home, "big-photo.jpg")
    make_photo(photo)
    app = j.start()
    _, canvas = open_new_design(app)

    red = lambda fx, fy: near(canvas.colour(fx, fy), PHOTO_COLOUR, 40)

    def trace(rect):
        """The notice asks for a rectangle; the drag places the picture there."""
        app.wait_for("Trace a destination rectangle", exact=False, timeout=60)
        canvas.stroke(rect[0], rect[1])

    # Traced first and filling the canvas last, so the screen shows each one.
    j.step("import the photo through the file dialog: Trace Size")
    import_photo(app, photo, "Trace Size")
    trace(((0.35, 0.35), (0.65, 0.65)))
    app.wait(lambda: red(0.5, 0.5), "the traced photo on screen")
    j.check(not red(0.1, 0.9), "the traced photo stays in its rectangle")

    j.step("import the photo: Full Size Aspect Fit")
    import_photo(app, photo, "Full Size Aspect Fit")
    app.wait(lambda: red(0.5, 0.05), "the fitted photo on screen")

    j.step("import the photo: Full Size")
    import_photo(app, photo, "Full Size")
    app.wait(lambda: red(0.02, 0.5) and red(0.98, 0.95), "the photo over the whole band")

    for n, choice in enumerate(PLACEMENTS):
        j.step("place a premade design: %s" % choice)
        before = canvas.colour(0.5, 0.5)
        app.press("Designs")
        app.press("Design %d" % (n + 2), timeout=60)
        app.press(choice, timeout=60)
        if choice == "Trace Size":
            trace(((0.3, 0.3), (0.7, 0.7)))
        else:
            canvas.wait_says("Moving the layer", timeout=60)
            app.key("Escape")
            canvas.wait_says("Moving the layer", present=False)
        app.wait(lambda: canvas.colour(0.5, 0.5) != before, "the premade design on screen")

    j.step("import a map of a city")
    app.press("Import")
    app.press("Import Map")
    app.click(app.wait_for("Search", "text", timeout=60))
    app.type("Paris")
    app.key("Return")
    # More than one Paris: the search offers them to choose from, the largest first.
    app.wait_for("Paris — Île-de-France Region, France", timeout=60)
    app.key("Return")
    # Done once the map shows the city with its pin, all drawn.
    the_map = app.wait_for("Map", a11y.pyatspi.ROLE_FILLER)
    app.wait(lambda: a11y.description(the_map) == "Pin: Paris, France",
             lambda: "the map to show Paris (it says %r)" % a11y.description(the_map), timeout=90)
    app.press("Done")
    before = canvas.colour(0.2, 0.8)
    trace(((0.05, 0.6), (0.35, 0.95)))
    app.wait(lambda: canvas.colour(0.2, 0.8) != before, "the map on screen")

    j.step("save; every placement left pixels in its layer")
    folder, design = j.save_the_one_design()
    names = [l["layerName"] for l in design["layers"]]
    wanted = ["Map Layer #1", "Premaid Design Layer #4", "Premaid Design Layer #3", "Premaid Design Layer #2",
              "Design Layer #2", "Premaid Design Layer #1", "Design Layer #1", "Brush Layer #1"]
    j.check(names == wanted, "the layers top first are %r, not %r" % (wanted, names))
    boxes = {}
    for layer in design["layers"][:-1]:
        picture = pixels(os.path.join(folder, layer["layerID"] + ".png"))
        boxes[layer["layerName"]] = box = inked_box(picture)
        j.check(box is not None, "the layer %r has pixels" % layer["layerName"])
    traced, fitted, full = boxes["Design Layer #1"], boxes["Premaid Design Layer #1"], boxes["Design Layer #2"]
    j.check(area(traced) < area(fitted) < area(full),
            "the traced photo (%r) is smaller than the fitted one (%r), smaller than the full one (%r)"
            % (traced, fitted, full))
    j.check(abs((fitted[1] - fitted[0]) / (fitted[3] - fitted[2]) - 1.5) < 0.05,
            "the fitted photo keeps its 3:2 shape: %r" % (fitted,))


def import_photo(app, photo, choice):
    app.press("Import")
    app.press("Import Photo")
    open_through_dialog(app, photo)
    app.press(choice, timeout=60)


def inked_box(picture, step=6):
    """(left, right, top, bottom) of the pixels that are not see-through, or None."""
    xs, ys = [], []
    for y in range(0, picture.height, step):
        row = y * picture.width * 4
        for x in range(0, picture.width, step):
            if picture.data[row + x * 4 + 3] > 128:
                xs.append(x)
                ys.append(y)
    return (min(xs), max(xs), min(ys), max(ys)) if xs else None


def area(box):
    return (box[1] - box[0]) * (box[3] - box[2])
