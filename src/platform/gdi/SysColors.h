#pragma once
// The system colours of the desktop, taken from the desktop's palette (QPalette), so that the
// program follows a light or dark theme. Where the palette has no colour of the kind (the
// desktop background, window borders, caption gradients) and where no GUI application runs,
// the default colours of a standard Windows 10 desktop stand in.
#include <QPalette>

#include <cstdint>

namespace SysColors {

// Index of the last defined system colour (the menu bar).
constexpr int MaxSysColorIndex = 30;

// The colour of a system colour index in the Windows layout (red in the low byte, then green
// and blue). An index outside 0..MaxSysColorIndex gives 0.
std::uint32_t GetSysColor(int index);
// The classic colour of the index, whatever the palette says.
std::uint32_t ClassicSysColor(int index);
// A palette of the classic colours (for a desktop without a theme of its own, and for tests
// that need the same colours on every machine).
QPalette ClassicPalette();

} // namespace SysColors
