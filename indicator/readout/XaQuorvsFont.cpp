// SPDX-License-Identifier: MIT
#include "XaQuorvsFont_p.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

QString XaQuorvsTahomaFamily()
{
    const QString family = QStringLiteral("Tahoma");
    if (!QFontDatabase::hasFamily(family)) {
        // Only a font file found among the shared data folders is added, and
        // only where the system has no Tahoma of its own.
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("wine/fonts/tahoma.ttf"));
        if (!file.isEmpty())
            QFontDatabase::addApplicationFont(file);
    }
    return family;
}

namespace {

// Points at the primary screen's logical resolution, in whole pixels.
int pixelsOf(qreal points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return qMax(1, qRound(points * dpi / 72.0));
}

}   // namespace

QFont XaQuorvsDefaultFont()
{
    return QFont(XaQuorvsTahomaFamily(), 14);
}

QFont XaQuorvsDrawingFont()
{
    return XaQuorvsReadoutFont(XaQuorvsDefaultFont());
}

QFont XaQuorvsReadoutFont(const QFont &faceFont)
{
    QFont font = faceFont;
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(pixelsOf(font.pointSizeF()));
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}
