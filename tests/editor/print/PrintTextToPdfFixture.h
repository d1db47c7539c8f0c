#pragma once
// What the tests of text printed to the built-in PDF printer share: a label document printed
// through the print engine as users print it, parts of its PDF pages rasterised at 300 dpi, the
// layout window's drawing of the label at the same resolution, and the ways the two drawings
// are compared.
#include "PdfContent.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "platform/printing/PrintBackend.h"
#include "text/FontInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace PrintPdfProbes {

inline constexpr int Dpi = 300;

inline int Px(double tenthMM)
{
    return int(std::lround(tenthMM * Dpi / 254.0));
}

// A rectangle of a page of the PDF at 300 dpi; x, y, width and height in tenths of a millimetre.
inline QImage PdfPart(const QString& pdf, int page, const QRectF& r, const QString& folder)
{
    const QString base = folder + QStringLiteral("/part");
    QFile::remove(base + QStringLiteral(".png"));
    TestSupport::ToolOutput(QStringLiteral("pdftoppm"),
                            {"-r", QString::number(Dpi), "-f", QString::number(page), "-l", QString::number(page), "-x",
                             QString::number(Px(r.x())), "-y", QString::number(Px(r.y())), "-W",
                             QString::number(Px(r.width())), "-H", QString::number(Px(r.height())), "-png",
                             "-singlefile", pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
}

// The area view of the layout window at 300 dpi: the label at the corner, painted as the window
// paints it (a canvas in pixels, the sheet mapped by the painter).
inline QImage ScreenLabel(TLayoutBlatt& sheet, TLayoutDokument& document, const QSizeF& size)
{
    QImage image(Px(size.width()), Px(size.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(Dpi / 254.0, Dpi / 254.0);
        auto g = TMyGraphics::CreateCanvas(&painter, false, true);
        TLabelPainter labels(sheet, [&](TGPGraphics& gr, const TLayoutBereich* a) { document.Felder().Paint(gr, a); });
        labels.PaintPageContent(*g, sheet.GetFirstBereich(), false, {});
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Drawn at all: some channel clearly below white.
inline bool Ink(QRgb c)
{
    return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
}

inline bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The pixel and its eight neighbours have one colour (within the tolerance): no edge there.
inline bool Flat(const QImage& image, int x, int y, int tolerance)
{
    const QRgb c = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!Near(c, image.pixel(x + dx, y + dy), tolerance))
                return false;
    return true;
}

inline bool InkNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Ink(image.pixel(x + dx, y + dy)))
                return true;
    return false;
}

// How two drawings of the same label agree. The two rasterisers smooth edges differently, so
// drawn pixels count as matched when the other drawing has drawn pixels within one pixel, and
// colours are compared where both drawings are flat (away from edges).
struct TAgreement {
    int Ink = 0;
    int Uncovered = 0;  // drawn in one, nothing drawn within a pixel in the other
    int Recoloured = 0; // flat in both, colours apart
    double Fraction() const { return Ink ? double(Uncovered + Recoloured) / Ink : 1; }
};

inline TAgreement Agreement(const QImage& a, const QImage& b, int border = 3)
{
    TAgreement r;
    if (a.size() != b.size())
        return r;
    for (int y = border; y < a.height() - border; ++y)
        for (int x = border; x < a.width() - border; ++x) {
            const bool ia = Ink(a.pixel(x, y)), ib = Ink(b.pixel(x, y));
            r.Ink += ia || ib;
            r.Uncovered += (ia && !InkNear(b, x, y)) + (ib && !InkNear(a, x, y));
            if ((ia || ib) && Flat(a, x, y, 12) && Flat(b, x, y, 12) && !Near(a.pixel(x, y), b.pixel(x, y), 40))
                ++r.Recoloured;
        }
    return r;
}

// The box of the pixels darker than the grey level.
inline QRect DarkBox(const QImage& image, int level = 100)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < level)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Every font of the PDF embedded as a subset with a Unicode map, and at least one.
inline void ExpectEmbeddedSubsets(const QString& pdf)
{
    const QStringList fonts = TestSupport::ToolOutput("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(fonts.size(), 3);
    for (int i = 2; i < fonts.size(); ++i)
        EXPECT_TRUE(fonts[i].contains(QRegularExpression(QStringLiteral("\\byes\\s+\\w+\\s+yes\\s+\\d+"))))
            << "embedded as a subset with a Unicode map: " << fonts[i].toStdString();
}

} // namespace PrintPdfProbes

// A label document printed to the built-in PDF printer: fields placed on the first label, the
// sheet of labels, and the print command's job of copies of one label.
class PrintTextToPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftoppm", "pdftotext", "pdffonts"})
            ASSERT_TRUE(TestSupport::ToolFound(tool));
        ASSERT_TRUE(Dir.isValid());
        Printing::SetPdfOutputFolder(Dir.path());
        SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
        TWK_SeriendruckStart();
        PrintSettings = TPrintSettings();
    }
    void TearDown() override
    {
        Document.Sheet().SetFormat(nullptr);
        PrintSettings = TPrintSettings();
        FreePrinter();
        TWK_SeriendruckEnd();
    }

    // An A4 sheet of columns x rows labels of width x height from the paper's corner.
    void UseFormat(int columns, int rows, float width, float height)
    {
        Format.PapierArt = paA4;
        TEtikettenInfo& e = *Format.Etikett1;
        e.Breite = width;
        e.Hoehe = height;
        e.Spalten = columns;
        e.Reihen = rows;
        e.RandLinks = 0;
        e.RandOben = 0;
        Document.Sheet().SetFormat(&Format);
        Document.Sheet().UpdateBereiche(true);
    }

    template <class T>
    T& Place(std::unique_ptr<T> field, const TGPRectF& r)
    {
        field->SetBoundsLeft(r.X);
        field->SetBoundsTop(r.Y);
        field->SetBoundsWidth(r.Width);
        field->SetBoundsHeight(r.Height);
        T& placed = *field;
        Document.Felder().Add(std::move(field));
        return placed;
    }

    template <class T = TFeldText>
    T& AddText(const TGPRectF& r, float size, ARGB colour)
    {
        T& text = Place(std::make_unique<T>(Document.Sheet().GetFirstBereich(), TGPPointF{r.X, r.Y}, nullptr), r);
        text.SetUseAreaFont(false);
        TFontInfo& font = text.OwnFont();
        font.SetName(QStringLiteral("Liberation Sans"));
        font.Size = size;
        font.Color = colour;
        return text;
    }

    TLabelPainter::TFieldPainter Fields()
    {
        return [this](TGPGraphics& g, const TLayoutBereich* area) { Document.Felder().Paint(g, area); };
    }

    bool PrintSame(int labels)
    {
        PrintSettings.Mode = pkGleicheInhalte;
        PrintSettings.LabelCount = labels;
        TPrinterPageSink sink(Printer());
        TPrintJobHost host;
        TPrintEngine engine(Document.Sheet(), Fields(), sink, host);
        return engine.RunPrintJob();
    }

    // The first page of the PDF agrees with the layout window's drawing of the label (100 x 60
    // mm unless given in tenths of a millimetre): at least minInk drawn pixels, of which at most
    // the fraction disagree (Agreement). On failure both drawings and the file are kept in the
    // test output as print/<name>_*.
    void ExpectLikeTheWindow(const QString& pdf, int minInk, double fraction, const char* name,
                             QSizeF label = QSizeF(1000, 600))
    {
        using namespace PrintPdfProbes;
        const QImage screen = ScreenLabel(Document.Sheet(), Document, label);
        const QImage printed = PdfPart(pdf, 1, QRectF(QPointF(0, 0), label), Dir.path());
        ASSERT_EQ(printed.size(), screen.size());
        const TAgreement agree = Agreement(screen, printed);
        EXPECT_GT(agree.Ink, minInk);
        EXPECT_LT(agree.Fraction(), fraction) << agree.Uncovered << " and " << agree.Recoloured << " of " << agree.Ink;
        if (::testing::Test::HasFailure()) {
            const QString base = QStringLiteral("print/") + QLatin1String(name);
            screen.save(TestSupport::OutputPath(base + QStringLiteral("_screen.png")));
            printed.save(TestSupport::OutputPath(base + QStringLiteral("_pdf.png")));
            QFile::remove(TestSupport::OutputPath(base + QStringLiteral(".pdf")));
            QFile::copy(pdf, TestSupport::OutputPath(base + QStringLiteral(".pdf")));
        }
    }

    bool FPools = (TexturesStart(), RegisterFieldKinds(), true);
    QTemporaryDir Dir;
    TEtikettenBlatt Format;
    TLayoutDokument Document;
};
