"""The guide menu, the workspace guide, the tutorial film (play, pause,
close) and the new-design prompt."""

import re
import time

from harness import a11y
from harness.app import Canvas, Gallery


def film_time(app, player):
    label = app.wait_for(lambda n: re.match(r"\d+:\d\d / \d+:\d\d", n) is not None, "label", within=player)
    return a11y.name(label).split(" / ")[0]


def run(j):
    app = j.start()
    gallery = Gallery(app)
    gallery.wait_says("New Design")

    j.step("the guide menu: Show Workspace Guide")
    app.press("Guide and more", exact=False)
    app.press("Show Workspace Guide")
    guide = app.wait_for("Workspace Guide")
    app.click(guide)
    app.wait_gone("Workspace Guide")
    j.check("New Design" in Gallery(app).caption(), "the click that closed the guide opened nothing")

    j.step("the guide menu again: Cancel")
    app.key("F1")
    app.press("Cancel")
    app.wait_gone("Show Workspace Guide", "button")

    j.step("the tutorial film plays")
    app.press("Watch the tutorial", exact=False)
    player = app.wait_for("Tutorial")
    j.check(a11y.description(player) == "", "the film plays (it says %r)" % a11y.description(player))
    toggle = app.wait_for("Pause", "button", within=player)

    j.step("pause: the clock stands")
    app.click(toggle)
    app.wait(lambda: a11y.name(toggle) in ("Play", "Play Again"), "the button to offer Play")
    stopped = film_time(app, player)
    time.sleep(1.5)  # an observation window: the clock must not move in it
    j.check(film_time(app, player) == stopped, "the clock stands while paused")

    j.step("play on")
    app.click(toggle)
    app.wait(lambda: film_time(app, player) != stopped, "the film's clock to run after Play", timeout=30)

    j.step("close the film")
    app.press("Done", within=player)
    app.wait_gone("Tutorial")

    j.step("the new-design prompt: Landscape opens a canvas")
    app.press("New design", exact=False)
    app.press("Landscape")
    canvas = Canvas(app)
    canvas.dismiss_guide()

    j.step("close the design: back in the gallery")
    app.key("ctrl+w")  # nothing drawn: it closes without asking
    Gallery(app).wait_says("New Design")
