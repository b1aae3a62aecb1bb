# SPDX-License-Identifier: MIT
"""The table of texts shared with the C++ tests."""

from pathlib import Path

import pytest
from xaquorvs import XaQuorvsExtended

TEXT_TABLE = Path(__file__).resolve().parents[2] / 'tests' / 'data' / 'typed_texts.tsv'


def read_text_table():
    """The rows of the table of texts that the C++ tests read too, as pytest
    parameters (display, radix, value, expected) named as in the table:
    radix None for Extended, value an int or, for Extended, a float or an
    XaQuorvsExtended."""
    rows = []
    lines = TEXT_TABLE.read_text(encoding='utf-8').splitlines()
    lines = [line for line in lines if line and not line.startswith('#')]
    for line in lines[1:]:
        display, radix, value, expected = line.split('\t')
        assert expected[0] == expected[-1] == '"', line
        name = ' '.join((display, radix, value))
        if display == 'Extended' and ':' in value:
            sign_exponent, significand = (int(bits, 16) for bits in value.split(':'))
            extended = XaQuorvsExtended(sign_exponent, significand)
            rows.append(pytest.param(display, None, extended, expected[1:-1], id=name))
        elif display == 'Extended':
            rows.append(pytest.param(display, None, float(value), expected[1:-1], id=name))
        else:
            rows.append(pytest.param(display, int(radix), int(value), expected[1:-1], id=name))
    return rows
