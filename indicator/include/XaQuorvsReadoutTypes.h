// SPDX-License-Identifier: MIT
/// \file
/// The readout's vocabulary: how it shows integers, in which radix, how it
/// writes floating-point numbers, and its frame. Every face takes its public
/// enum values from these, so that the faces and the readout core cannot
/// number them differently.
#pragma once

/// The readout's vocabulary, shared by every face.
namespace XaQuorvs {

/// How an integer value is shown: plain decimal text, one of the
/// range-tested integer types, or the floating-point display.
enum class Kind : int {
    Text,       ///< Plain decimal text, without a radix.
    Byte,       ///< 8 bits unsigned, 0 to 255.
    Word,       ///< 16 bits unsigned, 0 to 65535.
    LongWord,   ///< 32 bits unsigned, 0 to 4294967295.
    Integer,    ///< 32 bits signed, -2147483647 to 2147483647.
    Int64,      ///< 64 bits signed, the whole range of qint64.
    Extended    ///< The floating-point display.
};

/// The radix of the integer displays.
enum class Radix : int {
    Decimal,       ///< "dec : 255"
    Hexadecimal,   ///< "hex : FF"
    Bits           ///< "bit : 1111 1111 "
};

/// How the floating-point display writes its number.
enum class Notation : int {
    General,       ///< Up to 15 significant figures, fixed or scientific.
    Fixed,         ///< A fixed number of decimals.
    Scientific,    ///< Significant figures and an exponent.
    Engineering,   ///< Significant figures and an exponent that is a multiple of three.
    SiPrefix       ///< As Engineering, with an SI prefix joined to the unit suffix.
};

/// The 3D frame around the picture.
enum class FrameStyle : int {
    None,     ///< No frame.
    Raised,   ///< White top-left, black bottom-right.
    Sunken    ///< Black top-left, white bottom-right.
};

/// Whether a kind is one of the kinds above; a face ignores any other.
constexpr bool isValid(Kind kind)
{
    return kind >= Kind::Text && kind <= Kind::Extended;
}
/// Whether a radix is one of the radixes above.
constexpr bool isValid(Radix radix)
{
    return radix >= Radix::Decimal && radix <= Radix::Bits;
}
/// Whether a notation is one of the notations above.
constexpr bool isValid(Notation notation)
{
    return notation >= Notation::General && notation <= Notation::SiPrefix;
}
/// Whether a frame style is one of the styles above.
constexpr bool isValid(FrameStyle style)
{
    return style >= FrameStyle::None && style <= FrameStyle::Sunken;
}

}   // namespace XaQuorvs
