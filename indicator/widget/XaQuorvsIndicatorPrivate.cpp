#include "XaQuorvsIndicator_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsHost_p.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>

XaQuorvsIndicatorPrivate::XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner)
    : q(owner), readout(this, XaQuorvsReadoutFont(owner->font()))
{
    createMenu();
}

// ---------------------------------------------------------------------------
// The face of the readout

qreal XaQuorvsIndicatorPrivate::devicePixelRatio() const
{
    return q->devicePixelRatioF();
}

void XaQuorvsIndicatorPrivate::pictureResizing()
{
    if (host)
        host->pictureResizing();
}

void XaQuorvsIndicatorPrivate::pictureResized(const QSize &size)
{
    // A layout gives the widget its new size hint; a widget that no layout
    // manages (a host's panel, a window of its own) sizes itself.
    q->updateGeometry();
    const QWidget *parent = q->parentWidget();
    if (!parent || !parent->layout())
        q->resize(size);
    updateOpaque();
    if (host)
        host->pictureResized(size);
}

void XaQuorvsIndicatorPrivate::pictureDrawing()
{
    if (host)
        host->pictureDrawing();
}

void XaQuorvsIndicatorPrivate::pictureDrawn(const QString &line)
{
    q->update(readout.changedArea());
    setAccessibleLine(line);
}

// The picture is drawn in paintEvent(), so a readout that is not painted
// (hidden, minimised, scrolled out of view) is not drawn either. A host
// reads the picture itself: every drawing is done at once for it.
bool XaQuorvsIndicatorPrivate::drawsWhenShown() const
{
    return host == nullptr;
}

void XaQuorvsIndicatorPrivate::shownTextChanged(const QString &text)
{
    Q_EMIT q->textChanged(text);
}

void XaQuorvsIndicatorPrivate::shownValueChanged(const QString &value)
{
    Q_EMIT q->displayedValueChanged(value);
}

// A state began or ended: assistive technology is told.
void XaQuorvsIndicatorPrivate::statesChanged()
{
    if (QAccessible::isActive()) {
        QAccessibleEvent event(q, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// While the picture covers the whole widget, Qt need not paint the parent
// beneath it first; a widget larger than its picture shows the parent's
// background around it.
void XaQuorvsIndicatorPrivate::updateOpaque()
{
    const QSizeF covered = readout.picture().image().deviceIndependentSize();
    q->setAttribute(Qt::WA_OpaquePaintEvent,
                    covered.width() >= q->width() && covered.height() >= q->height());
}

// The line, as a screen reader reads it; a new one is announced as a change
// of the text, and as a new name where the line names the readout.
void XaQuorvsIndicatorPrivate::setAccessibleLine(const QString &text)
{
    if (spoken == text)
        return;
    const QString before = spoken;
    spoken = text;
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(q);
    if (face && face->text(QAccessible::Name) == text) {
        QAccessibleEvent event(q, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextUpdateEvent event(q, 0, before, text);
    QAccessible::updateAccessibility(&event);
}

// ---------------------------------------------------------------------------
// Colour menu

void XaQuorvsIndicatorPrivate::createMenu()
{
    auto *popup = new QMenu(q);
    popup->setObjectName(QStringLiteral("Menu"));
    const struct
    {
        const char *name;
        int tag;
    } items[] = {{"M_TXT", 1}, {"M_FON", 2}, {"M_COPY", 3}};
    for (const auto &item : items) {
        auto *action = new QAction(popup);
        action->setObjectName(QLatin1String(item.name));
        action->setData(item.tag);
        QObject::connect(action, &QAction::triggered, q, [this, action] { menuItemClick(action); });
        popup->addAction(action);
    }
    // Ctrl+C (or the platform's copy key) while the readout has focus.
    QAction *copy = popup->actions().constLast();
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    q->addAction(copy);
    menu = popup;
    translateMenu();
}

void XaQuorvsIndicatorPrivate::translateMenu()
{
    if (!menu || menuTextsKept)
        return;
    const struct
    {
        const char *name;
        QString caption;
    } items[] = {{"M_TXT", XaQuorvsIndicator::tr("Text Colour…")},
                 {"M_FON", XaQuorvsIndicator::tr("Background Colour…")},
                 {"M_COPY", XaQuorvsIndicator::tr("Copy")}};
    for (const auto &item : items) {
        if (QAction *action = menu->findChild<QAction *>(QLatin1String(item.name)))
            action->setText(item.caption);
    }
}

void XaQuorvsIndicatorPrivate::keepMenuTexts(const QString &textColour, const QString &background)
{
    menuTextsKept = true;
    if (!menu)
        return;
    if (QAction *action = menu->findChild<QAction *>(QStringLiteral("M_TXT")))
        action->setText(textColour);
    if (QAction *action = menu->findChild<QAction *>(QStringLiteral("M_FON")))
        action->setText(background);
}

void XaQuorvsIndicatorPrivate::removeCopyItem()
{
    if (!menu)
        return;
    if (QAction *copy = menu->findChild<QAction *>(QStringLiteral("M_COPY"))) {
        q->removeAction(copy);
        delete copy;
    }
}

void XaQuorvsIndicatorPrivate::copyLine() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(readout.text());
}

QColor XaQuorvsIndicatorPrivate::pickColor(const QColor &colour)
{
    // The dialog opens on the colour in force, so confirming without a
    // choice keeps it.
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(colour);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedColor();
    return colour;
}

void XaQuorvsIndicatorPrivate::menuItemClick(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    if (!item)
        return;
    const int tag = item->data().toInt();
    if (tag == 3) {
        copyLine();
        return;
    }
    if (tag != 1 && tag != 2)
        return;
    // The dialog runs a modal loop; stop if the readout is deleted meanwhile.
    const QPointer<XaQuorvsIndicator> alive(q);
    const bool text = tag == 1;
    const QColor chosen = pickColor(text ? readout.look().text : readout.look().background);
    if (!alive)
        return;
    // Confirmed or not, the picture is drawn again.
    const bool changed = text ? readout.setTextColor(chosen) : readout.setBackgroundColor(chosen);
    if (!changed) {
        readout.redraw();
        return;
    }
    if (text)
        Q_EMIT q->textColorChanged(chosen);
    else
        Q_EMIT q->backgroundColorChanged(chosen);
    Q_EMIT q->colorsChanged();
}
