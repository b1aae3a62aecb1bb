// SPDX-License-Identifier: MIT
// The screen viewer: its command line through the real program, and screens
// loaded, fed, reloaded and counted in-process.
#include <QtTest>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolTip>

#include <XaQuorvsChannel.h>
#include <XaQuorvsChannelModel.h>
#include <XaQuorvsChannelTable.h>
#include <XaQuorvsIndicator.h>
#include <xaquorvs_version.h>

#include "XaQuorvsViewChannelsWindow.h"
#include "XaQuorvsViewCommandLine.h"
#include "XaQuorvsViewer.h"

namespace {

// A form with a readout and a label on channels; placeholders %1 and %2 are
// their addresses, %3 the label's caption.
const char formTemplate[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="screen">
  <layout class="QVBoxLayout" name="rows">
   <item>
    <widget class="XaQuorvsIndicator" name="readout">
     <property name="channel" stdset="0">
      <string>%1</string>
     </property>
     <property name="units">
      <string>bar</string>
     </property>
    </widget>
   </item>
   <item>
    <widget class="QLabel" name="label">
     <property name="channel" stdset="0">
      <string>%2</string>
     </property>
    </widget>
   </item>
   <item>
    <widget class="QLabel" name="caption">
     <property name="text">
      <string>%3</string>
     </property>
    </widget>
   </item>
  </layout>
 </widget>
</ui>
)";

QString form(const QString &readoutAddress, const QString &labelAddress, const QString &caption)
{
    return QString::fromUtf8(formTemplate).arg(readoutAddress, labelAddress, caption);
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

// The tooltip a widget shows, whether set or made when it is asked for.
QString toolTipOf(QWidget *widget)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : widget->toolTip();
}

// The address of the screen's other channel than readoutAddress.
QString labelAddressShown(const XaQuorvsViewer &viewer, const QString &readoutAddress)
{
    QStringList addresses = viewer.addresses();
    addresses.removeAll(readoutAddress);
    return addresses.value(0);
}

}   // namespace

class tst_view : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void formShowsChannels_data();
    void formShowsChannels();
    void addressesMakeLabelledReadouts();
    void reloadKeepsChannelsAndSurvivesBadFiles();
    void qmlScreen_data();
    void qmlScreen();
    void secretsStayHidden();
    void exampleShowsEveryState();
    void windowOptions_data();
    void windowOptions();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void tst_view::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(path("good.ui"), form("local://tst/cli", "local://tst/cli2", "x")));
    // Line 6 closes a tag that is not open.
    QVERIFY(writeFile(path("broken.ui"), "<?xml version=\"1.0\"?>\n<ui version=\"4.0\">\n"
                                         " <widget class=\"QWidget\" name=\"w\">\n"
                                         "  <widget class=\"QLabel\" name=\"l\">\n"
                                         " </widget>\n</ui>\n"));
    QVERIFY(writeFile(path("broken.qml"), "import QtQuick\nItem {\n    width: 10\n"
                                          "    noSuchProperty: 3\n}\n"));
    QVERIFY(writeFile(path("macro.ui"), form("local://${DEVICE}/a", "local://tst/m", "m")));
    QVERIFY(writeFile(path("notes.txt"), "not a screen\n"));
    QVERIFY(writeFile(path("quits.qml"), "import QtQuick\nItem {\n    width: 50; height: 20\n"
                                         "    Timer { running: true; interval: 200;"
                                         " onTriggered: Qt.quit() }\n}\n"));
    QVERIFY(writeFile(path("notascreen.ui"), "just text\n"));
}

void tst_view::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("expected");   // in stdout or stderr

    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QStringList{"Usage:", "--list-schemes", "--fullscreen", "--title"};
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringList{QStringLiteral(XAQUORVS_VERSION_STR)};
    QTest::newRow("schemes") << QStringList{"--list-schemes"} << 0 << QStringList{"local", "sim"};
    QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << QStringList{"colour"};
    QTest::newRow("missing file") << QStringList{path("missing.ui")} << 2
                                  << QStringList{"missing.ui", "cannot read"};
    QTest::newRow("not a screen") << QStringList{path("notes.txt")} << 2
                                  << QStringList{"notes.txt", "not a screen"};
    QTest::newRow("form that is not XML")
        << QStringList{path("notascreen.ui")} << 2 << QStringList{"notascreen.ui"};
    QTest::newRow("form syntax error")
        << QStringList{path("broken.ui")} << 2 << QStringList{"broken.ui", "line 6"};
    QTest::newRow("qml error") << QStringList{path("broken.qml")} << 2
                               << QStringList{"broken.qml:4:", "noSuchProperty"};
    QTest::newRow("macro missing")
        << QStringList{path("macro.ui")} << 2 << QStringList{"macro.ui:8:", "${DEVICE}"};
    QTest::newRow("macro missing in the title")
        << QStringList{"--title", "Pump ${PUMP}", path("good.ui")} << 2
        << QStringList{"--title", "${PUMP}"};
    QTest::newRow("malformed macro")
        << QStringList{"-m", "DEVICE", path("macro.ui")} << 2 << QStringList{"NAME=VALUE"};
    QTest::newRow("screen and more")
        << QStringList{path("good.ui"), "local://x"} << 2 << QStringList{"alone"};
    QTest::newRow("macro given, screen quits")
        << QStringList{"-m", "DEVICE=pump", "--title", "T", path("quits.qml")} << 0
        << QStringList{};
    QTest::newRow("macro list form, screen quits")
        << QStringList{"-m", "A=1,DEVICE=pump", path("quits.qml")} << 0 << QStringList{};
}

void tst_view::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, expected);

    QProcess program;
    program.start(QStringLiteral(XAQUORVS_VIEW_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(20000));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput())
                           + QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(output));
    for (const QString &text : expected)
        QVERIFY2(output.contains(text), qPrintable(output));
}

void tst_view::formShowsChannels_data()
{
    QTest::addColumn<QString>("readoutAddress");
    QTest::addColumn<QString>("labelAddress");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("expectedReadoutAddress");
    QTest::addColumn<QString>("expectedCaption");

    QTest::newRow("plain") << "local://tst/plain/a"
                           << "local://tst/plain/b"
                           << "Pump"
                           << ""
                           << "local://tst/plain/a"
                           << "Pump";
    // The values carry characters that XML and the address must keep.
    QTest::newRow("macros") << "local://${DEV}/a"
                            << "local://${DEV}/b"
                            << "${NAME} <1>"
                            << "DEV=tst/m&1,NAME=Pump \"A\""
                            << "local://tst/m&1/a"
                            << "Pump \"A\" <1>";
}

void tst_view::formShowsChannels()
{
    QFETCH(QString, readoutAddress);
    QFETCH(QString, labelAddress);
    QFETCH(QString, caption);
    QFETCH(QString, macros);
    QFETCH(QString, expectedReadoutAddress);
    QFETCH(QString, expectedCaption);

    const QString file = path(QStringLiteral("form_%1.ui").arg(QTest::currentDataTag()));
    QVERIFY(writeFile(file, form(readoutAddress.toHtmlEscaped(), labelAddress.toHtmlEscaped(),
                                 caption.toHtmlEscaped())));
    XaQuorvsViewOptions options;
    options.file = file;
    QString error;
    QVERIFY(XaQuorvsView::addMacros(macros, &options.macros, &error));
    XaQuorvsViewer viewer;
    QVERIFY2(viewer.open(options, &error), qPrintable(error));
    viewer.show();

    auto *readout = viewer.screenWidget()->findChild<XaQuorvsIndicator *>("readout");
    auto *label = viewer.screenWidget()->findChild<QLabel *>("label");
    auto *captionLabel = viewer.screenWidget()->findChild<QLabel *>("caption");
    QVERIFY(readout && label && captionLabel);
    QCOMPARE(captionLabel->text(), expectedCaption);
    QCOMPARE(viewer.addresses().size(), 2);
    QVERIFY(viewer.addresses().contains(expectedReadoutAddress));

    const auto readoutChannel = XaQuorvsChannel::open(expectedReadoutAddress);
    QCOMPARE(readoutChannel, viewer.channel(expectedReadoutAddress));
    readoutChannel->setValue(qint64(42));
    QTRY_COMPARE(readout->displayedValue(), QStringLiteral("dec : 42"));
    QVERIFY(readout->isConnected());
    QVERIFY(label->toolTip().contains(labelAddressShown(viewer, expectedReadoutAddress)));

    const QString labelChannelAddress = labelAddressShown(viewer, expectedReadoutAddress);
    XaQuorvsChannel::open(labelChannelAddress)->setText(QStringLiteral("open"));
    QTRY_COMPARE(label->text(), QStringLiteral("open"));

    readoutChannel->setConnected(false);
    QTRY_VERIFY(!readout->isConnected());
    QTRY_COMPARE(viewer.counts().disconnected, 1);
    QTRY_VERIFY(viewer.statusText().contains(QStringLiteral("1 disconnected")));
    QTRY_VERIFY(toolTipOf(readout).contains(QStringLiteral("disconnected")));
    QVERIFY(toolTipOf(readout).contains(expectedReadoutAddress));
    QTRY_VERIFY(label->toolTip().contains(QStringLiteral("live")));
}

void tst_view::addressesMakeLabelledReadouts()
{
    XaQuorvsViewOptions options;
    options.addresses = {{"Pressure", "local://tst/list/p"},
                         {"local://tst/list/q", "local://tst/list/q"}};
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(options, &error), qPrintable(error));
    const QList<QLabel *> labels = viewer.screenWidget()->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    for (QLabel *label : labels) {
        auto *readout = qobject_cast<XaQuorvsIndicator *>(label->buddy());
        QVERIFY2(readout, qPrintable(label->text()));
        QCOMPARE(readout->property("channel").toString(),
                 label->text() == "Pressure" ? QStringLiteral("local://tst/list/p")
                                             : label->text());
    }
    XaQuorvsChannel::open("local://tst/list/p")->setValue(2.5);
    auto *pressure = qobject_cast<XaQuorvsIndicator *>(
        labels.at(0)->text() == "Pressure" ? labels.at(0)->buddy() : labels.at(1)->buddy());
    QTRY_COMPARE(pressure->displayedValue(), QStringLiteral("dec : 2.5"));
}

void tst_view::reloadKeepsChannelsAndSurvivesBadFiles()
{
    const QString file = path("reload.ui");
    const QString kept = QStringLiteral("local://tst/reload/kept");
    QVERIFY(writeFile(file, form(kept, "local://tst/reload/old", "first")));
    XaQuorvsViewOptions options;
    options.file = file;
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(options, &error), qPrintable(error));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QSize size = viewer.size();
    QSignalSpy loaded(&viewer, &XaQuorvsViewer::screenLoaded);
    QSignalSpy failed(&viewer, &XaQuorvsViewer::loadFailed);

    std::weak_ptr<XaQuorvsChannel> keptChannel = viewer.channel(kept);
    std::weak_ptr<XaQuorvsChannel> droppedChannel = viewer.channel("local://tst/reload/old");
    keptChannel.lock()->setValue(qint64(7));
    QWidget *firstScreen = viewer.screenWidget();

    // Rewritten in place, as an editor saves: the same readout channel, a
    // new label channel and caption.
    QVERIFY(writeFile(file, form(kept, "local://tst/reload/new", "second")));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 3000);
    QVERIFY(viewer.screenWidget() != firstScreen);
    QCOMPARE(viewer.screenWidget()->findChild<QLabel *>("caption")->text(), "second");
    QCOMPARE(viewer.size(), size);
    QVERIFY(!keptChannel.expired());
    QCOMPARE(viewer.channel(kept), keptChannel.lock());
    QVERIFY2(droppedChannel.expired(), "the channel the screen no longer shows is released");
    auto *readout = viewer.screenWidget()->findChild<XaQuorvsIndicator *>("readout");
    QTRY_COMPARE_WITH_TIMEOUT(readout->displayedValue(), QStringLiteral("dec : 7"), 500);

    // Replaced by a file that does not load: the screen stays and says why.
    QWidget *secondScreen = viewer.screenWidget();
    QFile::remove(file);
    QVERIFY(writeFile(file, "<ui version=\"4.0\">\n <widget class=\"QWidget\">\n</ui>\n"));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 3000);
    QCOMPARE(viewer.screenWidget(), secondScreen);
    QVERIFY2(viewer.lastError().contains("reload.ui") && viewer.lastError().contains("line 3"),
             qPrintable(viewer.lastError()));
    QCOMPARE(viewer.channel(kept), keptChannel.lock());

    // Watched still after the replacement: a good file loads again.
    QVERIFY(writeFile(file, form(kept, "local://tst/reload/new", "third")));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 3000);
    QCOMPARE(viewer.screenWidget()->findChild<QLabel *>("caption")->text(), "third");
    QVERIFY(viewer.lastError().isEmpty());
}

void tst_view::qmlScreen_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("item") << "Item";
    QTest::newRow("window") << "Window";
}

void tst_view::qmlScreen()
{
    QFETCH(QString, root);
    const QString file = path(QStringLiteral("screen_%1.qml").arg(root));
    QVERIFY(writeFile(file, QStringLiteral("import QtQuick\nimport XaQuorvs\n%1 {\n"
                                           "    width: 200; height: 40; visible: true\n"
                                           "    Indicator {\n"
                                           "        objectName: \"readout\"\n"
                                           "        channel: \"local://${DEV}/r\"\n"
                                           "    }\n"
                                           "    Text {\n"
                                           "        objectName: \"value\"\n"
                                           "        property string channel: \"local://${DEV}/q\"\n"
                                           "    }\n"
                                           "}\n")
                                               .arg(root)));
    XaQuorvsViewOptions options;
    options.file = file;
    options.macros.insert("DEV", root);
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(options, &error), qPrintable(error));
    QVERIFY(viewer.screenObject());
    QCOMPARE(viewer.addresses(), (QStringList{"local://" + root + "/q", "local://" + root + "/r"}));
    XaQuorvsChannel::open("local://" + root + "/q")->setValue(qint64(-3));
    XaQuorvsChannel::open("local://" + root + "/r")->setValue(1.5);
    QObject *readout = viewer.screenObject()->findChild<QObject *>("readout");
    QVERIFY(readout);
    QTRY_COMPARE(readout->property("displayedValue").toString(), QStringLiteral("dec : 1.5"));
    QObject *text = viewer.screenObject()->findChild<QObject *>("value");
    QVERIFY(text);
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("-3"));
}

void tst_view::secretsStayHidden()
{
    const QString file = path("secret.ui");
    // An address with a password, and one whose error may quote it.
    QVERIFY(writeFile(file, form("sim://operator:hunter2@sine?period=0",
                                 "local://operator:hunter2@tst/secret", "s")));
    XaQuorvsViewOptions options;
    options.file = file;
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(options, &error), qPrintable(error));
    viewer.showChannels();
    viewer.refresh();
    const QAbstractItemModel *table = viewer.channelsWindow()->table()->model();
    QCOMPARE(table->rowCount(), 2);
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                shown << table->index(row, column).data(role).toString();
    for (QWidget *widget : viewer.screenWidget()->findChildren<QWidget *>())
        shown << toolTipOf(widget)
              << QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    shown << viewer.statusText();
    QVERIFY2(!shown.join('|').contains("hunter2"), qPrintable(shown.join('|')));
    QVERIFY2(shown.join('|').contains("sim://operator@sine"), qPrintable(shown.join('|')));
    QVERIFY(viewer.counts().error >= 1);
}

void tst_view::exampleShowsEveryState()
{
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(XaQuorvsViewOptions{}, &error), qPrintable(error));
    viewer.show();
    auto *supply = viewer.screenWidget()->findChild<XaQuorvsIndicator *>("supply");
    QVERIFY(supply);
    QVERIFY(supply->highLimit() < 10);

    QSet<XaQuorvsViewer::ChannelState> seen;
    bool beyondLimit = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 25000 && (seen.size() < 3 || !beyondLimit)) {
        QTest::qWait(100);
        for (const QString &address : viewer.addresses())
            seen.insert(viewer.state(address));
        const QString shown = supply->displayedValue().section(' ', 2, 2);
        beyondLimit = beyondLimit || shown.toDouble() > supply->highLimit();
    }
    QVERIFY(seen.contains(XaQuorvsViewer::ChannelState::Live));
    QVERIFY(seen.contains(XaQuorvsViewer::ChannelState::Stale));
    QVERIFY(seen.contains(XaQuorvsViewer::ChannelState::Disconnected));
    QVERIFY(beyondLimit);
    QVERIFY(!seen.contains(XaQuorvsViewer::ChannelState::Error));
}

QTEST_MAIN(tst_view)
// --title and --fullscreen, read from the command line, on the window shown.
void tst_view::windowOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("fullscreen");
    QTest::newRow("file") << QStringList{"good.ui"} << "good.ui - xaquorvs-view" << false;
    QTest::newRow("title, full screen")
        << QStringList{"--title", "Pump ${PUMP}", "-m", "PUMP=3", "--fullscreen", "good.ui"}
        << "Pump 3 - xaquorvs-view" << true;
    QTest::newRow("addresses") << QStringList{"local://tst/w"} << "Readouts - xaquorvs-view"
                               << false;
}

void tst_view::windowOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(bool, fullscreen);
    for (QString &argument : arguments) {
        if (argument.endsWith(QLatin1String(".ui")))
            argument = path(argument);
    }
    const XaQuorvsViewCommand command = XaQuorvsView::parseCommandLine(QStringList{"xaquorvs-view"}
                                                                       + arguments);
    QCOMPARE(command.action, XaQuorvsViewCommand::Show);
    XaQuorvsViewer viewer;
    QString error;
    QVERIFY2(viewer.open(command.options, &error), qPrintable(error));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.windowTitle(), title);
    QCOMPARE(viewer.isFullScreen(), fullscreen);
    if (fullscreen)
        QTRY_COMPARE(viewer.geometry(), viewer.screen()->geometry());
}

#include "tst_view.moc"
