# SPDX-License-Identifier: MIT
"""The original API: out-parameters returned, the public suffix field, Release,
and bad arguments raising instead of reaching C++."""

import pytest
from PyQt6 import sip

from xaquorvs import TXaQuorvs, XaQuorvsExtended, XaQuorvsIndicator


def test_display_returns_its_text_and_shows_the_suffix(panel_indicator):
    panel_indicator.FUnits = 'V'
    assert panel_indicator.FUnits == 'V'
    assert panel_indicator.ShowWord(1, 0x1F) == 'hex : 001F'
    assert panel_indicator.Text() == 'hex : 001F V'
    assert panel_indicator.Mode() == 3
    assert isinstance(panel_indicator.Image(), XaQuorvsIndicator)


def test_extended_values_by_their_bits(panel_indicator):
    one = XaQuorvsExtended.fromLongDouble(1.0)
    assert (one.signExponent, one.significand) == (0x3FFF, 1 << 63)
    one.signExponent |= 0x8000
    assert panel_indicator.ShowExtended(one) == 'dec : -1'
    assert panel_indicator.ShowExtended(XaQuorvsExtended()) == 'dec : 0'


@pytest.fixture(params=['floating', 'panel'])
def released(request, host):
    indicator = (TXaQuorvs.CreateFloating() if request.param == 'floating'
                 else TXaQuorvs.CreateInPanel(host))
    indicator.Release()
    return indicator


@pytest.mark.parametrize('use', [
    lambda indicator: indicator.ShowWord(1, 5),
    lambda indicator: indicator.Text(),
    lambda indicator: indicator.FUnits,
    lambda indicator: setattr(indicator, 'FUnits', 'V'),
    lambda indicator: indicator.Release(),
], ids=['display', 'accessor', 'read field', 'write field', 'release again'])
def test_use_after_release_raises(released, use):
    assert sip.isdeleted(released)
    with pytest.raises(RuntimeError, match='deleted'):
        use(released)


def test_release_leaves_the_callers_panel(host):
    TXaQuorvs.CreateInPanel(host).Release()
    assert not sip.isdeleted(host)
    assert host.findChild(XaQuorvsIndicator) is None


@pytest.mark.parametrize('call,error', [
    (lambda i, w: i.ShowInt64(0, 2**63), OverflowError),
    (lambda i, w: i.ShowInt64(0, -2**63 - 1), OverflowError),
    (lambda i, w: i.ShowByte(256, 0), OverflowError),
    (lambda i, w: i.ShowExtended(10**400), OverflowError),
    (lambda i, w: i.ShowExtended(XaQuorvsExtended(1 << 16, 0)), OverflowError),
    (lambda i, w: i.ShowExtended(XaQuorvsExtended.fromLongDouble(10**400)), OverflowError),
    (lambda i, w: w.setValue(2**63), OverflowError),
    (lambda i, w: w.setValue(-2**63 - 1), OverflowError),
    (lambda i, w: w.setValue('5'), TypeError),
    (lambda i, w: TXaQuorvs.CreateInPanel(None), TypeError),
], ids=['int64 above', 'int64 below', 'radix', 'extended', 'extended bits',
        'extended from int', 'widget above',
        'widget below', 'widget text', 'no panel'])
def test_bad_argument_raises(qtbot, panel_indicator, call, error):
    widget = XaQuorvsIndicator()
    qtbot.addWidget(widget)
    before = (panel_indicator.Text(), widget.text())
    with pytest.raises(error):
        call(panel_indicator, widget)
    assert (panel_indicator.Text(), widget.text()) == before
