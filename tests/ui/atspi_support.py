"""What the AT-SPI tests share: waiting for the program's accessible
objects while events arrive, and failing with a reason."""
import os
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAIN_CAPTION = "Tesvana para venta a red - Quirvel S.A."
WAIT_SECONDS = 20


class Failure(Exception):
    pass


def pump(seconds):
    """Lets events arrive for `seconds`."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_for(what, find):
    """find()'s first true result, tried every 0.1 s; Failure after WAIT_SECONDS."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            found = find()
        except GLib.Error:  # an object that went while we looked
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"no {what} within {WAIT_SECONDS} s")
        pump(0.1)


def application(pid):
    """The accessible application of process `pid`, if it is there yet."""
    if not os.path.exists(f"/proc/{pid}"):
        raise Failure(f"process {pid} ended")
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing_window(app, caption):
    """The program's top-level window with this caption, if it shows."""
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if window is not None and window.get_name() == caption:
            states = window.get_state_set()
            if states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE):
                return window
    return None


def run(main):
    """Runs main(); a Failure is printed and gives exit code 1."""
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
