// SPDX-License-Identifier: MIT
// Links the readout core and the text core alone, every object of them, with
// Qt Gui and nothing more: a function of the cores that needs Qt Widgets
// fails the link. Then shows a value on a readout without a widget.
#include <QGuiApplication>

#include <cstdio>

#include "XaQuorvsFont_p.h"
#include "XaQuorvsReadout_p.h"

namespace {

struct Face final : XaQuorvsReadoutFace
{
    qreal devicePixelRatio() const override { return 1; }
    void pictureResized(const QSize &size) override { resized = size; }
    void pictureDrawn(const QRect &) override {}
    void changed(Change) override {}

    QSize resized;
};

}   // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    Face face;
    XaQuorvsReadout readout(&face, XaQuorvsDrawingFont());
    readout.clearLineNow();
    readout.setMaximumRefreshRate(0);
    readout.setUnits(QStringLiteral("V"));
    readout.give(XaQuorvsReadout::Value::ofInteger(12));
    const QImage &picture = readout.picture().image();
    if (readout.text() != QLatin1String("dec : 12 V") || readout.spokenLine() != readout.text()
        || face.resized != readout.pictureSize() || picture.isNull()
        || picture.deviceIndependentSize().toSize() != readout.pictureSize()) {
        std::printf("%s, drawn %s\n", qPrintable(readout.text()), qPrintable(readout.spokenLine()));
        return 1;
    }
    return 0;
}
