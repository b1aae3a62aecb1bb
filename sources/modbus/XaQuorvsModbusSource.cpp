// SPDX-License-Identifier: MIT
// The source plugin of the schemes modbus+tcp and modbus+rtu: one value per
// channel, polled from a register or a bit of a Modbus server.
#include "XaQuorvsChannelSource.h"
#include "XaQuorvsModbusConnection.h"

namespace {

class ModbusSubscription final : public XaQuorvsChannelSubscription
{
public:
    // Both pointers are moved in and held for the life of the subscription, because the destructor
    // needs the connection and the channel together.
    ModbusSubscription(std::shared_ptr<XaQuorvsModbusConnection::Handle> handle,
                       std::shared_ptr<XaQuorvsModbusConnection::Channel> channel)
        : handle(std::move(handle)), channel(std::move(channel))
    {}
    // Members are destroyed after this body has run, so the handle still holds the connection
    // while remove() is called. Dropping the subscription is thus all a caller does to end a
    // channel.
    ~ModbusSubscription() override { handle->connection->remove(channel); }

private:
    std::shared_ptr<XaQuorvsModbusConnection::Handle> handle;
    std::shared_ptr<XaQuorvsModbusConnection::Channel> channel;
};

}   // namespace

class XaQuorvsModbusSource : public QObject, public XaQuorvsChannelSourcePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID XaQuorvsChannelSourcePlugin_iid FILE "modbus.json")
    Q_INTERFACES(XaQuorvsChannelSourcePlugin)

public:
    QStringList schemes() const override
    {
        return {QStringLiteral("modbus+tcp"), QStringLiteral("modbus+rtu")};
    }

    std::unique_ptr<XaQuorvsChannelSubscription> open(const QUrl &url, XaQuorvsChannelSink *sink,
                                                      QString *error) override
    {
        XaQuorvsModbusAddress address;
        // An address that does not parse returns null before a connection is asked for, with the
        // error left as parse() set it.
        if (!address.parse(url, error))
            return nullptr;
        std::shared_ptr<XaQuorvsModbusConnection::Handle> handle = XaQuorvsModbusConnection::get(
            address);
        auto channel = std::make_shared<XaQuorvsModbusConnection::Channel>(sink, address);
        handle->connection->add(channel);
        // The subscription takes over both pointers once the channel has been added, so that its
        // destructor undoes exactly this add().
        return std::make_unique<ModbusSubscription>(std::move(handle), std::move(channel));
    }
};

#include "XaQuorvsModbusSource.moc"
