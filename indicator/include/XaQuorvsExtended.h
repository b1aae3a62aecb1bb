// SPDX-License-Identifier: MIT
/// \file
/// The 80-bit extended floating-point value that the floating-point displays
/// show, the same on every platform.
#pragma once

#include <QtGlobal>

#include "xaquorvs_export.h"

/// An 80-bit extended floating-point value as its bits: the sign in bit 15 of
/// signExponent and the biased exponent (bias 16383) in bits 0-14; the 64-bit
/// significand with its explicit integer bit (bit 63).
///
/// A value read as 80-bit bits from a device or a file is shown as it is:
/// `XaQuorvsExtended{0x4002, 0xC800000000000000}` is 12.5.
struct XAQUORVS_EXPORT XaQuorvsExtended
{
    /// The sign (bit 15) and the biased exponent (bits 0-14, bias 16383).
    quint16 signExponent;
    /// The 64-bit significand with its explicit integer bit (bit 63).
    quint64 significand;

    /// The platform's long double as an 80-bit value: the bits themselves
    /// where long double is the 80-bit format, exact where it is double, and
    /// rounded to 64 significand bits (to nearest, ties to even) where it is
    /// wider: beyond the 80-bit range an infinity, below it a denormal or zero;
    /// infinities and zeros keep their sign, a NaN becomes a quiet NaN.
    static XaQuorvsExtended fromLongDouble(long double value);
};
