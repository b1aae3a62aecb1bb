// SPDX-License-Identifier: MIT
#include "XaQuorvsRounding_p.h"

namespace XaQuorvsText {

// Rounds a decimal expansion in one step: RoundFigures copies the kept figures, decides from
// everything behind them and leaves a carry to RoundUp. There 199 becomes 200, while 999 becomes
// 100 with the exponent one higher, so the count of figures stays the same.
void RoundUp(char *digits, int count, int &exponent)
{
    int i = count - 1;
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        digits[0] = '1';
        ++exponent;
    }
}

Rounded RoundFigures(const Figures &figures, int keep)
{
    Q_ASSERT(keep < figures.limit);
    Rounded rounded;
    rounded.exponent = figures.exponent;
    if (keep < 0)
        return rounded;   // below half a unit of that place
    const auto figure = [&figures](int i) { return i < figures.count ? figures.text[i] : '0'; };
    for (int i = 0; i < keep; ++i)
        rounded.digits[i] = figure(i);
    rounded.count = keep;
    const char next = figure(keep);
    bool beyond = figures.sticky;
    for (int i = keep + 1; i < figures.count && !beyond; ++i)
        beyond = figures.text[i] != '0';
    // On an exact tie an odd last figure goes up: to one figure, 25 stays 2 and 35 becomes 4. With
    // keep 0 nothing precedes the tie, which counts as even and gives zero.
    const bool odd = keep > 0 && (rounded.digits[keep - 1] - '0') % 2 == 1;
    if (next > '5' || (next == '5' && (beyond || odd))) {
        if (keep > 0) {
            RoundUp(rounded.digits, keep, rounded.exponent);
        } else {
            rounded.digits[0] = '1';
            rounded.count = 1;
            ++rounded.exponent;
        }
    }
    return rounded;
}

}   // namespace XaQuorvsText
