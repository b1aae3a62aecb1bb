// SPDX-License-Identifier: MIT
/// \file
/// Routines of the indicator that need no indicator object.
#pragma once

#include <QString>

#include "xaquorvs_export.h"

class QImage;

/// "1F" -> "0001 1111 ": each character 0-9 or A-F becomes its four bits and
/// a blank; anything else (lower case included) is skipped.
XAQUORVS_EXPORT QString HexToBits(const QString &S);

/// Frame around the whole bitmap, less inset on the right and bottom:
/// style 0 none, 1 raised (white top-left, black bottom-right), 2 sunken.
XAQUORVS_EXPORT void DrawFrame(QImage &Bitmap, quint8 Style, quint8 Inset);
