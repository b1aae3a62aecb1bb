// SPDX-License-Identifier: MIT
#include "XaQuorvsViewLoader.h"

#include <XaQuorvsIndicator.h>

// Makes the readouts named in a form directly and leaves other class names to QUiLoader's own
// creation.
XaQuorvsViewLoader::XaQuorvsViewLoader(QObject *parent) : QUiLoader(parent) {}

QWidget *XaQuorvsViewLoader::createWidget(const QString &className, QWidget *parent,
                                          const QString &name)
{
    if (className == QLatin1String("XaQuorvsIndicator")) {
        auto *readout = new XaQuorvsIndicator(parent);
        // The base call is bypassed here, so the name is set by hand.
        readout->setObjectName(name);
        return readout;
    }
    return QUiLoader::createWidget(className, parent, name);
}
