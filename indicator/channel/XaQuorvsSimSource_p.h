// SPDX-License-Identifier: MIT
// The built-in source `sim`: values computed from the time since a channel
// was opened, on one thread for all simulated channels. Not installed.
#pragma once

#include "XaQuorvsChannelSource.h"

#include <memory>

class XaQuorvsChannel;

namespace XaQuorvsSimSource {

// Starts simulating url (sim://FUNCTION?PARAMETERS, as XaQuorvsChannel::open
// describes it) for channel until the subscription is deleted. On a bad
// address gives nullptr and sets *error, starting with "sim: ".
// Any thread.
std::unique_ptr<XaQuorvsChannelSubscription>
open(const QUrl &url, const std::weak_ptr<XaQuorvsChannel> &channel, QString *error);

}   // namespace XaQuorvsSimSource
