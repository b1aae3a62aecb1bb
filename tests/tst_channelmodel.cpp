// SPDX-License-Identifier: MIT
// The channel model: rows added and removed while writers run, the lines and
// roles per setting (against a readout widget with the same settings), the
// refresh ticks' dataChanged(), and the settings it refuses.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <XaQuorvsChannelModel.h>
#include <XaQuorvsIndicator.h>

namespace {

using Settings = QList<QPair<int, QVariant>>;

// Writers of the channels given, each value a counter's, until stopped.
class Writers
{
public:
    Writers(const std::vector<std::shared_ptr<XaQuorvsChannel>> &channels, int threads)
    {
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([this, channels, t, threads] {
                qint64 n = 0;
                while (!stop.load(std::memory_order_relaxed)) {
                    for (size_t i = size_t(t); i < channels.size(); i += size_t(threads))
                        channels[i]->setValue(double(n) / 8);
                    ++n;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
        }
    }
    ~Writers() { halt(); }
    void halt()
    {
        stop = true;
        for (std::thread &worker : workers)
            if (worker.joinable())
                worker.join();
    }

private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
};

struct Range
{
    int first;
    int last;
};

QList<Range> rangesOf(const QSignalSpy &spy, int from = 0)
{
    QList<Range> ranges;
    for (int i = from; i < spy.count(); ++i) {
        const auto top = spy.at(i).at(0).value<QModelIndex>();
        const auto bottom = spy.at(i).at(1).value<QModelIndex>();
        ranges.append({top.row(), bottom.row()});
    }
    return ranges;
}

}   // namespace

class TestChannelModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeAndGoWhileWritersRun();
    void linesAndRoles_data();
    void linesAndRoles();
    void statesAndErrors();
    void oneSignalPerRangePerTick();
    void unchangedLineSendsNothing();
    void refusedSettings_data();
    void refusedSettings();
    void headersAndRoleNames();
};

// Rows added and removed while four threads write every channel, under the
// model tester; at the end every row shows its channel's last value.
void TestChannelModel::rowsComeAndGoWhileWritersRun()
{
    XaQuorvsChannelModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setMaximumRefreshRate(100);
    std::vector<std::shared_ptr<XaQuorvsChannel>> channels;
    for (int i = 0; i < 40; ++i)
        channels.push_back(XaQuorvsChannel::open(QStringLiteral("local://model/rows/%1").arg(i)));
    Writers writers(channels, 4);

    for (int i = 0; i < 40; ++i) {
        QCOMPARE(model.addChannel(channels[size_t(i)]->address(), QString::number(i)), i);
        QTest::qWait(1);
    }
    // Out of range: nothing removed.
    QVERIFY(!model.removeChannel(-1));
    QVERIFY(!model.removeChannel(40));
    QCOMPARE(model.rowCount(), 40);
    // Every other row goes, from the end, while values keep arriving.
    for (int i = 39; i >= 0; i -= 2) {
        QVERIFY(model.removeChannel(i));
        QTest::qWait(2);
    }
    QCOMPARE(model.rowCount(), 20);
    for (int row = 0; row < 20; ++row)
        QCOMPARE(model.index(row, XaQuorvsChannelModel::NameColumn).data().toString(),
                 QString::number(row * 2));
    QCOMPARE(model.channelAt(3), channels[6]);
    QCOMPARE(model.channelAt(20), nullptr);
    QTest::qWait(100);
    writers.halt();

    // After the writers, one more value each: every row shows its own.
    for (int row = 0; row < 20; ++row)
        model.channelAt(row)->setValue(1000.5 + row);
    for (int row = 0; row < 20; ++row)
        QTRY_COMPARE(model.index(row, XaQuorvsChannelModel::ValueColumn)
                         .data(XaQuorvsChannelModel::ValueRole)
                         .toDouble(),
                     1000.5 + row);
}

void TestChannelModel::linesAndRoles_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("alarm");

    using M = XaQuorvsChannelModel;
    QTest::newRow("integer, default") << QVariant(qint64(255)) << Settings{} << "dec : 255" << 0;
    QTest::newRow("byte, hex, units") << QVariant(qint64(255))
                                      << Settings{{M::KindRole, int(XaQuorvs::Kind::Byte)},
                                                  {M::RadixRole, int(XaQuorvs::Radix::Hexadecimal)},
                                                  {M::UnitsRole, QStringLiteral("V")}}
                                                  << "hex : FF V"
                                                  << 0;
    QTest::newRow("word, bits, no prefix") << QVariant(qint64(5))
                                           << Settings{{M::KindRole, int(XaQuorvs::Kind::Word)},
                                                       {M::RadixRole, int(XaQuorvs::Radix::Bits)},
                                                       {M::PrefixVisibleRole, false}}
                                           << "" << 0;
    QTest::newRow("text kind, grouping")
        << QVariant(qint64(1234567))
        << Settings{{M::KindRole, int(XaQuorvs::Kind::Text)}, {M::DigitGroupingRole, true}} << ""
        << 0;
    QTest::newRow("fixed, 3 decimals")
        << QVariant(2.5)
        << Settings{{M::NotationRole, int(XaQuorvs::Notation::Fixed)}, {M::DecimalsRole, 3}} << ""
        << 0;
    QTest::newRow("SI prefix, 4 figures, units")
        << QVariant(0.0012345)
        << Settings{{M::NotationRole, int(XaQuorvs::Notation::SiPrefix)},
                    {M::SignificantFiguresRole, 4},
                    {M::UnitsRole, QStringLiteral("A")}}
                    << ""
                    << 0;
    QTest::newRow("above the high limit")
        << QVariant(12.5) << Settings{{M::HighLimitRole, 10.0}, {M::LowLimitRole, 0.0}} << "" << 1;
    QTest::newRow("below the low limit")
        << QVariant(qint64(-3)) << Settings{{M::LowLimitRole, -1.0}} << "" << -1;
    QTest::newRow("text value") << QVariant(QStringLiteral("open")) << Settings{} << "open" << 0;
}

// Each row of settings against a readout widget with the same settings that
// shows the same channel: the same line, and the roles say the settings.
void TestChannelModel::linesAndRoles()
{
    QFETCH(QVariant, value);
    QFETCH(Settings, settings);
    QFETCH(QString, line);
    QFETCH(int, alarm);

    static int serial = 0;
    const QString address = QStringLiteral("local://model/lines/%1").arg(++serial);
    const auto channel = XaQuorvsChannel::open(address);
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(0);
    const int row = model.addChannel(address);
    XaQuorvsIndicator widget;
    widget.setMaximumRefreshRate(0);
    widget.setChannel(address);
    const QHash<int, QByteArray> names = model.roleNames();
    const QModelIndex cell = model.index(row, XaQuorvsChannelModel::ValueColumn);
    for (const auto &[role, setting] : settings) {
        QVERIFY(model.setData(cell, setting, role));
        QVERIFY(widget.setProperty(names.value(role).constData(), setting));
        const QVariant property = widget.property(names.value(role).constData());
        if (property.metaType().flags() & QMetaType::IsEnumeration)
            QCOMPARE(cell.data(role).toInt(), property.toInt());
        else
            QCOMPARE(cell.data(role), property);
    }

    if (value.typeId() == QMetaType::QString)
        channel->setText(value.toString());
    else if (value.typeId() == QMetaType::Double)
        channel->setValue(value.toDouble());
    else
        channel->setValue(qint64(value.toLongLong()));
    QTRY_VERIFY(!widget.text().isEmpty());
    QTRY_COMPARE(cell.data().toString(), widget.text());
    if (!line.isEmpty())
        QCOMPARE(cell.data().toString(), line);
    QCOMPARE(cell.data(XaQuorvsChannelModel::TextRole).toString(), widget.text());
    QCOMPARE(cell.data(XaQuorvsChannelModel::AlarmRole).toInt(), alarm);
    QCOMPARE(cell.data(XaQuorvsChannelModel::ValueRole), value);
    QCOMPARE(model.index(row, XaQuorvsChannelModel::UnitsColumn).data(),
             cell.data(XaQuorvsChannelModel::UnitsRole));
    QCOMPARE(model.index(row, XaQuorvsChannelModel::StateColumn).data().toString().isEmpty(),
             alarm == 0);
    QCOMPARE(model.index(row, XaQuorvsChannelModel::NameColumn).data().toString(), address);
    QVERIFY(cell.data(XaQuorvsChannelModel::ChangedRole).toDateTime().isValid());
}

// Connection, error and stale reach the roles, the state column and the
// tooltip, which never shows a password.
void TestChannelModel::statesAndErrors()
{
    const QString address = QStringLiteral("local://model/states");
    const auto channel = XaQuorvsChannel::open(address);
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(0);
    model.addChannel(address);
    const QString secret = QStringLiteral("sim://user:secret@sine?period=2");
    model.addChannel(secret);
    // An address that does not open: its error quotes it.
    const QString badSecret = QStringLiteral("local://user:secret@bad path");
    model.addChannel(badSecret);
    QVERIFY(XaQuorvsChannel::open(badSecret)->errorString().contains(QStringLiteral("secret")));
    const QModelIndex cell = model.index(0, XaQuorvsChannelModel::ValueColumn);
    const QModelIndex state = model.index(0, XaQuorvsChannelModel::StateColumn);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    channel->setValue(qint64(1));
    QTRY_VERIFY(changes.count() > 0);
    QVERIFY2(cell.data(XaQuorvsChannelModel::ConnectedRole).toBool(),
             qPrintable(state.data().toString()));
    QVERIFY(state.data().toString().isEmpty());

    changes.clear();
    channel->setError(QStringLiteral("device gone"));
    QTRY_VERIFY(!cell.data(XaQuorvsChannelModel::ConnectedRole).toBool());
    QTRY_VERIFY(changes.count() > 0);
    QCOMPARE(cell.data(XaQuorvsChannelModel::ErrorRole).toString(), QStringLiteral("device gone"));
    QVERIFY(state.data().toString().contains(QStringLiteral("device gone")));
    channel->setError(QString());
    QTRY_VERIFY(cell.data(XaQuorvsChannelModel::ConnectedRole).toBool());

    QVERIFY(model.setData(cell, 50, XaQuorvsChannelModel::StaleTimeoutRole));
    channel->setValue(qint64(2));
    QTRY_VERIFY(cell.data(XaQuorvsChannelModel::StaleRole).toBool());
    QVERIFY(!state.data().toString().isEmpty());
    channel->setValue(qint64(3));
    QTRY_VERIFY(!cell.data(XaQuorvsChannelModel::StaleRole).toBool());

    for (int cell = 0; cell < 2 * XaQuorvsChannelModel::ColumnCount; ++cell) {
        const QModelIndex shown = model.index(1 + cell / XaQuorvsChannelModel::ColumnCount,
                                              cell % XaQuorvsChannelModel::ColumnCount);
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                         int(XaQuorvsChannelModel::ErrorRole)})
            QVERIFY2(!shown.data(role).toString().contains(QStringLiteral("secret")),
                                                           qPrintable(shown.data(role).toString()));
    }
    QVERIFY(
        model.index(1, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("user@sine")));
    QCOMPARE(model.index(1, 0).data(XaQuorvsChannelModel::AddressRole).toString(), secret);
    QVERIFY(!model.index(2, 0).data(XaQuorvsChannelModel::ErrorRole).toString().isEmpty());
    QVERIFY(model.index(2, XaQuorvsChannelModel::StateColumn)
                .data()
                .toString()
                .contains(QStringLiteral("user@bad path")));
}

// Rows changed within one tick make one dataChanged() per contiguous range,
// over the columns that changed (the value, and the updated time when its
// second changed), and no tick comes sooner than the refresh period.
void TestChannelModel::oneSignalPerRangePerTick()
{
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(10);
    std::vector<std::shared_ptr<XaQuorvsChannel>> channels;
    for (int i = 0; i < 10; ++i) {
        channels.push_back(XaQuorvsChannel::open(QStringLiteral("local://model/ticks/%1").arg(i)));
        channels.back()->setValue(qint64(0));
        model.addChannel(channels.back()->address());
    }
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QTest::qWait(150);   // quiet for a period
    QCOMPARE(changes.count(), 0);

    const std::vector<int> written = {1, 2, 3, 6, 8, 9};
    QElapsedTimer time;
    time.start();
    std::vector<qint64> signalled;
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&] { signalled.push_back(time.elapsed()); });
    std::vector<qint64> ticks;
    for (int round = 1; round <= 5; ++round) {
        // From another thread, a row at a time, so that the rows' values
        // reach the GUI thread separately within the tick.
        std::thread writer([&] {
            for (int i : written) {
                channels[size_t(i)]->setValue(qint64(round));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        writer.join();
        const int before = changes.count();
        QTRY_VERIFY(changes.count() > before);
        ticks.push_back(signalled[size_t(before)]);
        QTest::qWait(20);   // within the period: the tick is whole
        QCOMPARE(changes.count() - before, 3);
        const QList<Range> ranges = rangesOf(changes, before);
        QCOMPARE(ranges[0].first, 1);
        QCOMPARE(ranges[0].last, 3);
        QCOMPARE(ranges[1].first, 6);
        QCOMPARE(ranges[1].last, 6);
        QCOMPARE(ranges[2].first, 8);
        QCOMPARE(ranges[2].last, 9);
        for (int i = before; i < changes.count(); ++i) {
            QCOMPARE(changes.at(i).at(0).value<QModelIndex>().column(),
                     int(XaQuorvsChannelModel::ValueColumn));
            const int last = changes.at(i).at(1).value<QModelIndex>().column();
            QVERIFY2(last == XaQuorvsChannelModel::ValueColumn
                         || last == XaQuorvsChannelModel::UpdatedColumn,
                     qPrintable(QString::number(last)));
        }
        for (int i : written)
            QCOMPARE(model.index(i, XaQuorvsChannelModel::ValueColumn).data().toString(),
                     QStringLiteral("dec : %1").arg(round));
    }
    // Rounds written back to back: the ticks keep the refresh period (a
    // little early where the shared refresh clock gathers readouts).
    for (size_t i = 1; i < ticks.size(); ++i)
        QVERIFY2(ticks[i] - ticks[i - 1] >= 90,
                 qPrintable(QString::number(ticks[i] - ticks[i - 1])));
}

// A value that leaves the line as it was sends nothing and keeps the time of
// the last change; a new line sends one signal and moves it.
void TestChannelModel::unchangedLineSendsNothing()
{
    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://model/unchanged"));
    XaQuorvsChannelModel model;
    model.setMaximumRefreshRate(0);
    model.addChannel(channel->address());
    const QModelIndex cell = model.index(0, XaQuorvsChannelModel::ValueColumn);
    QVERIFY(
        model.setData(cell, int(XaQuorvs::Notation::Fixed), XaQuorvsChannelModel::NotationRole));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    channel->setValue(1.001);
    QTRY_COMPARE(changes.count(), 1);
    const QDateTime changed = cell.data(XaQuorvsChannelModel::ChangedRole).toDateTime();
    QVERIFY(qAbs(changed.msecsTo(QDateTime::currentDateTime())) < 1000);
    const QString updated = model.index(0, XaQuorvsChannelModel::UpdatedColumn).data().toString();
    QCOMPARE(updated, changed.toString(QStringLiteral("HH:mm:ss")));

    QTest::qWait(20);
    for (double same : {1.004, 0.996, 1.001}) {
        channel->setValue(same);
        QTest::qWait(20);
    }
    QCOMPARE(changes.count(), 1);
    QCOMPARE(cell.data().toString(), QStringLiteral("dec : 1.00"));
    QCOMPARE(cell.data(XaQuorvsChannelModel::ChangedRole).toDateTime(), changed);

    channel->setValue(1.01);
    QTRY_COMPARE(changes.count(), 2);
    QVERIFY(cell.data(XaQuorvsChannelModel::ChangedRole).toDateTime() > changed);
}

void TestChannelModel::refusedSettings_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("setting");

    using M = XaQuorvsChannelModel;
    QTest::newRow("kind out of range") << int(M::KindRole) << QVariant(99);
    QTest::newRow("radix out of range") << int(M::RadixRole) << QVariant(-1);
    QTest::newRow("notation out of range") << int(M::NotationRole) << QVariant(5);
    QTest::newRow("decimals as words") << int(M::DecimalsRole) << QVariant(QStringLiteral("two"));
    QTest::newRow("limit as text") << int(M::HighLimitRole) << QVariant(QStringLiteral("10"));
    QTest::newRow("grouping as text") << int(M::DigitGroupingRole) << QVariant(QStringLiteral("x"));
    QTest::newRow("units as number") << int(M::UnitsRole) << QVariant(3);
    QTest::newRow("read-only role") << int(M::ValueRole) << QVariant(3);
    QTest::newRow("display role") << int(Qt::DisplayRole) << QVariant(QStringLiteral("3"));
}

// Refused settings change nothing and send nothing.
void TestChannelModel::refusedSettings()
{
    QFETCH(int, role);
    QFETCH(QVariant, setting);

    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://model/refused"));
    channel->setValue(qint64(7));
    XaQuorvsChannelModel model;
    model.addChannel(channel->address());
    const QModelIndex cell = model.index(0, XaQuorvsChannelModel::ValueColumn);
    QList<QVariant> before;
    for (int r = XaQuorvsChannelModel::AddressRole; r <= XaQuorvsChannelModel::TextRole; ++r)
        before.append(cell.data(r));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(cell, setting, role));
    QVERIFY(!model.setData(model.index(1, 1), 1, XaQuorvsChannelModel::KindRole));
    QTest::qWait(10);
    QCOMPARE(changes.count(), 0);
    for (int r = XaQuorvsChannelModel::AddressRole; r <= XaQuorvsChannelModel::TextRole; ++r)
        QCOMPARE(cell.data(r).toString(),
                 before.at(r - XaQuorvsChannelModel::AddressRole).toString());
    QCOMPARE(model.addChannel(QString()), -1);
    QCOMPARE(model.rowCount(), 1);
}

// The columns' names, and every role named for QML.
void TestChannelModel::headersAndRoleNames()
{
    XaQuorvsChannelModel model;
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers,
             QStringList({QStringLiteral("Name"), QStringLiteral("Value"),
                                         QStringLiteral("Units"),
                                                        QStringLiteral("State"),
                                                                       QStringLiteral("Updated")}));
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(Qt::DisplayRole), QByteArray("display"));
    for (int r = XaQuorvsChannelModel::AddressRole; r <= XaQuorvsChannelModel::TextRole; ++r)
        QVERIFY2(!names.value(r).isEmpty(), qPrintable(QString::number(r)));
    QCOMPARE(names.value(XaQuorvsChannelModel::SignificantFiguresRole),
             QByteArray("significantFigures"));
}

QTEST_MAIN(TestChannelModel)
#include "tst_channelmodel.moc"
