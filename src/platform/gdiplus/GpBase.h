#pragma once
// Basic values of the drawing layer: 32-bit ARGB colours and the status codes that drawing
// objects keep instead of raising.
#include <cstdint>

// Colour with alpha in bits 24-31, then red, green and blue.
using ARGB = std::uint32_t;

// Result of a drawing operation; objects keep the status of their last call.
enum class TStatus {
    Ok = 0,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    ObjectBusy,
    InsufficientBuffer,
    NotImplemented,
    Win32Error,
    WrongState,
    Aborted,
    FileNotFound,
    ValueOverflow,
    AccessDenied,
    UnknownImageFormat,
    FontFamilyNotFound,
    FontStyleNotFound,
    NotTrueTypeFont,
    UnsupportedVersion,
    NotInitialized,
    PropertyNotFound,
    PropertyNotSupported,
};

constexpr ARGB MakeARGB(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}
constexpr std::uint8_t AlphaOf(ARGB c) { return std::uint8_t(c >> 24); }
constexpr std::uint8_t RedOf(ARGB c) { return std::uint8_t(c >> 16); }
constexpr std::uint8_t GreenOf(ARGB c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t BlueOf(ARGB c) { return std::uint8_t(c); }
