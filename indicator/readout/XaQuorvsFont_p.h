// SPDX-License-Identifier: MIT
// The Tahoma font family, shared by the indicator and the programs built
// with it in this project. Not installed.
#pragma once

#include "xaquorvs_export.h"

#include <QFont>
#include <QString>

// Returns "Tahoma" after making sure the font system can find it: where it
// is not installed as a system font, a metric-compatible Tahoma that some
// packages ship is registered with the application; without one, the font
// system substitutes.
XAQUORVS_EXPORT QString XaQuorvsTahomaFamily();

// The readouts' default font, as a face reports it: Tahoma, 14 points.
XAQUORVS_EXPORT QFont XaQuorvsDefaultFont();

// The indicator's drawing font: the default font at the primary screen's
// logical resolution, rounded to whole pixels.
XAQUORVS_EXPORT QFont XaQuorvsDrawingFont();

// A face's font as the readout draws it: the whole font, its size in whole
// pixels at the primary screen's logical resolution, every property set,
// so that the picture measures and draws alike on any device and takes
// nothing from the device's or the application's font.
XAQUORVS_EXPORT QFont XaQuorvsReadoutFont(const QFont &faceFont);
