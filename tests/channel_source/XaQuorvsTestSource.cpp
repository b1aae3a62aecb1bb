// SPDX-License-Identifier: MIT
// A source plugin for the channel tests, built against the plugin interface
// alone (Qt Core and XaQuorvsChannelSource.h, no XaQuorvs library):
// test://echo?value=N writes the integer N once, from a thread of its own;
// any other address fails with the plugin's own error.
#include "XaQuorvsChannelSource.h"

#include <QUrlQuery>

#include <thread>

namespace {

class EchoSubscription final : public XaQuorvsChannelSubscription
{
public:
    EchoSubscription(XaQuorvsChannelSink *sink, qint64 value)
        : thread([sink, value] { sink->setInteger(value); })
    {}

    ~EchoSubscription() override
    {
        // Deleted from within its own sink call when that call released the
        // channel's last holder: the thread is ending anyway.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }

private:
    std::thread thread;
};

}   // namespace

class XaQuorvsTestSource : public QObject, public XaQuorvsChannelSourcePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID XaQuorvsChannelSourcePlugin_iid FILE "testsource.json")
    Q_INTERFACES(XaQuorvsChannelSourcePlugin)

public:
    QStringList schemes() const override { return {QStringLiteral("test")}; }

    std::unique_ptr<XaQuorvsChannelSubscription>
    open(const QUrl &address, XaQuorvsChannelSink *sink, QString *error) override
    {
        bool ok = false;
        const qint64 value = QUrlQuery(address).queryItemValue(
            QStringLiteral("value")).toLongLong(&ok);
        if (address.host() != QLatin1String("echo") || !ok) {
            *error = QStringLiteral("no such test \"%1\"").arg(address.toString());
            return nullptr;
        }
        return std::make_unique<EchoSubscription>(sink, value);
    }
};

#include "XaQuorvsTestSource.moc"
