// SPDX-License-Identifier: MIT
#pragma once

#include <QUiLoader>

/// A form loader that creates readouts itself, so that a screen needs no
/// Designer plugin at run time.
class XaQuorvsViewLoader : public QUiLoader
{
    Q_OBJECT

public:
    explicit XaQuorvsViewLoader(QObject *parent = nullptr);

    QWidget *createWidget(const QString &className, QWidget *parent = nullptr,
                          const QString &name = QString()) override;
};
