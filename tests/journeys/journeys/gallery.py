"""The gallery with twelve designs: scroll by keys and wheel, open by Enter
and by click, delete one; the count is right on screen and on disk."""

import os
import shutil
import uuid

from harness.app import Canvas, Gallery, open_new_design
from harness.disk import drawing_folders

COUNT = 12


def make_designs(j, app):
    """One design drawn in the program, then copied to twelve folders with
    their own titles (newest last)."""
    gallery, canvas = open_new_design(app)
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke((0.2, 0.5), (0.8, 0.5))
    app.key("Escape")
    app.key("ctrl+s")
    j.check(Gallery(app).first_design()[1] == 1, "the saved design in the gallery")
    app.quit()
    first = drawing_folders(j.drawings)[0]
    for n in range(2, COUNT + 1):
        folder = os.path.join(j.drawings, str(uuid.uuid4()).upper())
        shutil.copytree(first, folder)
        with open(os.path.join(folder, "title.txt"), "w") as f:
            f.write("Design %d" % n)
        os.utime(os.path.join(folder, "layers.txt"), (1e9 + n, 1e9 + n))
    with open(os.path.join(first, "title.txt"), "w") as f:
        f.write("Design 1")
    os.utime(os.path.join(first, "layers.txt"), (1e9, 1e9))


def run(j):
    app = j.start()
    j.step("twelve designs")
    make_designs(j, app)
    app = j.start()
    gallery = Gallery(app)

    j.step("the newest first, after New Design")
    gallery.wait_says("New Design")
    app.key("Right")
    gallery.wait_says("1 of %d" % COUNT)
    gallery.wait_says("Design %d" % COUNT)

    j.step("scroll by keys")
    app.key("Right", "Right", "Right")
    gallery.wait_says("4 of %d" % COUNT)
    app.key("Left")
    gallery.wait_says("3 of %d" % COUNT)

    j.step("scroll by the wheel")
    app.wheel(gallery.deck, 3)
    app.wait(lambda: gallery.position()[0] > 3, "the wheel to move on (at %r)" % (gallery.position(),))
    index, count = gallery.settled()
    j.check(count == COUNT, "the count reads %s" % count)

    j.step("open by Enter")
    title = "Design %d" % (COUNT + 1 - index)
    gallery.wait_says(title)
    app.key("Return")
    Canvas(app)
    app.wait(lambda: app.find(title, exact=False) is not None, "the canvas titled %r" % title)
    app.key("ctrl+w")  # unchanged: it closes without asking
    gallery = Gallery(app)

    j.step("open by click")
    gallery.wait_says("of %d" % COUNT)
    index, _ = gallery.position()
    title = "Design %d" % (COUNT + 1 - index)
    gallery.open_centred()
    Canvas(app)
    app.wait(lambda: app.find(title, exact=False) is not None, "the canvas titled %r" % title)

    j.step("delete it")
    app.key("ctrl+BackSpace")
    app.press("Delete Drawing")
    gallery = Gallery(app)
    gallery.wait_says("of %d" % (COUNT - 1), timeout=60)
    app.wait(lambda: len(drawing_folders(j.drawings)) == COUNT - 1,
             "%d designs on disk (found %d)" % (COUNT - 1, len(drawing_folders(j.drawings))))
    titles = set()
    for folder in drawing_folders(j.drawings):
        with open(os.path.join(folder, "title.txt")) as f:
            titles.add(f.read())
    j.check(title not in titles, "%r is gone from disk" % title)
