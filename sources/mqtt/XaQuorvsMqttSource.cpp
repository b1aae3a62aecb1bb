// SPDX-License-Identifier: MIT
// The source plugin of the schemes mqtt and mqtts: one value per channel
// from the messages of one topic.
#include "XaQuorvsChannelSource.h"
#include "XaQuorvsMqttConnection.h"

namespace {

// Opens a channel for an address and ties its registration to the life of a subscription object.
// The plugin's open parses the address, gets a connection for it, adds a channel built from the
// sink and the address, and hands both to the subscription it returns. Destroying that
// subscription removes the channel from the connection again.
class MqttSubscription final : public XaQuorvsChannelSubscription
{
public:
    MqttSubscription(std::shared_ptr<XaQuorvsMqttConnection> connection,
                     std::shared_ptr<XaQuorvsMqttConnection::Channel> channel)
        : connection(std::move(connection)), channel(std::move(channel))
    {}
    // Runs before the members are released, so the connection and the channel are both still held
    // during the call.
    ~MqttSubscription() override { connection->remove(channel); }

private:
    std::shared_ptr<XaQuorvsMqttConnection> connection;
    std::shared_ptr<XaQuorvsMqttConnection::Channel> channel;
};

}   // namespace

class XaQuorvsMqttSource : public QObject, public XaQuorvsChannelSourcePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID XaQuorvsChannelSourcePlugin_iid FILE "mqtt.json")
    Q_INTERFACES(XaQuorvsChannelSourcePlugin)

public:
    QStringList schemes() const override
    {
        return {QStringLiteral("mqtt"), QStringLiteral("mqtts")};
    }

    std::unique_ptr<XaQuorvsChannelSubscription> open(const QUrl &url, XaQuorvsChannelSink *sink,
                                                      QString *error) override
    {
        XaQuorvsMqttAddress address;
        if (!address.parse(url, error))
            return nullptr;
        std::shared_ptr<XaQuorvsMqttConnection> connection = XaQuorvsMqttConnection::get(address,
                                                                                         error);
        if (!connection)
            return nullptr;
        auto channel = std::make_shared<XaQuorvsMqttConnection::Channel>(sink, address);
        // Both failure returns come before this, so they leave no channel behind to remove.
        connection->add(channel);
        return std::make_unique<MqttSubscription>(std::move(connection), std::move(channel));
    }
};

#include "XaQuorvsMqttSource.moc"
