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
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_command", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_command", loader)
command = importlib.util.module_from_spec(spec)
loader.exec_module(command)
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
