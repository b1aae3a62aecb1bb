// SPDX-License-Identifier: MIT
// The text core in one include: every text the displays build, without a
// readout. Not installed: for the tests and benchmarks.
#pragma once

#include "XaQuorvsConversion_p.h"
#include "XaQuorvsDisplayLines_p.h"
#include "XaQuorvsExactFigures_p.h"
#include "XaQuorvsGeneralFormat_p.h"
#include "XaQuorvsIntegerText_p.h"
#include "XaQuorvsNotation_p.h"
#include "XaQuorvsReading_p.h"
#include "XaQuorvsRounding_p.h"
