"""Effects: open the editor on a drawn design, apply a filter, an adjustment,
a caption and a sticker; press OK and Back quickly, clicking into the strip
that slides away meanwhile; Done. The canvas shows the result, and so does
the saved design."""

from harness import a11y
from harness.app import Canvas, open_new_design
from harness.disk import pixels

FILLER = a11y.pyatspi.ROLE_FILLER
MENU = ("ToneCurve", "Blur & Focus", "Filter", "Effect", "Size", "Adjustment", "Icons", "Text")
# A point of the drawing band inside the rectangle, away from the middle where
# the caption and the sticker go.
SAMPLE = (0.2, 0.25)


def grey(colour, tolerance=12):
    return max(colour[:3]) - min(colour[:3]) <= tolerance


class Editor:
    """The effects editor: its menu cells and each tool's strip are found by name."""

    def __init__(self, app):
        self.app = app
        self.done = app.wait_for("Done", timeout=60)
        app.wait_for("Apply Effects", "label", timeout=60)
        _, y, _, h = a11y.extents(self.cell(MENU[0]))
        self.menu_y = y + h / 2

    def cell(self, name):
        """A cell of the strip on show, scrolled into the window first."""
        acc = self.app.wait_for(name, FILLER, timeout=60)
        wx, wy, ww, wh = a11y.extents(self.app.window)
        for _ in range(40):
            x, y, w, h = self.at_rest(acc, name)
            if wx <= x and x + w <= wx + ww:
                return acc
            # An upright wheel moves the strip sideways (down: on to the right).
            # (No --sync: a pointer already there never reports the move and xdotool waits.)
            self.app._xdotool("mousemove", int(wx + ww / 2), int(y + h / 2), "sleep", "0.05",
                              "click", 5 if x + w > wx + ww else 4)
        raise AssertionError("the cell %r stays out of the window" % name)

    def tap(self, name):
        self.app.click(self.cell(name))

    def open_tool(self, name):
        self.tap(name)
        self.app.wait_for("OK", timeout=60)

    def at_rest(self, acc, name):
        """The extents of a cell once its strip has stopped sliding."""
        seen = []

        def still():
            seen.append(a11y.extents(acc))
            return len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3]
        self.app.wait(still, "the cell %r to come to rest" % name)
        return seen[-1]

    def gap(self):
        """A point of the menu's band between two of its cells as they stand now (in the
        window): once a tool's strip has gone, a click there takes nothing."""
        wx, _, ww, _ = a11y.extents(self.app.window)
        cells = [a11y.extents(self.app.wait_for(name, FILLER)) for name in MENU]
        for a, b in zip(cells, cells[1:]):
            if wx <= a[0] and b[0] + b[2] <= wx + ww:
                return (a[0] + a[2] + b[0]) / 2, self.menu_y
        raise AssertionError("no two menu cells side by side in the window")

    def leave_tool(self, button, keyboard=False):
        """OK or Back, and at once a few clicks into the strip as it slides away. With the
        keyboard up the first OK may only put it away."""
        if keyboard:
            self.app.click(self.app.wait_for(button))
            try:
                self.app.wait(lambda: self.app.find("OK") is None, "the tool to close", timeout=3)
                return
            except AssertionError:
                pass
        gap = self.gap()
        x, y, w, h = a11y.extents(self.app.wait_for(button))
        args = ["mousemove", "--sync", int(x + w / 2), int(y + h / 2), "click", 1,
                "mousemove", int(gap[0]), int(gap[1])]
        for _ in range(6):
            args += ["click", 1, "sleep", "0.07"]
        self.app._xdotool(*args)
        self.app.wait(lambda: self.app.find("OK") is None, "the tool to close", timeout=60)


def run(j):
    app = j.start()
    _, canvas = open_new_design(app)

    j.step("a filled rectangle to work on")
    app.key("shift+r")
    canvas.wait_says("Tool: Rectangle (fill)")
    canvas.stroke((0.05, 0.05), (0.95, 0.95))
    app.wait(lambda: not grey(canvas.colour(*SAMPLE)), "the coloured rectangle on screen")
    app.key("Escape")
    drawn = canvas.colour(*SAMPLE)

    j.step("open the effects editor")
    app.press("Effects")
    editor = Editor(app)

    j.step("a filter: Mono, then OK while clicking into the leaving strip")
    editor.open_tool("Filter")
    editor.tap("Mono")
    editor.leave_tool("OK")

    j.step("an effect left with Back, clicking into its leaving strip")
    editor.open_tool("Effect")
    editor.tap("Posterize")
    editor.leave_tool("Back")

    j.step("an adjustment: brighter")
    editor.open_tool("Adjustment")
    app.click(app.wait_for("Brightness", "slider"), 0.5, 0.2)
    editor.leave_tool("OK")

    j.step("a caption")
    editor.open_tool("Text")
    editor.tap("New")
    app.click(app.wait_for("Type your text", "text"))
    app.key("ctrl+a")
    app.type("Hello")
    editor.leave_tool("OK", keyboard=True)

    j.step("a sticker")
    editor.open_tool("Icons")
    editor.tap("sticker01")
    editor.leave_tool("OK")

    j.step("Done: the canvas shows the result")
    app.click(editor.done)
    app.wait_gone("Apply Effects", "label", timeout=60)
    canvas = Canvas(app)
    # Mono makes the rectangle's colour a grey of its luminance; the brightness lifts it.
    lum = 0.3 * drawn[0] + 0.59 * drawn[1] + 0.11 * drawn[2]
    app.wait(lambda: grey(canvas.colour(*SAMPLE), 20) and canvas.colour(*SAMPLE)[1] > lum + 15,
             lambda: "the rectangle a grey brighter than %d on the canvas (it shows %r, drawn %r)"
             % (lum, canvas.colour(*SAMPLE), drawn))

    j.step("save; the saved design has the result")
    folder, design = j.save_the_one_design()
    flat = pixels(folder + "/flat.png")
    greys = flat.count(lambda p: p[3] > 200 and grey(p, 20))
    colours = flat.count(lambda p: p[3] > 200 and not grey(p, 40))
    j.check(greys > colours * 4, "the saved picture is mostly the grey rectangle (%d grey, %d coloured)"
            % (greys, colours))
    j.check(colours > 0, "the sticker's or the caption's colours are in the saved picture")
