#pragma once
// The system colours of the desktop. Linux has no such table, so the program uses the
// default colours of a standard Windows 10 desktop; dialogs and colour values that name a
// system colour then look the same on every machine.
#include <cstdint>

namespace SysColors {

// Index of the last defined system colour (the menu bar).
constexpr int MaxSysColorIndex = 30;

// The colour of a system colour index in the Windows layout (red in the low byte, then green
// and blue). An index outside 0..MaxSysColorIndex gives 0.
std::uint32_t GetSysColor(int index);

} // namespace SysColors
