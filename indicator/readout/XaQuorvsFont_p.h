// The Tahoma font family, shared by the indicator and the programs built
// with it in this project. Not installed.
#pragma once

#include <QFont>
#include <QString>

// Returns "Tahoma" after making sure the font system can find it: where it
// is not installed as a system font, a metric-compatible Tahoma that some
// packages ship is registered with the application; without one, the font
// system substitutes.
QString XaQuorvsTahomaFamily();

// The indicator's drawing font: Tahoma, 14 points at the primary screen's
// logical resolution, rounded to whole pixels.
QFont XaQuorvsDrawingFont();
