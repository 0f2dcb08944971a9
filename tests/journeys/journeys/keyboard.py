"""The keyboard without clicks: after a question is answered, after a popover
closes and on the way back to the gallery, keys reach the program at once."""

from harness.app import Canvas, Gallery, open_new_design
from harness.session import grab


def near(a, b):
    return all(abs(x - y) <= 8 for x, y in zip(a, b))


def row(canvas, fy):
    """The screen's pixels along a row of the drawing band, from a fifth to four fifths across."""
    x0, y = canvas.app.point_in(canvas.acc, *canvas.point(0.2, fy))
    x1, _ = canvas.app.point_in(canvas.acc, *canvas.point(0.8, fy))
    return grab(canvas.app.session.display, int(x0), int(y), int(x1 - x0), 1).data


def run(j):
    app = j.start()
    j.step("a stroke")
    _, canvas = open_new_design(app)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    empty = canvas.colour(0.5, 0.5)
    canvas.stroke((0.2, 0.5), (0.8, 0.5))
    app.wait(lambda: not near(canvas.colour(0.5, 0.5), empty), "the stroke on screen")
    app.key("Escape")
    canvas.wait_says("Tool: Pen")

    j.step("Ctrl+Z right after a question is cancelled")
    app.key("ctrl+BackSpace")
    app.press("Cancel")
    app.wait_gone("Delete Drawing")
    app.key_as_is("ctrl+z")
    app.wait(lambda: near(canvas.colour(0.5, 0.5), empty), "the stroke undone by Ctrl+Z")

    j.step("Escape after placing text")
    app.key("t")
    canvas.wait_says("Tool: Type Text")
    canvas.tap(0.5, 0.3)
    app.wait_for("Text Tool", "dialog")
    app.type("Hello")
    app.press("Ok")
    app.wait_gone("Text Tool", "dialog")
    canvas.wait_says("Moving the layer")
    app.key_as_is("Escape")
    canvas.wait_says("Moving the layer", present=False)

    j.step("a stroke right after picking a pattern")
    app.key("shift+b")
    app.press("Pattern 3")
    app.wait_for("Line Width", "label", exact=False)
    if not j.pad:  # the phone's panel covers the canvas: its Done closes it
        app.press("Done")
    before = row(canvas, 0.8)
    canvas.stroke((0.3, 0.8), (0.7, 0.8))
    app.wait_gone("Line Width", "label", exact=False)
    app.wait(lambda: row(canvas, 0.8) != before, "the stroke that closed the panel on screen")

    j.step("the gallery takes the keys after a save")
    app.key("ctrl+s")
    gallery = Gallery(app)
    gallery.wait_says("New Design")
    app.key_as_is("Right")
    gallery.wait_says("1 of 1")

    j.step("the gallery takes the keys after a question")
    app.key_as_is("Return")
    canvas = Canvas(app)
    canvas.wait_says("Tool:")
    canvas.stroke((0.3, 0.5), (0.7, 0.5))  # a change, so closing asks
    app.key("ctrl+w")
    app.press("Yes")
    gallery = Gallery(app)
    gallery.wait_says("of 1")
    app.key_as_is("Left")
    gallery.wait_says("New Design")
