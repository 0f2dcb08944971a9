"""The program's accessibility tree: find controls by name and role."""

import pyatspi
from gi.repository import Atspi

# A program on a busy machine can take seconds to answer; the library's own
# limit (under a second) would read it as gone.
Atspi.set_timeout(30000, 60000)


def start_bus():
    """Brings up the accessibility bus and registry. The program looks for the
    bus when it starts, so this comes first."""
    pyatspi.Registry.getDesktop(0).childCount

# Roles by the words journeys use.
ROLES = {
    "button": (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON),
    "push button": (pyatspi.ROLE_PUSH_BUTTON,),
    "toggle": (pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX),
    "menu item": (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM),
    "menu": (pyatspi.ROLE_MENU,),
    "dialog": (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FILE_CHOOSER),
    "frame": (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW),
    "label": (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC),
    "text": (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT),
    "slider": (pyatspi.ROLE_SLIDER,),
    "list item": (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM),
    "canvas": (pyatspi.ROLE_CANVAS, pyatspi.ROLE_DRAWING_AREA, pyatspi.ROLE_IMAGE),
}


def app_for_pid(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            a = desktop.getChildAtIndex(i)
            if a is not None and a.get_process_id() == pid:
                # Nothing cached: the journeys read the program as it is now
                # (a cache is kept fresh only through event listeners).
                a.set_cache_mask(Atspi.Cache.NONE)
                a.clear_cache()
                return a
        except Exception:
            continue
    return None


def name(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def role_name(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return "?"


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def state(acc, which):
    try:
        return acc.getState().contains(which)
    except Exception:
        return False


def children(acc):
    try:
        n = acc.childCount
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def matches(acc, wanted_name, role, exact):
    if role is not None:
        try:
            if acc.getRole() not in ROLES.get(role, (role,)):
                return False
        except Exception:
            return False
    if wanted_name is None:
        return True
    n = name(acc)
    if callable(wanted_name):
        return wanted_name(n)
    return n == wanted_name if exact else wanted_name.lower() in n.lower()


def find_all(root, wanted_name=None, role=None, exact=True, visible=True, limit=None):
    """Every match below `root`, depth first; hidden branches are skipped when `visible`."""
    found = []
    stack = [root]
    while stack:
        acc = stack.pop()
        for c in reversed(children(acc)):
            if visible and not showing(c):
                continue
            if matches(c, wanted_name, role, exact):
                found.append(c)
                if limit and len(found) >= limit:
                    return found
            stack.append(c)
    return found


def find(root, wanted_name=None, role=None, exact=True, visible=True):
    hits = find_all(root, wanted_name, role, exact, visible, limit=1)
    return hits[0] if hits else None


def extents(acc):
    """(x, y, width, height) on the screen."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def value(acc):
    try:
        return acc.queryValue().currentValue
    except Exception:
        return None


def text(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return None


def description(acc):
    try:
        return acc.description or ""
    except Exception:
        return ""


def dump(root, depth=0, out=None, visible=True):
    """The tree as indented lines (for failure messages and for writing journeys)."""
    out = [] if out is None else out
    for c in children(root):
        if visible and not showing(c):
            continue
        out.append("%s%s %r %s" % ("  " * depth, role_name(c), name(c),
                                   ("(%s)" % description(c)) if description(c) else ""))
        dump(c, depth + 1, out, visible)
    return out
