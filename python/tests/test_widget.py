# SPDX-License-Identifier: MIT
"""The widget as PyQt6 code uses it: in a layout, owned by its parent, set
through properties, heard through signals."""

import gc
import threading

import pytest
from PyQt6.QtGui import QColor, QFont
from PyQt6.QtWidgets import QHBoxLayout, QWidget

from xaquorvs import XaQuorvsIndicator

Kind = XaQuorvsIndicator.Kind
Radix = XaQuorvsIndicator.Radix
FrameStyle = XaQuorvsIndicator.FrameStyle


def test_layout_makes_room_as_the_text_grows(qtbot):
    window = QWidget()
    layout = QHBoxLayout(window)
    indicator = XaQuorvsIndicator()
    layout.addWidget(indicator)
    layout.addStretch()
    qtbot.addWidget(window)
    window.show()
    qtbot.waitExposed(window)

    def settled():
        assert indicator.width() == indicator.sizeHint().width()

    empty = indicator.width()
    indicator.setText('a line much longer than the empty one')
    qtbot.waitUntil(settled)
    grown = indicator.width()
    assert grown > empty
    indicator.setText('short')
    qtbot.waitUntil(settled)
    assert indicator.width() == grown
    indicator.reset()
    qtbot.waitUntil(settled)
    assert indicator.width() == empty


def test_parent_owns_the_widget(qtbot):
    parent = QWidget()
    qtbot.addWidget(parent)
    XaQuorvsIndicator(parent)   # no Python reference kept
    gc.collect()
    found = parent.findChild(XaQuorvsIndicator)
    assert isinstance(found, XaQuorvsIndicator)


@pytest.mark.parametrize('name,value', [
    ('units', 'V'),
    ('textColor', QColor(255, 0, 0)),
    ('backgroundColor', QColor(0, 0, 128)),
    ('frameStyle', FrameStyle.Raised),
    ('radix', Radix.Bits),
    ('kind', Kind.Word),
    ('notation', XaQuorvsIndicator.Notation.SiPrefix),
    ('significantFigures', 5),
    ('channel', 'local://python/keyword'),
])
def test_property_setter_signal_and_keyword(qtbot, name, value):
    indicator = XaQuorvsIndicator()
    qtbot.addWidget(indicator)
    setter = getattr(indicator, 'set' + name[0].upper() + name[1:])
    with qtbot.waitSignal(getattr(indicator, name + 'Changed')) as blocker:
        setter(value)
    assert blocker.args == [value]
    assert getattr(indicator, name)() == value
    assert indicator.property(name) == value

    # PyQt6 sets properties given to the constructor as keywords.
    assert getattr(XaQuorvsIndicator(**{name: value}), name)() == value


def test_value_signals_carry_the_texts(qtbot):
    indicator = XaQuorvsIndicator(units='V', kind=Kind.Word, radix=Radix.Hexadecimal)
    qtbot.addWidget(indicator)
    with qtbot.waitSignals([indicator.textChanged, indicator.displayedValueChanged]) as blocker:
        indicator.setValue(0x1F)
    assert [signal.args for signal in blocker.all_signals_and_args] == [
        ('hex : 001F V',), ('hex : 001F',)]


def test_values_from_python_threads_reach_the_line(qtbot):
    indicator = XaQuorvsIndicator()
    qtbot.addWidget(indicator)
    heard = []
    indicator.textChanged.connect(heard.append)   # a Python slot on the GUI thread

    def feed(first):
        for value in range(first, first + 500):
            indicator.setValue(value)

    feeders = [threading.Thread(target=feed, args=(k * 500,)) for k in range(4)]
    for feeder in feeders:
        feeder.start()
    for feeder in feeders:
        feeder.join()
    last = threading.Thread(target=indicator.setText, args=('done',))
    last.start()
    last.join()
    qtbot.waitUntil(lambda: indicator.text() == 'done')
    assert heard[-1] == 'done'


def test_prefix_and_font(qtbot):
    indicator = XaQuorvsIndicator(units='V', prefixVisible=False)
    qtbot.addWidget(indicator)
    indicator.setValue(12)
    assert not indicator.isPrefixVisible()
    assert indicator.text() == '12 V'
    with qtbot.waitSignal(indicator.prefixVisibleChanged) as blocker:
        indicator.setPrefixVisible(True)
    assert blocker.args == [True]
    assert indicator.text() == 'dec : 12 V'

    # A larger font lays the same line out larger; a style sheet's alike.
    normal = indicator.sizeHint()
    font = QFont()
    font.setPointSize(30)
    indicator.setFont(font)
    large = indicator.sizeHint()
    assert large.height() > 1.5 * normal.height()
    assert large.width() > 1.5 * normal.width()
    assert indicator.text() == 'dec : 12 V'
    indicator.setFont(QFont())
    assert indicator.sizeHint() == normal
    indicator.setStyleSheet('font: 30pt')
    indicator.ensurePolished()
    assert indicator.sizeHint() == large
