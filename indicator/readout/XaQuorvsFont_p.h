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

// The indicator's drawing font: Tahoma, 14 points at the primary screen's
// logical resolution, rounded to whole pixels.
XAQUORVS_EXPORT QFont XaQuorvsDrawingFont();

// A face's font as the readout draws it: what the face's font sets (its
// resolve mask) over the drawing font, its size in whole pixels as the
// drawing font's, so that the picture measures and draws alike on any
// device. A font that sets nothing gives the drawing font itself.
XAQUORVS_EXPORT QFont XaQuorvsReadoutFont(const QFont &faceFont);
