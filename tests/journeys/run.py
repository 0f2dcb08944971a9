#!/usr/bin/python3
"""Runs one journey: python3 run.py <journey> --posterly <binary> --resources <dir>
--failures <dir> [--device <profile>] [--slow <factor>].

It starts its own session bus (and through it the accessibility bus), its own
X display, and empty documents, settings and home folders. On failure it keeps
a screenshot and the program's log in the failures folder and names them."""

import argparse
import importlib
import os
import sys
import tempfile
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("journey")
    parser.add_argument("--posterly", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--failures", required=True)
    parser.add_argument("--device")
    parser.add_argument("--slow", type=float, default=1.0)
    opts = parser.parse_args()
    for path in ("posterly", "resources", "failures"):
        setattr(opts, path, os.path.abspath(getattr(opts, path)))

    # Everything runs inside a session bus of its own.
    if "POSTERLY_JOURNEY_BUS" not in os.environ:
        os.environ["POSTERLY_JOURNEY_BUS"] = "1"
        # The buses' sockets go to a folder of this run's own, so journeys
        # running side by side never meet.
        os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="journey-run-")
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

    sys.path.insert(0, HERE)
    from harness.session import Session, JourneyFailed
    from harness.journey import Journey

    tag = opts.journey + ("-" + opts.device if opts.device else "")
    from harness import a11y
    a11y.start_bus()
    session = Session(tag, opts.posterly, opts.resources, opts.failures)
    journey = Journey(session, opts.device, opts.slow)
    try:
        module = importlib.import_module("journeys." + opts.journey)
        module.run(journey)
        journey.finish()
    except BaseException as e:
        kept = session.keep_failure(tag)
        message = str(e) if isinstance(e, JourneyFailed) else traceback.format_exc()
        print("JOURNEY %s FAILED at step %r: %s" % (tag, journey.step_name, message), file=sys.stderr)
        if journey.app is not None and journey.app.app is not None:
            try:
                print("accessibility tree:\n" + journey.app.tree(), file=sys.stderr)
            except Exception:
                pass
        print("kept: " + ", ".join(kept), file=sys.stderr)
        journey.stop()
        session.close()
        return 1
    session.close()
    print("journey %s passed" % tag)
    return 0


if __name__ == "__main__":
    sys.exit(main())
