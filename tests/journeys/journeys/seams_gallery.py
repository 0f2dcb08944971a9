"""Where the gallery meets the canvas and the disk: the workspace guide lies
over the cards and buttons and its closing click opens nothing; a design
named on the command line opens only after the backup recovery, on what the
recovery put back."""

import os
import shutil
import struct
import zlib

from harness.app import Canvas, Gallery
from harness.disk import drawing_folders, image_size, near

STROKE = ((0.15, 0.5), (0.85, 0.5))
BLUE = (20, 60, 220)


def solid_png(path, width, height, rgb):
    """A PNG of one colour, written by hand (no imaging library needed)."""
    row = b"\x00" + bytes(rgb + (255,)) * width
    raw = zlib.compress(row * height)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def run(j):
    app = j.start()
    gallery = Gallery(app)
    gallery.wait_says("New Design")

    j.step("the workspace guide lies over the gallery")
    app.press("Guide and more", exact=False)
    app.press("Show Workspace Guide")
    guide = app.wait_for("Workspace Guide")

    j.step("the click that closes the guide opens nothing")
    app.click(gallery.deck)
    app.wait_gone("Workspace Guide")
    j.check(app.find("Canvas") is None, "no design opened under the guide's closing click")
    gallery.wait_says("New Design")

    j.step("make a design: one stroke, saved")
    gallery.open_centred()
    canvas = Canvas(app)
    canvas.dismiss_guide()
    app.key("p")
    canvas.wait_says("Tool: Pen")
    canvas.stroke(*STROKE)
    app.key("Escape")
    app.key("ctrl+s")
    Gallery(app).wait_says("1 of 1", timeout=60)
    folder = drawing_folders(j.drawings)[0]
    design = os.path.basename(folder)
    app.quit()

    j.step("an interrupted edit left a backup of it: its layer all blue")
    backup = os.path.join(j.drawings, "backup")
    shutil.copytree(folder, backup)
    for name in os.listdir(backup):
        if name.endswith(".png") and name != "flat.png":
            w, h, _ = image_size(os.path.join(backup, name))
            solid_png(os.path.join(backup, name), w, h, BLUE)
    later = os.path.getmtime(os.path.join(folder, "layers.txt")) + 60
    os.utime(os.path.join(backup, "layers.txt"), (later, later))
    with open(j.session.settings_file(), "a") as f:
        f.write("\n[General]\nautosaveNameString=%s\n" % design)

    j.step("opened by name at start, the design shows what the recovery put back")
    app = j.start(["--drawing", design])
    canvas = Canvas(app)
    app.wait(lambda: near(canvas.colour(0.5, 0.2), BLUE, 40),
             "the backup's blue on the canvas (it shows %r)" % (canvas.colour(0.5, 0.2),), timeout=60)
    j.check(not os.path.exists(backup), "the backup was moved into place")
