"""The map screen's search: suggestions while typing, a pick among places of one name,
a country fitted whole, and "Not Found". With POSTERLY_SHOTS set to a folder, the
screen is kept there at the suggestions and at the pinned place."""
import os

from harness import a11y
from harness.app import open_new_design


def shot(j, name):
    folder = os.environ.get("POSTERLY_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        j.session.screenshot(os.path.join(folder, "%s-%s.png" % (name, j.device or "tablet")))


def run(j):
    app = j.start()
    j.step("open a new design and the map screen")
    open_new_design(app)
    app.press("Import")
    app.press("Import Map")
    search = app.wait_for("Search", "text", timeout=60)
    the_map = app.wait_for("Map", a11y.pyatspi.ROLE_FILLER)

    j.step("suggestions while typing")
    app.click(search)
    app.type("Munc")  # "München" without its accent
    item = app.wait_for("Munich — Bavaria, Germany", timeout=60)
    shot(j, "map-suggestions")
    app.click(item)
    app.wait(lambda: a11y.description(the_map) == "Pin: Munich, Germany",
             lambda: "the pin on Munich (the map says %r)" % a11y.description(the_map), timeout=90)
    app.wait(lambda: a11y.text(search) == "Munich, Germany", "the search field to say what was found")
    shot(j, "map-pinned")

    j.step("a name of several places: chosen from a list")
    app.click(search)
    app.key("ctrl+a")
    app.type("Paris")
    app.key("Return")
    app.wait_for("Paris — Texas, United States", timeout=60)
    shot(j, "map-choices")
    app.key("Down")
    app.key("Return")
    app.wait(lambda: a11y.description(the_map) == "Pin: Paris, United States",
             lambda: "the pin on Paris, Texas (the map says %r)" % a11y.description(the_map), timeout=90)

    j.step("a country, and a place that is nowhere")
    app.click(search)
    app.key("ctrl+a")
    app.type("Deutschland")
    app.key("Return")
    app.wait(lambda: a11y.description(the_map) == "Pin: Germany",
             lambda: "the pin on Germany (the map says %r)" % a11y.description(the_map), timeout=90)
    shot(j, "map-country")
    app.click(search)
    app.key("ctrl+a")
    app.type("Qwxzvbn")
    app.key("Return")
    app.wait_for("Not Found", timeout=60)
    app.press("Cancel")
