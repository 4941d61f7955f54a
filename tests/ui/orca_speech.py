#!/usr/bin/python3
"""What Orca says over Tesvana, compared with what a blind user must hear.

Orca runs already (orca_xvfb.sh starts it) and writes its debug file line by
line. This starts the program with one own module, gives its window the
keyboard and types as a user does, with xdotool; after each step it waits
until Orca has been quiet for a while and reads the "SPEECH OUTPUT" lines
Orca wrote meanwhile:

- at start, the window's name with its keys (F1...), then the inverter list
  with its chosen entry;
- a name typed into a list at 150 ms a key: one notification, after the
  echo of the last key, naming the entry it reached and then the results;
  no entry the typing passed through;
- the arrows in a list: each change named, or one notification for arrows
  pressed in a burst;
- an own module named with "propio";
- the temperatures, focused, spoken whole ("-10", "70"), and two keys typed
  0.39 s apart into one of them said once, after the last.

Then it prints, for every key that changed something, how long after Orca
had the key the program told the new results (Orca's timestamps).
Exit code 0 when all is heard as it must be, 1 with the reasons otherwise;
what Orca said is printed either way.

Usage: orca_speech.py PROGRAM DEBUG_FILE PROGRAM_LOG DATA_FOLDER
"""
import datetime
import os
import re
import subprocess
import sys
import time

CAPTION = "Tesvana para venta a red - Quirvel S.A."
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")
STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - (.*)$")
RESULTS = r"Serie mínima: [^.]+\. Serie máxima: [^.]+\. Paralelo máx\.: [^.]+\. Paneles máx\.: [^.]+\."
QUIET_SECONDS = 1.5  # Orca silent this long: a step has been said
STEP_SECONDS = 20  # at most this long for a step to be said


class Failure(Exception):
    pass


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


class DebugFile:
    """Orca's debug file, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self._partial = ""
        self._offset = 0

    def read(self):
        try:
            with open(self.path, "rb") as file:
                file.seek(self._offset)
                data = file.read()
        except FileNotFoundError:
            return
        self._offset += len(data)
        text = self._partial + data.decode("utf-8", errors="replace")
        *complete, self._partial = text.split("\n")
        self.lines.extend(complete)

    def said(self, start=0):
        """(time of day in seconds, text) of each SPEECH OUTPUT line from line `start`."""
        spoken = []
        for line in self.lines[start:]:
            match = SPEECH.match(line)
            if match:
                spoken.append((seconds_of_day(*match.group(1, 2, 3)), match.group(4).strip()))
        return spoken


def keys(*args):
    subprocess.run(["xdotool", *args], check=True)


def type_text(text, seconds_a_key):
    # xdotool waits half its delay between a key's press and release, half after.
    keys("type", "--delay", str(int(seconds_a_key * 2000)), text)


def cpu_seconds(pid):
    """User and system time of process `pid` so far, or None when it is not there."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except (OSError, TypeError):
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# What each step cost: (step, keys typed, seconds, the program's CPU
# seconds, Orca's CPU seconds).
costs = []


def step(debug, what, action, keys_typed=0, program=None):
    """Runs action() and returns what Orca said for it (the texts in order).
    With a program, the CPU time it and Orca took for the step, until Orca
    fell quiet, is kept in `costs`."""
    start = len(debug.lines)
    orca = os.environ.get("TESVANA_ORCA_PID")
    began = time.monotonic()
    before = (cpu_seconds(program.pid) if program else None, cpu_seconds(orca))
    action()
    deadline = time.monotonic() + STEP_SECONDS
    last_count, last_change = -1, time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        debug.read()
        count = len(debug.said(start))
        if count != last_count:
            last_count, last_change = count, time.monotonic()
        elif time.monotonic() - last_change >= QUIET_SECONDS:
            break
    after = (cpu_seconds(program.pid) if program else None, cpu_seconds(orca))
    if program and None not in before + after:
        costs.append((what, keys_typed, time.monotonic() - began, after[0] - before[0], after[1] - before[1]))
    said = [text for _, text in debug.said(start)]
    print(f"--- {what}")
    for text in said:
        print(f"    {text}")
    return said


def notifications(said):
    return [text[len("notificación "):] for text in said if text.startswith("notificación ")]


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, reason):
        if not condition:
            self.failures.append(reason)
            print(f"    FAIL: {reason}")

    def one_announcement(self, said, entry, after_echo=None):
        """Exactly one notification, `entry` then the results, after the echo of the last key."""
        told = notifications(said)
        self.expect(len(told) == 1, f"{len(told)} notifications, not one: {told}")
        if not told:
            return
        expected = (re.escape(entry) + r"\. " if entry else "") + RESULTS + "$"
        self.expect(re.match(expected, told[-1]), f'"{told[-1]}" is not "{entry}" then the results')
        if after_echo is None:  # a key Orca does not echo
            return
        echoes = [i for i, text in enumerate(said) if text == after_echo]
        announced = max(i for i, text in enumerate(said) if text.startswith("notificación "))
        self.expect(echoes and echoes[-1] < announced, f'the notification came before the echo of "{after_echo}"')


def start_program(program, log, data):
    environment = dict(os.environ, XDG_DATA_HOME=data, QT_QPA_PLATFORM="xcb")
    environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)  # on because Orca runs, as for a user
    process = subprocess.Popen([program], env=environment, stdout=log, stderr=subprocess.STDOUT)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{re.escape(CAPTION)}$"],
                            check=True, capture_output=True, text=True, timeout=30).stdout.split()[0]
    return process, window


# The program's answer to a key, as Orca receives it: the entry of a list,
# the text of a box, a result's new name.
ANSWER = re.compile(r"EVENT MANAGER: object:\S+ for \[(label|combo box|text|list item) \|")


def key_answers(debug, start):
    """For each key Orca had from line `start` on, the milliseconds until the
    last thing the program told before the next key (the list's entry, the
    box's text, the results' new names), when it told any."""
    timed = []
    key = None  # the key being read from the debug file
    pressed = None  # (name, time of day) of the latest key pressed
    answered = None  # time of day of the latest answer to it
    for line in debug.lines[start:]:
        stripped = line.strip()
        if stripped.startswith("KEYBOARD_EVENT:"):
            key = {"pressed": stripped.endswith("type=ATSPI_KEY_PRESSED_EVENT")}
        elif key is not None and stripped.startswith("event_string=("):
            key["name"] = stripped[len("event_string=("):-1]
        elif key is not None and stripped.startswith("time="):
            if key["pressed"] and key.get("name") not in ("Shift_L", "Shift_R", None):
                if pressed and answered is not None:
                    timed.append((pressed[0], (answered - pressed[1]) * 1000))
                moment = datetime.datetime.fromtimestamp(float(stripped[len("time="):]))
                pressed = (key["name"], seconds_of_day(moment.hour, moment.minute,
                                                       moment.second + moment.microsecond / 1e6))
                answered = None
            key = None
        elif pressed:
            match = STAMP.match(line)
            if match and ANSWER.search(match.group(4)):
                answered = seconds_of_day(*match.group(1, 2, 3))
    if pressed and answered is not None:
        timed.append((pressed[0], (answered - pressed[1]) * 1000))
    return timed


def main():
    program, debug_path, log_path, data = sys.argv[1:5]
    debug = DebugFile(debug_path)
    deadline = time.monotonic() + 60
    while not any("ORCA: Starting ATSPI registry." in line for line in debug.lines):
        if time.monotonic() > deadline:
            raise Failure("Orca did not start within 60 s")
        time.sleep(0.2)
        debug.read()
    # Orca's greeting said before the program starts.
    step(debug, "Orca started", lambda: None)
    checks = Checks()
    with open(log_path, "w") as log:
        from_start = len(debug.lines)
        process = None

        def start():
            nonlocal process
            process, window = start_program(program, log, data)
            keys("windowfocus", "--sync", window)

        try:
            said = step(debug, "the program starts and its window gets the keyboard", start)
            text = " | ".join(said)
            checks.expect(re.search(r"F1: informe detallado\. F2: página web de Quirvel\. "
                                    r"F3: comprobación de la instalación\. Ctrl\+Mayús\+C: componentes propios\.", text),
                          "the window's keys were not told when it opened")
            checks.expect(re.search(r"Inversor:.*\| PowerOne/Quirvel TRV-3300-OUTD-ES\.", text),
                          "the inverter list's chosen entry was not said when it got the focus")
            checks.expect(not notifications(said), "a notification at start")

            # The inverter list has the focus. A name typed at 150 ms a key.
            said = step(debug, 'typed into the inverter list: "Fronius IG 2"',
                        lambda: type_text("Fronius IG 2", 0.15), 12, process)
            checks.one_announcement(said, "Fronius IG 20", "2")
            checks.expect(not any(text.startswith(("Fronius IG 15", "Lista con")) for text in said),
                          "an entry the typing passed through was said")
            for entry in ("Fronius IG 30", "Fronius IG 40"):
                said = step(debug, "Down", lambda: keys("key", "Down"), 1, process)
                checks.one_announcement(said, entry)
            # Three arrows in a burst: one notification, the last entry.
            said = step(debug, "Down Down Down, 0.3 s apart",
                        lambda: keys("key", "--delay", "300", "Down", "Down", "Down"), 3, process)
            checks.one_announcement(said, "Fronius IG Plus 50")

            # What the program and Orca cost doing nothing, to take off the steps' costs.
            said = step(debug, "nothing typed for 3 s", lambda: time.sleep(3), 0, process)
            checks.expect(not said, "something was said while nothing was typed")
            said = step(debug, "Tab to the module list", lambda: keys("key", "Tab"))
            checks.expect(re.search(r"Módulo:.*\| Quirvel KTV-330-6MA\.", " | ".join(said)),
                          "the module list's chosen entry was not said when it got the focus")
            said = step(debug, 'typed into the module list: "Quirvel KTV-410"',
                        lambda: type_text("Quirvel KTV-410", 0.15), 15, process)
            checks.one_announcement(said, "Quirvel KTV-410-6MH", "0")
            said = step(debug, 'typed into the module list: "Lumbrera", an own module',
                        lambda: type_text("Lumbrera", 0.15), 8, process)
            checks.one_announcement(said, "Lumbrera LB-300M (propio)", "a")

            said = step(debug, "Tab to Tmin", lambda: keys("key", "Tab"))
            checks.expect(any(re.match(r"-10( |\.|$)", text) for text in said), 'Tmin was not spoken "-10"')
            checks.expect(not any(re.match(r"-1( |\.|$)", text) for text in said), 'Tmin was spoken "-1"')
            said = step(debug, "Tab to Tmax", lambda: keys("key", "Tab"))
            checks.expect(any(re.match(r"70( |\.|$)", text) for text in said), 'Tmax was not spoken "70"')
            checks.expect(not any(re.match(r"7( |\.|$)", text) for text in said), 'Tmax was spoken "7"')
            # Its text is selected: "65" typed over it, the keys 0.39 s apart.
            said = step(debug, 'typed into Tmax: "65", 0.39 s a key', lambda: type_text("65", 0.39), 2, process)
            checks.one_announcement(said, "", "5")
        finally:
            if process is not None:
                process.kill()
                process.wait()

    print("--- how long after Orca had each key the program had told all it changed (Orca's clock)")
    timed = key_answers(debug, from_start)
    for name, ms in timed:
        print(f"    {name:>10} {ms:6.1f} ms")
    if timed:
        values = sorted(ms for _, ms in timed)
        print(f"    {len(values)} keys: median {values[len(values) // 2]:.1f} ms, most {values[-1]:.1f} ms")
    idle = [(seconds, program, orca) for _, count, seconds, program, orca in costs if count == 0]
    if idle:
        seconds, program_idle, orca_idle = idle[0]
        print(f"--- CPU time a key, until Orca fell quiet, less what doing nothing costs "
              f"({program_idle * 1000 / seconds:.1f} ms/s the program, {orca_idle * 1000 / seconds:.1f} ms/s Orca); "
              "the clock ticks every 10 ms: the program's, Orca's")
        for what, count, seconds, program_cpu, orca_cpu in costs:
            if count:
                program_ms = (program_cpu - program_idle / idle[0][0] * seconds) * 1000 / count
                orca_ms = (orca_cpu - orca_idle / idle[0][0] * seconds) * 1000 / count
                print(f"    {program_ms:6.1f} ms {orca_ms:7.1f} ms  {what} ({count} keys, {seconds:.1f} s)")
    if checks.failures:
        raise Failure("; ".join(checks.failures))
    print("PASS: Orca said what the user must hear")


if __name__ == "__main__":
    try:
        main()
    except (Failure, subprocess.SubprocessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
