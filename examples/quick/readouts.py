# SPDX-License-Identifier: MIT
"""Main.qml from Python: the same readouts, fed by a timer through their
value property. The module XaQuorvs must be installed (a shared build) where
QML finds it: in Qt's QML folder with the prefix /usr, else through
QML_IMPORT_PATH. Usage: python3 readouts.py [SECONDS]"""
import itertools
import math
import sys
from pathlib import Path

from PyQt6.QtCore import QObject, QTimer, QUrl
from PyQt6.QtGui import QGuiApplication
from PyQt6.QtQml import QQmlApplicationEngine

app = QGuiApplication(sys.argv)
engine = QQmlApplicationEngine()
engine.load(QUrl.fromLocalFile(str(Path(__file__).with_name("Main.qml"))))
if not engine.rootObjects():
    sys.exit(1)
window = engine.rootObjects()[0]
readouts = {name: window.findChild(QObject, name)
            for name in ("supply", "status", "samples", "frequency")}

ticks = itertools.count()


def feed():
    count = next(ticks)
    t = count / 20
    readouts["supply"].setProperty("value", 12.0 + 0.8 * math.sin(t))
    readouts["status"].setProperty("value", count & 0xFFFF)
    readouts["samples"].setProperty("value", count * 1000)
    readouts["frequency"].setProperty("value", 50e3 * (1 + 0.01 * math.cos(t)))


timer = QTimer(interval=50, timeout=feed)
timer.start()
if len(sys.argv) > 1:
    QTimer.singleShot(int(float(sys.argv[1]) * 1000), app.quit)
app.exec()
sys.exit(0 if readouts["supply"].property("text") else 1)
