"""Starts Orca as its own command does (/usr/bin/orca, whose main() runs
here), with two changes a test needs:

- another Orca of the same user (a developer's own, another test's) neither
  stops this one from starting nor is stopped by it: Orca's check for
  others is left out, and the process keeps its name, which is what others
  look for;
- its debug file is written line by line (Orca opens it with a buffer and
  writes it when the buffer fills), so the test reads what was spoken as it
  is spoken.

Usage: orca_start.py --debug-file FILE [Orca's other options]
"""
import builtins
import sys
import types

# The command is a script without a .py name: read and run as a module of ours.
ORCA_COMMAND = "/usr/bin/orca"
command = types.ModuleType("orca_command")
command.__file__ = ORCA_COMMAND
with builtins.open(ORCA_COMMAND, encoding="utf-8") as source:
    exec(compile(source.read(), ORCA_COMMAND, "exec"), command.__dict__)
command.otherOrcas = lambda: []
command.setProcessName = lambda name: None


def line_buffered_open(file, mode="r", *args, **kwargs):
    """Orca's main() opens the debug file with open(name, "w"): here line-buffered."""
    if mode == "w" and not args and not kwargs:
        return builtins.open(file, mode, buffering=1, encoding="utf-8")
    return builtins.open(file, mode, *args, **kwargs)


command.open = line_buffered_open  # a global of the command's module, found before the builtin
sys.argv[0] = "orca"
sys.exit(command.main())
