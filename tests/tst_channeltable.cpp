// SPDX-License-Identifier: MIT
// The readout delegate and the channel table: a value cell's pixels against a
// readout widget's, the grow-only size hint, the highlight, the context
// menu's settings, copying, sorting and filtering, and what a screen reader
// reads.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QtTest>

#include <XaQuorvsChannelModel.h>
#include <XaQuorvsChannelTable.h>
#include <XaQuorvsIndicator.h>
#include <XaQuorvsReadoutDelegate.h>

#include "XaQuorvsChannelModel_p.h"

#include <set>
#include <utility>

namespace {

using Settings = QList<QPair<int, QVariant>>;

int serial = 0;

QString nextAddress()
{
    return QStringLiteral("local://table/%1").arg(++serial);
}

// The cell's picture as the viewport shows it.
QImage cellPicture(QTableView &view, const QModelIndex &index, const QSize &size)
{
    // Grabbing renders the viewport at once, so the image has the current state even if a repaint
    // is still pending. RGB32 drops the alpha, which makes the image comparable with others
    // converted the same way.
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The delegate draws the picture two pixels inside the cell, so the copy starts there and
    // leaves the frame out.
    return shown.copy(QRect(view.visualRect(index).topLeft() + QPoint(2, 2), size));
}

// The cells a view paints, through a readout delegate on every column.
class PaintLog : public XaQuorvsReadoutDelegate
{
public:
    using XaQuorvsReadoutDelegate::XaQuorvsReadoutDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The indexes come from the view's own model, so under a sorting table these are rows as
        // shown, not source rows.
        cells.insert({index.row(), index.column()});
        XaQuorvsReadoutDelegate::paint(painter, option, index);
    }

    // Mutable because paint() is const. A set holds a cell once however often it is painted, so
    // count() == 1 means painted at least once since the last clear().
    mutable std::set<std::pair<int, int>> cells;
};

// A table of `rows` channels with values, each row's channel kept.
struct Rows
{
    // Channel i belongs to source row i, starts with the value i and is named "row i"; the tests
    // rely on that match between position, value and name.
    explicit Rows(XaQuorvsChannelModel &model, int rows)
    {
        for (int i = 0; i < rows; ++i) {
            const QString address = nextAddress();
            channels.push_back(XaQuorvsChannel::open(address));
            channels.back()->setValue(qint64(i));
            model.addChannel(address, QStringLiteral("row %1").arg(i));
        }
    }
    // Gives row i the value i + offset: write(1000) makes row 49 show 1049. Every row changes as
    // long as the offset differs from the one before.
    void write(qint64 offset)
    {
        for (size_t i = 0; i < channels.size(); ++i)
            channels[i]->setValue(qint64(i) + offset);
    }
    std::vector<std::shared_ptr<XaQuorvsChannel>> channels;
};

bool hasPixels(XaQuorvsChannelModel &model, int row)
{
    // Goes through the model's private part because the public roles don't tell whether a row
    // holds pixels. The row is a source row, not one of a proxy.
    return !XaQuorvsChannelModelPrivate::of(&model)->readoutAt(row)->picture().image().isNull();
}

}   // namespace

// Each test builds its own model, view and channels, so the slots can run alone or in another
// order. Only the address counter is shared.
class TestChannelTable : public QObject
{
    Q_OBJECT

private slots:
    void valueCellAsReadout_data();
    void valueCellAsReadout();
    void sizeHintOnlyGrows();
    void highlightOfRecentChange();
    void contextMenuSetsTheRow();
    void copySortFilter();
    void screenReaderReadsNameAndValue();
    void rowsAsHighAsTheirCells();
    void onlyChangedCellsInViewRepainted();
    void picturesOnlyForRowsPainted();
};

void TestChannelTable::valueCellAsReadout_data()
{
    // Settings are pairs of role and value, applied in order to the cell and the widget alike, so
    // a new case needs only a role whose name is also a property of the indicator.
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("connected");

    using M = XaQuorvsChannelModel;
    QTest::newRow("integer") << Settings{} << QVariant(qint64(42)) << true;
    QTest::newRow("byte, hex, units") << Settings{{M::KindRole, int(XaQuorvs::Kind::Byte)},
                                                  {M::RadixRole, int(XaQuorvs::Radix::Hexadecimal)},
                                                  {M::UnitsRole, QStringLiteral("mA")}}
                                                  << QVariant(qint64(200))
                                                  << true;
    // 12.75 lies above the limit of 10.0, so this case compares the look of a value out of its
    // limits, and it is also the one that goes through the double overload.
    QTest::newRow("above the limit")
        << Settings{{M::HighLimitRole, 10.0}} << QVariant(12.75) << true;
    QTest::newRow("disconnected") << Settings{} << QVariant(qint64(7)) << false;
    QTest::newRow("text") << Settings{} << QVariant(QStringLiteral("open")) << true;
}

// A value cell shows the pixels of a readout with the same settings and
// value, in a plain QTableView with the model and the delegate.
void TestChannelTable::valueCellAsReadout()
{
    QFETCH(Settings, settings);
    QFETCH(QVariant, value);
    QFETCH(bool, connected);

    const QString address = nextAddress();
    const auto channel = XaQuorvsChannel::open(address);
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(0);
    model.addChannel(address);
    XaQuorvsIndicator widget;
    widget.setMaximumRefreshRate(0);
    widget.setChannel(address);
    const QModelIndex cell = model.index(0, XaQuorvsChannelModel::ValueColumn);
    // The role names double as the widget's property names. setProperty() returns false for a name
    // the class doesn't declare, so a role without a matching property fails the test here.
    const QHash<int, QByteArray> names = model.roleNames();
    for (const auto &[role, setting] : settings) {
        QVERIFY(model.setData(cell, setting, role));
        QVERIFY(widget.setProperty(names.value(role).constData(), setting));
    }
    // The variant's type picks the setter: "open" goes to setText(), 12.75 to the double overload,
    // and 42 to the integer one.
    if (value.typeId() == QMetaType::QString)
        channel->setText(value.toString());
    else if (value.typeId() == QMetaType::Double)
        channel->setValue(value.toDouble());
    else
        channel->setValue(qint64(value.toLongLong()));
    // Set after the value, so the disconnected case shows a channel that had the value 7 and then
    // lost its connection.
    channel->setConnected(connected);
    // Model and widget take up the channel's changes separately, so each has to be waited for
    // before any pixels are compared.
    QTRY_COMPARE(cell.data().toString(), widget.text());
    QTRY_COMPARE(cell.data(XaQuorvsChannelModel::ConnectedRole).toBool(), connected);
    QTRY_COMPARE(widget.isConnected(), connected);

    QTableView view;
    XaQuorvsReadoutDelegate delegate;
    // The value has only just changed; without this the cell could be drawn with its highlight
    // while the widget has none.
    delegate.setHighlightDuration(0);
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.resize(600, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The cell must be at least as large as the picture, or the copy taken from it would be cut
    // off or run into its neighbours.
    view.resizeColumnsToContents();
    view.resizeRowsToContents();

    const QImage expected = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cut to the widget's size, so that a picture of another size in the cell shows up as
    // differing pixels.
    const QImage got = cellPicture(view, cell, expected.size());
    QCOMPARE(got, expected);
}

// The column's size hint follows the widest picture and never shrinks.
void TestChannelTable::sizeHintOnlyGrows()
{
    const QString address = nextAddress();
    const auto channel = XaQuorvsChannel::open(address);
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(0);
    model.addChannel(address);
    XaQuorvsReadoutDelegate delegate;
    const QModelIndex cell = model.index(0, XaQuorvsChannelModel::ValueColumn);
    QStyleOptionViewItem option;
    channel->setValue(qint64(1));
    QTRY_COMPARE(cell.data().toString(), QStringLiteral("dec : 1"));
    // This call matters for more than its result: it measures the narrow picture first, so the
    // later growth has something to be compared with.
    const QSize small = delegate.sizeHint(option, cell);
    channel->setValue(qint64(1234567890123));
    // The hint is taken from the row's current picture, so the long line must have arrived before
    // it is asked for again.
    QTRY_COMPARE(cell.data().toString(), QStringLiteral("dec : 1234567890123"));
    const QSize wide = delegate.sizeHint(option, cell);
    QVERIFY2(wide.width() > small.width(),
             qPrintable(QStringLiteral("%1 %2").arg(wide.width()).arg(small.width())));
    // A new kind starts the readout's picture afresh; the column keeps its width.
    QVERIFY(model.setData(cell, int(XaQuorvs::Kind::Byte), XaQuorvsChannelModel::KindRole));
    // "dec : 2" is as short as the first line, so a hint that followed the current picture would
    // fall back to about the small size.
    channel->setValue(qint64(2));
    QTRY_COMPARE(cell.data().toString(), QStringLiteral("dec : 2"));
    QCOMPARE(delegate.sizeHint(option, cell), wide);
}

// A changed value shows on the highlight colour for highlightDuration (the
// readout's pixels on a frame of that colour), then no more; 0 turns it off.
void TestChannelTable::highlightOfRecentChange()
{
    const QString address = nextAddress();
    const auto channel = XaQuorvsChannel::open(address);
    XaQuorvsChannelTable table;
    table.model()->setMaximumRefreshRate(0);
    table.addChannel(address);
    table.resize(600, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    XaQuorvsReadoutDelegate *delegate = table.readoutDelegate();
    QCOMPARE(delegate->highlightDuration(), 1000);
    // Set before the value is written, so that the change below is shown for 800 ms and not for
    // the default 1000.
    delegate->setHighlightDuration(800);
    delegate->setHighlightColor(QColor(Qt::magenta));
    // The background of a selected cell could cover the highlight colour that corner() looks for.
    table.clearSelection();
    // The table shows the proxy, so visualRect() needs an index of the proxy and not one of
    // table.model().
    const QModelIndex cell = table.proxyModel()->index(0, XaQuorvsChannelModel::ValueColumn);
    // Samples the pixel at (1, 1) of the cell, which lies in the two-pixel frame outside the
    // picture, and so tells the highlight from the readout's own colours. Each call grabs the
    // viewport anew.
    auto corner = [&] {
        const QImage shown = table.viewport()->grab().toImage();
        return QColor(shown.pixel(table.visualRect(cell).topLeft() + QPoint(1, 1)));
    };
    // An indicator on the same channel supplies the picture that the cell should show inside its
    // frame.
    XaQuorvsIndicator widget;
    widget.setMaximumRefreshRate(0);
    widget.setChannel(address);
    channel->setValue(qint64(5));
    QTRY_COMPARE(cell.data().toString(), QStringLiteral("dec : 5"));
    QTRY_COMPARE(widget.text(), QStringLiteral("dec : 5"));
    // The readout's picture on a frame of the highlight colour.
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Two pixels of frame on each side: a picture of 60 by 20 would give an image of 64 by 24,
    // with the picture drawn at (2, 2).
    QImage expected(picture.size() + QSize(4, 4), QImage::Format_RGB32);
    expected.fill(QColor(Qt::magenta));
    {
        // The inner block ends the painter before the image is compared; an image should not be
        // used while a painter is still active on it.
        QPainter painter(&expected);
        painter.drawImage(2, 2, picture);
    }
    // The value column fits the new picture once the header has measured it
    // again, in a later pass of the event loop.
    QTRY_VERIFY(table.visualRect(cell).width() >= expected.width());
    table.viewport()->update();
    // From here to the comparison of the whole cell the test has to stay within the 800 ms since
    // the value changed.
    QCOMPARE(corner(), QColor(Qt::magenta));
    const QImage shown = table.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(QRect(table.visualRect(cell).topLeft(), expected.size())), expected);
    // Each try grabs again, so this sees the highlight go; 2000 ms leaves ample room beyond the
    // 800.
    QTRY_VERIFY_WITH_TIMEOUT(corner() != QColor(Qt::magenta), 2000);

    delegate->setHighlightDuration(0);
    channel->setValue(qint64(6));
    QTRY_COMPARE(cell.data().toString(), QStringLiteral("dec : 6"));
    // Needs no waiting: the new line has already arrived, and with a duration of 0 its cell must
    // not be highlighted even at first.
    QVERIFY(corner() != QColor(Qt::magenta));
}

// The menu of a value cell sets its row's kind, radix and notation, through
// the proxy; other cells have none.
void TestChannelTable::contextMenuSetsTheRow()
{
    XaQuorvsChannelTable table;
    table.addChannel(nextAddress(), QStringLiteral("b"));
    // Added last but sorted first: "a" is row 1 of the model and row 0 of the proxy. A menu that
    // used the proxy's row on the model would change "b" instead.
    table.addChannel(nextAddress(), QStringLiteral("a"));
    table.sortByColumn(XaQuorvsChannelModel::NameColumn, Qt::AscendingOrder);
    const QModelIndex cell = table.proxyModel()->index(0, XaQuorvsChannelModel::ValueColumn);
    QCOMPARE(cell.siblingAtColumn(0).data().toString(), QStringLiteral("a"));
    // The name cell of the same row gives a null menu, so a caller has to check the result before
    // showing it.
    QVERIFY(!table.readoutDelegate()->contextMenu(cell.siblingAtColumn(0), &table));

    struct Choice
    {
        // The object name by which the action is found in the menu, which keeps the test free of
        // the visible, translatable texts.
        const char *action;
        int role;
        int value;
    };
    const Choice choices[] = {
        {"kind/1", XaQuorvsChannelModel::KindRole, int(XaQuorvs::Kind::Byte)},
        {"radix/2", XaQuorvsChannelModel::RadixRole, int(XaQuorvs::Radix::Bits)},
        {"notation/3", XaQuorvsChannelModel::NotationRole, int(XaQuorvs::Notation::Engineering)},
    };
    for (const Choice &choice : choices) {
        // The caller owns the menu. Deleting it here, although the table is passed along, keeps
        // menus from piling up over the choices.
        std::unique_ptr<QMenu> menu(table.readoutDelegate()->contextMenu(cell, &table));
        QVERIFY(menu);
        auto *action = menu->findChild<QAction *>(QLatin1String(choice.action));
        QVERIFY2(action, choice.action);
        // The row must start with another setting, or triggering the action would prove nothing.
        QVERIFY(!action->isChecked());
        action->trigger();
        // Read from the source model, where the cell's row is row 1; the next line makes sure that
        // row 0, "b", was left alone.
        QCOMPARE(table.model()->index(1, 0).data(choice.role).toInt(), choice.value);
        QCOMPARE(table.model()->index(0, 0).data(choice.role).toInt() == choice.value, false);
        // A menu takes its check marks from the row when it is built, so the new setting is looked
        // for in a second menu.
        std::unique_ptr<QMenu> again(table.readoutDelegate()->contextMenu(cell, &table));
        QVERIFY(again->findChild<QAction *>(QLatin1String(choice.action))->isChecked());
    }
}

// Ctrl+C copies the selected rows in the view's order; a header click sorts
// and the name filter filters, both through the proxy.
void TestChannelTable::copySortFilter()
{
    XaQuorvsChannelTable table;
    table.model()->setMaximumRefreshRate(0);
    // The mixed case is on purpose: a case-sensitive sort would put "Valve" before "motor" and
    // "pump".
    const QStringList names = {QStringLiteral("pump"), QStringLiteral("Valve"),
                                                                      QStringLiteral("motor")};
    QList<std::shared_ptr<XaQuorvsChannel>> channels;
    for (const QString &name : names) {
        const QString address = nextAddress();
        channels << XaQuorvsChannel::open(address);
        table.addChannel(address, name);
    }
    QVERIFY(table.model()->setData(table.model()->index(0, 0),
                                   QStringLiteral("bar"), XaQuorvsChannelModel::UnitsRole));
    // motor gets 12 below, above this limit of 5, which gives its row a text in the state column.
    QVERIFY(table.model()->setData(table.model()->index(2, 0), 5.0,
                                   XaQuorvsChannelModel::HighLimitRole));
    for (int i = 0; i < 3; ++i)
        channels[i]->setValue(qint64(i + 10));
    QTRY_COMPARE(table.model()->index(2, 1).data().toString(), QStringLiteral("dec : 12"));
    table.resize(700, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    // Moving the sort indicator makes the view sort, as a click on the header does, without the
    // test having to aim at a section.
    table.horizontalHeader()->setSortIndicator(XaQuorvsChannelModel::NameColumn,
                                               Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < table.proxyModel()->rowCount(); ++row)
        order << table.proxyModel()->index(row, 0).data().toString();
    QCOMPARE(order, QStringList({QStringLiteral("motor"), QStringLiteral("pump"),
                                                                         QStringLiteral("Valve")}));

    table.selectAll();
    // Emptied first, so that a copy that did nothing can't pass on text left there before.
    QApplication::clipboard()->clear();
    table.setFocus();
    QTest::keySequence(&table, QKeySequence::Copy);
    // The words of the state are taken from the model, so the test doesn't depend on how they are
    // phrased. The check that they aren't empty keeps the comparison below meaningful.
    const QString state =
        table.model()->index(2, XaQuorvsChannelModel::StateColumn).data().toString();
    QVERIFY(!state.isEmpty());
    // Each row gives four fields parted by tabs (name, line, units, state) and ends with a
    // newline; the updated time is left out. An empty field keeps its tab: pump has its units in
    // the line and again as a field, then an empty state.
    QCOMPARE(
        QApplication::clipboard()->text(),
        QStringLiteral("motor\tdec : 12\t\t%1\npump\tdec : 10 bar\tbar\t\nValve\tdec : 11\t\t\n") .arg(state));

    // Matches without regard to case and within the name: "VAL" finds "Valve" but neither "pump"
    // nor "motor".
    table.setNameFilter(QStringLiteral("VAL"));
    QCOMPARE(table.proxyModel()->rowCount(), 1);
    QCOMPARE(table.proxyModel()->index(0, 0).data().toString(), QStringLiteral("Valve"));
    // Selected anew, since filtering has changed the rows; the copy must then hold the one row
    // left and none of the hidden ones.
    table.selectAll();
    QTest::keySequence(&table, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Valve\tdec : 11\t\t\n"));
    table.setNameFilter(QString());
    QCOMPARE(table.proxyModel()->rowCount(), 3);
}

// The accessible text of a value cell is its row's name and its line.
void TestChannelTable::screenReaderReadsNameAndValue()
{
    const QString address = nextAddress();
    const auto channel = XaQuorvsChannel::open(address);
    XaQuorvsChannelTable table;
    table.model()->setMaximumRefreshRate(0);
    table.addChannel(address, QStringLiteral("pressure"));
    channel->setValue(qint64(3));
    QTRY_COMPARE(table.model()->index(0, 1).data().toString(), QStringLiteral("dec : 3"));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Asks through the accessibility interface, as a screen reader would, instead of reading a
    // role of the model.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&table);
    QVERIFY(view && view->tableInterface());
    QAccessibleInterface *cell = view->tableInterface()->cellAt(0,
                                                                XaQuorvsChannelModel::ValueColumn);
    QVERIFY(cell);
    // Name and line are joined by ": ", so the cell makes sense when it is read alone, without its
    // row.
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("pressure: dec : 3"));
    QAccessibleInterface *name = view->tableInterface()->cellAt(0,
                                                                XaQuorvsChannelModel::NameColumn);
    // The name cell stays as it is; a prefix there would make the name be read twice.
    QCOMPARE(name->text(QAccessible::Name), QStringLiteral("pressure"));
}

// A row is as high as its highest cell: a state in words that wraps makes it
// higher, its end makes it low again, and sorting keeps each row's height.
void TestChannelTable::rowsAsHighAsTheirCells()
{
    XaQuorvsChannelTable table;
    table.model()->setMaximumRefreshRate(0);
    Rows rows(*table.model(), 3);
    table.resize(700, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Narrow enough for the words of a state to wrap onto more lines; in a wide column the row
    // would keep its height and the waits below would time out.
    table.setColumnWidth(XaQuorvsChannelModel::StateColumn, 60);
    const QAbstractItemView &view = table;   // where sizeHintForRow() is public
    // True when each of the three rows has exactly the height its cells ask for, so a row left too
    // high counts as wrong just like one too low.
    auto fitted = [&] {
        for (int row = 0; row < 3; ++row)
            if (table.rowHeight(row) != view.sizeHintForRow(row))
                return false;
        return true;
    };
    QTRY_VERIFY(fitted());
    // The height of a row without a state text, the measure for the checks that follow.
    const int low = table.rowHeight(0);
    QCOMPARE(table.rowHeight(1), low);

    // Row 1 holds the value 1, so a limit of 0.5 puts it above the limit without a new value being
    // written.
    QVERIFY(table.model()->setData(table.model()->index(1, 0), 0.5,
                                   XaQuorvsChannelModel::HighLimitRole));
    QTRY_VERIFY(table.rowHeight(1) > low);
    QVERIFY(fitted());
    // 0 is below 0.5 again, so the state ends and the row has to shrink back to the very same
    // height.
    rows.channels[1]->setValue(qint64(0));
    QTRY_COMPARE(table.rowHeight(1), low);

    rows.channels[2]->setValue(qint64(9));
    QVERIFY(table.model()->setData(table.model()->index(2, 0), 0.5,
                                   XaQuorvsChannelModel::HighLimitRole));
    QTRY_VERIFY(table.rowHeight(2) > low);
    // Descending by name puts "row 2", the high one, at the top. Its height has to move along with
    // it instead of staying at the old position.
    table.sortByColumn(XaQuorvsChannelModel::NameColumn, Qt::DescendingOrder);
    QTRY_VERIFY(table.rowHeight(0) > low);
    QVERIFY(fitted());
}

// New values repaint the value cells of the rows in view, not the other
// columns nor the rows out of view; the updated time repaints with its
// second.
void TestChannelTable::onlyChangedCellsInViewRepainted()
{
    XaQuorvsChannelTable table;
    table.model()->setMaximumRefreshRate(0);
    Rows rows(*table.model(), 50);
    // Waits for the first values to arrive, so that their repaints don't mix with those counted
    // later.
    QTRY_COMPARE(table.model()->index(49, 1).data().toString(), QStringLiteral("dec : 49"));
    PaintLog log;
    // The log has to be set for each column; on the value column alone it would miss needless
    // repaints of the others.
    for (int column = 0; column < XaQuorvsChannelModel::ColumnCount; ++column)
        table.setItemDelegateForColumn(column, &log);
    table.resize(700, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The row at the viewport's lowest pixel, which may be only partly visible.
    const int inView = table.rowAt(table.viewport()->height() - 1);
    // rowAt() gives -1 below the last row. The upper bound makes sure that at least ten of the 50
    // rows lie out of view, or the test would say nothing about them.
    QVERIFY(inView > 0 && inView < 40);
    // Both writes within one second, so that the updated time stays.
    QTRY_VERIFY(QTime::currentTime().msec() < 500);
    // This write brings the updated time to the current second. The second write, still within it,
    // then leaves that column's text unchanged.
    rows.write(1000);
    QTRY_COMPARE(table.model()->index(49, 1).data().toString(), QStringLiteral("dec : 1049"));
    // Lets the repaints of the first write finish before the log is cleared, so that only those of
    // the second are counted.
    QTest::qWait(20);
    log.cells.clear();
    rows.write(2000);
    QTRY_COMPARE(table.model()->index(49, 1).data().toString(), QStringLiteral("dec : 2049"));
    QTRY_VERIFY(log.cells.count({inView, int(XaQuorvsChannelModel::ValueColumn)}) == 1);
    // Some more time for stray repaints to be logged, so the check below doesn't pass just by
    // being early.
    QTest::qWait(20);
    for (const auto &[row, column] : log.cells) {
        // One row past the last visible one is allowed for; beyond that, or in any other column, a
        // repaint is an error.
        QVERIFY2(column == XaQuorvsChannelModel::ValueColumn && row <= inView + 1,
                 qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(column)));
    }
    // The reverse check: every row above the last visible one must have had its value repainted,
    // none skipped.
    for (int row = 0; row < inView; ++row)
        QVERIFY(log.cells.count({row, int(XaQuorvsChannelModel::ValueColumn)}) == 1);

    // In the next second the updated time changes too.
    const int second = QTime::currentTime().second();
    // Compares for a change of second instead of a larger number, so the step from 59 to 0 counts
    // too.
    QTRY_VERIFY(QTime::currentTime().second() != second);
    log.cells.clear();
    rows.write(3000);
    QTRY_VERIFY(log.cells.count({0, int(XaQuorvsChannelModel::UpdatedColumn)}) == 1);
    // The name still isn't painted, although cells on both its sides or further along the row have
    // changed.
    QVERIFY(log.cells.count({0, int(XaQuorvsChannelModel::NameColumn)}) == 0);
}

// A row out of view makes its line but no picture until it is painted; the
// pixels are kept for the rows painted last only, and a row painted again
// shows the same pixels.
void TestChannelTable::picturesOnlyForRowsPainted()
{
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(0);
    // Three times as many rows as the pictures to be kept, so that painting them all has to push
    // earlier ones out.
    const int count = 3 * XaQuorvsChannelModelPrivate::MinimumPictures;
    Rows rows(model, count);
    QTableView view;
    XaQuorvsReadoutDelegate delegate;
    delegate.setHighlightDuration(0);
    view.setItemDelegateForColumn(XaQuorvsChannelModel::ValueColumn, &delegate);
    view.setModel(&model);
    view.resize(600, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    rows.write(100);
    const QModelIndex last = model.index(count - 1, XaQuorvsChannelModel::ValueColumn);
    // The last row's line is count - 1 + 100 although it was never scrolled into view: text is
    // made without painting.
    QTRY_COMPARE(last.data().toString(), QStringLiteral("dec : %1").arg(count - 1 + 100));
    QTest::qWait(20);
    QVERIFY(hasPixels(model, 0));
    // The same row has no pixels yet, which shows that reading its text doesn't create a picture.
    QVERIFY(!hasPixels(model, count - 1));
    const QModelIndex first = model.index(0, XaQuorvsChannelModel::ValueColumn);
    const QImage before = cellPicture(view, first, QSize(60, 20));

    // Every second row is enough, because each scroll position shows several rows.
    for (int row = 0; row < count; row += 2) {
        view.scrollTo(model.index(row, XaQuorvsChannelModel::ValueColumn));
        // repaint() paints at once, while update() would merge the requests, and the rows scrolled
        // past would never be painted.
        view.viewport()->repaint();
    }
    view.scrollToBottom();
    view.viewport()->repaint();
    QVERIFY(hasPixels(model, count - 1));
    int pictured = 0;
    for (int row = 0; row < count; ++row)
        pictured += hasPixels(model, row) ? 1 : 0;
    // With a view this small, MinimumPictures is also the upper bound on the pictures kept.
    QVERIFY2(pictured <= XaQuorvsChannelModelPrivate::MinimumPictures,
             qPrintable(QString::number(pictured)));
    // Row 0 was painted longest ago, so its pixels must be among those dropped.
    QVERIFY(!hasPixels(model, 0));
    view.scrollToTop();
    view.viewport()->repaint();
    QVERIFY(hasPixels(model, 0));
    // The value hasn't changed since the first picture was taken, so the one made anew has to
    // match it pixel for pixel.
    QCOMPARE(cellPicture(view, first, QSize(60, 20)), before);
}

QTEST_MAIN(TestChannelTable)
#include "tst_channeltable.moc"
