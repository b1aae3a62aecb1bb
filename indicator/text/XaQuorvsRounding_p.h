// SPDX-License-Identifier: MIT
// Rounding of exact decimal figures. Not installed.
#pragma once

#include "XaQuorvsExactFigures_p.h"

namespace XaQuorvsText {

// Figures rounded at one place: value = 0.digits x 10^exponent, the figures
// past count being zeros; count 0 is a value rounded to zero.
struct Rounded
{
    char digits[MaxExactFigures];
    int count = 0;
    int exponent = 0;
};

// The first `keep` figures (keep below figures.limit), rounded once to
// nearest with ties to even. Keep may be zero or negative, a place above the
// first figure: the value then rounds to zero or to one unit of that place.
// A carry out of the first figure gives 1000... and raises the exponent.
Rounded RoundFigures(const Figures &figures, int keep);

// Adds one to the last of the first `count` figures; a carry out of the
// first makes the figures 1000... and raises the decimal exponent.
void RoundUp(char *digits, int count, int &exponent);

}   // namespace XaQuorvsText
