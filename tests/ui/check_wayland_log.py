#!/usr/bin/python3
"""Reads a Wayland client's protocol log (WAYLAND_DEBUG=client) and checks
that each named window reached the compositor: an xdg_toplevel with that
title and the app_id, configured by the compositor, acknowledged, a buffer
attached and committed after that; then the compositor put the surface on an
output (wl_surface.enter) and answered the frame's callback. The log shows
both sides of the connection, so this is the compositor's word, not the
program's.

Usage: check_wayland_log.py LOG APP_ID TITLE...
"""
import re
import sys

LINE = re.compile(r"^\[\s*[\d.]+\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")
NEW_ID = re.compile(r"new id (\w+)@(\d+)")
OBJECT = re.compile(r"(\w+)@(\d+)")
STRING = re.compile(r'^"(.*)"$')


class Toplevel:
    def __init__(self, xdg_surface):
        self.xdg_surface = xdg_surface
        self.title = None
        self.app_id = None
        self.steps = []  # what happened to it, in order


def check(log, app_id, titles):
    surfaces_of_xdg = {}  # xdg_surface id -> wl_surface id
    toplevel_of_xdg = {}  # xdg_surface id -> Toplevel
    toplevel_of_surface = {}  # wl_surface id -> Toplevel
    toplevels = {}  # xdg_toplevel id -> Toplevel
    callbacks = {}  # wl_callback id -> Toplevel whose commit it waits for
    everything = []
    pending_configure = {}  # xdg_surface id -> serial configured but not yet acknowledged

    for line in log:
        match = LINE.match(line)
        if not match:
            continue
        request, interface, number, message, arguments = match.groups()
        target = (interface, int(number))
        if request and interface == "xdg_wm_base" and message == "get_xdg_surface":
            new = NEW_ID.search(arguments)
            surface = OBJECT.findall(arguments)[-1]
            surfaces_of_xdg[int(new.group(2))] = int(surface[1])
        elif request and interface == "xdg_surface" and message == "get_toplevel":
            new = int(NEW_ID.search(arguments).group(2))
            toplevel = Toplevel(target[1])
            toplevels[new] = toplevel
            toplevel_of_xdg[target[1]] = toplevel
            toplevel_of_surface[surfaces_of_xdg[target[1]]] = toplevel
            everything.append(toplevel)
        elif request and interface == "xdg_toplevel" and message in ("set_title", "set_app_id"):
            toplevel = toplevels.get(target[1])
            text = STRING.match(arguments)
            if toplevel and text:
                setattr(toplevel, "title" if message == "set_title" else "app_id", text.group(1))
        elif request and interface == "xdg_toplevel" and message == "destroy":
            toplevels.pop(target[1], None)
        elif not request and interface == "xdg_surface" and message == "configure":
            if target[1] in toplevel_of_xdg:
                pending_configure[target[1]] = arguments
                toplevel_of_xdg[target[1]].steps.append("configured")
        elif request and interface == "xdg_surface" and message == "ack_configure":
            if pending_configure.pop(target[1], None) == arguments and target[1] in toplevel_of_xdg:
                toplevel_of_xdg[target[1]].steps.append("acknowledged")
        elif request and interface == "xdg_surface" and message == "destroy":
            toplevel_of_xdg.pop(target[1], None)
        elif interface == "wl_surface" and target[1] in toplevel_of_surface:
            toplevel = toplevel_of_surface[target[1]]
            if request and message == "attach" and arguments.startswith("wl_buffer@"):
                toplevel.steps.append("attached")
            elif request and message == "frame":
                callbacks[int(NEW_ID.search(arguments).group(2))] = toplevel
            elif request and message == "commit":
                toplevel.steps.append("committed")
            elif not request and message == "enter" and arguments.startswith("wl_output@"):
                toplevel.steps.append("on an output")
            elif request and message == "destroy":
                del toplevel_of_surface[target[1]]
        elif not request and interface == "wl_callback" and message == "done" and target[1] in callbacks:
            callbacks.pop(target[1]).steps.append("frame done")

    failures = []
    for title in titles:
        windows = [t for t in everything if t.title == title]
        if not windows:
            failures.append(f'no xdg_toplevel titled "{title}"')
            continue
        shown = [t for t in windows if reached_compositor(t)]
        if not shown:
            failures.append(f'the toplevel "{title}" did not reach the compositor; it went {windows[0].steps}')
            continue
        wrong = [t.app_id for t in windows if t.app_id != app_id]
        if wrong:
            failures.append(f'the toplevel "{title}" has the app_id {wrong[0]!r}, not {app_id!r}')
            continue
        print(f'"{title}": app_id {app_id}, configured, acknowledged, buffer attached and committed, '
              'on an output, frame done')
    return failures


def reached_compositor(toplevel):
    """Configured, acknowledged, a buffer attached and committed after that, then
    on an output and a frame done, in this order (other steps may come between)."""
    steps = toplevel.steps
    try:
        acknowledged = steps.index("acknowledged", steps.index("configured"))
        committed = steps.index("committed", steps.index("attached", acknowledged))
    except ValueError:
        return False
    return "on an output" in steps[committed:] and "frame done" in steps[committed:]


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        failures = check(log, sys.argv[2], sys.argv[3:])
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
