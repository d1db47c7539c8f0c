// The system colours follow the desktop's palette; the classic table fills in what the palette
// has no colour for.
#include "platform/gdi/SysColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// The Windows layout (red in the low byte) of a colour.
std::uint32_t Layout(QColor c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// Sets a palette for the lifetime of the guard.
class TPaletteGuard {
public:
    explicit TPaletteGuard(const QPalette& palette) : FSaved(QGuiApplication::palette())
    {
        QGuiApplication::setPalette(palette);
    }
    ~TPaletteGuard() { QGuiApplication::setPalette(FSaved); }

private:
    QPalette FSaved;
};

} // namespace

TEST(SysColors, TakenFromTheDesktopPaletteWhereItAnswers)
{
    // A dark theme with a colour of its own for every role.
    QPalette dark;
    const struct {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Active, QPalette::Button, QColor(0x35, 0x35, 0x36)},
        {QPalette::Active, QPalette::Window, QColor(0x2A, 0x2A, 0x2B)},
        {QPalette::Active, QPalette::Base, QColor(0x1E, 0x1E, 0x1F)},
        {QPalette::Active, QPalette::Text, QColor(0xE0, 0xE0, 0xE1)},
        {QPalette::Active, QPalette::WindowText, QColor(0xD0, 0xD0, 0xD1)},
        {QPalette::Active, QPalette::ButtonText, QColor(0xC0, 0xC0, 0xC1)},
        {QPalette::Active, QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9)},
        {QPalette::Active, QPalette::HighlightedText, QColor(0x01, 0x02, 0x03)},
        {QPalette::Active, QPalette::Light, QColor(0x50, 0x50, 0x51)},
        {QPalette::Active, QPalette::Midlight, QColor(0x45, 0x45, 0x46)},
        {QPalette::Active, QPalette::Mid, QColor(0x25, 0x25, 0x26)},
        {QPalette::Active, QPalette::Dark, QColor(0x15, 0x15, 0x16)},
        {QPalette::Active, QPalette::Shadow, QColor(0x05, 0x05, 0x06)},
        {QPalette::Active, QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3B)},
        {QPalette::Active, QPalette::ToolTipText, QColor(0xEF, 0xF0, 0xF1)},
        {QPalette::Active, QPalette::Link, QColor(0x29, 0x80, 0xB9)},
        {QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x71)},
        {QPalette::Inactive, QPalette::Highlight, QColor(0x44, 0x55, 0x66)},
        {QPalette::Inactive, QPalette::HighlightedText, QColor(0x77, 0x88, 0x99)},
    };
    for (const auto& r : roles)
        dark.setColor(r.group, r.role, r.colour);
    const TPaletteGuard guard(dark);

    const struct {
        int index;
        QColor expected; // invalid: the classic colour
    } cases[] = {
        {15, QColor(0x35, 0x35, 0x36)}, // button face
        {4, QColor(0x2A, 0x2A, 0x2B)},  // menu
        {30, QColor(0x2A, 0x2A, 0x2B)}, // menu bar
        {5, QColor(0x1E, 0x1E, 0x1F)},  // window
        {8, QColor(0xE0, 0xE0, 0xE1)},  // window text
        {7, QColor(0xD0, 0xD0, 0xD1)},  // menu text
        {18, QColor(0xC0, 0xC0, 0xC1)}, // button text
        {13, QColor(0x3D, 0xAE, 0xE9)}, // highlight
        {29, QColor(0x3D, 0xAE, 0xE9)}, // menu highlight
        {14, QColor(0x01, 0x02, 0x03)}, // highlight text
        {20, QColor(0x50, 0x50, 0x51)}, // button highlight
        {22, QColor(0x45, 0x45, 0x46)}, // 3D light
        {12, QColor(0x25, 0x25, 0x26)}, // application workspace
        {16, QColor(0x15, 0x15, 0x16)}, // button shadow
        {21, QColor(0x05, 0x05, 0x06)}, // 3D dark shadow
        {24, QColor(0x31, 0x36, 0x3B)}, // tooltip background
        {23, QColor(0xEF, 0xF0, 0xF1)}, // tooltip text
        {26, QColor(0x29, 0x80, 0xB9)}, // hot-tracked item
        {17, QColor(0x70, 0x70, 0x71)}, // grey text
        {3, QColor(0x44, 0x55, 0x66)},  // inactive caption
        {19, QColor(0x77, 0x88, 0x99)}, // inactive caption text
        {1, QColor()},                  // desktop background
        {10, QColor()},                 // active border
        {27, QColor()},                 // caption gradient
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::uint32_t expected = c.expected.isValid() ? Layout(c.expected) : SysColors::ClassicSysColor(c.index);
        EXPECT_EQ(SysColors::GetSysColor(c.index), expected);
    }
    // Indices outside the table have no colour.
    for (int index : {-1, 31, 1000})
        EXPECT_EQ(SysColors::GetSysColor(index), 0u) << index;
    // The classic table itself: button face, highlight.
    EXPECT_EQ(SysColors::ClassicSysColor(15), 0xF0F0F0u);
    EXPECT_EQ(SysColors::ClassicSysColor(13), 0xD77800u);
}
