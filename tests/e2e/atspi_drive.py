"""Works the running program through the accessibility interface (AT-SPI), as a screen reader
or an automation tool does: types a ZIP code into the location dialog, closes it, reads the
weather the main window then shows (the status bar's texts, the temperature, the title),
opens the units dialog from the menu, toggles Celsius, reads back both temperature boxes and
quits.

Run inside a D-Bus session: dbus-run-session -- /usr/bin/python3 atspi_drive.py PROGRAM HOME
HOSTS. Prints one "name=value" line per finding; the C++ test around it checks them.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi


def wait_for(find, seconds=30):
    """Polls find() until it answers something, since the tree fills in as windows appear."""
    until = time.time() + seconds
    while time.time() < until:
        try:
            found = find()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(node, name, role=None):
    for child in descendants(node):
        if child.name == name and (role is None or child.getRole() == role):
            return child
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "skyrell":
            return app
    return None


def window(app, title):
    for index in range(app.childCount):
        frame = app.getChildAtIndex(index)
        if frame is not None and frame.name == title and \
                frame.getState().contains(pyatspi.STATE_SHOWING):
            return frame
    return None


def act(node, *names):
    """Runs the first of the named actions the node offers (names differ between toolkits)."""
    actions = node.queryAction()
    offered = [actions.getName(i) for i in range(actions.nActions)]
    for wanted in names:
        for index, name in enumerate(offered):
            if name.lower() == wanted.lower():
                actions.doAction(index)
                return True
    print("no action %s on %s; offered %s" % (names, node.name, offered), file=sys.stderr)
    return False


def checked(node):
    return int(node.getState().contains(pyatspi.STATE_CHECKED))


def shown_text(node):
    """What a screen reader reads of a text: its text interface, else its name."""
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def fresh(node):
    """Forgets what the client cached of node and all below it (names, states): it learns of
    changes only from events, which this driver does not wait on."""
    Atspi.Accessible.clear_cache(node)
    return node


def main_window(app):
    fresh(app)
    for index in range(app.childCount):
        frame = app.getChildAtIndex(index)
        if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME and \
                frame.getState().contains(pyatspi.STATE_SHOWING) and "\u00b0" in frame.name:
            return frame
    return None


def read_weather(app):
    """Once the first station is shown (the title carries its temperature): the texts of the
    status bar, name and text, and the live temperature."""
    frame = wait_for(lambda: main_window(app), 120)
    print("title=%s" % (frame.name if frame else ""))
    if not frame:
        return
    temperature = wait_for(lambda: named(frame, "Temperature", pyatspi.ROLE_LABEL))
    if temperature:
        wait_for(lambda: shown_text(temperature) != "---", 10)
        print("temperature=%s" % shown_text(temperature))
    status = named(frame, "Status")
    # The advisories come after the station's feed.
    wait_for(lambda: any(label.name not in ("No Advisories", "No Alarms", "Loading")
                         for label in descendants(fresh(status))
                         if label.getRole() == pyatspi.ROLE_LABEL), 30)
    for label in descendants(fresh(status)) if status else []:
        if label.getRole() == pyatspi.ROLE_LABEL:
            print("status_name=%s" % label.name)
            print("status_text=%s" % shown_text(label))


def run_program(program, home, hosts, work):
    """Starts the program on its own accessibility bus, runs work(app) on it (app is None when
    it never appeared), then quits it through its menu and prints its exit status."""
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
        work(app)
        # Looked up and pressed again while the tree still changes under the walk.
        if app:
            wait_for(lambda: act(named(app, "Exit", pyatspi.ROLE_MENU_ITEM),
                                 "Press", "Click", "Activate"), 10)
        print("exit=%s" % run.wait(timeout=30))
    finally:
        if run.poll() is None:
            run.kill()
        bus.terminate()
    sys.stdout.flush()


def drive(app):
    settings = app and wait_for(lambda: window(app, "Location Settings"))
    print("location_dialog=%d" % (settings is not None))
    if settings:
        zip_field = wait_for(lambda: named(settings, "ZIP Code", pyatspi.ROLE_TEXT))
        zip_field.queryEditableText().setTextContents("94107")
        act(wait_for(lambda: named(settings, "Close", pyatspi.ROLE_PUSH_BUTTON)), "Press")
        closed = wait_for(lambda: window(app, "Location Settings") is None, 10)
        print("location_closed=%d" % bool(closed))
        read_weather(app)

    units_item = app and wait_for(lambda: named(app, "Units...", pyatspi.ROLE_MENU_ITEM))
    if units_item:
        act(units_item, "Press", "Click", "Activate")
    units = app and wait_for(lambda: window(app, "Units"), 10)
    print("units_dialog=%d" % (units is not None))
    if units:
        celsius = named(units, "\u00b0C", pyatspi.ROLE_CHECK_BOX)
        fahrenheit = named(units, "\u00b0F", pyatspi.ROLE_CHECK_BOX)
        act(celsius, "Toggle", "Press")
        time.sleep(0.5)
        print("units_f=%d" % checked(fahrenheit))
        print("units_c=%d" % checked(celsius))
        act(named(units, "Close", pyatspi.ROLE_PUSH_BUTTON), "Press")
        # The tree changes while the dialog goes; walking it then can fail.
        wait_for(lambda: window(app, "Units") is None, 10)


def main():
    program, home, hosts = sys.argv[1:4]
    run_program(program, home, hosts, drive)


if __name__ == "__main__":
    main()
