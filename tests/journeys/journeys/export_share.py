"""Export and share: JPG, PNG and PDF through the export menu and the save
dialog (the files are sound, the PDF page renders); share to the Pictures
folder."""

import os
import zipfile

from harness import a11y
from harness.app import open_new_design
from harness.disk import image_size, near, pdfinfo, pixels, render_pdf


def save_through_dialog(app, path):
    """The save dialog: the file's path typed into its name field, then Save."""
    dialog = app.wait_for(None, "dialog")
    field = app.wait(lambda: app.find(None, "text", within=dialog), "the save dialog's file name field")
    app.click(field)
    app.key("ctrl+a")
    app.type(path)
    app.key("Return")
    app.wait_gone(a11y.name(dialog), "dialog")


def run(j):
    app = j.start()
    _, canvas = open_new_design(app)

    j.step("draw a filled rectangle")
    app.key("shift+r")
    canvas.wait_says("Tool: Rectangle (fill)")
    canvas.stroke((0.25, 0.25), (0.75, 0.75))
    app.key("Escape")
    shown = canvas.colour(0.5, 0.5)

    out = os.path.join(j.session.home, "exports")
    os.makedirs(out)
    for kind, entry in (("JPG", "JPG"), ("PNG", "PNG"), ("PDF", "PDF"), ("ORA", "OpenRaster (layers)")):
        j.step("export as %s" % kind)
        app.key("ctrl+shift+e")
        app.press(entry)
        path = os.path.join(out, "poster." + kind.lower())
        save_through_dialog(app, path)
        app.wait(lambda: os.path.exists(path), "%s on disk" % path, timeout=60)
        app.wait_for("is saved", exact=False, timeout=60)
        app.press("OK")
        if kind == "ORA":
            with zipfile.ZipFile(path) as ora:
                j.check(ora.namelist()[0] == "mimetype" and ora.read("mimetype") == b"image/openraster",
                        "the archive starts with its type: %r" % ora.namelist()[:1])
                j.check("stack.xml" in ora.namelist(), "the archive has its stack")
                merged = os.path.join(out, "merged.png")
                with open(merged, "wb") as f:
                    f.write(ora.read("mergedimage.png"))
            picture = pixels(merged)
        elif kind == "PDF":
            page = pdfinfo(path)
            j.check(page.get("Pages") == "1", "the PDF has one page: %r" % page)
            picture = render_pdf(path, os.path.join(out, "page"))
        else:
            w, h, format = image_size(path)
            j.check(format == ("jpeg" if kind == "JPG" else "png"), "%s is a %s" % (path, format))
            picture = pixels(path)
        j.check(near(picture.at(0.5, 0.5)[:3], shown, 40),
                "the middle of the %s is the rectangle's colour %r, not %r"
                % (kind, shown, picture.at(0.5, 0.5)))

    j.step("share to the Pictures folder")
    pictures = os.path.join(j.session.home, "Pictures")
    app.key("ctrl+alt+e")
    app.press("Save to Camera Roll")
    app.wait(lambda: os.path.isdir(pictures) and any(n.endswith(".png") for n in os.listdir(pictures)),
             "a picture in %s" % pictures, timeout=60)
    saved = [os.path.join(pictures, n) for n in os.listdir(pictures) if n.endswith(".png")][0]
    j.check(near(pixels(saved).at(0.5, 0.5)[:3], shown, 40), "the shared picture shows the rectangle")

    j.step("save; the exports left the design as it was")
    _, design = j.save_the_one_design()
    j.check(len(design["layers"]) == 1, "one layer, as drawn: %r" % design["layers"])
