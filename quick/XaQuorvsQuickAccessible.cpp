// SPDX-License-Identifier: MIT
#include "XaQuorvsQuickAccessible_p.h"

#include "XaQuorvsQuickIndicator.h"
#include "XaQuorvsQuickIndicator_p.h"

#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace {

// Answers accessibility queries for readout items. Qt calls the installed factory with a class
// name and an object, and a matching item gets an interface that keeps no copy of the item's data:
// parent, rectangle, states and texts are worked out from the live item at each call. Changes go
// the other way, as events sent through static methods that need only the item. The factory must
// be installed before an item is queried, which the item's constructor sees to.
QAccessibleInterface *readoutFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("XaQuorvsQuickIndicator") && object)
        return new XaQuorvsQuickAccessible(static_cast<XaQuorvsQuickIndicator *>(object));
    return nullptr;
}

// QML's Accessible attached type, as Qt Quick registers it; null before Qt
// Quick's types are registered.
const QMetaObject *accessibleAttachedType()
{
    // An unknown name gives an invalid QMetaType, whose metaObject() is null, so callers must
    // check the result.
    return QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
}

// With create false this only looks the attached object up, and returns null where the item has
// none.
QObject *accessibleAttached(const QObject *item, bool create)
{
    const QMetaObject *type = accessibleAttachedType();
    if (!type)
        return nullptr;
    auto *object = const_cast<QObject *>(item);
    return qmlAttachedPropertiesObject(object, qmlAttachedPropertiesFunction(object, type), create);
}

}   // namespace

XaQuorvsQuickAccessible::XaQuorvsQuickAccessible(XaQuorvsQuickIndicator *item)
    : QAccessibleObject(item)
{}

void XaQuorvsQuickAccessible::installFactory()
{
    // Each item's constructor comes through here; the static local's initializer runs only on the
    // first call, so the factory is not added again per item.
    static const bool installed = [] {
        QAccessible::installFactory(readoutFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void XaQuorvsQuickAccessible::attach(XaQuorvsQuickIndicator *item)
{
    accessibleAttached(item, true);
}

void XaQuorvsQuickAccessible::lineChanged(XaQuorvsQuickIndicator *item)
{
    if (!QAccessible::isActive())
        return;
    // A new line changes the value, and also the name where no Accessible.name is set, because
    // text() then falls back to the same line. Hence two events.
    QAccessibleEvent value(item, QAccessible::ValueChanged);
    QAccessible::updateAccessibility(&value);
    QAccessibleEvent name(item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void XaQuorvsQuickAccessible::statesChanged(XaQuorvsQuickIndicator *item)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(item, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

XaQuorvsQuickIndicator *XaQuorvsQuickAccessible::item() const
{
    return static_cast<XaQuorvsQuickIndicator *>(object());
}

QVariant XaQuorvsQuickAccessible::attached(const char *name) const
{
    // Passing false keeps a mere query from creating the attached object.
    const QObject *accessible = accessibleAttached(item(), false);
    return accessible ? accessible->property(name) : QVariant();
}

// The nearest item above that is in the accessible tree, or the window
// where the item sits in the window's content item.
QAccessibleInterface *XaQuorvsQuickAccessible::parent() const
{
    QQuickItem *above = item()->parentItem();
    const QQuickWindow *window = item()->window();
    while (above) {
        // The window stands in for its content item, so this test must come before the query on
        // the item itself.
        if (window && above == window->contentItem())
            return QAccessible::queryAccessibleInterface(item()->window());
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(above))
            return accessible;
        above = above->parentItem();
    }
    return window ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
}

// The readout is a leaf: the null child, count of 0 and index of -1 have to agree.
QAccessibleInterface *XaQuorvsQuickAccessible::child(int) const
{
    return nullptr;
}
int XaQuorvsQuickAccessible::childCount() const
{
    return 0;
}
int XaQuorvsQuickAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}
QAccessibleInterface *XaQuorvsQuickAccessible::focusChild() const
{
    return nullptr;
}
QWindow *XaQuorvsQuickAccessible::window() const
{
    return item()->window();
}

QRect XaQuorvsQuickAccessible::rect() const
{
    const QQuickItem *readout = item();
    if (!readout->window())
        return QRect();
    const QRectF local(0, 0, readout->width(), readout->height());
    // Mapping to the scene takes in the scaling and position of the ancestors. A scene corner at
    // (10.4, 20.6) rounds to (10, 21); in a window whose origin is at (100, 200) on screen, it
    // becomes (110, 221).
    const QRectF scene = readout->mapRectToScene(local);
    return QRect(readout->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessible::Role XaQuorvsQuickAccessible::role() const
{
    return QAccessible::StaticText;
}

QAccessible::State XaQuorvsQuickAccessible::state() const
{
    const QQuickItem *readout = item();
    QAccessible::State state;
    state.readOnly = true;
    state.focusable = readout->activeFocusOnTab();
    state.focused = readout->hasActiveFocus();
    state.invisible = !readout->isVisible();
    // An item can be visible within a hidden window, so the window is asked too.
    if (readout->window() && !readout->window()->isVisible())
        state.invisible = true;
    return state;
}

QString XaQuorvsQuickAccessible::text(QAccessible::Text t) const
{
    const XaQuorvsReadout &readout = XaQuorvsQuickIndicatorPrivate::get(item())->readout;
    switch (t) {
    case QAccessible::Name: {
        const QString own = attached("name").toString();
        // A name set in QML replaces the line here, but the line can still be read as the Value.
        return own.isEmpty() ? readout.spokenLine() : own;
    }
    case QAccessible::Value:
        return readout.spokenLine();
    case QAccessible::Description:
        return readout.accessibleDescription(attached("description").toString());
    default:
        return QString();
    }
}
