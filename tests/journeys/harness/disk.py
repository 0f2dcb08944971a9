"""What is on disk: designs through `posterly info`, pictures through their
headers and pixels, PDFs through poppler."""

import json
import os
import struct
import subprocess


def drawing_folders(drawings):
    """The design folders (not the backup or kept-aside copies), oldest first."""
    if not os.path.isdir(drawings):
        return []
    names = [n for n in os.listdir(drawings)
             if os.path.isfile(os.path.join(drawings, n, "layers.txt")) and len(n) == 36]
    return sorted((os.path.join(drawings, n) for n in names), key=os.path.getmtime)


def info(binary, folder):
    out = subprocess.run([binary, "info", folder], capture_output=True, text=True, timeout=60,
                         env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
    if out.returncode != 0:
        raise AssertionError("posterly info %s: exit %d: %s" % (folder, out.returncode, out.stderr))
    return json.loads(out.stdout)


def image_size(path):
    """(width, height, kind) from a PNG or JPEG header."""
    with open(path, "rb") as f:
        head = f.read(32)
        if head[:8] == b"\x89PNG\r\n\x1a\n":
            w, h = struct.unpack(">II", head[16:24])
            return w, h, "png"
        if head[:2] == b"\xff\xd8":
            f.seek(2)
            while True:
                marker = f.read(2)
                if len(marker) < 2 or marker[0] != 0xFF:
                    break
                length = struct.unpack(">H", f.read(2))[0]
                if marker[1] in (0xC0, 0xC1, 0xC2):
                    h, w = struct.unpack(">xHH", f.read(5))
                    return w, h, "jpeg"
                f.seek(length - 2, 1)
    raise AssertionError("%s is neither a PNG nor a JPEG" % path)


class Pixels:
    """Decoded RGBA pixels of a picture (through ffmpeg, which reads PNG and JPEG)."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def at(self, fx, fy):
        x = min(self.width - 1, max(0, int(self.width * fx)))
        y = min(self.height - 1, max(0, int(self.height * fy)))
        i = (y * self.width + x) * 4
        return tuple(self.data[i:i + 4])

    def count(self, predicate, step=4):
        n = 0
        for y in range(0, self.height, step):
            row = y * self.width * 4
            for x in range(0, self.width, step):
                i = row + x * 4
                if predicate(self.data[i:i + 4]):
                    n += 1
        return n


def pixels(path):
    w, h, _ = image_size(path)
    raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo",
                          "-pix_fmt", "rgba", "-"], capture_output=True, check=True, timeout=120).stdout
    if len(raw) != w * h * 4:
        raise AssertionError("%s decodes to %d bytes, not %dx%d" % (path, len(raw), w, h))
    return Pixels(w, h, raw)


def pdfinfo(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise AssertionError("pdfinfo %s: %s" % (path, out.stderr.strip()))
    fields = {}
    for line in out.stdout.splitlines():
        key, _, val = line.partition(":")
        fields[key.strip()] = val.strip()
    return fields


def render_pdf(path, out_stem):
    """Renders the first page with pdftoppm; answers the page's pixels."""
    subprocess.run(["pdftoppm", "-png", "-r", "36", "-singlefile", path, out_stem], check=True, timeout=120)
    return pixels(out_stem + ".png")


def near(colour, wanted, tolerance=40):
    return all(abs(int(a) - int(b)) <= tolerance for a, b in zip(colour, wanted))
