#!/usr/bin/python3
"""Reads and edits a PlainTextView over AT-SPI, as a screen reader does.

usage: atspi_check.py VIEW_WINDOW_PROGRAM
Run on an X11 display with the accessibility bus (on_x11.sh). Starts the
program with two lines of text, finds its text object on the bus, checks its
text, caret and line reading, inserts text through the editable text
interface and checks the events the program sends about it.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LINES = ["Hello screen reader", "second line"]


def find_text(app):
    for child in app:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_TEXT and child.name == "Document text":
            return child
        found = find_text(child)
        if found:
            return found
    return None


def wait_for_text(name):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                text = find_text(app)
                if text is not None:
                    return text
        time.sleep(0.1)
    raise SystemExit("the view never appeared on the accessibility bus")


def check(what, actual, expected):
    if actual != expected:
        raise SystemExit(f"{what}: {actual!r}, expected {expected!r}")
    print(f"ok   {what}: {actual!r}")


def main():
    program = sys.argv[1]
    process = subprocess.Popen([program] + LINES)
    try:
        view = wait_for_text(program.rsplit("/", 1)[-1])
        text = view.queryText()
        whole = "\r\n".join(LINES)
        check("characters", text.characterCount, len(whole))
        check("text", text.getText(0, -1), whole)
        check("caret", text.caretOffset, LINES[0].index(" "))
        line = text.getTextAtOffset(len(LINES[0]) + 4, pyatspi.TEXT_BOUNDARY_LINE_START)
        check("line at offset", line[0], LINES[1])
        check("state editable", view.getState().contains(pyatspi.STATE_EDITABLE), True)

        events = []

        def heard(event):
            source = event.source
            if source is not None and source.name == view.name and \
                    source.getRole() == pyatspi.ROLE_TEXT:
                events.append((event.type, event.detail1, event.any_data))

        pyatspi.Registry.registerEventListener(heard, "object:text-changed",
                                               "object:text-caret-moved")

        def edit():
            view.queryEditableText().insertText(0, "Say ", 4)
            return False

        GLib.timeout_add(300, edit)
        GLib.timeout_add(1500, lambda: pyatspi.Registry.stop())
        pyatspi.Registry.start()
        check("text after insert", text.getText(0, 10), "Say Hello ")
        inserts = [e for e in events if str(e[0]).startswith("object:text-changed:insert")]
        check("insert event", [(e[1], e[2]) for e in inserts], [(0, "Say ")])
        moves = [e for e in events if str(e[0]).startswith("object:text-caret-moved")]
        check("caret event after insert", bool(moves) and moves[-1][1], 4)
    finally:
        process.terminate()
        process.wait()


if __name__ == "__main__":
    main()
