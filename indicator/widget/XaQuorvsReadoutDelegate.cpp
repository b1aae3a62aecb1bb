// SPDX-License-Identifier: MIT
#include "XaQuorvsReadoutDelegate.h"

#include "XaQuorvsChannelModel_p.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QDateTime>
#include <QList>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// Around the picture in its cell, where the highlight shows.
constexpr int CellMargin = 2;

}   // namespace

// Settings and painting state of the delegate. Part of it is mutable because paint() and
// sizeHint() are const, yet have to arm the timer and enlarge the stored sizes.
class XaQuorvsReadoutDelegatePrivate
{
public:
    // In milliseconds. 0 turns the highlight off; the setter lets no negative value in.
    int highlightDuration = 1000;
    QColor highlightColor = QColor(255, 140, 0);
    // The grow-only size hints, per column.
    mutable QList<QSize> columnSizes;
    // The end of the first highlight to end, and the view to repaint then:
    // the cells still highlighted arm it again as they are painted.
    mutable QTimer highlightEnd;
    // A QPointer, since the view may be deleted while the timer runs; the timeout then finds null
    // and does nothing.
    mutable QPointer<QWidget> highlighted;
};

XaQuorvsReadoutDelegate::XaQuorvsReadoutDelegate(QObject *parent)
    : QStyledItemDelegate(parent), d(std::make_unique<XaQuorvsReadoutDelegatePrivate>())
{
    // Each start gives one timeout. While highlighted cells remain, the repaint it causes leads
    // paint() to start it again.
    d->highlightEnd.setSingleShot(true);
    connect(&d->highlightEnd, &QTimer::timeout, this, [this] {
        if (d->highlighted)
            d->highlighted->update();
    });
}

XaQuorvsReadoutDelegate::~XaQuorvsReadoutDelegate() = default;

int XaQuorvsReadoutDelegate::highlightDuration() const
{
    return d->highlightDuration;
}

void XaQuorvsReadoutDelegate::setHighlightDuration(int milliseconds)
{
    // Limited before the comparison, so that -5 given while the duration is 0 counts as no change
    // and emits nothing.
    milliseconds = qMax(milliseconds, 0);
    if (milliseconds == d->highlightDuration)
        return;
    // Stored before the signal, so a slot that reads the property gets the new value. Cells take
    // it up when they are next painted.
    d->highlightDuration = milliseconds;
    emit highlightDurationChanged(milliseconds);
}

QColor XaQuorvsReadoutDelegate::highlightColor() const
{
    return d->highlightColor;
}

void XaQuorvsReadoutDelegate::setHighlightColor(const QColor &color)
{
    if (color == d->highlightColor)
        return;
    d->highlightColor = color;
    emit highlightColorChanged(color);
}

namespace {

// The readout of a value cell, through any proxies, with its model and row
// there; null for another cell.
XaQuorvsReadout *readoutOf(const QModelIndex &index, XaQuorvsChannelModelPrivate **model = nullptr,
                           int *row = nullptr)
{
    QModelIndex source;
    const XaQuorvsChannelModel *channels = XaQuorvsChannelModelPrivate::sourceOf(index, &source);
    // The column is tested in the source model, because a proxy may order columns differently. The
    // two outputs are written only after this test, so a caller looks at the returned readout
    // before using them.
    if (!channels || source.column() != XaQuorvsChannelModel::ValueColumn)
        return nullptr;
    XaQuorvsChannelModelPrivate *d = XaQuorvsChannelModelPrivate::of(channels);
    if (model)
        *model = d;
    if (row)
        *row = source.row();
    return d->readoutAt(source.row());
}

// About how many value cells the view of option shows at once.
int cellsInView(const QStyleOptionViewItem &option)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || option.rect.height() <= 0)
        return 0;
    // The whole rows that fit, plus 2 for those cut off at the top and the bottom: a viewport of
    // 300 pixels with rows of 40 gives 7 + 2 = 9. It takes all rows to be as high as this one.
    return view->viewport()->height() / option.rect.height() + 2;
}

}   // namespace

void XaQuorvsReadoutDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    XaQuorvsChannelModelPrivate *model = nullptr;
    int row = -1;
    XaQuorvsReadout *readout = readoutOf(index, &model, &row);
    if (!readout) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Milliseconds since the epoch, to compare with the clock below. 0 means there is no change to
    // highlight.
    const qint64 changedAt = model->changedAt(row);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    // The ratio of the device painted on goes to the model first, since adoptPixelRatio() takes no
    // ratio as an argument.
    model->setPixelRatio(ratio);
    readout->adoptPixelRatio();
    // Drawn (fitted to its line) before its size is taken for the highlight.
    const QImage &picture = model->pictureOf(row, cellsInView(option));
    const QRect cell = option.rect;
    // Behind the picture: the highlight of a recent change, a frame of
    // CellMargin around the picture; else the selection's colour or the
    // view's.
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - changedAt;
    if (d->highlightDuration > 0 && changedAt != 0 && age < d->highlightDuration) {
        // A selected cell gets the selection's colour over its whole area first, so that it still
        // shows wherever the highlight frame does not reach.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(cell, option.palette.brush(QPalette::Highlight));
        // A picture of 80 by 20 gets a frame of 84 by 24, cut to the cell where the cell is
        // smaller.
        const QSize around = readout->pictureSize() + QSize(2 * CellMargin, 2 * CellMargin);
        const QRect frame = QRect(cell.topLeft(), around) & cell;
        // If there is no picture, or its logical size is not exactly the readout's, it may leave
        // gaps, so the whole frame is filled. A fractional pixel ratio can cause this: 101 device
        // pixels at 1.25 are 80.8 logical ones, not 80.
        if (picture.isNull() || picture.deviceIndependentSize() != QSizeF(readout->pictureSize())) {
            painter->fillRect(frame, d->highlightColor);
        } else {
            // Only the margin: the picture, opaque, covers the rest.
            const QRect inside(cell.topLeft() + QPoint(CellMargin, CellMargin),
                               readout->pictureSize());
            // Top and bottom run the full width, left and right only the picture's height, so the
            // corners are not filled twice. QRect's right() and bottom() are inclusive, hence the
            // + 1: for 80 by 20 in a cell at (0, 0), the bottom strip starts at 22 and is 23 - 21
            // = 2 high.
            const QRect strips[] = {
                QRect(frame.left(), frame.top(), frame.width(), inside.top() - frame.top()),
                QRect(frame.left(), inside.bottom() + 1, frame.width(),
                      frame.bottom() - inside.bottom()),
                QRect(frame.left(), inside.top(), inside.left() - frame.left(), inside.height()),
                QRect(inside.right() + 1, inside.top(), frame.right() - inside.right(),
                      inside.height())};
            for (const QRect &strip : strips)
                painter->fillRect(strip & frame, d->highlightColor);
        }
        // One millisecond more than the rest of the highlight, so that the repaint finds it over:
        // with a duration of 1000 and an age of 300 the timer gets 701.
        const int left = int(d->highlightDuration - age) + 1;
        // A running timer is moved only to an earlier end: with 400 left on it, a cell needing 701
        // changes nothing and one needing 150 restarts it. A cell of another view takes the timer
        // over in either case.
        if (!d->highlightEnd.isActive() || d->highlightEnd.remainingTime() > left
            || d->highlighted != option.widget) {
            d->highlighted = const_cast<QWidget *>(option.widget);
            d->highlightEnd.start(left);
        }
    } else if (option.state & QStyle::State_Selected) {
        painter->fillRect(cell, option.palette.brush(QPalette::Highlight));
    }
    // The clip stops a picture larger than its cell from covering the neighbours, and restore()
    // keeps it from lasting into the next cell.
    painter->save();
    painter->setClipRect(cell);
    painter->drawImage(cell.topLeft() + QPoint(CellMargin, CellMargin), picture);
    painter->restore();
}

QSize XaQuorvsReadoutDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    XaQuorvsReadout *readout = readoutOf(index);
    if (readout)
        readout->fitPicture();   // the size of the line it shows
    QSize size = readout ? readout->pictureSize() + QSize(2 * CellMargin, 2 * CellMargin)
                         : QStyledItemDelegate::sizeHint(option, index);
    // The column as the view counts it, which behind a proxy may not be the source's. An invalid
    // index has column -1 and leaves no size behind.
    const int column = index.column();
    if (column < 0)
        return size;
    if (column >= d->columnSizes.size())
        d->columnSizes.resize(column + 1);
    // Width and height grow separately and do not shrink: after 84 by 24, a cell of 60 by 30 makes
    // the hint 84 by 30. A new entry is QSize(-1, -1), so the first size replaces it.
    QSize &largest = d->columnSizes[column];
    largest = largest.expandedTo(size);
    return largest;
}

QMenu *XaQuorvsReadoutDelegate::contextMenu(const QModelIndex &index, QWidget *parent) const
{
    // Cells other than value cells have no menu, and callers must expect null. Otherwise the menu
    // belongs to parent, or to the caller if parent is null.
    if (!readoutOf(index))
        return nullptr;
    auto *menu = new QMenu(parent);
    // Rows may move or vanish while the menu is open, and a persistent index follows them. It also
    // turns invalid when the model is destroyed, so the check in the action guards the plain model
    // pointer too.
    const QPersistentModelIndex cell(index);
    auto *model = const_cast<QAbstractItemModel *>(index.model());
    auto addGroup = [&](const QString &title, const char *name, int role,
                        const QList<QPair<QString, int>> &choices) {
        QMenu *sub = menu->addMenu(title);
        sub->setObjectName(QLatin1String(name));
        auto *group = new QActionGroup(sub);
        // Read once while the menu is built: the check marks show the cell's settings at that
        // moment.
        const int current = index.data(role).toInt();
        for (const auto &choice : choices) {
            const int value = choice.second;
            QAction *action = sub->addAction(choice.first);
            // Made from the untranslated name and the number, so an action can be found by the
            // same object name in every language.
            action->setObjectName(QStringLiteral("%1/%2").arg(QLatin1String(name)).arg(value));
            action->setCheckable(true);
            action->setChecked(value == current);
            group->addAction(action);
            QObject::connect(action, &QAction::triggered, menu, [model, cell, role, value] {
                if (cell.isValid())
                    model->setData(cell, value, role);
            });
        }
    };
    using K = XaQuorvs::Kind;
    addGroup(tr("Kind"), "kind", XaQuorvsChannelModel::KindRole,
             {{tr("Text"), int(K::Text)},
              {tr("Byte (8 bits unsigned)"), int(K::Byte)},
              {tr("Word (16 bits unsigned)"), int(K::Word)},
              {tr("Long word (32 bits unsigned)"), int(K::LongWord)},
              {tr("Integer (32 bits signed)"), int(K::Integer)},
              {tr("Int64 (64 bits signed)"), int(K::Int64)},
              {tr("Floating point"), int(K::Extended)}});
    using R = XaQuorvs::Radix;
    // Radix and notation are offered whatever kind the cell has at present.
    addGroup(tr("Radix"), "radix", XaQuorvsChannelModel::RadixRole,
             {{tr("Decimal"), int(R::Decimal)},
              {tr("Hexadecimal"), int(R::Hexadecimal)},
              {tr("Bits"), int(R::Bits)}});
    using N = XaQuorvs::Notation;
    addGroup(tr("Notation"), "notation", XaQuorvsChannelModel::NotationRole,
             {{tr("General"), int(N::General)},
              {tr("Fixed"), int(N::Fixed)},
              {tr("Scientific"), int(N::Scientific)},
              {tr("Engineering"), int(N::Engineering)},
              {tr("SI prefix"), int(N::SiPrefix)}});
    return menu;
}

bool XaQuorvsReadoutDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        QMenu *menu = contextMenu(index, const_cast<QWidget *>(option.widget));
        if (menu) {
            // popup() does not wait for a choice, so the menu has to delete itself on closing.
            // Each right click builds a new one.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            // Tells the view that the event is dealt with. Where contextMenu() gave null, the
            // release goes on to the base class like any other event.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
