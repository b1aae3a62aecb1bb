# SPDX-License-Identifier: MIT
"""Both faces of the indicator against the table of texts that the C++ tests
check: the original API's typed displays, and the widget set to the same
kind and radix."""

import pytest

from xaquorvs import XaQuorvsIndicator

from texttable import read_text_table

ROWS = read_text_table()


@pytest.mark.parametrize('display,radix,value,expected', ROWS)
def test_original_api(panel_indicator, display, radix, value, expected):
    panel_indicator.FUnits = 'ед.'
    if display == 'Extended':
        text = panel_indicator.ShowExtended(value)
    else:
        text = getattr(panel_indicator, 'Show' + display)(radix, value)
    assert text == expected
    assert panel_indicator.Text() == expected + ' ед.'


# The widget knows the three radices only.
WIDGET_ROWS = [row for row in ROWS if row.values[1] in (None, 0, 1, 2)]


@pytest.mark.parametrize('display,radix,value,expected', WIDGET_ROWS)
def test_widget(qtbot, display, radix, value, expected):
    indicator = XaQuorvsIndicator(units='ед.')
    qtbot.addWidget(indicator)
    if display != 'Extended':
        # A float or an XaQuorvsExtended always goes to the floating-point
        # display, an int to the display of the widget's kind.
        indicator.setKind(XaQuorvsIndicator.Kind[display])
        indicator.setRadix(XaQuorvsIndicator.Radix(radix))
    indicator.setValue(value)
    assert indicator.displayedValue() == expected
    assert indicator.text() == expected + ' ед.'
