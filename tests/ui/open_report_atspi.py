#!/usr/bin/python3
"""Opens and closes the report window of a running Tesvana through the
accessibility interface (AT-SPI), as a screen reader user would: where no
input can be injected, as on a headless Wayland compositor.

Waits for the main window, presses "Más información", waits for "Información
ampliada" to show, presses its "Cerrar" and waits for it to go, the main
window staying. Exit code 0 when all happened, 1 with the reason otherwise.

Usage: open_report_atspi.py PID
"""
import sys

import pyatspi
from gi.repository import Gio, GLib

from atspi_support import MAIN_CAPTION, Failure, application, run, showing_window, wait_for

REPORT_CAPTION = "Información ampliada"


def button(window, name):
    return pyatspi.findDescendant(
        window, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == name)


def press(accessible):
    """The button's "Press" action, sent without waiting for its answer: the
    toolkit answers when the click's handler returns, and "Más información"
    returns only when the modal report window closes."""
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in names:
        raise Failure(f'"{accessible.name}" has no Press action, only {names}')
    if not accessible.getState().contains(pyatspi.STATE_ENABLED):
        raise Failure(f'"{accessible.name}" is disabled')
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    message = Gio.DBusMessage.new_method_call(accessible.app.bus_name, accessible.path, "org.a11y.atspi.Action",
                                              "DoAction")
    message.set_body(GLib.Variant("(i)", (names.index("Press"),)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    bus.send_message(message, Gio.DBusSendMessageFlags.NONE)
    bus.flush_sync()
    bus.close_sync()


def main():
    pid = int(sys.argv[1])
    app = wait_for(f"accessible application of process {pid}", lambda: application(pid))
    main_window = wait_for(f'main window "{MAIN_CAPTION}"', lambda: showing_window(app, MAIN_CAPTION))
    print(f'main window shows: "{main_window.name}"')

    more = button(main_window, "Más información")
    if more is None:
        raise Failure('no "Más información" button in the main window')
    press(more)
    report = wait_for(f'report window "{REPORT_CAPTION}" after "Más información"',
                      lambda: showing_window(app, REPORT_CAPTION))
    print(f'report window shows: "{report.name}"')

    close = button(report, "Cerrar")
    if close is None:
        raise Failure('no "Cerrar" button in the report window')
    press(close)
    wait_for(f'"{REPORT_CAPTION}" to close after "Cerrar"', lambda: showing_window(app, REPORT_CAPTION) is None)
    if showing_window(app, MAIN_CAPTION) is None:
        raise Failure('"Cerrar" closed the main window too')
    print('"Cerrar" closed the report window; the main window stays')


if __name__ == "__main__":
    run(main)
