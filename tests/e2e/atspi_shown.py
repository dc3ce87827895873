"""Reads what the running program shows through the accessibility interface (AT-SPI), as a
screen reader does: for each text given, whether a control of the program shows it (a label,
a table cell, a window title), then quits the program through its menu.

Run inside a D-Bus session: dbus-run-session -- /usr/bin/python3 atspi_shown.py PROGRAM HOME
HOSTS SECONDS TEXT... The program's data folder is HOME/home. Prints one "shown:TEXT=0|1" line
per text and "exit=STATUS"; the C++ test around it checks them.
"""
import os
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_drive import descendants, run_program, wait_for  # noqa: E402


def shows(app, text):
    """Whether a control shows the text: a message or a table cell by its name, a text field
    by its content. Nodes that go away during the walk are passed over."""
    for node in descendants(app):
        try:
            if node.name == text:
                return True
            if node.getRole() == pyatspi.ROLE_TEXT and node.queryText().getText(0, -1) == text:
                return True
        except Exception:
            continue
    return False


def main():
    program, home, hosts, seconds = sys.argv[1:5]
    texts = sys.argv[5:]

    def read(app):
        for text in texts:
            found = app and wait_for(lambda: shows(app, text), float(seconds))
            print("shown:%s=%d" % (text, 1 if found else 0))

    run_program(program, home, hosts, read)


if __name__ == "__main__":
    main()
