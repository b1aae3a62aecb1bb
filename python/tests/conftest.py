# SPDX-License-Identifier: MIT
"""Fixtures of the xaquorvs module's tests, run by pytest-qt on the offscreen
platform unless another is asked for."""

import os

os.environ.setdefault('QT_QPA_PLATFORM', 'offscreen')

import pytest
from PyQt6 import sip
from PyQt6.QtCore import QLocale
from PyQt6.QtWidgets import QFrame, QWidget

from xaquorvs import TXaQuorvs


@pytest.fixture(autouse=True)
def c_locale():
    """The floating-point display writes the default locale's decimal point."""
    QLocale.setDefault(QLocale.c())


@pytest.fixture
def host(qtbot):
    """A shown window with a panel for an indicator of the original API."""
    window = QWidget()
    window.resize(700, 200)
    panel = QFrame(window)
    panel.setGeometry(8, 96, 641, 57)
    qtbot.addWidget(window)
    window.show()
    yield panel   # the window lives until the test ends


@pytest.fixture
def panel_indicator(host):
    indicator = TXaQuorvs.CreateInPanel(host)
    yield indicator
    if not sip.isdeleted(indicator):
        indicator.Release()
