// The text of fields on screen and in PDF files printed through the print command, path by path
// (block layout, string layout, turned, along a curve, in a circle, filling a shape, rich text):
// characters the field's face lacks are drawn with the glyphs of an installed face that has them,
// and that face is embedded with the text; the blanks between words reach the PDF as spaces of
// the text, which text extractors read as they stand, while the page looks as before.
#include "PrintTextToPdfFixture.h"

#include "fields/FeldMengenText.h"
#include "fields/FeldShape.h"
#include "text/TextInfo.h"

#include <QRegularExpression>

#include <functional>

namespace {

using namespace PrintPdfProbes;

// The rich text of a text in one face at the size in points: ASCII as it is, other characters
// escaped.
QString RichText(const QString& text, const QString& face, float size)
{
    QString body;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            body += c;
        else
            body += QStringLiteral("\\u%1?").arg(int(c.unicode()));
    }
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 %1;}}\\f0\\fs%2 %3\\par}")
        .arg(face)
        .arg(std::lround(size * 2))
        .arg(body);
}

// One way the text of a field becomes glyphs.
struct TTextPath {
    const char* Name;
    // A field showing the text in the face at the size in points.
    std::function<std::unique_ptr<TFeldBasis>(TLayoutBereich*, const QString& text, const QString& face, float size)>
        Make;
    bool Readable;      // pdftotext reads the whole text as it stands
    bool LikeTheWindow; // the page shows what the layout window shows (not so for rich text)
};

std::unique_ptr<TFeldBasis> TextField(TLayoutBereich* area, const QString& text, const QString& face, float size,
                                      const std::function<void(TTextInfo&)>& layout = {})
{
    auto f = std::make_unique<TFeldText>(area, TGPPointF{50, 50}, nullptr);
    f->SetUseAreaFont(false);
    f->OwnFont().SetName(face);
    f->OwnFont().Size = size;
    f->OwnFont().Color = 0xFF102080;
    f->SetText(text);
    if (layout)
        layout(f->Layout());
    return f;
}

const std::vector<TTextPath>& TextPaths()
{
    static const std::vector<TTextPath> paths = {
        {"text field",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) { return TextField(a, t, f, z); }, true,
         true},
        {"string layout",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) {
             return TextField(a, t, f, z, [](TTextInfo& l) { l.NewAlignment = false; });
         },
         true, true},
        {"turned 30 degrees",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) {
             return TextField(a, t, f, z, [](TTextInfo& l) {
                 l.Mode = tmRotated;
                 l.Angle = 30;
             });
         },
         false, true},
        {"along a curve",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) {
             return TextField(a, t, f, z, [](TTextInfo& l) { l.Mode = tmCurved; });
         },
         false, true},
        {"circular",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) {
             return TextField(a, t, f, z, [](TTextInfo& l) {
                 l.Mode = tmCircular;
                 l.WordWrap = true; // the text goes on on the arcs within
             });
         },
         false, true},
        {"text filling a shape",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) {
             auto s = std::make_unique<TFeldShape>(a, TGPPointF{50, 50}, nullptr);
             s->SetShapeKind(5);
             s->SetUseAreaFont(false);
             s->OwnFont().SetName(f);
             s->OwnFont().Size = z;
             s->Layout().Mode = tmFillShape;
             s->SetText(t);
             return std::unique_ptr<TFeldBasis>(std::move(s));
         },
         false, true},
        {"rich text",
         [](TLayoutBereich* a, const QString& t, const QString& f, float z) {
             auto r = std::make_unique<TFeldMengenText>(a, TGPPointF{50, 50}, nullptr);
             r->SetRTF(RichText(t, f, z));
             return std::unique_ptr<TFeldBasis>(std::move(r));
         },
         true, false},
    };
    return paths;
}

// The image cut to its drawn pixels with a white margin of four pixels, on a white area of the
// size given (at least its own), so that two drawings of one shape at different places compare.
QImage InkCut(const QImage& image, const QSize& size)
{
    const QRect box = DarkBox(image, 160);
    QImage cut(size.expandedTo(box.size() + QSize(8, 8)), QImage::Format_ARGB32);
    cut.fill(Qt::white);
    if (box.isEmpty())
        return cut;
    QPainter painter(&cut);
    painter.drawImage(QPoint(4, 4), image, box);
    return cut;
}

class PrintFieldText : public PrintTextToPdf {
protected:
    void SetUp() override
    {
        PrintTextToPdf::SetUp();
        UseFormat(2, 2, 1000, 600);
    }

    // The layout window's drawing of the label with only this field on it.
    QImage Screen(const TTextPath& path, const QString& text, const QString& face)
    {
        Document.Felder().Clear();
        Place(path.Make(Document.Sheet().GetFirstBereich(), text, face, 28), TGPRectF{50, 50, 900, 500});
        return ScreenLabel(Document.Sheet(), Document, QSizeF(1000, 600));
    }

    // The label with only this field printed through the print command: the PDF file.
    QString Print(const TTextPath& path, const QString& text)
    {
        Document.Felder().Clear();
        Place(path.Make(Document.Sheet().GetFirstBereich(), text, QStringLiteral("Liberation Sans"), 14),
              TGPRectF{50, 50, 900, 500});
        if (!PrintSame(1))
            return {};
        return Printing::LastPdfFile();
    }
};

// --- characters the face lacks ----------------------------------------------------------------

struct TLackedChar {
    QChar Char;
    const char* Face; // the installed face that has it
};

const std::vector<TLackedChar>& LackedChars()
{
    // Liberation Sans has neither; DejaVu Sans has the first two, Symbola the ideograph.
    static const std::vector<TLackedChar> chars = {
        {QChar(0x2605), "DejaVu Sans"}, {QChar(0x2713), "DejaVu Sans"}, {QChar(0x4E2D), "Symbola"}};
    return chars;
}

// On the screen, every path draws a character that Liberation Sans lacks with the glyph of the
// installed face that has it, exactly as a field in that face draws the character (its place may
// differ with the line metrics of the field's face): not the empty box of the missing glyph.
TEST_F(PrintFieldText, CharactersTheFaceLacksShowTheGlyphsOfAFaceThatHasThem)
{
    for (const TTextPath& path : TextPaths())
        for (const TLackedChar& c : LackedChars()) {
            SCOPED_TRACE(std::string(path.Name) + " " + QString(c.Char).toStdString());
            const QImage lacking = Screen(path, QString(c.Char), QStringLiteral("Liberation Sans"));
            const QImage having = Screen(path, QString(c.Char), QString::fromUtf8(c.Face));
            const QRect box = DarkBox(having, 160);
            ASSERT_GT(box.width(), 30) << "the face that has it draws it";
            const QSize size = box.size().expandedTo(DarkBox(lacking, 160).size()) + QSize(8, 8);
            const QImage a = InkCut(lacking, size), b = InkCut(having, size);
            ASSERT_EQ(a.size(), b.size());
            const TAgreement agree = Agreement(a, b, 0);
            EXPECT_GT(agree.Ink, 400);
            EXPECT_LT(agree.Fraction(), 0.01) << agree.Uncovered << " and " << agree.Recoloured << " of " << agree.Ink;
            if (HasFailure()) {
                a.save(TestSupport::OutputPath(QStringLiteral("print/lacked_in_liberation.png")));
                b.save(TestSupport::OutputPath(QStringLiteral("print/lacked_in_own_face.png")));
                return;
            }
        }
}

// Printed through the print command, every path's PDF holds the characters Liberation Sans lacks
// as text (pdftotext reads them; in order with the rest where the path keeps a line), DejaVu Sans
// and Symbola are embedded with the text, and the page shows the glyphs the screen shows.
TEST_F(PrintFieldText, CharactersTheFaceLacksAreTextOfTheFacesThatHaveThem)
{
    const QString text = QString::fromUtf8("Stern ★ Haken ✓ Summe ∑ Pfeil → 中");
    for (const TTextPath& path : TextPaths()) {
        SCOPED_TRACE(path.Name);
        const QString pdf = Print(path, text);
        ASSERT_FALSE(pdf.isEmpty());
        const QString read = TestSupport::ToolOutput("pdftotext", {pdf, "-"});
        for (const QChar c : QString::fromUtf8("★✓∑→中"))
            EXPECT_TRUE(read.contains(c)) << QString(c).toStdString() << " in " << read.toStdString();
        if (path.Readable)
            EXPECT_TRUE(read.simplified().contains(text)) << read.toStdString();
        const QString fonts = TestSupport::ToolOutput("pdffonts", {pdf});
        for (const char* face : {"LiberationSans", "DejaVuSans", "Symbola"})
            EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(face)))))
                << face << " embedded: " << fonts.toStdString();
        ExpectEmbeddedSubsets(pdf);
        EXPECT_LT(PdfContent::CountOperator(PdfContent::Pages(pdf).Contents.value(0), "c"), 40) << "no outlines";
        if (path.LikeTheWindow)
            ExpectLikeTheWindow(pdf, 2000, 0.002, "lacked");
        if (HasFailure())
            return;
    }
}

// --- blanks between words -------------------------------------------------------------------------

struct TBlankCase {
    const char* Name;
    std::function<std::unique_ptr<TFeldBasis>(TLayoutBereich*)> Make;
    QString Text;              // what the extractors read, lines joined by blanks
    TGPRectF Bounds;           // of the field
    bool LikeTheWindow = true; // the page shows what the layout window shows (not so for rich text)
};

// The lines of an extractor's text, each trimmed, joined by one blank; a tab counts as a blank
// (Qt's PDF writer maps the space glyph to U+0009, which pypdf reads as a tab).
QString Joined(const QString& text)
{
    QStringList lines;
    for (const QString& line : QString(text).replace(QChar(u'\t'), QChar(u' ')).split(QRegularExpression("[\n\f]")))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(QChar(u' '));
}

std::unique_ptr<TFeldBasis> Field(TLayoutBereich* area, const QString& text, const std::function<void(TTextInfo&)>& l)
{
    return TextField(area, text, QStringLiteral("Liberation Sans"), 14, l);
}

const std::vector<TBlankCase>& BlankCases()
{
    static const QString words = QStringLiteral("Kühl lagern nach Anbruch");
    static const QString twice = words + QStringLiteral(" ") + words;
    static const std::vector<TBlankCase> cases = {
        {"text field", [](TLayoutBereich* a) { return Field(a, words, [](TTextInfo& l) { l.NewHorzAlignment = 0; }); },
         words, TGPRectF{50, 50, 900, 500}},
        {"justified over two lines",
         [](TLayoutBereich* a) { return Field(a, twice, [](TTextInfo& l) { l.NewHorzAlignment = 3; }); }, twice,
         TGPRectF{50, 50, 700, 500}},
        {"string layout",
         [](TLayoutBereich* a) { return Field(a, words, [](TTextInfo& l) { l.NewAlignment = false; }); }, words,
         TGPRectF{50, 50, 900, 500}},
        {"bottom to top",
         [](TLayoutBereich* a) { return Field(a, words, [](TTextInfo& l) { l.Mode = tmBottomToTop; }); }, words,
         TGPRectF{300, 20, 400, 560}},
        {"turned 30 degrees",
         [](TLayoutBereich* a) {
             return Field(a, words, [](TTextInfo& l) {
                 l.Mode = tmRotated;
                 l.Angle = 30;
             });
         },
         words, TGPRectF{50, 50, 900, 500}},
        {"rich text in three formats",
         [](TLayoutBereich* a) {
             auto r = std::make_unique<TFeldMengenText>(a, TGPPointF{50, 50}, nullptr);
             r->SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 K\\'fchl \\b lagern\\b0  "
                                      "\\i nach\\i0  Anbruch\\par}"));
             return std::unique_ptr<TFeldBasis>(std::move(r));
         },
         words, TGPRectF{50, 50, 900, 500}, false},
    };
    return cases;
}

// Printed through the print command, a field's blanks between words are spaces of the PDF's text:
// pdftotext -raw and pypdf read the words with single blanks in order (no guessing from gaps), for
// justified, turned and rich text too, and the page shows what the layout window shows (the
// blanks draw nothing and move nothing).
TEST_F(PrintFieldText, BlanksBetweenWordsAreSpacesOfThePrintedText)
{
    for (const TBlankCase& c : BlankCases()) {
        SCOPED_TRACE(c.Name);
        Document.Felder().Clear();
        Place(c.Make(Document.Sheet().GetFirstBereich()), c.Bounds);
        ASSERT_TRUE(PrintSame(1));
        const QString pdf = Printing::LastPdfFile();
        const QString raw = TestSupport::ToolOutput("pdftotext", {"-raw", pdf, "-"});
        EXPECT_EQ(Joined(raw), c.Text) << raw.toStdString();
        const QString extracted = TestSupport::PypdfText(pdf);
        EXPECT_EQ(Joined(extracted), c.Text) << extracted.toStdString();
        if (c.LikeTheWindow)
            ExpectLikeTheWindow(pdf, 2000, 0.002, "blanks");
        if (HasFailure())
            return;
    }
}

} // namespace
