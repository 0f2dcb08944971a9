"""First start: gallery, New Design, the first-run guide, a pen stroke, a
filled rectangle, a bucket fill, Save, back in the gallery with the design's
picture, reopen it and find the strokes; save and return three times."""

from harness.app import Canvas, Gallery
from harness.disk import drawing_folders, info, near, pixels

PEN_LINE = ((0.15, 0.3), (0.5, 0.35), (0.85, 0.3))
RECT = ((0.3, 0.55), (0.6, 0.8))
FILL_AT = (0.92, 0.95)


def run(j):
    app = j.start()

    j.step("the gallery opens on the New Design item")
    gallery = Gallery(app)
    gallery.wait_says("New Design")

    j.step("click the New Design card")
    gallery.open_centred()
    canvas = Canvas(app)
    canvas.dismiss_guide()

    j.step("a pen stroke")
    app.key("p")
    canvas.wait_says("Tool: Pen")
    before = canvas.colour(0.5, 0.35)
    canvas.stroke(*PEN_LINE)
    app.wait(lambda: canvas.colour(0.5, 0.35) != before, "the stroke on screen")
    pen = canvas.colour(0.5, 0.35)
    app.key("Escape")

    j.step("a filled rectangle in the other colour")
    app.key("x")
    app.key("shift+r")
    canvas.wait_says("Tool: Rectangle (fill)")
    empty = canvas.colour(0.45, 0.65)
    canvas.stroke(*RECT)
    app.wait(lambda: canvas.colour(0.45, 0.65) != empty, "the rectangle on screen")
    rect = canvas.colour(0.45, 0.65)
    j.check(not near(rect, pen, 30), "the rectangle (%r) is not in the pen's colour (%r)" % (rect, pen))
    app.key("Escape")
    app.key("x")

    j.step("a bucket fill")
    app.key("f")
    canvas.wait_says("Tool: Fill (bucket)")
    empty = canvas.colour(*FILL_AT)
    canvas.tap(*FILL_AT)
    app.wait(lambda: near(canvas.colour(*FILL_AT), pen, 30), lambda: "the fill in the pen's colour %r on screen (it shows %r)"
             % (pen, canvas.colour(*FILL_AT)), timeout=60)
    canvas.wait_says("Busy", present=False, timeout=60)
    fill = canvas.colour(*FILL_AT)
    app.key("Escape")

    for round in range(1, 4):
        j.step("save (round %d) and return to the gallery" % round)
        app.key("ctrl+s")
        gallery = Gallery(app)
        gallery.first_design()
        folders = drawing_folders(j.drawings)
        j.check(len(folders) == 1, "one design on disk after saving, found %d" % len(folders))
        design = info(j.session.binary, folders[0])
        j.check(design["warnings"] == [], "the saved design reads without warnings: %r" % design["warnings"])
        j.check(len(design["layers"]) >= 1, "the saved design has its layer")
        flat = pixels(folders[0] + "/flat.png")
        j.check(flat.count(lambda p: near(p, pen + (255,), 60)) > 0, "the flat picture holds the pen colour")

        j.step("the gallery shows the design's picture (round %d)" % round)
        gallery.wait_says("Edited")
        app.wait(lambda: any(near(gallery.colour(0.5, fy), fill, 40) for fy in (0.3, 0.4, 0.5, 0.6)),
                 "the design's picture in the middle of the gallery (the fill's colour %r)" % (fill,))

        j.step("reopen the design (round %d)" % round)
        if round == 2:
            gallery.open_centred()
        else:
            app.key("Return")
        canvas = Canvas(app)
        app.wait(lambda: near(canvas.colour(0.5, 0.35), pen, 30), "the pen stroke back on screen")
        j.check(near(canvas.colour(0.45, 0.65), rect, 30), "the rectangle back on screen")
        j.check(near(canvas.colour(*FILL_AT), fill, 30), "the fill back on screen")

        j.step("another stroke (round %d)" % round)
        app.key("p")
        canvas.wait_says("Tool: Pen")
        canvas.stroke((0.2, 0.1 + 0.05 * round), (0.8, 0.1 + 0.05 * round))
        app.key("Escape")

    j.step("save a last time; the program still runs in the gallery")
    app.key("ctrl+s")
    Gallery(app).first_design()
