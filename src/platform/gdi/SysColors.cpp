#include "platform/gdi/SysColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace SysColors {

namespace {

constexpr std::uint32_t Rgb(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// Written as 0xRRGGBB for readability, converted to the Windows layout on use.
constexpr std::array<std::uint32_t, MaxSysColorIndex + 1> ClassicSysColors = {
    0xC8C8C8, // 0 scroll bar
    0x000000, // 1 desktop background
    0x99B4D1, // 2 active caption
    0xBFCDDB, // 3 inactive caption
    0xF0F0F0, // 4 menu
    0xFFFFFF, // 5 window
    0x646464, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0x000000, // 9 caption text
    0xB4B4B4, // 10 active border
    0xF4F7FC, // 11 inactive border
    0xABABAB, // 12 application workspace
    0x0078D7, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xF0F0F0, // 15 button face
    0xA0A0A0, // 16 button shadow
    0x6D6D6D, // 17 grey text
    0x000000, // 18 button text
    0x000000, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x696969, // 21 3D dark shadow
    0xE3E3E3, // 22 3D light
    0x000000, // 23 tooltip text
    0xFFFFE1, // 24 tooltip background
    0x000000, // 25 (unused)
    0x0066CC, // 26 hot-tracked item
    0xB9D1EA, // 27 gradient of the active caption
    0xD7E4F2, // 28 gradient of the inactive caption
    0x3399FF, // 29 menu highlight
    0xF0F0F0, // 30 menu bar
};

// Where the desktop's palette answers for a system colour: the group and role; Role NoRole where
// the palette has nothing of the kind (the classic colour stays).
struct TPaletteSource {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr QPalette::ColorGroup I = QPalette::Inactive;
constexpr QPalette::ColorGroup D = QPalette::Disabled;

constexpr std::array<TPaletteSource, MaxSysColorIndex + 1> PaletteSources = {{
    {A, QPalette::Button},          // 0 scroll bar
    {A, QPalette::NoRole},          // 1 desktop background
    {A, QPalette::Highlight},       // 2 active caption
    {I, QPalette::Highlight},       // 3 inactive caption
    {A, QPalette::Window},          // 4 menu
    {A, QPalette::Base},            // 5 window
    {A, QPalette::Dark},            // 6 window frame
    {A, QPalette::WindowText},      // 7 menu text
    {A, QPalette::Text},            // 8 window text
    {A, QPalette::HighlightedText}, // 9 caption text
    {A, QPalette::NoRole},          // 10 active border
    {A, QPalette::NoRole},          // 11 inactive border
    {A, QPalette::Mid},             // 12 application workspace
    {A, QPalette::Highlight},       // 13 highlight
    {A, QPalette::HighlightedText}, // 14 highlight text
    {A, QPalette::Button},          // 15 button face
    {A, QPalette::Dark},            // 16 button shadow
    {D, QPalette::Text},            // 17 grey text
    {A, QPalette::ButtonText},      // 18 button text
    {I, QPalette::HighlightedText}, // 19 inactive caption text
    {A, QPalette::Light},           // 20 button highlight
    {A, QPalette::Shadow},          // 21 3D dark shadow
    {A, QPalette::Midlight},        // 22 3D light
    {A, QPalette::ToolTipText},     // 23 tooltip text
    {A, QPalette::ToolTipBase},     // 24 tooltip background
    {A, QPalette::NoRole},          // 25 (unused)
    {A, QPalette::Link},            // 26 hot-tracked item
    {A, QPalette::NoRole},          // 27 gradient of the active caption
    {A, QPalette::NoRole},          // 28 gradient of the inactive caption
    {A, QPalette::Highlight},       // 29 menu highlight
    {A, QPalette::Window},          // 30 menu bar
}};

} // namespace

std::uint32_t ClassicSysColor(int index)
{
    if (index < 0 || index > MaxSysColorIndex)
        return 0;
    return Rgb(ClassicSysColors[std::size_t(index)]);
}

std::uint32_t GetSysColor(int index)
{
    if (index < 0 || index > MaxSysColorIndex)
        return 0;
    const TPaletteSource source = PaletteSources[std::size_t(index)];
    if (source.Role == QPalette::NoRole || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return ClassicSysColor(index);
    const QColor c = QGuiApplication::palette().color(source.Group, source.Role);
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

QPalette ClassicPalette()
{
    // Where several system colours share a role, the one listed first gives it its colour.
    static constexpr int Order[] = {15, 16, 20, 21, 22, 18, 13, 14, 5, 8, 4,  7, 17,
                                    23, 24, 26, 12, 3,  19, 0,  2,  6, 9, 29, 30};
    QPalette palette;
    std::array<bool, MaxSysColorIndex + 1> done{};
    std::vector<std::pair<QPalette::ColorGroup, QPalette::ColorRole>> taken;
    for (int index : Order) {
        const TPaletteSource source = PaletteSources[std::size_t(index)];
        done[std::size_t(index)] = true;
        const std::pair key{source.Group, source.Role};
        if (source.Role == QPalette::NoRole || std::find(taken.begin(), taken.end(), key) != taken.end())
            continue;
        taken.push_back(key);
        const std::uint32_t c = ClassicSysColor(index);
        const QColor colour(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        // The active colours serve the inactive group as well, unless it has its own.
        palette.setColor(source.Group, source.Role, colour);
        if (source.Group == QPalette::Active
            && std::find(taken.begin(), taken.end(), std::pair{QPalette::Inactive, source.Role}) == taken.end())
            palette.setColor(QPalette::Inactive, source.Role, colour);
    }
    return palette;
}

} // namespace SysColors
