// SPDX-License-Identifier: MIT
// Links the text core alone, every object of it, with Qt Core and nothing
// more: a function of the core that needs Qt Gui or Qt Widgets fails the
// link. Then checks that the texts are there without a GUI.
#include <QString>

#include <cstdio>

#include "XaQuorvsDisplayLines_p.h"
#include "XaQuorvsRoutines.h"

int main()
{
    QString word;
    XaQuorvsText::IntegerDisplay(XaQuorvsText::Word, 1, 255, word);
    const QString floating = XaQuorvsText::FloatingDisplay(
        XaQuorvsExtended{0x3FFF, quint64(1) << 63});
    const QString bits = HexToBits(QStringLiteral("1F"));
    if (word != QLatin1String("hex : 00FF") || floating != QLatin1String("dec : 1")
        || bits != QLatin1String("0001 1111 ")) {
        std::printf("%s | %s | %s\n", qPrintable(word), qPrintable(floating), qPrintable(bits));
        return 1;
    }
    return 0;
}
