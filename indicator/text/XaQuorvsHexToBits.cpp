// SPDX-License-Identifier: MIT
#include "XaQuorvsRoutines.h"

#include "XaQuorvsIntegerText_p.h"

// Each of "0"-"9" and "A"-"F" becomes its four bits and a blank; every other
// character, lower case and blanks included, adds nothing. A text of blanks
// and control characters alone therefore gives an empty result.
QString HexToBits(const QString &S)
{
    QString result;
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        int v = -1;
        if (u >= '0' && u <= '9')
            v = u - '0';
        else if (u >= 'A' && u <= 'F')
            v = u - 'A' + 10;
        if (v < 0)
            continue;
        char group[5];
        XaQuorvsText::AppendBits(group, v);
        result += QLatin1String(group, 5);
    }
    return result;
}
