// SPDX-License-Identifier: MIT
// What assistive technology gets from a readout item: static text whose
// name is the item's Accessible.name where one is set, else the line shown,
// and whose description is Accessible.description with the states and limits
// of the value. Not installed.
#pragma once

#include <QAccessible>
#include <QAccessibleObject>

class XaQuorvsQuickIndicator;

class XaQuorvsQuickAccessible : public QAccessibleObject
{
public:
    explicit XaQuorvsQuickAccessible(XaQuorvsQuickIndicator *item);

    // Installs, once, the factory that gives readout items this interface.
    static void installFactory();
    // Makes the item a node of the accessible tree of its window, as QML's
    // Accessible attached property does (a no-op once it is).
    static void attach(XaQuorvsQuickIndicator *item);
    // Tell assistive technology, where it listens.
    static void lineChanged(XaQuorvsQuickIndicator *item);
    static void statesChanged(XaQuorvsQuickIndicator *item);

    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;
    QWindow *window() const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

private:
    XaQuorvsQuickIndicator *item() const;
    // A property of the item's Accessible attached object; null where none.
    QVariant attached(const char *name) const;
};
