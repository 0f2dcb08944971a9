"""Zoom and draw: a pen dot put at the fit; the view zoomed in about the pointer with
Ctrl+wheel, turned with Shift+Alt+drag and turned back; a dot at the same place of the screen
then lands on the same design pixel, and one beside it lands where the pointer was, in the saved
picture. Alt+Shift+click picks the dot's colour as the fill colour and Alt+click picks one
into the line colour, without drawing."""

import os
import re

from harness.app import Canvas, Gallery, open_new_design
from harness.disk import pixels
from harness.session import JourneyFailed

# Screen pixels between the two dots drawn zoomed in.
OFFSET = 60


def view_of(canvas):
    m = re.search(r"View: (\d+) %, (\d+)°", canvas.summary())
    return (int(m.group(1)), int(m.group(2))) if m else (None, None)


def colours_of(canvas):
    m = re.search(r"Colours: (#[0-9a-f]{6}), fill (#[0-9a-f]{6})", canvas.summary())
    return m.groups() if m else (None, None)


def blobs(picture):
    """Centroids and sizes of the inked regions of a layer picture (alpha over 128, 8-connected)."""
    w, h, data = picture.width, picture.height, picture.data
    inked = bytearray(1 if data[i * 4 + 3] > 128 else 0 for i in range(w * h))
    found = []
    for start in range(w * h):
        if not inked[start]:
            continue
        inked[start] = 0
        stack, sx, sy, n = [start], 0, 0, 0
        while stack:
            i = stack.pop()
            x, y = i % w, i // w
            sx, sy, n = sx + x, sy + y, n + 1
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < w and 0 <= yy < h and inked[yy * w + xx]:
                        inked[yy * w + xx] = 0
                        stack.append(yy * w + xx)
        found.append((sx / n, sy / n, n))
    return sorted(found)


def dot(app, canvas, x, y):
    """A pen dot; a stroke on the bottom layer hands over to moving the layer: leave that."""
    app.click_at(x, y)
    canvas.wait_says("Moving the layer", timeout=10)
    app.key("Escape")
    canvas.wait_says("Moving the layer", present=False)


def run(j):
    app = j.start()
    j.step("open a new design")
    _, canvas = open_new_design(app)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    j.step("a narrow pen with the [ key")
    app.key(*["bracketleft"] * 12)  # 150, 120, 100, 80, 60, 50, 40, 30, 25, 20, 15, 12, 10
    app.wait_for("Width 10")  # the indicator over the canvas
    x, y = app.point_in(canvas.acc, *canvas.point(0.4, 0.5))
    x, y = int(x), int(y)

    j.step("a dot at the fit")
    dot(app, canvas, x, y)

    j.step("zoom in about the pointer with Ctrl+wheel")
    app._xdotool("mousemove", "--sync", x, y, "keydown", "ctrl", "click", "--repeat", 6, "--delay", 40, 4,
                 "keyup", "ctrl")
    zoom = app.wait(lambda: view_of(canvas)[0] if view_of(canvas)[0] and view_of(canvas)[0] >= 150 else None,
                    lambda: "a zoom of 150 %% or more (it says %r)" % canvas.summary())

    j.step("turn with Shift+Alt+drag, then turn back")
    cx, cy = app.point_in(canvas.acc, *canvas.point(0.5, 0.5))
    app._xdotool("mousemove", "--sync", int(cx + 150), int(cy), "keydown", "shift+alt", "mousedown", 1,
                 "mousemove", int(cx + 150), int(cy + 40), "sleep", 0.05,
                 "mousemove", int(cx + 150), int(cy + 90), "sleep", 0.05, "mouseup", 1, "keyup", "shift+alt")
    angle = app.wait(lambda: view_of(canvas)[1] or None, lambda: "a turned view (it says %r)" % canvas.summary())
    j.check(15 <= angle <= 40, "turned by the drag's angle, %r°" % angle)
    app.key("ctrl+shift+0")
    app.wait(lambda: view_of(canvas)[1] == 0, lambda: "the turn reset (it says %r)" % canvas.summary())
    j.check(view_of(canvas)[0] == zoom, "the zoom stays %r %% (%r)" % (zoom, canvas.summary()))

    j.step("dots zoomed in: on the first one, and one beside it")
    dot(app, canvas, x, y)
    dot(app, canvas, x + OFFSET, y)

    j.step("the eyedropper")
    pen, fill = colours_of(canvas)
    j.check(pen is not None and pen != fill, "the line and fill colours differ: %r" % canvas.summary())
    app._xdotool("mousemove", "--sync", x, y, "keydown", "shift+alt", "click", 1, "keyup", "shift+alt")
    app.wait(lambda: colours_of(canvas)[1] == pen,
             lambda: "the dot's colour %s picked as the fill colour (%r)" % (pen, canvas.summary()))
    j.check(colours_of(canvas)[0] == pen, "the line colour stays")
    clear = (x + OFFSET // 2, y + OFFSET)
    app._xdotool("mousemove", "--sync", clear[0], clear[1], "keydown", "alt", "click", 1, "keyup", "alt")
    app.key("ctrl+0")
    app.wait(lambda: "View:" not in canvas.summary(), lambda: "the fit again (it says %r)" % canvas.summary())

    j.step("save; the dots lie where the pointer was")
    folder, design = j.save_the_one_design()
    j.check(len(design["layers"]) == 1, "one layer: %r" % design["layers"])
    found = blobs(pixels(os.path.join(folder, design["layers"][0]["layerID"] + ".png")))
    j.check(len(found) == 2, "two dots on the saved layer (the zoomed one on the first), found %r" % (found,))
    (ax, ay, _), (bx, by, _) = found
    wanted = OFFSET * 100.0 / zoom
    j.check(abs((bx - ax) - wanted) <= 2 and abs(by - ay) <= 1.5,
            "the second dot %.1f design pixels right of the first (wanted %.1f at %d %%), %.1f below"
            % (bx - ax, wanted, zoom, by - ay))

    if os.environ.get("POSTERLY_JOURNEY_SHOTS"):
        screenshots(j, app)


def screenshots(j, app):
    """Pictures of the zoomed and turned canvas with its indicator, for a person to look at
    (POSTERLY_JOURNEY_SHOTS names the folder)."""
    where = os.environ["POSTERLY_JOURNEY_SHOTS"]
    os.makedirs(where, exist_ok=True)
    j.step("screenshots")
    app.key("Return")
    canvas = Canvas(app)
    canvas.wait_says("Tool:")
    canvas.wait_says("Getting ready", present=False)
    canvas.wait_says("Busy", present=False)

    def stroke(*points):
        canvas.stroke(*points)
        try:
            canvas.wait_says("Moving the layer", timeout=5)
        except JourneyFailed:
            return
        app.key("Escape")
        canvas.wait_says("Moving the layer", present=False)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    app.key(*["bracketright"] * 5)
    for fy in (0.3, 0.45, 0.6):
        stroke((0.15, fy), (0.5, fy + 0.1), (0.85, fy))
    app.key("b")
    canvas.wait_says("Tool: Icons-Advanced Mode")
    app.key(*["bracketleft"] * 2)
    stroke((0.2, 0.75), (0.8, 0.8))
    x, y = app.point_in(canvas.acc, *canvas.point(0.5, 0.5))
    app._xdotool("mousemove", "--sync", int(x), int(y), "keydown", "ctrl", "click", "--repeat", 8, "--delay", 40, 4,
                 "keyup", "ctrl")
    app.wait(lambda: "View:" in canvas.summary(), "zoomed")
    app._xdotool("mousemove", "--sync", int(x + 150), int(y), "keydown", "shift+alt", "mousedown", 1,
                 "mousemove", int(x + 150), int(y + 60), "sleep", 0.05,
                 "mousemove", int(x + 150), int(y + 110), "sleep", 0.05, "mouseup", 1, "keyup", "shift+alt",
                 "mousemove", int(x - 40), int(y + 20))
    app.wait(lambda: view_of(canvas)[1], "turned")
    j.session.screenshot(os.path.join(where, "zoom-turned-%s.png" % (j.device or "default")))
    app.key("ctrl+0")
    app.key("ctrl+shift+0")
    app._xdotool("mousemove", "--sync", int(x), int(y), "keydown", "ctrl", "click", "--repeat", 20, "--delay", 30, 4,
                 "keyup", "ctrl", "mousemove", int(x + 30), int(y + 10))
    app.wait(lambda: (view_of(canvas)[0] or 0) >= 200, "zoomed to pixels")
    j.session.screenshot(os.path.join(where, "zoom-pixels-%s.png" % (j.device or "default")))
    app.key("ctrl+0")
    app.key("ctrl+s")
    Gallery(app).first_design()
