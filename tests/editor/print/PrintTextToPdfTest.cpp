// Text fields printed to the built-in PDF printer as users print them: a serial print of a text
// field with placeholders through the code of the serial-print output, read back with poppler
// (one embedded font, every label's record in order, the last record on the last page, the
// text where the screen draws it), and a table of text effects: which reach the PDF as text and
// which as glyph outlines, each probed at 300 dpi against the layout window's drawing.
#include "editor/print/PrintEngine.h"

#include "PdfContent.h"
#include "PrintTextToPdfFixture.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FeldMengenText.h"
#include "fields/FeldShape.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "platform/printing/PrintBackend.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace PrintPdfProbes;

// A text field that tells when its glyphs are laid out anew: a layout is kept until the cache is
// reset (the field resets it itself when the text to draw changes).
class TProbeText : public TFeldText {
public:
    using TFeldText::TFeldText;
    void ResetTextCache() override
    {
        ++Resets;
        TFeldText::ResetTextCache();
    }
    const TGPTextCharPaths* Glyphs() const { return GlyphPaths(); }
    int Resets = 0;
};

// --- a serial print of placeholders --------------------------------------------------------------

class SerialTextToPdf : public PrintTextToPdf {
protected:
    void SetUp() override
    {
        PrintTextToPdf::SetUp();
        // The address job: 3 x 8 labels of 70 x 37 mm, a rectangle and three placeholder lines
        // in Liberation Sans 11 pt bold; 30 records fill one sheet and a quarter.
        UseFormat(3, 8, 700, 370);
        auto rect = std::make_unique<TFeldFlaeche>(Document.Sheet().GetFirstBereich(), TGPPointF{30, 30}, nullptr);
        rect->SetBoundsLeft(30);
        rect->SetBoundsTop(30);
        rect->SetBoundsWidth(640);
        rect->SetBoundsHeight(310);
        rect->Fill().SetSolidColor(0xFFFFF4D0);
        rect->Line().Assign(TLineInfo(bfColor1, 0xFFC04040, 0xFFC04040, 4));
        rect->SetOutlineOn(true);
        Document.Felder().Add(std::move(rect));
        TProbeText& text = AddText<TProbeText>(TGPRectF{60, 50, 580, 270}, 11, 0xFF000000);
        Placeholders = &text;
        text.OwnFont().SetBold(true);
        text.SetMode(tmSerialData);
        text.SetDataText(QStringLiteral("»Name«\r\n»Strasse«\r\n»Ort«"));
        text.Layout().NewHorzAlignment = 0;
        text.Layout().VertAlignment = 0;

        TSeriendruckInfo& serial = *SeriendruckInfo;
        serial.InitTextSource({"Name", "Strasse", "Ort"});
        serial.NamesInFirstLine = false;
        QStringList lines;
        for (int r = 1; r <= Records; ++r)
            lines << QStringLiteral("Kunde %1\tWeg %1\t%2 Köln").arg(r).arg(50600 + r);
        serial.LoadRecords(lines);
        serial.SetCurrentPos(0);
    }

    static constexpr int Records = 30;
    TProbeText* Placeholders = nullptr;
};

TEST_F(SerialTextToPdf, PlaceholdersPrintAsTextInOneEmbeddedFontRecordByRecord)
{
    TPrintJobHost host;
    ASSERT_TRUE(PrintSerialOutput(Document.Sheet(), Fields(), host, false, false));
    const QString pdf = Printing::LastPdfFile();
    ASSERT_TRUE(TestSupport::ToolOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));

    const QStringList fonts = TestSupport::ToolOutput("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(fonts.size(), 3) << "a header of two lines and one font: " << fonts.join('\n').toStdString();
    EXPECT_TRUE(fonts[2].contains(QStringLiteral("LiberationSans-Bold"))) << fonts[2].toStdString();
    // Embedded, as a subset, with a Unicode map.
    EXPECT_TRUE(fonts[2].contains(QRegularExpression(QStringLiteral("\\byes\\s+\\w+\\s+yes\\s+\\d+"))))
        << fonts[2].toStdString();

    // Each label's three lines, label after label in the order of the records.
    const QString text = TestSupport::ToolOutput("pdftotext", {"-layout", pdf, "-"});
    QStringList names, streets, towns;
    for (auto it = QRegularExpression(QStringLiteral("Kunde (\\d+)")).globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    for (auto it = QRegularExpression(QStringLiteral("Weg (\\d+)")).globalMatch(text); it.hasNext();)
        streets << it.next().captured(1);
    for (auto it = QRegularExpression(QStringLiteral("506(\\d\\d) Köln")).globalMatch(text); it.hasNext();)
        towns << QString::number(it.next().captured(1).toInt());
    QStringList expected;
    for (int r = 1; r <= Records; ++r)
        expected << QString::number(r);
    EXPECT_EQ(names, expected) << text.toStdString();
    EXPECT_EQ(streets, expected);
    EXPECT_EQ(towns, expected);
    const QString last = TestSupport::ToolOutput("pdftotext", {"-f", "2", "-l", "2", pdf, "-"});
    EXPECT_TRUE(last.contains(QStringLiteral("Kunde 30"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("Kunde 24"))) << "the first sheet's last label";

    // The glyphs are text, not outlines: one text object a label, no curves on the pages.
    const auto pages = PdfContent::Pages(pdf);
    ASSERT_EQ(pages.Contents.size(), 2);
    EXPECT_EQ(PdfContent::CountOperator(pages.Contents[0], "BT"), 24);
    EXPECT_EQ(PdfContent::CountOperator(pages.Contents[1], "BT"), 6);
    for (const QByteArray& content : pages.Contents)
        EXPECT_EQ(PdfContent::CountOperator(content, "c"), 0);
    // One show command a line, not one a glyph: three a label.
    const int labels[] = {24, 6};
    for (int page = 0; page < 2; ++page) {
        const QByteArray& content = pages.Contents[page];
        EXPECT_EQ(PdfContent::CountOperator(content, "Tj") + PdfContent::CountOperator(content, "TJ"),
                  3 * labels[page]);
        EXPECT_EQ(PdfContent::CountOperator(content, "Td"), 3 * labels[page]);
    }
}

// The printed label agrees with the layout window's drawing of the same record: the text's box
// within 0.2 mm, and pixel by pixel but for the smoothing of edges.
TEST_F(SerialTextToPdf, TextLandsWhereTheLayoutWindowDrawsIt)
{
    TSeriendruckInfo& serial = *SeriendruckInfo;
    TPrintJobHost host;
    ASSERT_TRUE(PrintSerialOutput(Document.Sheet(), Fields(), host, false, false));
    const QString pdf = Printing::LastPdfFile();
    // The first label of the second sheet shows record 25; the window shows the record at the
    // current position with values instead of names.
    serial.SetCurrentPos(24);
    serial.ShowFieldNames = false;
    Document.Felder().ResetAllTextCaches();
    const QImage screen = ScreenLabel(Document.Sheet(), Document, QSizeF(700, 370));
    const QImage printed = PdfPart(pdf, 2, QRectF(0, 0, 700, 370), Dir.path());
    ASSERT_EQ(printed.size(), screen.size());
    const QRect a = DarkBox(screen), b = DarkBox(printed);
    ASSERT_FALSE(a.isEmpty());
    const int tolerance = Px(2); // 0.2 mm
    EXPECT_LE(std::abs(a.left() - b.left()), tolerance) << a.left() << " " << b.left();
    EXPECT_LE(std::abs(a.top() - b.top()), tolerance) << a.top() << " " << b.top();
    EXPECT_LE(std::abs(a.right() - b.right()), tolerance) << a.right() << " " << b.right();
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), tolerance) << a.bottom() << " " << b.bottom();
    const TAgreement agree = Agreement(screen, printed);
    EXPECT_LT(agree.Fraction(), 0.002) << agree.Uncovered << " and " << agree.Recoloured << " of " << agree.Ink;
}

// A serial print lays out per record only the text that changes with it: a constant text is laid
// out once, here by the layout window before the job, and its layout serves every label; the
// placeholder text is laid out anew for each record. Both reach the PDF as text.
TEST_F(SerialTextToPdf, OnlyTheTextOfTheRecordIsLaidOutPerLabel)
{
    TProbeText& constant = AddText<TProbeText>(TGPRectF{60, 240, 580, 100}, 8, 0xFF203060);
    constant.SetText(QStringLiteral("Absender: Tafelwerk, Postfach 12"));
    constant.Layout().NewHorzAlignment = 2;
    SeriendruckInfo->ShowFieldNames = false;
    ScreenLabel(Document.Sheet(), Document, QSizeF(700, 370));
    const TGPTextCharPaths* onScreen = constant.Glyphs();
    ASSERT_NE(onScreen, nullptr);
    constant.Resets = 0;
    Placeholders->Resets = 0;

    struct TLabel {
        const TGPTextCharPaths* Constant;
        int ConstantResets, PlaceholderResets;
        bool PlaceholderLaidOut;
    };
    std::vector<TLabel> labels;
    const auto fields = [&](TGPGraphics& g, const TLayoutBereich* area) {
        Document.Felder().Paint(g, area);
        labels.push_back({constant.Glyphs(), constant.Resets, Placeholders->Resets, Placeholders->Glyphs() != nullptr});
    };
    TPrintJobHost host;
    ASSERT_TRUE(PrintSerialOutput(Document.Sheet(), fields, host, false, false));
    ASSERT_EQ(int(labels.size()), Records);
    for (int i = 0; i < Records; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[size_t(i)].Constant, onScreen) << "the layout of the layout window";
        EXPECT_EQ(labels[size_t(i)].ConstantResets, 0);
        // The window showed the first record: its layout serves the first label.
        EXPECT_EQ(labels[size_t(i)].PlaceholderResets, i) << "one layout a further record";
        EXPECT_TRUE(labels[size_t(i)].PlaceholderLaidOut);
    }
    const QString text = TestSupport::ToolOutput("pdftotext", {Printing::LastPdfFile(), "-"});
    EXPECT_EQ(text.count(QStringLiteral("Absender: Tafelwerk, Postfach 12")), Records) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Kunde ")), Records);
}

// CUPS printers are driven through Qt's printer, whose engine hands the printing system a PDF
// stream: the label's text reaches it as text too.
TEST_F(SerialTextToPdf, TheQtPrinterOfCupsPrintersGetsTextAsText)
{
    const QString file = Dir.filePath(QStringLiteral("cups.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // One device unit a tenth of a millimetre, as the print engine sees a printer.
        class TTenthMM : public TPagedPrintTarget {
        public:
            using TPagedPrintTarget::TPagedPrintTarget;
            QTransform PageTransform() const override
            {
                return QTransform::fromScale(ResolutionX() / 254.0, ResolutionY() / 254.0);
            }
        } target(&printer);
        auto g = TMyGraphics::CreatePrinter(target, true);
        ASSERT_TRUE(g);
        SeriendruckInfo->ShowFieldNames = false;
        SeriendruckInfo->SetCurrentPos(6);
        Document.Felder().Paint(*g, Document.Sheet().GetFirstBereich());
    }
    const QString text = TestSupport::ToolOutput("pdftotext", {file, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("Kunde 7\nWeg 7\n50607 Köln"))) << text.toStdString();
    EXPECT_EQ(TestSupport::ToolOutput("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_EQ(PdfContent::CountOperator(PdfContent::Pages(file).Contents.value(0), "c"), 0) << "no glyph outlines";
}

// --- the case table of text effects --------------------------------------------------------------

struct TEffectCase {
    const char* Name;
    std::function<void(TFeldText&)> Set;
    bool Text;     // the glyphs reach the PDF as text
    bool Outlines; // glyph outlines reach it as paths (a clip, a stroke or a fill)
    bool Readable; // pdftotext reads the text as it stands
    // Of the drawn pixels, how many may disagree: a blurred picture is resampled by the viewer,
    // which moves its faint rim by a pixel here and there.
    double Tolerance = 0.002;
};

const std::vector<TEffectCase>& EffectCases()
{
    static const std::vector<TEffectCase> cases = {
        {"font colour", [](TFeldText&) {}, true, false, true},
        {"font colour half transparent", [](TFeldText& f) { f.OwnFont().Color = 0x80102080; }, true, false, true},
        {"multi-coloured", [](TFeldText& f) { f.Effects().FillKind = tfMultiColour; }, true, false, true},
        {"hard shadow", [](TFeldText& f) { f.Effects().Effect = teShadow; }, true, false, true},
        {"soft shadow",
         [](TFeldText& f) {
             f.Effects().Effect = teShadow;
             f.Effects().SoftEdge = true;
             f.Effects().ShadowWidth = 6;
         },
         true, false, true},
        {"relief", [](TFeldText& f) { f.Effects().Effect = teRelief; }, true, false, true},
        {"extruded", [](TFeldText& f) { f.Effects().Effect = teExtrude; }, true, false, true},
        {"dancing characters",
         [](TFeldText& f) {
             f.Effects().RotateChars = true;
             f.Effects().OffsetChars = true;
         },
         true, false, false},
        {"top to bottom", [](TFeldText& f) { f.Layout().Mode = tmTopToBottom; }, true, false, false},
        {"turned 30 degrees",
         [](TFeldText& f) {
             f.Layout().Mode = tmRotated;
             f.Layout().Angle = 30;
         },
         true, false, false},
        {"stacked characters", [](TFeldText& f) { f.Layout().Mode = tmVertical; }, true, false, false},
        {"circular", [](TFeldText& f) { f.Layout().Mode = tmCircular; }, true, false, false},
        {"along a curve", [](TFeldText& f) { f.Layout().Mode = tmCurved; }, true, false, false},
        {"string layout", [](TFeldText& f) { f.Layout().NewAlignment = false; }, true, false, true},
        {"area behind the text", [](TFeldText& f) { f.Effects().TextBackground = tbArea; }, true, false, true},
        {"glowing background", [](TFeldText& f) { f.Effects().TextBackground = tbGlow; }, true, false, true, 0.01},
        {"outline line",
         [](TFeldText& f) {
             f.Effects().Outline = toLine;
             f.Effects().OuterLineColor = 0xFFE00000;
         },
         true, true, true},
        {"glow effect", [](TFeldText& f) { f.Effects().Effect = teGlow; }, true, true, true},
        {"oversized background", [](TFeldText& f) { f.Effects().TextBackground = tbOversized; }, true, true, true},
        {"own gradient fill", [](TFeldText& f) { f.Effects().FillKind = tfOwnFill; }, false, true, false},
        {"field background",
         [](TFeldText& f) {
             f.Effects().FillKind = tfFieldBackground;
             f.Fill().Active = true;
             f.Fill().SetSolidColor(0xFF3060A0);
         },
         false, true, false},
        // The shadow is a copy of the text, kept out of the unfilled glyphs by their outlines:
        // slivers a few pixels wide, all edge.
        {"shadow without fill",
         [](TFeldText& f) {
             f.Effects().Effect = teShadow;
             f.Effects().FillKind = tfNone;
         },
         true, true, true, 0.01},
    };
    return cases;
}

// A path-construction operator count above this means glyph outlines (a line of text has
// hundreds); backgrounds and areas stay below it.
constexpr int GlyphPathOperators = 120;

TEST_F(PrintTextToPdf, TextEffectsReachThePdfAsTextOrOutlinesAsTheyMust)
{
    UseFormat(2, 2, 1000, 600);
    for (const TEffectCase& c : EffectCases()) {
        SCOPED_TRACE(c.Name);
        Document.Felder().Clear();
        TFeldText& field = AddText(TGPRectF{50, 50, 900, 500}, 28, 0xFF102080);
        field.SetText(QStringLiteral("Tafelwerk Äg"));
        c.Set(field);
        field.ResetTextCache();
        ASSERT_TRUE(PrintSame(1));
        const QString pdf = Printing::LastPdfFile();
        const QByteArray content = PdfContent::Pages(pdf).Contents.value(0);
        ASSERT_FALSE(content.isEmpty());
        const int textObjects = PdfContent::CountOperator(content, "BT");
        const int pathOperators = PdfContent::CountOperator(content, "c") + PdfContent::CountOperator(content, "l");
        if (c.Text)
            EXPECT_GT(textObjects, 0);
        else
            EXPECT_EQ(textObjects, 0);
        if (c.Outlines)
            EXPECT_GT(pathOperators, GlyphPathOperators);
        else
            EXPECT_LT(pathOperators, GlyphPathOperators);
        if (c.Readable) {
            const QString text = TestSupport::ToolOutput("pdftotext", {pdf, "-"});
            EXPECT_EQ(text.count(QStringLiteral("Tafelwerk Äg")), 1) << text.toStdString();
        }
        // The field paints on the screen as before the print, and the PDF shows the same.
        ExpectLikeTheWindow(pdf, 2000, c.Tolerance, "effect");
        if (HasFailure())
            break;
    }
}

// --- the texts of other kinds ----------------------------------------------------------------------

struct TKindCase {
    const char* Name;
    std::function<std::unique_ptr<TFeldBasis>(TLayoutBereich*)> Make;
    const char* Text; // as pdftotext reads it
    // The page shows what the layout window shows. Not so for rich text: the window lays it out
    // at one twip a screen pixel's 1440th of an inch, the printer at the label's size.
    bool LikeTheWindow = true;
};

const std::vector<TKindCase>& KindCases()
{
    static const std::vector<TKindCase> cases = {
        {"form field",
         [](TLayoutBereich* area) {
             auto f = std::make_unique<TFeldForm>(area, TGPPointF{50, 50}, nullptr);
             f->SetText(QStringLiteral("Porto zahlt Empfänger"));
             f->OwnFont().Size = 20;
             f->SetUseAreaFont(false);
             return std::unique_ptr<TFeldBasis>(std::move(f));
         },
         "Porto zahlt Empfänger"},
        {"shape field",
         [](TLayoutBereich* area) {
             auto f = std::make_unique<TFeldShape>(area, TGPPointF{50, 50}, nullptr);
             f->SetShapeKind(5);
             f->SetText(QStringLiteral("Formtext"));
             f->OwnFont().Size = 20;
             f->SetUseAreaFont(false);
             return std::unique_ptr<TFeldBasis>(std::move(f));
         },
         "Formtext"},
        {"rich text field",
         [](TLayoutBereich* area) {
             auto f = std::make_unique<TFeldMengenText>(area, TGPPointF{50, 50}, nullptr);
             f->SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Mengentext "
                                      "\\b fett\\b0  und \\i schr\\'e4g\\i0\\par}"));
             return std::unique_ptr<TFeldBasis>(std::move(f));
         },
         "Mengentext fett und schräg", false},
    };
    return cases;
}

// The texts of form, shape and rich text fields reach the PDF as text in their embedded fonts (the
// italic of the rich text too, though Debian installs two versions of its family), and the page
// shows what the layout window shows.
TEST_F(PrintTextToPdf, TextsOfOtherKindsReachThePdfAsText)
{
    UseFormat(2, 2, 1000, 600);
    for (const TKindCase& c : KindCases()) {
        SCOPED_TRACE(c.Name);
        Document.Felder().Clear();
        Place(c.Make(Document.Sheet().GetFirstBereich()), TGPRectF{50, 50, 900, 500});
        ASSERT_TRUE(PrintSame(1));
        const QString pdf = Printing::LastPdfFile();
        const QByteArray content = PdfContent::Pages(pdf).Contents.value(0);
        EXPECT_GT(PdfContent::CountOperator(content, "BT"), 0);
        // Glyph outlines would be curves by the dozen; a shape's edges are a few curves and the
        // flattened lines of its text area.
        EXPECT_LT(PdfContent::CountOperator(content, "c"), 40) << "no glyph outlines";
        const QString text = TestSupport::ToolOutput("pdftotext", {pdf, "-"}).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Text))) << text.toStdString();
        ExpectEmbeddedSubsets(pdf);

        if (!c.LikeTheWindow)
            continue;
        ExpectLikeTheWindow(pdf, 500, 0.002, "kind");
        if (HasFailure())
            break;
    }
}

// --- the texts of the hazard block, the table and the barcode --------------------------------------

struct TPrintedTextCase {
    const char* Name;
    std::function<std::unique_ptr<TFeldBasis>(TLayoutBereich*)> Make;
    std::vector<const char*> Texts; // phrases pdftotext reads (lines joined by blanks)
};

const std::vector<TPrintedTextCase>& PrintedTextCases()
{
    static const std::vector<TPrintedTextCase> cases = {
        {"hazard block",
         [](TLayoutBereich* area) {
             auto b = std::make_unique<TFeldCLP_GHS>(area, TGPPointF{50, 50}, nullptr);
             b->LayoutKind = 2;
             for (const int id : {2, 5, 7})
                 b->AddSymbol(GHSCatalogue().FindById(id));
             b->SignalWord = 2;
             b->ProductName = QStringLiteral("Rohrfrei Extra");
             b->HStatements = QStringLiteral("[H225] [H314]");
             b->PStatements = QStringLiteral("[P102] [P280]");
             b->ShowHHeading = b->ShowPHeading = true;
             return std::unique_ptr<TFeldBasis>(std::move(b));
         },
         {"Gefahr", "Rohrfrei Extra", "Gefahrenhinweise:", "und Dampf leicht", "der Haut und",
          "Sicherheitshinweise:", "Darf nicht in die"}},
        {"table of fixed contents",
         [](TLayoutBereich* area) {
             auto t = std::make_unique<TTWK_FeldTabelle>(area, TGPPointF{50, 50}, nullptr);
             t->FixedContents = true;
             for (int c = 1; c < 4; ++c)
                 t->AddColumn();
             t->SetContentRowCount(3);
             for (int c = 0; c < 4; ++c) {
                 t->Column(c).Title = QStringLiteral("Kopf%1").arg(c + 1);
                 for (int r = 0; r < 3; ++r)
                     t->SetContent(c, r, QStringLiteral("Zelle%1%2").arg(c + 1).arg(r + 1));
             }
             return std::unique_ptr<TFeldBasis>(std::move(t));
         },
         {"Kopf1", "Kopf4", "Zelle11", "Zelle23", "Zelle43"}},
        {"Code 128 barcode",
         [](TLayoutBereich* area) {
             auto b = std::make_unique<TFeldStrichcode>(area, TGPPointF{50, 50}, nullptr);
             b->BarcodeKind = bkCode128Auto;
             b->CodeText = QStringLiteral("40000123");
             return std::unique_ptr<TFeldBasis>(std::move(b));
         },
         {"40000123"}},
    };
    return cases;
}

// Statements, signal word, headings, table cells and the barcode's line reach the PDF through the
// print command as text in embedded fonts (glyph outlines could not be read back).
TEST_F(PrintTextToPdf, HazardTableAndBarcodeTextsReachThePdfAsText)
{
    UseFormat(2, 2, 1000, 600);
    for (const TPrintedTextCase& c : PrintedTextCases()) {
        SCOPED_TRACE(c.Name);
        Document.Felder().Clear();
        Place(c.Make(Document.Sheet().GetFirstBereich()), TGPRectF{50, 50, 900, 500});
        ASSERT_TRUE(PrintSame(1));
        const QString pdf = Printing::LastPdfFile();
        const QString text = TestSupport::ToolOutput("pdftotext", {pdf, "-"}).simplified();
        for (const char* phrase : c.Texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << " in " << text.toStdString();
        ExpectEmbeddedSubsets(pdf);
    }
}

} // namespace
