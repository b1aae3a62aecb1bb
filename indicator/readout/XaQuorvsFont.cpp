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

QFont XaQuorvsDrawingFont()
{
    constexpr int points = 14;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont font(XaQuorvsTahomaFamily());
    font.setPixelSize(qMax(1, qRound(points * dpi / 72.0)));
    return font;
}
