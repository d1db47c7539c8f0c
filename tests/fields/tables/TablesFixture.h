#pragma once
// What the tests of the collection and table fields share: a fake cassette of five recordings
// with the data-field catalogue built, the program's sheet installed, the program's versions
// being read, and painting onto a white picture in which one field unit is one pixel.
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "platform/codepage/CodePage.h"

#include <QImage>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace TablesTest {

// A separator as the field stores it: the character of a Windows-1252 code.
inline QString Sep(int code)
{
    return QString(QChar(CodePage::Cp1252ToUnicode(std::uint8_t(code))));
}

// Catalogue codes of the cassette's items used here.
enum : int {
    cdTitel = 0xF201,
    cdLongPlay = 0xF208, // a symbol item
    cdWertung = 0xF232,
    cdInhalt = 0xF233,
    cdLand = 0xF305,
    cdJahr = 0xF306,
    cdFilmLaenge = 0xF307,
    cdRegie = 0xF311,
};

class CassetteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFieldKinds();
        ClearMediumData();
        MediumData.Count = 5;
        const char* const lands[] = {"D", "USA", "F", "GB", "I"};
        for (int i = 0; i < 5; ++i) {
            TAufnInfo& a = MediumData.Aufn[size_t(i)];
            a.Titel = QStringLiteral("Film %1").arg(i + 1);
            a.Land = QString::fromLatin1(lands[i]);
            a.Jahre = QString::number(1970 + 7 * i);
            a.FilmLaenge = QString::number(90 + i);
            a.Regie = QStringLiteral("Regisseur %1").arg(i + 1);
            a.Wertung = i % 4; // 0 (none), 1, 2, 3, 0
            a.LongPlay = i % 2 == 1;
            a.Inhalt = QStringLiteral("Eine lange Geschichte über Menschen, Orte und Dinge, die sich über "
                                      "viele Zeilen erstreckt und nicht enden will, Nummer %1.")
                           .arg(i + 1);
        }
        BuildDataIDCatalogue();
    }
    void TearDown() override
    {
        ClearDataIDCatalogue();
        ClearMediumData();
        OptionSymbols.BuiltIn[osLongPlay] = QImage();
        FieldDraftPaint = false;
    }
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // A blue square on white whose white corner is keyed out, as the long-play symbol.
    static void UseBlueSymbol()
    {
        QImage symbol(16, 16, QImage::Format_ARGB32);
        symbol.fill(Qt::white);
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                symbol.setPixel(x, y, qRgb(0, 0, 255));
        OptionSymbols.BuiltIn[osLongPlay] = symbol;
    }

    FieldTest::InstalledSheet FSheet{2000, 1500, 30};
    DocTest::ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
};

// The field painted onto a white picture (one field unit a pixel).
inline QImage PaintedAt(TFeldBasis& field, int width, int height)
{
    return FieldTest::Painted(field, width, height);
}

// A rectangle of the field's paint coordinates (centred on the field) in the picture.
inline TGPRectF Img(const TFeldBasis& field, const TGPRectF& r)
{
    const TGPRectF& f = field.FieldRect();
    return TGPRectF{r.X + f.X + f.Width / 2, r.Y + f.Y + f.Height / 2, r.Width, r.Height};
}

// A pixel of the colour (within a tolerance).
inline auto Near(unsigned colour, int tolerance = 40)
{
    return [=](unsigned p) { return TestSupport::ColorNear(p | 0xFF000000u, colour | 0xFF000000u, tolerance); };
}

// A pixel of black text (not of a coloured line or fill).
inline bool Dark(unsigned p)
{
    return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110;
}

// A PDF page of the writer in tenths of a millimetre, as the print engine sets up its pages.
class TenthMillimetrePdf : public TPrintTarget {
public:
    explicit TenthMillimetrePdf(QPdfWriter& writer) : FWriter(writer), FTarget(&writer) {}
    QPainter* PagePainter() override { return FTarget.PagePainter(); }
    int ResolutionX() const override { return FWriter.resolution(); }
    int ResolutionY() const override { return FWriter.resolution(); }
    QTransform PageTransform() const override
    {
        return QTransform::fromScale(FWriter.resolution() / 254.0, FWriter.resolution() / 254.0);
    }

private:
    QPdfWriter& FWriter;
    TPagedPrintTarget FTarget;
};

} // namespace TablesTest
