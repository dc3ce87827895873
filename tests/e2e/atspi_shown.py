"""Reads what the running program shows through the accessibility interface (AT-SPI), as a
screen reader does: for each text given, whether a control of the program shows it (a label,
a table cell, a window title), then quits the program through its menu.

Run inside a D-Bus session: dbus-run-session -- /usr/bin/python3 atspi_shown.py PROGRAM HOME
HOSTS SECONDS TEXT... The program's data folder is HOME/home. Prints one "shown:TEXT=0|1" line
per text and "exit=STATUS"; the C++ test around it checks them.
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_drive import act, application, descendants, named, wait_for  # noqa: E402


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
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    time.sleep(1)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       SKYRELL_HOME=os.path.join(home, "home"), SKYRELL_HOSTS=hosts,
                       SKYRELL_TEST_LOG=os.path.join(home, "test.log"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"))
    run = subprocess.Popen([program], cwd=home, env=environment)
    try:
        app = wait_for(application)
        print("application=%d" % (app is not None))
        for text in texts:
            found = app and wait_for(lambda: shows(app, text), float(seconds))
            print("shown:%s=%d" % (text, 1 if found else 0))
        if app:
            wait_for(lambda: act(named(app, "Exit", pyatspi.ROLE_MENU_ITEM),
                                 "Press", "Click", "Activate"), 10)
        print("exit=%s" % run.wait(timeout=30))
    finally:
        if run.poll() is None:
            run.kill()
        bus.terminate()
    sys.stdout.flush()


if __name__ == "__main__":
    main()
