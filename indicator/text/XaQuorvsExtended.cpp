// SPDX-License-Identifier: MIT
#include "XaQuorvsExtended.h"

#include "XaQuorvsConversion_p.h"

#include <cstring>
#include <limits>

namespace {

constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

}   // namespace

XaQuorvsExtended XaQuorvsExtended::fromLongDouble(long double value)
{
    using Limits = std::numeric_limits<long double>;
    // The branch is chosen at compile time by the number of significand bits; a format matching
    // none of the three layouts goes through arithmetic on the value. The size test guarantees
    // that bytes 8 and 9 exist.
    if constexpr (Limits::digits == 64 && Limits::is_iec559 && LittleEndian
                  && sizeof(long double) >= 10) {
        // The x87 format itself: the significand, then sign and exponent.
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &value, sizeof bytes);
        XaQuorvsExtended result;
        std::memcpy(&result.significand, bytes, 8);
        // Bytes from 10 upwards are padding and are ignored. For 1.0, bytes 0xFF and 0x3F give
        // 0x3FFF.
        result.signExponent = quint16(bytes[8] | (bytes[9] << 8));
        return result;
    } else if constexpr (Limits::digits == 53 && Limits::is_iec559) {
        return XaQuorvsConversion::fromDouble(static_cast<double>(value));
    } else if constexpr (Limits::digits == 113 && Limits::is_iec559 && sizeof(long double) == 16) {
        quint64 halves[2];
        std::memcpy(halves, &value, sizeof halves);
        // fromBinary128 wants the high half first, which little-endian memory holds second.
        return LittleEndian ? XaQuorvsConversion::fromBinary128(halves[1], halves[0])
                            : XaQuorvsConversion::fromBinary128(halves[0], halves[1]);
    } else {
        return XaQuorvsConversion::fromArithmetic(value);
    }
}
