# SPDX-License-Identifier: MIT
"""Channels from Python: written from any Python thread, shared by address,
kept alive by their Python objects, shown by readouts through the property
channel."""

import gc
import threading

import pytest
from PyQt6.QtCore import QEvent, QPoint
from PyQt6.QtGui import QHelpEvent
from PyQt6.QtWidgets import QApplication, QToolTip

from xaquorvs import XaQuorvsChannel, XaQuorvsExtended, XaQuorvsIndicator


def readout_on(qtbot, address):
    readout = XaQuorvsIndicator(channel=address)
    qtbot.addWidget(readout)
    return readout


def tooltip(readout):
    """The tooltip the readout gives where the pointer rests on it."""
    where = QPoint(2, 2)
    QApplication.sendEvent(readout, QHelpEvent(QEvent.Type.ToolTip, where,
                                               readout.mapToGlobal(where)))
    text = QToolTip.text()
    QToolTip.hideText()
    return text


def test_readout_shows_the_last_value_of_writer_threads(qtbot):
    address = 'local://python/threads'
    readout = readout_on(qtbot, address)
    reference = XaQuorvsIndicator()
    qtbot.addWidget(reference)
    start = threading.Barrier(4)
    errors = []

    def write(first):
        try:
            channel = XaQuorvsChannel.open(address)
            start.wait(timeout=30)
            for n in range(2000):
                channel.setValue(first + n / 4)
        except Exception as e:   # pragma: no cover - reported below
            errors.append(e)

    threads = [threading.Thread(target=write, args=(1000.0 * k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []

    # Whichever write came last is the channel's value, and the readout's.
    last = XaQuorvsChannel.open(address).value()
    assert isinstance(last, float)
    reference.setValue(last)
    qtbot.waitUntil(lambda: readout.text() == reference.text())

    # A later write from a thread of its own shows too.
    writer = threading.Thread(target=lambda: XaQuorvsChannel.open(address).setValue(1.5))
    writer.start()
    writer.join()
    reference.setValue(1.5)
    qtbot.waitUntil(lambda: readout.text() == reference.text())


def test_simulated_channel_shows_changing_values(qtbot):
    readout = readout_on(qtbot, 'sim://sine?period=2')
    assert readout.channel() == 'sim://sine?period=2'
    assert readout.property('channel') == 'sim://sine?period=2'
    qtbot.waitUntil(lambda: readout.displayedValue() != '')
    first = readout.displayedValue()
    qtbot.waitUntil(lambda: readout.displayedValue() != first)
    assert readout.isConnected()


@pytest.mark.parametrize('write,value,expected', [
    ('setValue', 1.5, 1.5),
    ('setValue', 3, 3),                      # an int stays an integer
    ('setValue', -2**63, -2**63),
    ('setValue', True, 1),
    ('setValue', 3.0, 3.0),                  # a float stays floating-point
    ('setUnsignedValue', 2**64 - 1, 2**64 - 1),
    ('setValue', XaQuorvsExtended(0x4002, 0xC800000000000000), 12.5),
    ('setValue', XaQuorvsExtended(0xFFFF, 1 << 63), float('-inf')),
    ('setValue', XaQuorvsExtended(0x0001, 1 << 63), 0.0),   # below the double range
    ('setText', 'open', 'open'),
])
def test_same_address_is_the_same_channel(write, value, expected):
    first = XaQuorvsChannel.open('local://python/shared')
    second = XaQuorvsChannel.open('local://python/shared')
    getattr(first, write)(value)
    got = second.value()
    assert got == expected
    assert type(got) is type(expected)
    assert first == second and hash(first) == hash(second)
    assert first != XaQuorvsChannel.open('local://python/other')


@pytest.mark.parametrize('value', [2**63, -2**63 - 1])
def test_int_beyond_64_bits_overflows(value):
    channel = XaQuorvsChannel.open('local://python/overflow')
    with pytest.raises(OverflowError):
        channel.setValue(value)
    with pytest.raises(OverflowError):
        channel.setUnsignedValue(-1)
    assert channel.value() is None


def test_python_object_keeps_the_channel_alive():
    address = 'local://python/lifetime'
    holder = XaQuorvsChannel.open(address)
    XaQuorvsChannel.open(address).setValue(7)   # a handle released at once
    gc.collect()
    assert XaQuorvsChannel.open(address).value() == 7
    assert holder.address() == address

    del holder
    gc.collect()
    # The last holder gone, the address opens a new, empty channel.
    assert XaQuorvsChannel.open(address).value() is None


def test_channel_is_not_made_directly():
    with pytest.raises(TypeError):
        XaQuorvsChannel()
    assert {'local', 'sim'} <= set(XaQuorvsChannel.schemes())


def test_readout_follows_connection_and_error(qtbot):
    channel = XaQuorvsChannel.open('local://python/state')
    readout = readout_on(qtbot, 'local://python/state')
    assert channel.isConnected() and channel.errorString() == ''

    channel.setConnected(False)
    qtbot.waitUntil(lambda: not readout.isConnected())
    channel.setConnected(True)
    qtbot.waitUntil(readout.isConnected)

    channel.setError('pump offline')
    assert not channel.isConnected() and channel.errorString() == 'pump offline'
    qtbot.waitUntil(lambda: not readout.isConnected())
    assert 'pump offline' in tooltip(readout)
    channel.setError('')
    assert channel.isConnected()
    qtbot.waitUntil(readout.isConnected)


@pytest.mark.parametrize('address,fault', [
    ('foo://x', '"foo"'),
    ('sim://wobble', '"wobble"'),
    ('sim://sine?period=0', 'period'),
    ('sim://sine?bogus=1', '"bogus"'),
    ('sim://counter?type=int8', '"int8"'),
    ('local://', 'name'),
])
def test_bad_address_names_the_fault(qtbot, address, fault):
    channel = XaQuorvsChannel.open(address)
    assert not channel.isConnected()
    assert fault in channel.errorString()
    readout = readout_on(qtbot, address)
    qtbot.waitUntil(lambda: not readout.isConnected())
    assert fault in tooltip(readout)
