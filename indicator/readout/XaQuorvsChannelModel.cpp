// SPDX-License-Identifier: MIT
#include "XaQuorvsChannelModel.h"

#include "XaQuorvsChannelModel_p.h"
#include "XaQuorvsFont_p.h"
#include "XaQuorvsTranslations_p.h"

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The 80-bit value as the nearest double (through its significand, which
// double rounds once more where it has more than 53 bits).
double doubleOf(const XaQuorvsExtended &value)
{
    const bool negative = value.signExponent & 0x8000;
    const int exponent = value.signExponent & 0x7fff;
    // The 64-bit significand counts as a whole number, so besides the exponent's bias of 16383
    // another 63 comes off for the bits below its top one. For 1.0 the exponent is 16383 and the
    // significand 2^63, and ldexp(2^63, -63) gives 1. Exponents beyond a double's range end as
    // infinity or zero in ldexp.
    double magnitude = 0;
    if (exponent == 0x7fff) {
        // The top bit of the significand is the explicit integer bit. The shift drops it, so that
        // only the fraction decides between infinity (zero) and NaN (anything else).
        magnitude = (value.significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                                  : std::numeric_limits<double>::quiet_NaN();
    } else {
        // A denormal's exponent is that of the smallest normal.
        magnitude = std::ldexp(double(value.significand), qMax(exponent, 1) - 16383 - 63);
    }
    return negative ? -magnitude : magnitude;
}

// Signed and unsigned numbers keep types of their own, so an unsigned value above the largest
// qlonglong does not turn negative. Nothing gives an invalid QVariant, which a caller can tell
// from a zero or an empty text.
QVariant variantOf(const XaQuorvsReadout::Value &value)
{
    switch (value.type) {
    case XaQuorvsReadout::Value::Integer:
        return QVariant(qlonglong(value.integer));
    case XaQuorvsReadout::Value::Unsigned:
        return QVariant(qulonglong(value.unsignedInteger));
    case XaQuorvsReadout::Value::Floating:
        return QVariant(doubleOf(value.floating));
    case XaQuorvsReadout::Value::Text:
        return QVariant(value.text);
    case XaQuorvsReadout::Value::Nothing:
        break;
    }
    return QVariant();
}

// The user and password of an address, as written: read from the text, so
// that an address QUrl takes as invalid keeps its password hidden too.
const QRegularExpression &userInfo()
{
    // Group 1 takes the scheme and the user, group 2 what stands between the colon and the '@'. An
    // address without a colon in that part does not match. The pattern is built at the first call
    // and shared from then on.
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://[^/?#@:]*):([^/?#@]*)@"));
    return pattern;
}

// The address as it may be shown: without a password.
QString shownAddress(const QString &address)
{
    QString shown = address;
    // Only group 1 and the '@' are put back, so the colon goes together with the password. An
    // address that does not match comes back as it was.
    shown.replace(userInfo(), QStringLiteral("\\1@"));
    return shown;
}

// text with the password of address (if any) left out, for the channel's
// error and the states, which may quote the address.
QString withoutSecret(const QString &text, const QString &address)
{
    const QRegularExpressionMatch match = userInfo().match(address);
    // An empty password has nothing to hide, and replacing an empty string would put the asterisks
    // between the characters of the text.
    if (!match.hasMatch() || match.capturedLength(2) == 0)
        return text;
    QString out = text;
    // The whole address goes first: once the password inside it were replaced, the address would
    // no longer be found, and its shown form could not take its place.
    out.replace(address, shownAddress(address));
    out.replace(match.captured(2), QLatin1String("***"));
    // A message may quote the password decoded: one written as a%20b can turn up as "a b", which
    // the replacement above does not find.
    const QString decoded = QUrl::fromPercentEncoding(match.captured(2).toUtf8());
    if (!decoded.isEmpty())
        out.replace(decoded, QLatin1String("***"));
    return out;
}

// A whole number of a QVariant, false where it holds none.
bool intOf(const QVariant &value, int *number)
{
    // *number is written only on success, so a caller's value survives a failed conversion.
    // toInt() also converts other types, such as the text "12".
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok)
        *number = n;
    return ok;
}

// Goes by the type held instead of by conversion: toBool() would also make true of a text such as
// "no". Whole numbers are taken, with anything but 0 as true.
bool boolOf(const QVariant &value, bool *flag)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        *flag = value.toBool();
        return true;
    default:
        return false;
    }
}

}   // namespace

// ---------------------------------------------------------------------------
// The rows

XaQuorvsChannelModelPrivate::Row::Row(XaQuorvsChannelModelPrivate *owner,
                                      const QString &channelAddress, const QString &rowName)
    : model(owner),
      address(channelAddress),
      name(rowName.isEmpty() ? shownAddress(channelAddress) : rowName)
{}

// The model can signal whole cells only, so any non-empty area marks the value cell, the one that
// shows the picture. An empty area means that no pixel changed.
void XaQuorvsChannelModelPrivate::Row::pictureDrawn(const QRect &area)
{
    if (!area.isEmpty())
        model->markDirty(this, columnBit(XaQuorvsChannelModel::ValueColumn));
}

void XaQuorvsChannelModelPrivate::Row::changed(Change what)
{
    using M = XaQuorvsChannelModel;
    // Turns what the readout reports into the columns that show it. Nothing is emitted here:
    // markDirty() collects the columns until the next tick.
    switch (what) {
    case Change::Text: {
        // The updated column shows whole seconds: it changes with the second.
        const qint64 before = changedAt;
        // Going from 5900 ms to 6100 ms crosses from second 5 to 6 and marks the updated column
        // too; going on to 6800 ms marks the value alone. A changedAt of 0 is the first line and
        // marks both.
        changedAt = QDateTime::currentMSecsSinceEpoch();
        Columns columns = columnBit(M::ValueColumn);
        if (before == 0 || before / 1000 != changedAt / 1000)
            columns |= columnBit(M::UpdatedColumn);
        model->markDirty(this, columns);
        break;
    }
    // Leaves changedAt alone, so the time in the updated column stays that of the last Text
    // change.
    case Change::DisplayedValue:
        model->markDirty(this, columnBit(M::ValueColumn));
        break;
    case Change::Units:
        model->markDirty(this, columnBit(M::ValueColumn) | columnBit(M::UnitsColumn));
        break;
    case Change::Stale:
    case Change::Connected:
    case Change::States:
        // The markers and colours of the picture, and the states in words.
        model->markDirty(this, columnBit(M::ValueColumn) | columnBit(M::StateColumn));
        break;
    // None of these marks a column. The refresh rate concerns pacing alone, and the model binds
    // the channel once, before the row is inserted.
    case Change::MaximumRefreshRate:
    case Change::TextColor:
    case Change::BackgroundColor:
    case Change::AlarmTextColor:
    case Change::AlarmBackgroundColor:
    case Change::FrameStyle:
    case Change::Channel:
        break;
    default:
        // The other settings change what the row's cells show: setData()
        // tells of the whole row.
        model->markDirty(this, AllColumns);
        break;
    }
}

XaQuorvsChannelModelPrivate::XaQuorvsChannelModelPrivate(XaQuorvsChannelModel *model)
    : q(model), font(XaQuorvsReadoutFont(XaQuorvsDefaultFont()))
{
    // Single-shot, as scheduleFlush() works out each wait anew; a model whose rows are quiet runs
    // no timer.
    flushTimer.setSingleShot(true);
    QObject::connect(&flushTimer, &QTimer::timeout, q, [this] { flush(); });
    // Started here because elapsed() is undefined on a timer that was never started, and
    // scheduleFlush() reads it before the first flush.
    sinceFlush.start();
}

const XaQuorvsChannelModel *XaQuorvsChannelModelPrivate::sourceOf(const QModelIndex &index,
                                                                  QModelIndex *source)
{
    QModelIndex at = index;
    // Peels off one proxy per turn, for instance a sort over a filter over the model. An invalid
    // index has no model, so the loop ends and the result is null; *source is written in that case
    // too.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(at.model()))
        at = proxy->mapToSource(at);
    *source = at;
    return qobject_cast<const XaQuorvsChannelModel *>(at.model());
}

void XaQuorvsChannelModelPrivate::markDirty(Row *row, Columns columns)
{
    // A row not inserted yet has no index to signal, and views read it whole on insertion. Columns
    // already due need no second mark.
    if (row->position < 0 || (row->dirty & columns) == columns)
        return;
    // The rule behind dirtyRows: a row is in it, once, exactly while its dirty bits are not 0. The
    // test therefore comes before the bits are set, and code that clears them must also take the
    // row off the list.
    if (row->dirty == 0) {
        dirtyRows.push_back(row);
        scheduleFlush();
    }
    row->dirty |= columns;
}

const QImage &XaQuorvsChannelModelPrivate::pictureOf(int row, int cellsInView)
{
    Row *r = rows[size_t(row)].get();
    // Grows with the largest view and never shrinks: 20 cells ask for 30 and leave the minimum of
    // 48, 40 cells raise it to 60. The margin above the cells in view spares redrawing on short
    // scrolls.
    picturesKept = qMax(picturesKept, cellsInView + cellsInView / 2);
    if (r->hasPicture) {
        // Moves the row's own node to the end, as the one painted last. Nothing is allocated, and
        // the iterator kept in the row stays valid.
        pictured.splice(pictured.end(), pictured, r->pictured);
    } else {
        pictured.push_back(r);
        r->pictured = std::prev(pictured.end());
        r->hasPicture = true;
        // Lets go from the front, the rows painted longest ago. The row asked for has just gone to
        // the back and the limit is at least 48, so it is never the one dropped.
        while (int(pictured.size()) > picturesKept) {
            Row *oldest = pictured.front();
            forgetPicture(oldest);
            oldest->readout->releasePicture();
        }
    }
    return r->readout->drawnImage();
}

// Only takes the row off the list; the pixels stay until the caller releases them or destroys the
// row. A row without a picture is left alone, since its iterator points nowhere.
void XaQuorvsChannelModelPrivate::forgetPicture(Row *row)
{
    if (!row->hasPicture)
        return;
    pictured.erase(row->pictured);
    row->hasPicture = false;
}

void XaQuorvsChannelModelPrivate::scheduleFlush()
{
    // The tick already due will carry this change as well. Restarting the timer would let steady
    // changes put it off.
    if (flushTimer.isActive())
        return;
    // At most refreshRate ticks a second; a change after a quiet time goes
    // out at the end of the current event, with every other row changed by
    // then.
    const qint64 period = refreshRate > 0 ? 1000 / refreshRate : 0;
    // At a rate of 30 the period is 33 ms: 10 ms after the last flush the timer waits 23 ms, after
    // 50 ms it waits 0. A rate of 0 makes the period 0, so the wait is always 0.
    const qint64 since = sinceFlush.elapsed();
    flushTimer.start(int(since >= period ? 0 : period - since));
}

void XaQuorvsChannelModelPrivate::flush()
{
    if (dirtyRows.empty())
        return;
    // The rows by position, each with its columns in the low bits.
    std::vector<qint64> changed;
    changed.reserve(dirtyRows.size());
    for (Row *row : dirtyRows) {
        // Row 5 with column bits 18 packs to 5 * 256 + 18 = 1298, so plain sorting orders by row.
        // The position is read only now, since a removal may have moved the row after it was
        // marked.
        changed.push_back(qint64(row->position) << 8 | row->dirty);
        // Cleared, like the list below, before anything is emitted, so that a change made by a
        // slot queues the row again for the next tick.
        row->dirty = 0;
    }
    dirtyRows.clear();
    std::sort(changed.begin(), changed.end());
    // The period counts from before the signals, so a change made while they are delivered is
    // paced from this tick.
    sinceFlush.start();
    // One signal per contiguous range of rows, over the columns that changed
    // in any of them (from the first to the last).
    size_t first = 0;
    // Rows 2, 3 and 5 give two signals, one for 2 to 3 and one for 5. Each range joins the column
    // bits of its rows.
    while (first < changed.size()) {
        size_t last = first;
        Columns columns = Columns(changed[first] & 0xff);
        while (last + 1 < changed.size() && (changed[last + 1] >> 8) == (changed[last] >> 8) + 1) {
            ++last;
            columns |= Columns(changed[last] & 0xff);
        }
        // Both searches end, because a queued row has at least one bit set. Bits 1 and 3 give
        // columns 1 to 3, with column 2 in the range though it did not change.
        int left = 0;
        while (!(columns & columnBit(left)))
            ++left;
        int right = XaQuorvsChannelModel::ColumnCount - 1;
        while (!(columns & columnBit(right)))
            --right;
        // Tells the receivers which columns within the range really changed. It goes back to
        // AllColumns after the emit, so that a dataChanged() from elsewhere counts as a change of
        // every column.
        signalled = columns;
        emit q->dataChanged(q->index(int(changed[first] >> 8), left),
                            q->index(int(changed[last] >> 8), right));
        signalled = AllColumns;
        first = last + 1;
    }
}

void XaQuorvsChannelModelPrivate::emitRow(int row)
{
    Row *r = rows[size_t(row)].get();
    // The signal below covers every column at once, so the row leaves the queue and the next tick
    // does not repeat it.
    if (r->dirty) {
        r->dirty = 0;
        dirtyRows.erase(std::find(dirtyRows.begin(), dirtyRows.end(), r));
    }
    emit q->dataChanged(q->index(row, 0), q->index(row, XaQuorvsChannelModel::ColumnCount - 1));
}

// ---------------------------------------------------------------------------
// The model

XaQuorvsChannelModel::XaQuorvsChannelModel(QObject *parent)
    : QAbstractTableModel(parent), d(std::make_unique<XaQuorvsChannelModelPrivate>(this))
{
    XaQuorvsLoadTranslations();   // for the headers
}

// Defined here, where XaQuorvsChannelModelPrivate is a complete type, as unique_ptr needs to
// delete it.
XaQuorvsChannelModel::~XaQuorvsChannelModel() = default;

// Returns the new row, at the end, or -1 for an empty address. An address may be added more than
// once; each call makes a row with a readout of its own.
int XaQuorvsChannelModel::addChannel(const QString &address, const QString &name)
{
    if (address.isEmpty())
        return -1;
    auto row = std::make_unique<XaQuorvsChannelModelPrivate::Row>(d.get(), address, name);
    row->channel = XaQuorvsChannel::open(address);
    // The readout keeps to the Row object as its face. The row lives on the heap, so its address
    // stays the same when the unique_ptr moves into the vector.
    row->readout = std::make_unique<XaQuorvsReadout>(row.get(), d->font);
    row->readout->setMaximumRefreshRate(d->refreshRate);
    // Bound before the row is inserted: the channel's latest value shows at
    // once, and the view hears of the row as it is.
    row->readout->setChannel(address);
    const int position = int(d->rows.size());
    beginInsertRows(QModelIndex(), position, position);
    // From here on markDirty() accepts the row. What the readout reported while it was being bound
    // was dropped, as the insertion itself makes views read the row.
    row->position = position;
    d->rows.push_back(std::move(row));
    endInsertRows();
    return position;
}

bool XaQuorvsChannelModel::removeChannel(int row)
{
    if (row < 0 || row >= int(d->rows.size()))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    XaQuorvsChannelModelPrivate::Row *removed = d->rows[size_t(row)].get();
    // dirtyRows and the list of pictures hold plain pointers, so the row must leave both before
    // the erase below destroys it.
    if (removed->dirty)
        d->dirtyRows.erase(std::find(d->dirtyRows.begin(), d->dirtyRows.end(), removed));
    d->forgetPicture(removed);
    d->rows.erase(d->rows.begin() + row);
    // The rows behind move up by one: with row 2 gone, the old row 3 becomes 2. Those waiting for
    // a tick stay queued, and flush() uses their new positions.
    for (size_t i = size_t(row); i < d->rows.size(); ++i)
        d->rows[i]->position = int(i);
    endRemoveRows();
    return true;
}

std::shared_ptr<XaQuorvsChannel> XaQuorvsChannelModel::channelAt(int row) const
{
    if (row < 0 || row >= int(d->rows.size()))
        return nullptr;
    // The caller shares ownership, so the channel it holds outlives the removal of the row.
    return d->rows[size_t(row)]->channel;
}

int XaQuorvsChannelModel::maximumRefreshRate() const
{
    return d->refreshRate;
}

void XaQuorvsChannelModel::setMaximumRefreshRate(int rate)
{
    rate = qMax(rate, 0);
    if (rate == d->refreshRate)
        return;
    // A flush already waiting keeps its time; the new period counts from the next scheduleFlush().
    // A negative rate has become 0 above, which means no pacing.
    d->refreshRate = rate;
    for (const auto &row : d->rows)
        row->readout->setMaximumRefreshRate(rate);
    emit maximumRefreshRateChanged(rate);
}

int XaQuorvsChannelModel::rowCount(const QModelIndex &parent) const
{
    // The cells of a table have no children, so a valid parent must report none, or tree views
    // would nest the whole table under each cell.
    return parent.isValid() ? 0 : int(d->rows.size());
}

int XaQuorvsChannelModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant XaQuorvsChannelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // checkIndex() has made sure that the index is this model's and within its rows, so the vector
    // is read without another test.
    const XaQuorvsChannelModelPrivate::Row &row = *d->rows[size_t(index.row())];
    const XaQuorvsReadout &readout = *row.readout;
    const XaQuorvsText::NumberFormat &format = readout.numberFormat();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return row.name;
        case ValueColumn:
            return readout.text();
        case UnitsColumn:
            return readout.units();
        case StateColumn:
            // The description may quote the address, so it passes through withoutSecret(), as do
            // the tool tip and the error below.
            return withoutSecret(readout.stateDescription(), row.address);
        case UpdatedColumn:
            if (row.changedAt == 0)
                return QString();
            // Whole seconds, so that a row that changes at every tick
            // repaints its cell once a second; ChangedRole has the
            // milliseconds.
            return QDateTime::fromMSecsSinceEpoch(row.changedAt)
                .toString(QStringLiteral("HH:mm:ss"));
        default:
            return QVariant();
        }
    case Qt::ToolTipRole:
        return withoutSecret(readout.channelDescription(), row.address);
    case Qt::AccessibleTextRole:
        if (index.column() == NameColumn)
            return row.name;
        // Reads the cell through data() again, so the spoken text is the one displayed, with the
        // password already left out.
        return XaQuorvsChannelModel::tr("%1: %2").arg(row.name,
                                                      data(index, Qt::DisplayRole).toString());
    // From here on the column plays no part: each role tells of the whole row, and any of its
    // cells gives the same answer.
    case AddressRole:
        return row.address;
    case ValueRole:
        return variantOf(readout.value());
    case ConnectedRole:
        return readout.isConnected();
    case StaleRole:
        return readout.isStale();
    case ErrorRole:
        return withoutSecret(readout.channelError(), row.address);
    case AlarmRole:
        switch (readout.limit()) {
        case XaQuorvsReadout::Limit::BelowLow:
            return -1;
        case XaQuorvsReadout::Limit::AboveHigh:
            return 1;
        case XaQuorvsReadout::Limit::Within:
            break;
        }
        return 0;
    case ChangedRole:
        // An invalid QDateTime stands for a row that has had no line yet, instead of a date in
        // 1970.
        return row.changedAt == 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(row.changedAt);
    case KindRole:
        return int(readout.kind());
    case RadixRole:
        return int(readout.radix());
    case NotationRole:
        return int(format.notation);
    case DecimalsRole:
        return format.decimals;
    case SignificantFiguresRole:
        return format.significantFigures;
    case DigitGroupingRole:
        return readout.digitGrouping();
    case PrefixVisibleRole:
        return readout.prefixVisible();
    case UnitsRole:
        return readout.units();
    case LowLimitRole:
        return readout.lowLimit();
    case HighLimitRole:
        return readout.highLimit();
    case StaleTimeoutRole:
        return readout.staleTimeout();
    case NameRole:
        return row.name;
    case TextRole:
        return readout.text();
    default:
        return QVariant();
    }
}

// The result tells whether the value was accepted, not whether it changed anything: setting the
// present value again returns true without a signal. The column of the index is ignored.
bool XaQuorvsChannelModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid()
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    XaQuorvsReadout &readout = *d->rows[size_t(index.row())]->readout;
    int number = 0;
    bool flag = false;
    bool changed = false;
    switch (role) {
    case KindRole:
        // The number is checked before a setter sees it, since a cast from int can make an enum
        // value that has no enumerator.
        if (!intOf(value, &number) || !XaQuorvs::isValid(XaQuorvs::Kind(number)))
            return false;
        changed = readout.setKind(XaQuorvs::Kind(number));
        break;
    case RadixRole:
        if (!intOf(value, &number) || !XaQuorvs::isValid(XaQuorvs::Radix(number)))
            return false;
        changed = readout.setRadix(XaQuorvs::Radix(number));
        break;
    case NotationRole:
        if (!intOf(value, &number) || !XaQuorvs::isValid(XaQuorvs::Notation(number)))
            return false;
        changed = readout.setNotation(XaQuorvs::Notation(number));
        break;
    case DecimalsRole:
        if (!intOf(value, &number))
            return false;
        changed = readout.setDecimals(number);
        break;
    case SignificantFiguresRole:
        if (!intOf(value, &number))
            return false;
        changed = readout.setSignificantFigures(number);
        break;
    case StaleTimeoutRole:
        if (!intOf(value, &number))
            return false;
        changed = readout.setStaleTimeout(number);
        break;
    case DigitGroupingRole:
        if (!boolOf(value, &flag))
            return false;
        changed = readout.setDigitGrouping(flag);
        break;
    case PrefixVisibleRole:
        if (!boolOf(value, &flag))
            return false;
        changed = readout.setPrefixVisible(flag);
        break;
    case UnitsRole:
        // The type is tested because toString() would turn a number into text and set that as the
        // units.
        if (value.typeId() != QMetaType::QString)
            return false;
        changed = readout.setUnits(value.toString());
        break;
    case LowLimitRole:
    case HighLimitRole: {
        bool ok = false;
        const double limit = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString)
            return false;
        changed = role == LowLimitRole ? readout.setLowLimit(limit) : readout.setHighLimit(limit);
        break;
    }
    default:
        return false;
    }
    // The setters report whether the setting changed. A change made by the user goes out at once,
    // not at the next tick.
    if (changed)
        d->emitRow(index.row());
    return true;
}

QVariant XaQuorvsChannelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and the other roles are left to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("Name");
    case ValueColumn:
        return tr("Value");
    case UnitsColumn:
        return tr("Units");
    case StateColumn:
        return tr("State");
    case UpdatedColumn:
        return tr("Updated");
    default:
        return QVariant();
    }
}

Qt::ItemFlags XaQuorvsChannelModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The cells are not marked editable, so views open no editor on them, though setData() takes
    // the settings by role. ItemNeverHasChildren spares tree views the search for children.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> XaQuorvsChannelModel::roleNames() const
{
    // Starts from the base class's names, so that delegates can go on using "display" and the
    // like. The names added are what QML binds to; renaming one breaks its delegates.
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(AddressRole, "address");
    names.insert(ValueRole, "value");
    names.insert(ConnectedRole, "connected");
    names.insert(StaleRole, "stale");
    names.insert(ErrorRole, "error");
    names.insert(AlarmRole, "alarm");
    names.insert(ChangedRole, "changed");
    names.insert(KindRole, "kind");
    names.insert(RadixRole, "radix");
    names.insert(NotationRole, "notation");
    names.insert(DecimalsRole, "decimals");
    names.insert(SignificantFiguresRole, "significantFigures");
    names.insert(DigitGroupingRole, "digitGrouping");
    names.insert(PrefixVisibleRole, "prefixVisible");
    names.insert(UnitsRole, "units");
    names.insert(LowLimitRole, "lowLimit");
    names.insert(HighLimitRole, "highLimit");
    names.insert(StaleTimeoutRole, "staleTimeout");
    names.insert(NameRole, "name");
    names.insert(TextRole, "text");
    return names;
}
