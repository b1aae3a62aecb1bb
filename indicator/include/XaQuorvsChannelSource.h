// SPDX-License-Identifier: MIT
/// \file
/// The interface of a channel source plugin: what a plugin implements to add
/// address schemes to XaQuorvsChannel::open(), without changing the library.
///
/// A plugin is a Qt plugin that links Qt and its own protocol library only,
/// never an XaQuorvs library: everything in this header is inline or
/// virtual, and it includes nothing of XaQuorvs. It lives in a folder
/// `xaquorvs-sources` under one of QCoreApplication::libraryPaths(), and
/// lists its schemes in its metadata file, `{"schemes": ["mqtt", "mqtts"]}`,
/// so that it is loaded only when one of its addresses is opened.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

/// What a channel gives its source: where the source writes values and
/// states.
///
/// Threads: every function may be called from any thread, also concurrently,
/// until the XaQuorvsChannelSubscription that the source returned for the
/// channel is deleted. It stores and hands on and never waits for the GUI
/// thread.
class XaQuorvsChannelSink
{
public:
    /// Stores a signed integer as the channel's latest value.
    virtual void setInteger(qint64 value) = 0;
    /// Stores an unsigned integer as the channel's latest value.
    virtual void setUnsigned(quint64 value) = 0;
    /// Stores a double as the channel's latest value.
    virtual void setFloating(double value) = 0;
    /// Stores a text as the channel's latest value.
    virtual void setText(const QString &text) = 0;
    /// Sets whether the source is connected.
    virtual void setConnected(bool connected) = 0;
    /// Sets the error that keeps the channel disconnected; an empty text
    /// clears it.
    virtual void setError(const QString &error) = 0;

protected:
    /// Owned by the channel, never deleted by the source.
    ~XaQuorvsChannelSink() = default;
};

/// What a source returns for one open channel: the source's work for that
/// channel, stopped by deleting it.
///
/// The channel deletes it when the channel's last holder releases it, on that
/// holder's thread, which may be a thread of the source itself (a sink call
/// whose observers released the channel). When the destructor has returned,
/// the source must not call the sink any more.
class XaQuorvsChannelSubscription
{
public:
    /// Stops the source's calls of the channel's sink; they have ended when
    /// it returns.
    virtual ~XaQuorvsChannelSubscription() = default;
};

/// The interface of a source plugin: opens the addresses of its schemes.
///
/// A plugin's root object implements it:
/// ~~~{.cpp}
/// class MySource : public QObject, public XaQuorvsChannelSourcePlugin
/// {
///     Q_OBJECT
///     Q_PLUGIN_METADATA(IID XaQuorvsChannelSourcePlugin_iid FILE "mysource.json")
///     Q_INTERFACES(XaQuorvsChannelSourcePlugin)
/// public:
///     QStringList schemes() const override;
///     std::unique_ptr<XaQuorvsChannelSubscription> open(
///         const QUrl &address, XaQuorvsChannelSink *sink, QString *error) override;
/// };
/// ~~~
///
/// Threads: open() is called on the thread that opens the channel, one call
/// at a time.
class XaQuorvsChannelSourcePlugin
{
public:
    /// Plugins are not deleted through this interface while the program runs.
    virtual ~XaQuorvsChannelSourcePlugin() = default;
    /// The schemes of the addresses the plugin opens, as its metadata lists
    /// them.
    virtual QStringList schemes() const = 0;
    /// Starts writing address's values to sink until the returned
    /// subscription is deleted. On failure gives nullptr and sets *error to
    /// what is wrong (a bad parameter, an unknown host); the channel then
    /// shows that error, after the scheme.
    virtual std::unique_ptr<XaQuorvsChannelSubscription>
    open(const QUrl &address, XaQuorvsChannelSink *sink, QString *error) = 0;
};

/// The interface identifier of XaQuorvsChannelSourcePlugin, for
/// Q_PLUGIN_METADATA; its version changes when the interface does.
#define XaQuorvsChannelSourcePlugin_iid "org.xaquorvs.ChannelSource/1.0"

Q_DECLARE_INTERFACE(XaQuorvsChannelSourcePlugin, XaQuorvsChannelSourcePlugin_iid)
