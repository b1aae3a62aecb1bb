// SPDX-License-Identifier: MIT
// xaquorvs-view --table: addresses on the command line or in a file, shown
// as a table of channels; a file that cannot be read or a line that is no
// address is an error that names it.
#include <QTemporaryDir>
#include <QtTest>

#include <XaQuorvsChannel.h>
#include <XaQuorvsChannelModel.h>
#include <XaQuorvsChannelTable.h>

#include "XaQuorvsViewCommandLine.h"
#include "XaQuorvsViewer.h"

// Checks the table mode in two steps: first what the parser makes of the arguments, then what a
// viewer shows when opened with the parsed options. The parser test is data-driven, each row
// giving the arguments, an optional list file and either the addresses or the error expected. The
// viewer test feeds the parser's options straight into the viewer and reads the cells back through
// the table's model.
class tst_viewtable : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void tableShowsTheChannels();

private:
    // Shared by all rows: list.txt is truncated and rewritten by each row that has file text, and
    // missing.txt is never created here.
    QTemporaryDir dir;
};

void tst_viewtable::commandLine_data()
{
    QTest::addColumn<QString>("fileText");   // written to list.txt, named alone
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("error");   // part of the error; empty for none

    QTest::newRow("addresses") << QString() << QStringList{"--table", "sim://sine", "p=local://t/p"}
                               << QStringList{"sim://sine", "local://t/p"} << QString();
    // A comment, a blank line and padding around an entry must all be skipped, leaving two
    // addresses from four lines.
    QTest::newRow("file") << QStringLiteral("# plant\nsim://sine\n\n  flow=local://t/f \n")
                                            << QStringList{"--table"}
                                            << QStringList{"sim://sine", "local://t/f"}
                                            << QString();
    QTest::newRow("no address") << QString() << QStringList{"--table"} << QStringList{}
                                << QStringLiteral("no addresses");
    QTest::newRow("line not an address")
        << QStringLiteral("sim://sine\npump\n") << QStringList{"--table"} << QStringList{}
                                                << QStringLiteral("list.txt:2: not an address");
    // The text holds only a comment because an empty fileText would mean that no file is named at
    // all.
    QTest::newRow("empty file") << QStringLiteral("# nothing\n")
                                                  << QStringList{"--table"} << QStringList{}
                                                  << QStringLiteral("list.txt: no addresses");
    QTest::newRow("missing file") << QString() << QStringList{"--table", "missing.txt"}
                                  << QStringList{} << QStringLiteral("missing.txt: cannot read");
}

void tst_viewtable::commandLine()
{
    QFETCH(QString, fileText);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, addresses);
    QFETCH(QString, error);

    QVERIFY(dir.isValid());
    QStringList line{QStringLiteral("xaquorvs-view")};
    // The missing file is placed inside the temporary directory, so a file of that name in the
    // working directory cannot change the result.
    for (const QString &argument : arguments)
        line << (argument == QLatin1String("missing.txt") ? dir.filePath(argument) : argument);
    if (!fileText.isEmpty()) {
        // The file object closes at the end of this block, which flushes the text to disk before
        // the parser reads it.
        QFile file(dir.filePath(QStringLiteral("list.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileText.toUtf8());
        line << file.fileName();
    }
    const XaQuorvsViewCommand command = XaQuorvsView::parseCommandLine(line);
    if (!error.isEmpty()) {
        QCOMPARE(command.action, XaQuorvsViewCommand::Fail);
        QVERIFY2(command.message.contains(error), qPrintable(command.message));
        return;
    }
    QCOMPARE(command.action, XaQuorvsViewCommand::Show);
    QVERIFY(command.options.table);
    QStringList given;
    for (const auto &[name, address] : command.options.addresses)
        given << address;
    QCOMPARE(given, addresses);
}

void tst_viewtable::tableShowsTheChannels()
{
    // The channel stays held for the whole test, and 12 is set before the viewer opens the same
    // address.
    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://viewtable/p"));
    channel->setValue(qint64(12));
    const XaQuorvsViewCommand command = XaQuorvsView::parseCommandLine({QStringLiteral("xaquorvs-view"),
        QStringLiteral("--table"), QStringLiteral("pressure=local://viewtable/p"),
                                                  QStringLiteral("sim://counter?rate=50")});
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(command.options, &error), qPrintable(error));
    auto *table = qobject_cast<XaQuorvsChannelTable *>(viewer.screenWidget());
    QVERIFY(table);
    XaQuorvsChannelModel *model = table->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, XaQuorvsChannelModel::NameColumn).data().toString(),
             QStringLiteral("pressure"));
    // Retried while events are processed, since the value may reach the model only after open()
    // has returned.
    QTRY_COMPARE(model->index(0, XaQuorvsChannelModel::ValueColumn).data().toString(),
                 QStringLiteral("dec : 12"));
    // The counter's value is not fixed, so any text will do.
    QTRY_VERIFY(!model->index(1, XaQuorvsChannelModel::ValueColumn).data().toString().isEmpty());
    QCOMPARE(viewer.addresses().size(), 2);
}

QTEST_MAIN(tst_viewtable)
#include "tst_viewtable.moc"
