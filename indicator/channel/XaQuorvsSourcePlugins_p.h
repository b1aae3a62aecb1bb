// SPDX-License-Identifier: MIT
// The source plugins: found in the folders `xaquorvs-sources` under the
// library paths, known by the schemes in their metadata, loaded when one of
// their addresses is opened and kept loaded. Not installed.
#pragma once

#include "XaQuorvsChannelSource.h"

#include <memory>

namespace XaQuorvsSourcePlugins {

// The schemes of the plugins found now. Any thread.
QStringList schemes();

// Opens url with the plugin of its scheme, writing to sink. *known tells
// whether a plugin has the scheme; if it has, a failure gives nullptr and
// *error. Any thread; one plugin call at a time.
std::unique_ptr<XaQuorvsChannelSubscription> open(const QUrl &url, XaQuorvsChannelSink *sink,
                                                  QString *error, bool *known);

}   // namespace XaQuorvsSourcePlugins
