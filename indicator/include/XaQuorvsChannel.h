// SPDX-License-Identifier: MIT
/// \file
/// Channels: the latest value of an address, shared by the code that writes
/// it and every readout that shows it.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

#include "XaQuorvsExtended.h"
#include "xaquorvs_export.h"

class XaQuorvsChannelPrivate;

/// One value of a channel, with its type and the moment it arrived.
struct XAQUORVS_EXPORT XaQuorvsChannelValue
{
    /// Which member holds the value.
    enum Type {
        Nothing,    ///< No value yet.
        Integer,    ///< A signed integer, in integer.
        Unsigned,   ///< An unsigned integer, in unsignedInteger.
        Floating,   ///< A floating-point value, in floating.
        Text        ///< A text, in text.
    };
    /// Which member holds the value; the others keep their defaults.
    Type type = Nothing;
    /// The value when type is Integer.
    qint64 integer = 0;
    /// The value when type is Unsigned.
    quint64 unsignedInteger = 0;
    /// The value when type is Floating, as an 80-bit value.
    XaQuorvsExtended floating{0, 0};
    /// The value when type is Text.
    QString text;
    /// When the channel stored the value, on the monotonic clock (not the
    /// time of day): compare it with `std::chrono::steady_clock::now()` for
    /// its age. The default (the clock's epoch) while type is Nothing.
    std::chrono::steady_clock::time_point arrived{};
};

/// What a channel tells the code that shows it: each value and each change of
/// its connection. Implemented by readouts and tables; added to a channel with
/// XaQuorvsChannel::addObserver().
///
/// Threads: both functions are called on the writer's thread (a thread of the
/// program, of the channel layer's simulation, or of a source plugin), after
/// the channel stored what changed, and may be called on several threads at
/// once. They must be quick, thread-safe, and must not call the channel's
/// writers. Calls of different writers may arrive in any order; the channel's
/// readers always give the latest stored value.
///
/// The channel holds observers by `std::shared_ptr` to the implementing
/// class (`std::make_shared<MyObserver>()`), which deletes them through that
/// class: declare it `final`, or give it a virtual destructor.
class XaQuorvsChannelObserver
{
public:
    /// The channel stored a new value.
    virtual void channelValueChanged(const XaQuorvsChannelValue &value) = 0;
    /// The channel's connection or error changed: connected is what
    /// XaQuorvsChannel::isConnected() gives, error its errorString().
    virtual void channelStateChanged(bool connected, const QString &error) = 0;

protected:
    /// Not deleted through this interface: its owner holds it by its own type.
    ~XaQuorvsChannelObserver() = default;
};

/// The latest value of an address, its connection and its error, shared
/// through `std::shared_ptr` by the writers and the readouts that show it.
///
/// Addresses are URLs. Built in are `local://NAME`, written by the program,
/// and `sim://FUNCTION?PARAMETERS`, simulated values (see open()); source
/// plugins add more schemes (XaQuorvsChannelSource.h).
///
/// The channel keeps only the latest value: a writer faster than its readers
/// costs the memory of one value.
///
/// Connection: a `local` channel starts connected and stays so unless the
/// program calls setConnected(false); a `sim` channel is connected except
/// during its outages. isConnected() is false while an error is set
/// (setError() with a text), whatever setConnected() said; setError() with
/// an empty text clears the error and brings back the last setConnected()
/// state. An address that cannot be opened gives a channel with the error
/// set.
///
/// Threads: every function may be called from any thread, concurrently;
/// the writers never wait for the GUI thread or for an observer call in
/// progress on another thread. A channel lives as long as anyone holds a
/// `shared_ptr` to it: a writer that holds one may go on writing after every
/// readout showing the channel is gone, and its values are then simply kept
/// as the latest. A `sim` channel makes values while it is open, that is
/// until its last `shared_ptr` is released.
class XAQUORVS_EXPORT XaQuorvsChannel
{
public:
    /// The channel of address: the same channel for the same address
    /// (compared as exact strings) while anyone holds it, a new one after
    /// every holder released it. Never null: an address that cannot be
    /// opened (malformed, unknown scheme, bad parameter) gives a
    /// disconnected channel whose errorString() names what is wrong, such as
    /// `unknown scheme "foo"` or `sim: period must be greater than 0`.
    ///
    /// `sim://FUNCTION?NAME=VALUE&...` computes values from the time t in
    /// seconds since the channel was opened, at rate samples a second
    /// (sample n at t = n / rate):
    /// - `sine`: offset + amplitude · sin(2π t / period);
    /// - `ramp`: offset + amplitude · frac(t / period), a saw from offset
    ///   towards offset + amplitude in each period;
    /// - `counter`: offset + n;
    /// - `random`: a fixed pseudo-random sequence (the same in every run),
    ///   uniform within offset ± amplitude.
    ///
    /// Parameters: `period` (seconds, > 0, default 1), `amplitude` (default
    /// 1), `offset` (default 0), `rate` (samples a second, > 0, default 10),
    /// `type` (`int16`, `uint16`, `int32`, `uint32`, `int64`, `float64`;
    /// default `int32` for `counter`, else `float64`), `outage=EVERY,FOR`
    /// (seconds, 0 < FOR < EVERY: disconnected and without values during the
    /// last FOR seconds of every EVERY seconds). The integer types round to
    /// the nearest integer (halves away from zero) and wrap to the type's
    /// range, as a counter does. Parameters a function does not use are
    /// accepted and ignored; any other name is an error. All `sim` channels
    /// are computed on one thread of the channel layer, a few milliseconds
    /// apart: where samples are due faster, each computation writes only the
    /// latest.
    static std::shared_ptr<XaQuorvsChannel> open(const QString &address);
    /// The schemes that open() knows: `local`, `sim`, and those of the source
    /// plugins found in the folder `xaquorvs-sources` under
    /// QCoreApplication::libraryPaths(). Reads the plugins' metadata only;
    /// a plugin is loaded when an address of its scheme is opened.
    static QStringList schemes();

    /// Stops the channel's source; no more values are written by it.
    ~XaQuorvsChannel();

    /// The address the channel was opened with.
    QString address() const;

    /// Stores a signed integer as the latest value.
    void setValue(qint64 value);
    /// Stores an unsigned integer as the latest value.
    void setUnsignedValue(quint64 value);
    /// Stores a double as the latest value (a Floating value, exactly).
    void setValue(double value);
    /// Stores a long double as the latest value (a Floating value, as
    /// XaQuorvsExtended::fromLongDouble() converts it).
    void setValue(long double value);
    /// Stores an 80-bit value as the latest value.
    void setValue(const XaQuorvsExtended &value);
    /// Stores a text as the latest value.
    void setText(const QString &text);
    /// Sets whether the source of the values is connected.
    void setConnected(bool connected);
    /// Sets the error that keeps the channel disconnected; an empty text
    /// clears it.
    void setError(const QString &error);

    /// Whether the source is connected and no error is set.
    bool isConnected() const;
    /// The error set, or an empty text.
    QString errorString() const;
    /// The latest value, type Nothing before the first.
    XaQuorvsChannelValue value() const;

    /// Calls observer with every later value and change of state, until
    /// removeObserver(); the channel holds a strong reference till then.
    /// It is not called with what the channel holds already: add it first,
    /// then read value() and isConnected(), so that nothing is missed.
    void addObserver(const std::shared_ptr<XaQuorvsChannelObserver> &observer);
    /// Stops calling observer and drops the channel's reference to it,
    /// without waiting for an observer call in progress. A writer that took
    /// the list of observers just before may still call it once after this
    /// returns, and may be the one that releases the last reference (so the
    /// observer may be deleted on that writer's thread).
    void removeObserver(const XaQuorvsChannelObserver *observer);

private:
    explicit XaQuorvsChannel(const QString &address);
    XaQuorvsChannel(const XaQuorvsChannel &) = delete;
    XaQuorvsChannel &operator=(const XaQuorvsChannel &) = delete;

    friend class XaQuorvsChannelPrivate;
    std::unique_ptr<XaQuorvsChannelPrivate> d;
};
