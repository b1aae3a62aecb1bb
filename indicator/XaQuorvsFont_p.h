// The Tahoma font family, shared by the indicator and the programs built
// with it in this project. Not installed.
#pragma once

#include <QString>

// Returns "Tahoma" after making sure the font system can find it: where it
// is not installed as a system font, a metric-compatible Tahoma that some
// packages ship is registered with the application; without one, the font
// system substitutes.
QString XaQuorvsTahomaFamily();
