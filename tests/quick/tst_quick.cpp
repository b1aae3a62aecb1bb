// SPDX-License-Identifier: MIT
// The Qt Quick tests (tst_*.qml in this folder) with a probe for what QML
// cannot see itself: the accessible interface of an item, the clipboard,
// and how many textures an item made.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

#include <XaQuorvsQuickIndicator.h>

#include "XaQuorvsQuickIndicator_p.h"

class Probe : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QString accessibleName(QObject *item) const
    {
        return text(item, QAccessible::Name);
    }
    Q_INVOKABLE QString accessibleDescription(QObject *item) const
    {
        return text(item, QAccessible::Description);
    }
    Q_INVOKABLE bool isStaticText(QObject *item) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face && face->role() == QAccessible::StaticText;
    }
    // The accessible tree of the window reaches the item.
    Q_INVOKABLE bool inAccessibleTree(QObject *item) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        QAccessibleInterface *parent = face ? face->parent() : nullptr;
        return parent && parent->indexOfChild(face) >= 0;
    }
    // The value property given a C++ double, which QML would give as an
    // integer where it is whole.
    Q_INVOKABLE void setDoubleValue(QObject *item, double value) const
    {
        item->setProperty("value", QVariant(value));
    }
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE int uploads(QObject *item) const
    {
        auto *readout = qobject_cast<XaQuorvsQuickIndicator *>(item);
        return readout ? XaQuorvsQuickIndicatorPrivate::get(readout)->uploads : -1;
    }

private:
    static QString text(QObject *item, QAccessible::Text which)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(which) : QStringLiteral("<no interface>");
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *)
    {
        qmlRegisterSingletonInstance("XaQuorvsTest", 1, 0, "Probe", &probe);
    }

private:
    Probe probe;
};

QUICK_TEST_MAIN_WITH_SETUP(quick, Setup)

#include "tst_quick.moc"
