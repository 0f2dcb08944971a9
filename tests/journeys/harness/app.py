"""The running program: start, find, press, draw, type, and check it lives."""

import os
import re
import signal
import subprocess
import time

from harness import a11y
from harness.session import JourneyFailed, grab, wait_until


class Posterly:
    def __init__(self, session, device=None, args=(), slow=1.0):
        self.session = session
        self.device = device
        self.args = list(args)
        self.slow = slow  # timeouts grow by this factor in the sanitizer build
        self.proc = None
        self.app = None
        self.log_path = None
        self.stopped = False  # killed or quit on purpose

    # --- life ---------------------------------------------------------------

    def start(self, args=None):
        cmd = [self.session.binary]
        if self.device:
            cmd += ["--device", self.device]
        cmd += self.args if args is None else list(args)
        self.log_path = self.session.new_log()
        self._log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(cmd, env=self.session.environment(), stdout=self._log,
                                     stderr=subprocess.STDOUT, cwd=self.session.home)
        self.app = wait_until(self._registered, 60 * self.slow, "posterly on the accessibility bus")
        self.window = self.wait_for(None, "frame", timeout=60)
        return self

    def _registered(self):
        self.check_running()
        return a11y.app_for_pid(self.proc.pid)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def check_running(self, when=""):
        if not self.running():
            code = self.proc.returncode if self.proc else None
            why = ("killed by signal %d" % -code) if code is not None and code < 0 else "exit code %s" % code
            raise JourneyFailed("posterly is no longer running%s (%s)" % ((" " + when) if when else "", why))
        report = self.session.sanitizer_report()
        if report:
            raise JourneyFailed("sanitizer report:\n" + report)

    def kill(self, sig=signal.SIGKILL):
        self.stopped = True
        self.proc.send_signal(sig)
        self.proc.wait(30)
        self._log.close()
        self.app = None

    def quit(self, timeout=60):
        """Ctrl+Q; the program must end by itself, cleanly."""
        self.check_running("before quitting")
        self.stopped = True
        self.key("ctrl+q")
        try:
            code = self.proc.wait(timeout * self.slow)
        except subprocess.TimeoutExpired:
            raise JourneyFailed("posterly did not quit within %d s" % timeout)
        self._log.close()
        report = self.session.sanitizer_report()
        if report:
            raise JourneyFailed("sanitizer report:\n" + report)
        if code != 0:
            raise JourneyFailed("posterly quit with exit code %d" % code)

    def log(self):
        self._log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()

    # --- the tree -----------------------------------------------------------

    def find(self, name=None, role=None, exact=True, within=None):
        return a11y.find(within or self.app, name, role, exact)

    def find_all(self, name=None, role=None, exact=True, within=None):
        return a11y.find_all(within or self.app, name, role, exact)

    def wait_for(self, name=None, role=None, exact=True, within=None, timeout=30):
        def look():
            self.check_running("while waiting for %r" % name)
            return self.find(name, role, exact, within)
        return wait_until(look, timeout * self.slow, "%s %r" % (role or "control", name))

    def wait_gone(self, name, role=None, exact=True, timeout=30):
        def gone():
            self.check_running("while waiting for %r to go" % name)
            return self.find(name, role, exact) is None
        wait_until(gone, timeout * self.slow, "%r to go away" % name)

    def wait(self, condition, what, timeout=30):
        def check():
            self.check_running("while waiting for " + (what() if callable(what) else what))
            return condition()
        return wait_until(check, timeout * self.slow, what)

    def tree(self):
        return "\n".join(a11y.dump(self.app))

    # The questions the program asks now and then at a start (a rating, other apps): a journey
    # that starts the program many times answers them as a person would, with no.
    PROMPTS = (("Feedback", "Cancel"), ("Do you like this App, interested in more?", "No Thanks"))

    def answer_prompts(self):
        for title, answer in self.PROMPTS:
            prompt = self.find(title, "dialog")
            if prompt is not None:
                button = self.find(answer, "button", within=prompt)
                if button is not None:
                    self.click(button)

    # --- pointer and keys (XTest) --------------------------------------------

    def _xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True,
                       env={"DISPLAY": self.session.display, "PATH": os.environ.get("PATH", "")})

    def click_at(self, x, y, button=1):
        self._xdotool("mousemove", "--sync", int(x), int(y), "click", button)

    def point_in(self, acc, fx=0.5, fy=0.5):
        """A point of a control, as fractions of its extents."""
        x, y, w, h = a11y.extents(acc)
        return x + w * fx, y + h * fy

    def click(self, acc, fx=0.5, fy=0.5):
        self.click_at(*self.point_in(acc, fx, fy))

    def press(self, name, role="button", exact=True, timeout=30, within=None):
        """Waits for the control, then clicks its middle."""
        acc = self.wait_for(name, role, exact, within, timeout)
        self.wait(lambda: a11y.state(acc, a11y.pyatspi.STATE_ENABLED), "%r to be enabled" % name)
        self.click(acc)
        return acc

    def drag(self, acc, points, steps=8, button=1):
        """A pointer gesture through `points`, fractions of the control's extents."""
        x, y, w, h = a11y.extents(acc)
        at = [(x + w * fx, y + h * fy) for fx, fy in points]
        args = ["mousemove", "--sync", int(at[0][0]), int(at[0][1]), "mousedown", button]
        for (x0, y0), (x1, y1) in zip(at, at[1:]):
            for i in range(1, steps + 1):
                t = i / steps
                args += ["mousemove", int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), "sleep", "0.01"]
        args += ["mouseup", button]
        self._xdotool(*args)

    def wheel(self, acc, clicks, fx=0.5, fy=0.5):
        x, y = self.point_in(acc, fx, fy)
        self._xdotool("mousemove", "--sync", int(x), int(y), "click", "--repeat", abs(clicks),
                      "--delay", "30", 5 if clicks > 0 else 4)

    def focus(self):
        """Keys go to the program's newest window (a dialog while one is up). With no
        window manager nobody gives the focus back when a dialog closes, so each
        key press takes it as a click on the window would."""
        env = {"DISPLAY": self.session.display, "PATH": os.environ.get("PATH", "")}
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                             capture_output=True, text=True, env=env).stdout.split()
        if out:
            self._xdotool("windowfocus", max(int(w) for w in out))

    def key(self, *keys):
        self.focus()
        self._xdotool("key", "--delay", "40", *keys)

    def key_as_is(self, *keys):
        """Keys to whatever has the X focus now, as a person typing on without a click does."""
        self._xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        self.focus()
        self._xdotool("type", "--delay", "20", text)


class Canvas:
    """The editor's canvas: gestures and looks relative to its own extents."""

    # The band between the toolbars, as fractions of the canvas's height, on
    # every profile: strokes stay inside it.
    TOP, BOTTOM = 0.2, 0.8

    def __init__(self, app):
        self.app = app
        self.acc = app.wait_for("Canvas", timeout=60)

    def summary(self):
        return a11y.description(self.acc)

    def wait_says(self, words, timeout=30, present=True):
        what = "the canvas to %s %r (it says %%r)" % ("say" if present else "stop saying", words)
        try:
            return self.app.wait(lambda: (words in self.summary()) == present, what % "…", timeout)
        except JourneyFailed:
            raise JourneyFailed(what % self.summary())

    def point(self, fx, fy):
        """A point of the drawing band: fy 0 is its top, 1 its bottom."""
        return fx, self.TOP + (self.BOTTOM - self.TOP) * fy

    def stroke(self, *points):
        self.app.drag(self.acc, [self.point(*p) for p in points])

    def tap(self, fx, fy):
        self.app.click(self.acc, *self.point(fx, fy))

    def colour(self, fx, fy):
        """The colour on screen at a point of the drawing band."""
        x, y = self.app.point_in(self.acc, *self.point(fx, fy))
        return grab(self.app.session.display, int(x) - 1, int(y) - 1, 3, 3).at(0.5, 0.5)[:3]

    def dismiss_guide(self):
        """The first-run guide comes up by itself shortly after a first design opens."""
        self.wait_says("Guide shown, click to close", timeout=20)
        self.tap(0.5, 0.5)
        self.wait_says("Guide shown", present=False)


class Gallery:
    """The gallery: its caption says the centred design and the count."""

    def __init__(self, app):
        self.app = app
        self.screen = app.wait_for("Gallery", timeout=60)
        self.deck = app.wait_for("Designs", within=self.screen)

    def caption(self):
        return a11y.description(self.deck)

    def wait_says(self, words, timeout=30):
        try:
            return self.app.wait(lambda: words in self.caption(), "gallery caption", timeout)
        except JourneyFailed:
            raise JourneyFailed("the gallery does not say %r (it says %r)" % (words, self.caption()))

    def position(self):
        """(index, count) of the centred design, or (0, None) on New Design."""
        m = re.search(r"(\d+) of (\d+)", self.caption())
        return (int(m.group(1)), int(m.group(2))) if m else (0, None)

    def settled(self):
        """The position once the deck has stopped moving (the same on reads a moment apart)."""
        seen = []

        def still():
            seen.append(self.position())
            return len(seen) >= 4 and seen[-1] == seen[-2] == seen[-3] == seen[-4]
        self.app.wait(still, "the gallery to settle", timeout=30)
        return seen[-1]

    def first_design(self, timeout=60):
        """Moves from New Design to the first (newest) design, as a returning
        save or a start with designs leaves the gallery either way."""
        self.app.wait(lambda: "New Design" in self.caption() or " of " in self.caption(),
                      "the gallery's caption", timeout)
        # The designs are listed once the start-up recovery is done: a key pressed before that
        # finds nothing to move to, and is pressed again, as a person would.
        pressed = [0.0]

        def moved():
            self.app.answer_prompts()
            if "New Design" in self.caption() and time.monotonic() - pressed[0] > 1.0 * self.app.slow:
                self.app.key("Right")
                pressed[0] = time.monotonic()
            return "1 of " in self.caption() or None
        try:
            self.app.wait(moved, "the first design", timeout)
        except JourneyFailed:
            raise JourneyFailed("the gallery does not say '1 of ' (it says %r)" % self.caption())
        return self.position()

    def open_centred(self):
        """Clicks the card in the middle."""
        self.app.click(self.deck)

    def colour(self, fx=0.5, fy=0.5):
        x, y = self.app.point_in(self.deck, fx, fy)
        return grab(self.app.session.display, int(x) - 1, int(y) - 1, 3, 3).at(0.5, 0.5)[:3]


def open_new_design(app):
    """From the gallery as a fresh start shows it: New Design opened, the
    first-run guide closed. Returns the gallery and the canvas."""
    gallery = Gallery(app)
    gallery.wait_says("New Design")
    gallery.open_centred()
    canvas = Canvas(app)
    canvas.dismiss_guide()
    return gallery, canvas
