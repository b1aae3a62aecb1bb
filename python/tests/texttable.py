"""The table of texts shared with the C++ tests."""

from pathlib import Path

TEXT_TABLE = Path(__file__).resolve().parents[2] / 'tests' / 'data' / 'typed_texts.tsv'


def read_text_table():
    """The rows (display, radix, value, expected) of the table of texts that
    the C++ tests read too: radix None for Extended, value an int or, for
    Extended, a float."""
    rows = []
    lines = TEXT_TABLE.read_text(encoding='utf-8').splitlines()
    lines = [line for line in lines if line and not line.startswith('#')]
    for line in lines[1:]:
        display, radix, value, expected = line.split('\t')
        assert expected[0] == expected[-1] == '"', line
        if display == 'Extended':
            rows.append((display, None, float(value), expected[1:-1]))
        else:
            rows.append((display, int(radix), int(value), expected[1:-1]))
    return rows
