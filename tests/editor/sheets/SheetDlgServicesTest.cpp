// The colour boxes and the font button of the layout sheet dialog open the program's own dialogs.
#include "controls/DlgColors.h"
#include "controls/DlgSchriften.h"
#include "editor/sheets/SheetDlgServices.h"
#include "drawing/GPFontInfo.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SheetDlgServices, ColourAndFontOpenTheProgramsDialogs)
{
    struct Case {
        const char* expected;
        std::function<bool()> open;
    };
    TColor colour = 0x00123456;
    std::uint8_t alpha = 200;
    TGPFontInfo font;
    font.SetName(QStringLiteral("Arial"));
    const Case cases[] = {
        {"TDlgColors", [&] { return ChooseColourProc(nullptr, colour, alpha); }},
        {"TDlgSchriften",
         [&] { return ChooseFontProc(nullptr, QStringLiteral("Generelle Schrift auswählen:"), font); }},
    };
    for (const Case& c : cases) {
        QString seen;
        QTimer::singleShot(0, [&seen] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = QString::fromLatin1(w->metaObject()->className());
                static_cast<QDialog*>(w)->reject();
            }
        });
        EXPECT_FALSE(c.open()) << c.expected;
        EXPECT_EQ(seen, QString::fromLatin1(c.expected));
    }
    // Cancelling changes nothing.
    EXPECT_EQ(colour, TColor(0x00123456));
    EXPECT_EQ(alpha, 200);
    EXPECT_EQ(font.GetName(), QStringLiteral("Arial"));
}
