# SPDX-License-Identifier: MIT
"""Reads a Designer screen in the viewer as a screen reader does: over AT-SPI,
from another process. Each readout must be found by its label's text as its
name, with the line it shows as its text. Run under tests/with_atspi.sh, which
provides the X display and the accessibility bus.

Usage: screen_reader.py VIEWER_PROGRAM
"""
import os
import subprocess
import sys
import tempfile
import time
from xml.sax.saxutils import escape

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Two labelled readouts on constant simulated channels, and a third readout
# whose label names it through Designer's buddy property too.
SCREEN = """<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="screen">
  <layout class="QFormLayout" name="rows">
{rows}
  </layout>
 </widget>
</ui>
"""
ROW = """   <item row="{row}" column="0">
    <widget class="QLabel" name="label{row}">
     <property name="text"><string>{label}</string></property>
     <property name="buddy"><cstring>readout{row}</cstring></property>
    </widget>
   </item>
   <item row="{row}" column="1">
    <widget class="XaQuorvsIndicator" name="readout{row}">
     <property name="channel" stdset="0"><string>{address}</string></property>
     <property name="units"><string>{units}</string></property>
    </widget>
   </item>
"""
READOUTS = [
    # label, address, units, the line a reader must hear
    ("Supply &voltage", "sim://sine?amplitude=0&offset=24&type=int32", "V", "dec : 24 V"),
    ("Pressure", "sim://sine?amplitude=0&offset=-3&type=int16", "bar", "dec : -3 bar"),
    ("Pump ${PUMP} speed", "sim://sine?amplitude=0&offset=1450&type=uint16", "rpm", "dec : 1450 rpm"),
]
# What a reader says as the name: the label's text without its mnemonic
# marker, with the macro given on the command line substituted.
NAMES = ["Supply voltage", "Pressure", "Pump 3 speed"]


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def heard(app):
    """Name and text of every node that has a text of its own."""
    found = {}
    for node in walk(app):
        try:
            if "Text" in node.get_interfaces():
                found[node.get_name()] = Atspi.Text.get_text(node, 0, -1)
        except gi.repository.GLib.Error:
            continue
    return found


def main():
    viewer = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        screen = os.path.join(work, "pump.ui")
        with open(screen, "w", encoding="utf-8") as out:
            rows = "".join(ROW.format(row=row, label=escape(label), address=escape(address),
                                      units=escape(units))
                           for row, (label, address, units, _) in enumerate(READOUTS))
            out.write(SCREEN.format(rows=rows))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        process = subprocess.Popen([viewer, screen, "-m", "PUMP=3"], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            expected = {name: line for name, (_, _, _, line) in zip(NAMES, READOUTS)}
            found = {}
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and process.poll() is None:
                app = application(process.pid)
                if app is not None:
                    found = heard(app)
                    if all(found.get(name) == line for name, line in expected.items()):
                        print("read:", "; ".join(f"{n}: {found[n]}" for n in NAMES))
                        return 0
                time.sleep(0.2)
            print("the screen reader did not hear every readout by its label", file=sys.stderr)
            print("expected:", expected, file=sys.stderr)
            print("heard:", found, file=sys.stderr)
            if process.poll() is not None:
                print("the viewer ended:", process.stdout.read().decode(errors="replace"),
                      file=sys.stderr)
            return 1
        finally:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


if __name__ == "__main__":
    sys.exit(main())
