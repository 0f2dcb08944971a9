"""What a journey script gets: the program, the folders, steps and checks."""

import os
import time

from harness.app import Gallery, Posterly
from harness.disk import drawing_folders, info
from harness.session import JourneyFailed


class Journey:
    def __init__(self, session, device, slow):
        self.session = session
        self.device = device
        self.slow = slow
        self.app = None
        self.step_name = "start"
        self._t0 = time.monotonic()

    @property
    def pad(self):
        return not (self.device or "").startswith("phone")

    def start(self, args=()):
        """Starts posterly (again, after a kill or a quit) on this journey's folders."""
        self.app = Posterly(self.session, self.device, args, self.slow).start()
        return self.app

    def step(self, name):
        """Names what the journey does next (failures say which step broke)."""
        if self.app is not None and not self.app.stopped:
            self.app.check_running("before " + name)
        self.step_name = name
        print("[%6.1f s] %s" % (time.monotonic() - self._t0, name), flush=True)

    def check(self, condition, message):
        if not condition:
            raise JourneyFailed(message)

    @property
    def drawings(self):
        return os.path.join(self.session.documents, "drawings")

    def save_the_one_design(self):
        """Ctrl+S, back in the gallery on it; returns its folder and what
        `posterly info` reads there, checked to be the only design and whole."""
        self.app.key("ctrl+s")
        Gallery(self.app).first_design()
        folders = drawing_folders(self.drawings)
        self.check(len(folders) == 1, "one design on disk, found %d" % len(folders))
        design = info(self.session.binary, folders[0])
        self.check(design["warnings"] == [], "the design reads without warnings: %r" % design["warnings"])
        return folders[0], design

    def finish(self):
        """The program must still run at the end, with no sanitizer report."""
        if self.app is not None and not self.app.stopped:
            self.app.check_running("at the journey's end")
            self.app.quit()

    def stop(self):
        if self.app is not None and self.app.running():
            self.app.kill()
