"""One journey's world: its own X display, session bus, accessibility bus and
empty documents and settings folders, and what is kept when it fails."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

SANITIZER_MARKS = (
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer",
    "runtime error:",
    "SUMMARY: UndefinedBehaviorSanitizer",
)


class JourneyFailed(AssertionError):
    pass


class Session:
    """The display and the folders; `run.py` makes one per journey run."""

    def __init__(self, name, binary, resources, failures, screen="1024x768"):
        self.name = name
        self.binary = binary
        self.resources = resources
        self.failures = failures
        self.root = tempfile.mkdtemp(prefix="journey-%s-" % name)
        self.home = os.path.join(self.root, "home")
        self.documents = os.path.join(self.root, "documents")
        self.settings = os.path.join(self.root, "settings")
        for d in (self.home, self.documents, self.settings):
            os.makedirs(d)
        self.logs = []  # every program log of this run, in order
        self._xvfb = None
        self.display = None
        self._start_display(screen)

    def _start_display(self, screen):
        read, write = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", screen + "x24",
             "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    raise JourneyFailed("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def environment(self):
        env = dict(os.environ)
        for var in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP"):
            env.pop(var, None)
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "POSTERLY_DOCUMENTS": self.documents,
            "POSTERLY_SETTINGS": os.path.join(self.settings, "defaults.ini"),
            "POSTERLY_RESOURCES": self.resources,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
        })
        # A sanitizer build reports once and stops; the report fails the journey.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
        return env

    def new_log(self):
        path = os.path.join(self.root, "posterly-%d.log" % (len(self.logs) + 1))
        self.logs.append(path)
        return path

    def sanitizer_report(self):
        for path in self.logs:
            try:
                with open(path, errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            for mark in SANITIZER_MARKS:
                at = text.find(mark)
                if at >= 0:
                    return "%s: %s" % (os.path.basename(path), text[max(0, at - 200):at + 1500])
        return None

    def screenshot(self, path):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-i", self.display,
                        "-frames:v", "1", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=30)
        return os.path.exists(path)

    def keep_failure(self, tag):
        """Keeps a screenshot and the program's logs; answers the kept paths."""
        os.makedirs(self.failures, exist_ok=True)
        stem = os.path.join(self.failures, "journey-%s" % tag)
        kept = []
        if self.screenshot(stem + ".png"):
            kept.append(stem + ".png")
        with open(stem + ".log", "w") as out:
            for path in self.logs:
                out.write("==== %s\n" % os.path.basename(path))
                try:
                    with open(path, errors="replace") as f:
                        out.write(f.read())
                except OSError:
                    pass
        kept.append(stem + ".log")
        return kept

    def close(self):
        if self._xvfb:
            self._xvfb.send_signal(signal.SIGTERM)
            try:
                self._xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
        shutil.rmtree(self.root, ignore_errors=True)


def wait_until(condition, timeout, what, interval=0.05):
    """Polls `condition` until it answers something true; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise JourneyFailed("timed out after %.0f s waiting for %s" % (timeout, what() if callable(what) else what))
        time.sleep(interval)


def grab(display, x, y, w, h):
    """The screen's pixels in a rectangle, as decoded RGBA."""
    from harness.disk import Pixels
    raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size", "%dx%d" % (w, h),
                          "-i", "%s+%d,%d" % (display, x, y), "-frames:v", "1", "-f", "rawvideo",
                          "-pix_fmt", "rgba", "-"], capture_output=True, check=True, timeout=30).stdout
    return Pixels(w, h, raw)
