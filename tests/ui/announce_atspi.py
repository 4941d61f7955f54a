#!/usr/bin/python3
"""Records what a screen reader is sent by Tesvana after a change:
the notifications that show, which screen readers speak wherever the focus
is.

With the X input focus on the main window: the highest temperature gets the
focus, the cursor goes to its start and Delete turns "70" into "0"; then the
inverter list gets the focus and "Enert" is typed, which finds "Enertrón
Solete 2500", the inverter that gives no result. Each change must be told
once, with the results the labels then show (a list's change with its new
entry first), and the list's pop-up, which does not show, must tell
nothing of its entries while the typing moves through them. Exit code 0
when so, 1 with the reason otherwise; what was sent is printed.

Usage: announce_atspi.py PROGRAM (started here, and killed at the end)
"""
import atexit
import re
import subprocess
import sys

from atspi_support import MAIN_CAPTION, Atspi, Failure, GLib, application, pump, run, showing_window, wait_for

RESULTS = re.compile(r"^Serie mínima: \d+\. Serie máxima: \d+\. Paralelo máx\.: \d+\. Paneles máx\.: \d+\.$")
UNUSABLE = "Enertrón Solete 2500. Sin resultados: el inversor elegido no se puede usar en el cálculo."

said = []  # the texts of the notifications shown, in order
list_items = []  # the focus and selection changes told of list entries


def on_list_item(event):
    try:
        if event.source.get_role() == Atspi.Role.LIST_ITEM:
            list_items.append(f"{event.type} {event.source.get_name()}")
    except GLib.Error:
        pass


def on_showing(event):
    if event.detail1 != 1:
        return
    try:
        if event.source.get_role() == Atspi.Role.NOTIFICATION:
            said.append(event.source.get_name())
    except GLib.Error:
        pass


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def find(window, predicate):
    for child in children(window):
        if child is not None and predicate(child):
            return child
    return None


def focus(accessible):
    Atspi.Component.grab_focus(accessible)
    wait_for(f'the focus on "{accessible.get_name()}"',
             lambda: accessible.get_state_set().contains(Atspi.StateType.FOCUSED))


def keys(*args):
    subprocess.run(["xdotool", *args], check=True)


def result_names(window):
    names = [c.get_name() for c in children(window) if c is not None and c.get_role() == Atspi.Role.LABEL]
    return [n for n in names if n.split(":")[0] in ("Serie mínima", "Serie máxima", "Paralelo máx.", "Paneles máx.")]


def settle():
    """Waits until nothing more is sent (the program says a burst of changes
    once, after its keyboard input interval, 0.4 s); returns what was."""
    pump(1.5)
    got = list(said)
    said.clear()
    for text in got:
        print(f"notification: {text}")
    return got


def main():
    # Listening before the program starts, as a screen reader does: the
    # toolkit sends only the events someone listens to, and learns of a
    # listener that comes while it starts up only by chance.
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    # A screen reader listens to these; the toolkit tells them of a closed
    # list's pop-up too unless the program keeps them back.
    items = Atspi.EventListener.new(on_list_item)
    items.register("object:state-changed:focused")
    items.register("object:state-changed:selected")
    program = subprocess.Popen([sys.argv[1]])
    atexit.register(program.kill)
    pid = program.pid
    app = wait_for(f"accessible application of process {pid}", lambda: application(pid))
    window = wait_for(f'main window "{MAIN_CAPTION}"', lambda: showing_window(app, MAIN_CAPTION))
    x_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{MAIN_CAPTION}$"],
                              check=True, capture_output=True, text=True).stdout.split()[0]
    keys("windowfocus", "--sync", x_window)
    wait_for("the main window to be active", lambda: window.get_state_set().contains(Atspi.StateType.ACTIVE))

    tmax = find(window, lambda a: a.get_name() == "Temperatura máxima")
    if tmax is None:
        raise Failure('no "Temperatura máxima" in the main window')
    focus(tmax)
    keys("key", "Home")
    if settle():
        raise Failure("something was said before anything changed")
    keys("key", "Delete")
    got = settle()
    expected = ". ".join(result_names(window)) + "."
    if len(got) != 1:
        raise Failure(f"a keystroke in Tmax sent {len(got)} notifications, not one")
    if not RESULTS.match(got[0]) or got[0] != expected:
        raise Failure(f'told "{got[0]}", while the results read "{expected}"')

    # The list's caption "&Inversor:" takes the keyboard there.
    inverters = find(window, lambda a: a.get_role() == Atspi.Role.COMBO_BOX)
    keys("key", "alt+i")
    wait_for("the focus on the inverter list", lambda: inverters.get_state_set().contains(Atspi.StateType.FOCUSED))
    settle()
    list_items.clear()
    keys("type", "--delay", "50", "Enert")
    got = settle()
    if list_items:
        raise Failure(f"the closed list's pop-up told {list_items}")
    if inverters.get_name() != "Enertrón Solete 2500":
        raise Failure(f'"Enert" chose "{inverters.get_name()}"')
    if not got or got[-1] != UNUSABLE:
        raise Failure(f'after "Enert" the last notification was {got[-1:]}, not "{UNUSABLE}"')
    print("PASS: each change was told once, in words")


if __name__ == "__main__":
    run(main)
