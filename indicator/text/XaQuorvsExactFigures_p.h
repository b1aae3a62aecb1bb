// SPDX-License-Identifier: MIT
// The exact decimal figures of a binary floating-point value, from integer
// arithmetic alone. Not installed.
#pragma once

#include <QtGlobal>

namespace XaQuorvsText {

// How the decimal figures of a floating-point value are worked out: Fastest
// uses 128-bit integers where the compiler has them and the value fits them,
// and the big-integer arithmetic elsewhere; Portable uses the big-integer
// arithmetic alone, as every compiler without 128-bit integers does. Both
// give the same figures.
enum class Arithmetic { Fastest, Portable };

// The most figures one expansion keeps: 20 integer figures and 18 decimals
// of the fixed notation, and the figure that rounds them.
constexpr int MaxExactFigures = 39;

// The first `limit` significant figures of a positive value, and whether
// anything non-zero follows them: value = 0.figures... x 10^exponent.
struct Figures
{
    explicit Figures(int figureLimit) : limit(figureLimit)
    {
        Q_ASSERT(figureLimit > 0 && figureLimit <= MaxExactFigures);
    }

    bool full() const { return count >= limit; }
    void add(char figure)
    {
        if (count < limit)
            text[count++] = figure;
        else if (figure != '0')
            sticky = true;
    }

    char text[MaxExactFigures];
    int limit;   // at most MaxExactFigures
    int count = 0;
    int exponent = 0;
    bool sticky = false;   // something non-zero follows the last figure
};

// The exact figures of significand x 2^power, significand non-zero.
void ExactFigures(quint64 significand, int power, Arithmetic arithmetic, Figures &figures);

}   // namespace XaQuorvsText
