// Numbers are German whatever the desktop's locale: with an English desktop (Qt's default locale
// and the program's formats taken from it as at start), what the user types into the number
// inputs reads with the decimal comma and the grouping point, and every display writes them.
#include "base/Basics.h"
#include "base/FormatStr.h"
#include "base/GermanNumbers.h"
#include "controls/CustomInput.h"
#include "controls/LineStyleBox.h"
#include "controls/NumEdit.h"
#include "document/EtikettenInfos.h"

#include "InputTestSupport.h"

#include <QAbstractButton>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace InputTest;

namespace {

// An English desktop while it lives: Qt's default locale, and the program's formats made from it
// as the program makes them at start.
class EnglishDesktop {
public:
    EnglishDesktop() : FSavedLocale(QLocale()), FSavedFormats(FormatSettings)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FormatSettings = TFormatSettings::ForProgram(QLocale());
    }
    ~EnglishDesktop()
    {
        QLocale::setDefault(FSavedLocale);
        FormatSettings = FSavedFormats;
    }

private:
    QLocale FSavedLocale;
    TFormatSettings FSavedFormats;
};

} // namespace

TEST(GermanNumbers, InputsAndDisplaysUnderAnEnglishDesktop)
{
    const EnglishDesktop desktop;
    ASSERT_EQ(QLocale().decimalPoint(), ".") << "the desktop must not be German for this test";
    ASSERT_EQ(QLocale().toString(1.5), "1.5");

    // What the user types into a number input of two decimals.
    struct Typed {
        const char* keys;
        double value;
        const char* shownAfterLeaving;
    };
    const Typed typed[] = {
        {"1,5", 1.5, "1,50"},      {"1.234,5", 1234.5, "1.234,50"}, // the point groups thousands
        {"1.5", 15, "15,00"},                                       // a point is never a decimal point
        {"-0,25", -0.25, "-0,25"}, {"12", 12, "12,00"},
        {",75", 0.75, "0,75"},
    };
    for (const Typed& t : typed) {
        TFloatInput input;
        input.SetPrecision(2);
        input.FloatEdit()->SetThousands(true);
        input.SetMin(-100000);
        input.SetMax(100000);
        input.FloatEdit()->clear();
        Type(input.FloatEdit(), QString::fromUtf8(t.keys));
        EXPECT_DOUBLE_EQ(input.Value(), t.value) << t.keys;
        EXPECT_EQ(input.FloatEdit()->DisplayText(input.Value()), QString::fromUtf8(t.shownAfterLeaving)) << t.keys;
    }

    // What the program shows.
    struct Shown {
        QString text;
        const char* expected;
    };
    TFloatEdit zero;
    zero.SetPrecision(1);
    zero.SetValue(0);
    const Shown shown[] = {
        {zero.text(), "0,0"},
        {FormatFloatDisplay(1234.5, 2, true), "1.234,50"},
        {FormatFloatDisplay(-0.004, 2, false), "0,00"},
        {MMText(700, 1), "70,0"},
        {TLineStyleBox::WidthText(5), "0,5 mm"},
        {IntToStrThousands(1234567), "1.234.567"},
        {FormatStr(QStringLiteral("%.1f mm"), {1.5}), "1,5 mm"},
        {FormatStr(QStringLiteral("%n"), {1234.5}), "1.234,50"},
        {GermanNumbers::Format(2.5, 0), "2"}, // halves to the even neighbour
        {GermanNumbers::Format(0.125, 2), "0,12"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(s.text, QString::fromUtf8(s.expected));

    // Texts that are no German number.
    double value = 7;
    for (const char* text : {"1,2,3", "1e", "-", "", "abc", "1,5x", "0x10", "1e5,5"})
        EXPECT_FALSE(GermanNumbers::Parse(QString::fromUtf8(text), value)) << text;
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(GermanNumbers::Parse(u" +1.000,5 ", value));
    EXPECT_EQ(value, 1000.5);
    EXPECT_TRUE(GermanNumbers::Parse(u"2,5e-1", value));
    EXPECT_EQ(value, 0.25);
}
