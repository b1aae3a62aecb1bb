// SPDX-License-Identifier: MIT
#include "XaQuorvsIndicator_p.h"

#include "XaQuorvsFont_p.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>

XaQuorvsIndicatorPrivate::XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner)
    : q(owner), readout(this, XaQuorvsReadoutFont(XaQuorvsDefaultFont()))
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

void XaQuorvsIndicatorPrivate::pictureDrawn(const QRect &changed)
{
    q->update(changed);
}

void XaQuorvsIndicatorPrivate::changed(Change what)
{
    using C = Change;
    const XaQuorvsLook &look = readout.look();
    switch (what) {
    case C::Units:
        Q_EMIT q->unitsChanged(readout.units());
        break;
    case C::TextColor:
        Q_EMIT q->textColorChanged(look.text);
        break;
    case C::BackgroundColor:
        Q_EMIT q->backgroundColorChanged(look.background);
        break;
    case C::FrameStyle:
        Q_EMIT q->frameStyleChanged(q->frameStyle());
        break;
    case C::Radix:
        Q_EMIT q->radixChanged(q->radix());
        break;
    case C::Kind:
        Q_EMIT q->kindChanged(q->kind());
        break;
    case C::Notation:
        Q_EMIT q->notationChanged(q->notation());
        break;
    case C::Decimals:
        Q_EMIT q->decimalsChanged(q->decimals());
        break;
    case C::SignificantFigures:
        Q_EMIT q->significantFiguresChanged(q->significantFigures());
        break;
    case C::DigitGrouping:
        Q_EMIT q->digitGroupingChanged(readout.digitGrouping());
        break;
    case C::PrefixVisible:
        Q_EMIT q->prefixVisibleChanged(readout.prefixVisible());
        break;
    case C::MaximumRefreshRate:
        Q_EMIT q->maximumRefreshRateChanged(readout.maximumRefreshRate());
        break;
    case C::StaleTimeout:
        Q_EMIT q->staleTimeoutChanged(readout.staleTimeout());
        break;
    case C::LowLimit:
        Q_EMIT q->lowLimitChanged(readout.lowLimit());
        break;
    case C::HighLimit:
        Q_EMIT q->highLimitChanged(readout.highLimit());
        break;
    case C::AlarmTextColor:
        Q_EMIT q->alarmTextColorChanged(look.alarmText);
        break;
    case C::AlarmBackgroundColor:
        Q_EMIT q->alarmBackgroundColorChanged(look.alarmBackground);
        break;
    case C::Text:
        Q_EMIT q->textChanged(readout.text());
        break;
    case C::DisplayedValue:
        Q_EMIT q->displayedValueChanged(readout.displayedValue());
        break;
    case C::Stale:
        Q_EMIT q->staleChanged(readout.isStale());
        break;
    case C::Connected:
        Q_EMIT q->connectedChanged(readout.isConnected());
        break;
    case C::Channel:
        Q_EMIT q->channelChanged(readout.channelAddress());
        break;
    case C::States:
        // Assistive technology hears that the description changed.
        if (QAccessible::isActive()) {
            QAccessibleEvent event(q, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        break;
    }
}

// The new line is announced as a change of the text, and as a new name
// where the line names the readout.
void XaQuorvsIndicatorPrivate::spokenLineChanged(const QString &before)
{
    if (!QAccessible::isActive())
        return;
    const QString &line = readout.spokenLine();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(q);
    if (accessible && accessible->text(QAccessible::Name) == line) {
        QAccessibleEvent event(q, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextUpdateEvent event(q, 0, before, line);
    QAccessible::updateAccessibility(&event);
}

namespace {

// Keeps the readouts' default as the font of their class for the life of
// the application object. QApplication::setFont(font) without a class
// clears every class's font: the readouts' default is set again as soon as
// control returns to the event loop (the application hears of the new font
// before Qt clears the class fonts), so that the application's font never
// becomes theirs.
class ClassFontKeeper final : public QObject
{
public:
    explicit ClassFontKeeper(QCoreApplication *application) : QObject(application)
    {
        setDefault();
        application->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            QMetaObject::invokeMethod(this, &ClassFontKeeper::keep, Qt::QueuedConnection);
        return false;
    }

    // Where the class has no font of its own any more, Qt gives it the
    // application's.
    void keep()
    {
        if (QApplication::font("XaQuorvsIndicator") == QApplication::font())
            setDefault();
    }

private:
    static void setDefault() { QApplication::setFont(XaQuorvsDefaultFont(), "XaQuorvsIndicator"); }
};

}   // namespace

void XaQuorvsIndicatorPrivate::adoptClassFont()
{
    static QPointer<ClassFontKeeper> keeper;
    if (qApp && !keeper)
        keeper = new ClassFontKeeper(qApp);
    else if (keeper)
        keeper->keep();   // before the event loop took up a new application font
    // QWidget's constructor resolved the font before this widget was an
    // XaQuorvsIndicator: resolved again, it takes the class's font, with
    // whatever its parents or a style sheet set over it.
    if (!q->testAttribute(Qt::WA_SetFont))
        q->setFont(QFont());
}

void XaQuorvsIndicatorPrivate::setHost(XaQuorvsIndicatorHost *newHost)
{
    host = newHost;
    if (!host)
        return;
    readout.setMaximumRefreshRate(0);
    readout.forgetSize();
    removeCopyItem();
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
    // Confirmed or not, the picture is drawn again; a new colour is told
    // by the readout, then as a choice of colours.
    const bool changed = text ? readout.setTextColor(chosen) : readout.setBackgroundColor(chosen);
    if (!changed) {
        readout.redraw();
        return;
    }
    Q_EMIT q->colorsChanged();
}
