// SPDX-License-Identifier: MIT
// Windows of readouts for the pictures in docs/images, shown until closed.
//   screenshot_windows layout   readouts of several kinds, radixes and
//                               notations in a form layout
//   screenshot_windows states   a live readout beside the stale,
//                               disconnected and beyond-limit looks
//   screenshot_windows large    readouts in large fonts, without the radix
//   screenshot_windows channels readouts on simulated channels, one in an
//                               outage
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <XaQuorvsIndicator.h>

#include <cstdio>
#include <cstring>

namespace {

XaQuorvsIndicator *readout(const QString &units)
{
    auto *r = new XaQuorvsIndicator;
    r->setUnits(units);
    return r;
}

// Labelled readouts of each kind of value, fed by a timer so that the window
// shows a running system.
void fillLayout(QWidget *window)
{
    auto *form = new QFormLayout(window);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *voltage = readout(QStringLiteral("V"));
    voltage->setValue(12.5);
    form->addRow(QStringLiteral("Supply"), voltage);

    auto *current = readout(QStringLiteral("A"));
    current->setNotation(XaQuorvsIndicator::SiPrefix);
    current->setValue(0.01834);
    form->addRow(QStringLiteral("Current (SI prefix)"), current);

    auto *temperature = readout(QStringLiteral("°C"));
    temperature->setNotation(XaQuorvsIndicator::Fixed);
    temperature->setDecimals(1);
    temperature->setTextColor(QColor(255, 210, 0));
    temperature->setBackgroundColor(QColor(40, 40, 40));
    temperature->setValue(21.46);
    form->addRow(QStringLiteral("Temperature (fixed)"), temperature);

    auto *status = readout(QString());
    status->setKind(XaQuorvsIndicator::Word);
    status->setRadix(XaQuorvsIndicator::Hexadecimal);
    status->setValue(0x1F3C);
    form->addRow(QStringLiteral("Status word (hex)"), status);

    auto *flags = readout(QString());
    flags->setKind(XaQuorvsIndicator::Byte);
    flags->setRadix(XaQuorvsIndicator::Bits);
    flags->setTextColor(QColor(0, 255, 120));
    flags->setBackgroundColor(Qt::black);
    flags->setValue(0xA5);
    form->addRow(QStringLiteral("Flags (bits)"), flags);

    auto *count = readout(QStringLiteral("pulses"));
    count->setKind(XaQuorvsIndicator::Int64);
    count->setDigitGrouping(true);
    count->setFrameStyle(XaQuorvsIndicator::Sunken);
    form->addRow(QStringLiteral("Counter (grouped)"), count);

    auto *offset = readout(QStringLiteral("mm"));
    offset->setKind(XaQuorvsIndicator::Integer);
    offset->setFrameStyle(XaQuorvsIndicator::NoFrame);
    offset->setValue(-275);
    form->addRow(QStringLiteral("Offset (no frame)"), offset);

    auto *timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, count, [count, total = qint64(1234567890)]() mutable {
        total += 4711;
        count->setValue(total);
    });
    count->setValue(qint64(1234567890));
    timer->start(100);
}

// The same reading live, stale, disconnected, above the high limit and below
// the low limit.
void fillStates(QWidget *window)
{
    auto *grid = new QGridLayout(window);
    auto add = [grid](const QString &caption, XaQuorvsIndicator *r) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(r, row, 1);
    };

    auto *live = readout(QStringLiteral("bar"));
    live->setValue(4.25);
    add(QStringLiteral("Live"), live);

    auto *stale = readout(QStringLiteral("bar"));
    stale->setStaleTimeout(300);
    stale->setValue(4.25);
    add(QStringLiteral("Stale (no value for 300 ms)"), stale);

    auto *disconnected = readout(QStringLiteral("bar"));
    disconnected->setValue(4.25);
    disconnected->setConnected(false);
    add(QStringLiteral("Disconnected"), disconnected);

    auto *high = readout(QStringLiteral("bar"));
    high->setHighLimit(6.0);
    high->setValue(6.75);
    add(QStringLiteral("Above the high limit 6"), high);

    auto *low = readout(QStringLiteral("bar"));
    low->setLowLimit(1.0);
    low->setValue(0.5);
    add(QStringLiteral("Below the low limit 1"), low);
}

// Large digits for a panel seen from afar: the readout's font at 36 and 28
// points, the numbers without "dec : ", under the default size.
void fillLarge(QWidget *window)
{
    auto *grid = new QGridLayout(window);
    auto add = [grid](const QString &caption, XaQuorvsIndicator *r) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(r, row, 1, Qt::AlignLeft);
    };

    auto *mains = readout(QStringLiteral("V"));
    QFont large;
    large.setPointSize(36);
    mains->setFont(large);
    mains->setPrefixVisible(false);
    mains->setNotation(XaQuorvsIndicator::Fixed);
    mains->setDecimals(1);
    mains->setValue(230.4);
    add(QStringLiteral("Mains (36 pt)"), mains);

    auto *frequency = readout(QStringLiteral("Hz"));
    QFont bold;
    bold.setPointSize(28);
    bold.setBold(true);
    frequency->setFont(bold);
    frequency->setPrefixVisible(false);
    frequency->setTextColor(QColor(255, 210, 0));
    frequency->setBackgroundColor(QColor(40, 40, 40));
    frequency->setNotation(XaQuorvsIndicator::Fixed);
    frequency->setDecimals(2);
    frequency->setValue(49.98);
    add(QStringLiteral("Frequency (28 pt, bold)"), frequency);

    auto *normal = readout(QStringLiteral("V"));
    normal->setValue(230.4);
    add(QStringLiteral("Default size"), normal);
}

// Readouts on simulated channels, one of them in an outage for most of
// each period (disconnected), one beyond its high limit now and then.
void fillChannels(QWidget *window)
{
    auto *form = new QFormLayout(window);
    auto add = [form](const QString &caption, const QString &units, const QString &address) {
        auto *r = readout(units);
        r->setNotation(XaQuorvsIndicator::Fixed);
        r->setDecimals(2);
        r->setChannel(address);
        // A buddy's label reads "&" as a mnemonic.
        auto *label = new QLabel(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
        label->setBuddy(r);
        form->addRow(label, r);
        return r;
    };
    add(QStringLiteral("sim://sine?period=4&amplitude=5"),
                       QStringLiteral("V"), QStringLiteral("sim://sine?period=4&amplitude=5"));
    auto *counter = add(QStringLiteral("sim://counter?rate=5&type=uint16"), QString(),
                                       QStringLiteral("sim://counter?rate=5&type=uint16"));
    counter->setKind(XaQuorvsIndicator::Word);
    counter->setRadix(XaQuorvsIndicator::Hexadecimal);
    auto *ramp = add(QStringLiteral("sim://ramp?period=3&amplitude=10&outage=4,3.5"),
        QStringLiteral("mA"), QStringLiteral("sim://ramp?period=3&amplitude=10&outage=4,3.5"));
    Q_UNUSED(ramp);
    auto *high = add(QStringLiteral("sim://sine?period=6&offset=5&amplitude=3 (high limit 6)"),
        QStringLiteral("bar"), QStringLiteral("sim://sine?period=6&offset=5&amplitude=3"));
    high->setHighLimit(6);
}

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const char *which = argc > 1 ? argv[1] : "";
    QWidget window;
    if (std::strcmp(which, "layout") == 0) {
        window.setWindowTitle(QStringLiteral("XaQuorvs readouts"));
        fillLayout(&window);
    } else if (std::strcmp(which, "states") == 0) {
        window.setWindowTitle(QStringLiteral("XaQuorvs readout states"));
        fillStates(&window);
    } else if (std::strcmp(which, "large") == 0) {
        window.setWindowTitle(QStringLiteral("XaQuorvs large readouts"));
        fillLarge(&window);
    } else if (std::strcmp(which, "channels") == 0) {
        window.setWindowTitle(QStringLiteral("XaQuorvs channels"));
        fillChannels(&window);
    } else {
        std::fprintf(stderr, "usage: screenshot_windows layout|states|large|channels\n");
        return 2;
    }
    window.show();
    return app.exec();
}
