"""What a screen reader sees of the program, through AT-SPI (python3-pyatspi; run with Debian's
/usr/bin/python3). Every lookup polls, because Qt publishes its tree after the window appears."""

import time

import pyatspi

from desktop_session import wait_for

APP_NAME = "TockoTap"  # QCoreApplication::applicationName


def application():
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == APP_NAME:
                return app
        return None
    return wait_for(find, 30, "the program on the accessibility bus")


def nodes(root):
    """Every accessible below root, depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:  # a node that went away meanwhile
            continue


def find(role=None, name=None, name_starts=None, timeout=30):
    """The first accessible with this role name ("push button", "slider", ...) and name."""
    def match():
        for node in nodes(application()):
            try:
                if role and node.getRoleName() != role:
                    continue
                if name is not None and node.name != name:
                    continue
                if name_starts is not None and not node.name.startswith(name_starts):
                    continue
                return node
            except Exception:
                continue
        return None
    return wait_for(match, timeout, f"an accessible {role or ''} named {name or name_starts!r}")


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def wait_until_still(node):
    """Waits until the accessible has come to rest on screen (a page turn or a dialog's entrance
    moves it): the same extents in three readings 0.1 s apart."""
    readings = []

    def still():
        readings.append(tuple(node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)))
        time.sleep(0.1)
        return len(readings) >= 3 and len(set(readings[-3:])) == 1
    wait_for(still, 30, f"{node.name!r} to come to rest")


def click(session, node):
    """Clicks the middle of the accessible on screen, as a sighted user would, once it is still."""
    wait_until_still(node)
    x, y = centre(node)
    session.x("xdotool", "mousemove", str(x), str(y), "click", "1")


def value(node):
    return node.queryValue().currentValue


def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def import_through_dialog(session, path):
    """Studio's import from the keyboard alone: the dialog opens with its file name field focused,
    so the absolute path and Enter choose the file."""
    click(session, find(role="push button", name="Import custom pack"))
    dialog = wait_for(lambda: session.window_ids("Import custom pack"), 30, "the file dialog")
    # The dialog takes the keyboard focus once it is mapped.
    wait_for(lambda: session.x("xdotool", "getwindowfocus", "-f").strip() in dialog, 30, "the dialog's focus")
    session.x("xdotool", "type", "--delay", "15", path)
    session.x("xdotool", "key", "Return")
    wait_for(lambda: not session.window_ids("Import custom pack"), 30, "the file dialog to close")


class FocusEvents:
    """The accessibles that take the focus, as a screen reader hears of them. A popup menu (the
    tray's) is not in the program's tree: its entries are known only from these events, so each
    entry's states are read as it takes the focus."""

    def __init__(self):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.heard = []
        pyatspi.Registry.registerEventListener(self._take, "object:state-changed:focused")

    def _take(self, event):
        if not event.detail1:
            return
        try:
            self.heard.append((event.source.name, states(event.source)))
        except Exception:  # gone before it could be read
            pass

    def states_when_focused(self, name, timeout=30):
        """The states of the next accessible named `name` to take the focus."""
        start = len(self.heard)

        def match():
            while self.context.iteration(False):
                pass
            found = [entry_states for entry, entry_states in self.heard[start:] if entry == name]
            return found[:1]
        return wait_for(match, timeout, f"{name!r} to take the focus")[0]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._take, "object:state-changed:focused")
