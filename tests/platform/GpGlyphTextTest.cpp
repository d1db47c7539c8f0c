// Paths of glyph text: which glyph each outline is follows the path through the operations that
// keep the glyphs' area and ends with any other change; a vector page gets such a path filled in
// one colour as text in its font, a bitmap the same pixels as ever.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpTextMasks.h"

#include "PdfContent.h"
#include "TestSupport.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

TGPGraphicsPath Text(const QString& text, float size = 100, const QString& family = QStringLiteral("Liberation Sans"))
{
    const TGPFontFamily f(family);
    TGPGraphicsPath path;
    path.AddString(text, &f, FontStyle::Regular, size, TGPPointF{20, 20}, TGPStringFormat::GenericTypographic().get());
    return path;
}

QString Chars(const TGPGraphicsPath& path)
{
    QString s;
    for (const TGPPathGlyph& g : path.Glyphs())
        s += QChar(char16_t(g.Char));
    return s;
}

// The same points and types without any glyph: what the path draws as outlines.
TGPGraphicsPath Outlines(const TGPGraphicsPath& path)
{
    TGPGraphicsPath copy(path.Points().data(), path.Types().data(), path.GetPointCount(), path.GetFillMode());
    return copy;
}

// One page of width x height points (one world unit a point), written by draw.
void WritePdf(const QString& file, int width, int height, const std::function<void(TGPGraphics&)>& draw)
{
    QPdfWriter writer(file);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
    QPainter painter(&writer);
    TGPGraphics g(&painter);
    g.SetPageUnit(TUnit::Pixel);
    draw(g);
}

QImage Bitmap(int width, int height, const std::function<void(TGPGraphics&)>& draw)
{
    TGPBitmap bitmap(width, height);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0xFFFFFFFF);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        draw(g);
    }
    return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}

bool Dark(QRgb c)
{
    return qGray(c) < 128;
}

// The page of a PDF file rasterised by pdftoppm at 144 dpi.
QImage Raster(const QString& pdf)
{
    TestSupport::ToolOutput(QStringLiteral("pdftoppm"), {"-r", "144", "-png", "-singlefile", pdf, pdf});
    return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Dark pixels of two drawings of the same shapes: those of the second (Ink), and those of either
// that have none of the other within one pixel (the two rasterisers smooth edges differently).
struct TInkDifference {
    int Ink = 0;
    int Differ = 0;
};

TInkDifference InkDifference(const QImage& a, const QImage& b)
{
    TInkDifference r;
    if (a.isNull() || a.size() != b.size()) {
        ADD_FAILURE() << "the two pages differ in size or are missing";
        return r;
    }
    auto darkNear = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Dark(image.pixel(x + dx, y + dy)))
                    return true;
        return false;
    };
    for (int y = 1; y < a.height() - 1; ++y)
        for (int x = 1; x < a.width() - 1; ++x) {
            const bool t = Dark(a.pixel(x, y)), o = Dark(b.pixel(x, y));
            r.Ink += o;
            r.Differ += (t && !darkNear(b, x, y)) + (o && !darkNear(a, x, y));
        }
    return r;
}

} // namespace

TEST(GpGlyphText, StringPathsKnowTheirGlyphsThroughAffineChanges)
{
    TGPGraphicsPath path = Text(QStringLiteral("Ab c"));
    ASSERT_TRUE(path.IsGlyphText());
    EXPECT_EQ(Chars(path), QStringLiteral("Ab c")) << "the blank between words is a glyph without points";
    const QTransform before = path.Glyphs()[1].Place;
    TGPMatrix m;
    m.RotateAt(30, TGPPointF{50, 50});
    m.Translate(7, -3, TMatrixOrder::Append);
    path.Transform(&m);
    ASSERT_TRUE(path.IsGlyphText());
    const QTransform after = path.Glyphs()[1].Place;
    EXPECT_EQ(after, before * m.ToQTransform());
    // The glyph's point range still holds its outline: its first point is its outline's first
    // point placed by the new transform.
    const TGPPathGlyph& b = path.Glyphs()[1];
    const QPainterPath outline = b.Face->Glyph(b.Index).Outline;
    const QPointF first = b.Place.map(QPointF(outline.elementAt(0).x, outline.elementAt(0).y));
    EXPECT_NEAR(path.Points()[size_t(b.First)].X, first.x(), 1e-2);
    EXPECT_NEAR(path.Points()[size_t(b.First)].Y, first.y(), 1e-2);

    // Copies, appending glyph text, flattening and outlining keep it; the outlined path has its
    // area from the nonzero rule.
    TGPGraphicsPath joined(path);
    joined.AddPath(Text(QStringLiteral("d")), false);
    EXPECT_EQ(Chars(joined), QStringLiteral("Ab cd"));
    TGPGraphicsPath flat(joined);
    flat.Flatten(nullptr, 0.1f);
    EXPECT_TRUE(flat.IsGlyphText());
    EXPECT_EQ(flat.Glyphs()[0].First, -1) << "the points no longer follow the glyphs";
    TGPGraphicsPath merged(joined);
    merged.SetFillMode(TFillMode::Winding);
    merged.Outline(nullptr, 0.1f);
    EXPECT_TRUE(merged.IsGlyphText());
    EXPECT_TRUE(merged.FillsLikeGlyphs());
}

TEST(GpGlyphText, OtherChangesEndTheGlyphText)
{
    const TGPGraphicsPath text = Text(QStringLiteral("Ab"));
    TGPGraphicsPath rect;
    rect.AddRectangle(TGPRectF{0, 0, 10, 10});
    const std::vector<std::pair<const char*, std::function<void(TGPGraphicsPath&)>>> cases = {
        {"a rectangle added",
         [](TGPGraphicsPath& p) {
             p.AddRectangle(TGPRectF{0, 0, 5, 5});
         }},
        {"a path of shapes added", [&](TGPGraphicsPath& p) { p.AddPath(rect, false); }},
        {"a line", [](TGPGraphicsPath& p) { p.AddLine(0, 0, 10, 10); }},
        {"widened",
         [](TGPGraphicsPath& p) {
             TGPPen pen(0xFF000000, 2);
             p.Widen(&pen);
         }},
        {"a perspective warp's points",
         [](TGPGraphicsPath& p) { p = TGPGraphicsPath(p.Points().data(), p.Types().data(), p.GetPointCount()); }},
        {"a Qt path added", [](TGPGraphicsPath& p) { p.AddQPainterPath(QPainterPath(QPointF(1, 1))); }},
    };
    for (const auto& [name, change] : cases) {
        TGPGraphicsPath p(text);
        change(p);
        EXPECT_FALSE(p.IsGlyphText()) << name;
        EXPECT_TRUE(p.Glyphs().empty()) << name;
        // Glyph text added afterwards does not make it glyph text again.
        p.AddPath(text, false);
        EXPECT_FALSE(p.IsGlyphText()) << name;
    }
    TGPGraphicsPath reset(text);
    reset.AddRectangle(TGPRectF{0, 0, 5, 5});
    reset.Reset();
    reset.AddPath(text, false);
    EXPECT_TRUE(reset.IsGlyphText()) << "a reset path starts afresh";
}

TEST(GpGlyphText, MarkerSectionsAreOneGlyphEach)
{
    const TGPGraphicsPath path = Text(QStringLiteral("xyz"));
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath part;
    QString seen;
    while (it.NextMarker(&part) > 0) {
        ASSERT_TRUE(part.IsGlyphText());
        ASSERT_EQ(part.Glyphs().size(), 1u);
        EXPECT_EQ(part.Glyphs()[0].First, 0);
        EXPECT_EQ(part.Glyphs()[0].End, part.GetPointCount());
        seen += QChar(char16_t(part.Glyphs()[0].Char));
    }
    EXPECT_EQ(seen, QStringLiteral("xyz"));
    // A figure taken out of a glyph is a piece of an outline, not a glyph.
    TGPGraphicsPathIterator figures(&path);
    bool closed = false;
    figures.NextSubpath(&part, closed);
    const TGPGraphicsPath o = Text(QStringLiteral("o"));
    TGPGraphicsPathIterator ring(&o);
    ring.NextSubpath(&part, closed);
    EXPECT_FALSE(part.IsGlyphText()) << "the outer figure of an o without its counter";
}

// A string path records the blanks that stand between the words of a line as glyphs without
// points (those after the last word of the text's last line too, since a text drawn in pieces
// goes on after them); blanks that begin a line or end one that another line follows are left
// out, and so are format characters. A tab is the face's space. The blank goes along with the
// marker section after it, and the points are those of the words alone.
TEST(GpGlyphText, StringPathsRecordTheBlanksBetweenWords)
{
    const struct {
        QString Text;
        QString Glyphs;
    } cases[] = {
        {QStringLiteral("Kühl lagern nach Anbruch"), QStringLiteral("Kühl lagern nach Anbruch")},
        {QStringLiteral("  a  b  "), QStringLiteral("a  b  ")},
        {QStringLiteral("a b \r\n c d"), QStringLiteral("a bc d")},
        {QStringLiteral("a\tb"), QStringLiteral("a b")},
        {QString::fromUtf8("a\u00A0b"), QString::fromUtf8("a\u00A0b")},
        {QString::fromUtf8("a\u00ADb\u200Bc"), QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TGPGraphicsPath path = Text(c.Text);
        ASSERT_TRUE(path.IsGlyphText());
        EXPECT_EQ(Chars(path), c.Glyphs);
        // The blanks take no points: the glyphs with outlines hold every point of the path.
        int covered = 0;
        for (const TGPPathGlyph& g : path.Glyphs()) {
            const bool blank = g.Face->Glyph(g.Index).Outline.isEmpty();
            EXPECT_EQ(blank, g.First == g.End);
            covered += g.End - g.First;
        }
        EXPECT_EQ(covered, path.GetPointCount());
    }

    // The marker sections of "a b": "a", then the blank with "b".
    const TGPGraphicsPath ab = Text(QStringLiteral("a b"));
    TGPGraphicsPathIterator it(&ab);
    TGPGraphicsPath part;
    ASSERT_GT(it.NextMarker(&part), 0);
    EXPECT_EQ(Chars(part), QStringLiteral("a"));
    ASSERT_GT(it.NextMarker(&part), 0);
    ASSERT_EQ(Chars(part), QStringLiteral(" b"));
    EXPECT_TRUE(part.IsGlyphText());
    EXPECT_EQ(part.Glyphs()[0].First, 0);
    EXPECT_EQ(part.Glyphs()[0].End, 0);
    EXPECT_EQ(part.Glyphs()[1].End, part.GetPointCount());
    // It moves with the path; a blank is no glyph once other points join, nor one with an outline.
    ASSERT_EQ(Chars(ab), QStringLiteral("a b"));
    TGPGraphicsPath moved(ab);
    TGPMatrix m;
    m.Translate(5, 7);
    moved.Transform(&m);
    EXPECT_EQ(moved.Glyphs()[1].Place, ab.Glyphs()[1].Place * m.ToQTransform());
    TGPGraphicsPath shapes;
    shapes.AddRectangle(TGPRectF{0, 0, 5, 5});
    EXPECT_EQ(shapes.AddBlankGlyph(ab.Glyphs()[1]), TStatus::Ok);
    EXPECT_TRUE(shapes.Glyphs().empty());
    TGPGraphicsPath empty;
    EXPECT_EQ(empty.AddBlankGlyph(ab.Glyphs()[0]), TStatus::InvalidParameter) << "the a has an outline";
    EXPECT_EQ(empty.AddBlankGlyph(ab.Glyphs()[1]), TStatus::Ok);
    EXPECT_EQ(Chars(empty), QStringLiteral(" "));
}

TEST(GpGlyphText, TheAlternateRuleFillsLikeGlyphsOnlyWhenTheyDoNotMeet)
{
    TGPGraphicsPath apart = Text(QStringLiteral("ab"));
    apart.SetFillMode(TFillMode::Alternate);
    EXPECT_TRUE(apart.FillsLikeGlyphs());
    // "a" over itself, moved by a tenth of its size: the overlap would be a hole.
    TGPGraphicsPath over = Text(QStringLiteral("a"));
    TGPGraphicsPath moved = Text(QStringLiteral("a"));
    TGPMatrix m;
    m.Translate(10, 0);
    moved.Transform(&m);
    over.AddPath(moved, false);
    over.SetFillMode(TFillMode::Alternate);
    ASSERT_TRUE(over.IsGlyphText());
    EXPECT_FALSE(over.FillsLikeGlyphs());
    over.SetFillMode(TFillMode::Winding);
    EXPECT_TRUE(over.FillsLikeGlyphs());
    // Outlining with the alternate rule makes the hole part of the outline: no glyphs then.
    over.SetFillMode(TFillMode::Alternate);
    over.Outline();
    EXPECT_FALSE(over.IsGlyphText());
}

// Many lines stacked in a column (which overlap along the line and lie apart across it) and one
// long line: found apart whichever way they lie, and the one pair that meets found, in the first
// line or the last.
TEST(GpGlyphText, GlyphsThatMeetAreFoundInLinesStackedOrSideBySide)
{
    const auto lines = [](int count, bool stacked, int overlapIn) {
        TGPGraphicsPath path(TFillMode::Alternate);
        for (int i = 0; i < count; ++i) {
            TGPGraphicsPath line = Text(QStringLiteral("Zeile"), 20);
            TGPMatrix m;
            m.Translate(stacked ? 0 : 70.0f * float(i), stacked ? 30.0f * float(i) : 0);
            line.Transform(&m);
            path.AddPath(line, false);
            if (i == overlapIn) {
                TGPGraphicsPath again = Text(QStringLiteral("Z"), 20);
                TGPMatrix shift;
                shift.Translate(stacked ? 3 : 70.0f * float(i) + 3, stacked ? 30.0f * float(i) : 0);
                again.Transform(&shift);
                path.AddPath(again, false);
            }
        }
        path.SetFillMode(TFillMode::Alternate);
        return path;
    };
    for (const bool stacked : {true, false}) {
        SCOPED_TRACE(stacked ? "stacked" : "side by side");
        const TGPGraphicsPath apart = lines(300, stacked, -1);
        ASSERT_TRUE(apart.IsGlyphText());
        EXPECT_TRUE(apart.FillsLikeGlyphs());
        EXPECT_FALSE(lines(300, stacked, 0).FillsLikeGlyphs());
        EXPECT_FALSE(lines(300, stacked, 299).FillsLikeGlyphs());
    }
}

// A bitmap draws a path of glyph text exactly as the same outlines without glyphs when it fills
// the outlines (the glyph masks off; GpTextMasksTest compares the masks with the outlines).
TEST(GpGlyphText, BitmapsDrawTheOutlinesAsBefore)
{
    TGPGraphicsPath path = Text(QStringLiteral("Wäg"), 60);
    TGPMatrix m;
    m.RotateAt(-20, TGPPointF{60, 60});
    path.Transform(&m);
    ASSERT_TRUE(path.IsGlyphText());
    TGPSolidBrush brush(0xFF203080);
    GpInternal::SetGlyphMasksEnabled(false);
    const QImage glyphs = Bitmap(200, 160, [&](TGPGraphics& g) { g.FillPath(&brush, &path); });
    GpInternal::SetGlyphMasksEnabled(true);
    const TGPGraphicsPath plain = Outlines(path);
    const QImage outlines = Bitmap(200, 160, [&](TGPGraphics& g) { g.FillPath(&brush, &plain); });
    EXPECT_EQ(glyphs, outlines);

    // The blank between two words draws nothing, through the glyph masks too: "Wäg ab" draws as
    // the same glyphs without it.
    const TGPGraphicsPath words = Text(QStringLiteral("Wäg ab"), 40);
    ASSERT_EQ(Chars(words), QStringLiteral("Wäg ab"));
    TGPGraphicsPath apart;
    for (const TGPPathGlyph& g : words.Glyphs()) {
        if (g.First == g.End)
            continue;
        TGPGraphicsPath part(words.Points().data() + g.First, words.Types().data() + g.First, g.End - g.First);
        part.SetGlyph(g);
        apart.AddPath(part, false);
    }
    ASSERT_EQ(Chars(apart), QStringLiteral("Wägab"));
    ASSERT_EQ(apart.Points(), words.Points());
    for (const bool masks : {true, false}) {
        GpInternal::SetGlyphMasksEnabled(masks);
        EXPECT_EQ(Bitmap(200, 80, [&](TGPGraphics& g) { g.FillPath(&brush, &words); }),
                  Bitmap(200, 80, [&](TGPGraphics& g) { g.FillPath(&brush, &apart); }))
            << masks;
    }
    GpInternal::SetGlyphMasksEnabled(true);
}

class GpGlyphTextPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftoppm", "pdftotext", "pdffonts"})
            ASSERT_TRUE(TestSupport::ToolFound(tool));
        ASSERT_TRUE(Dir.isValid());
    }
    QString Pdf(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir Dir;
};

// Filled in one colour on a PDF page, glyph text is text in its embedded font: found by
// pdftotext, no outline curves in the page; turned, mirrored and slanted glyphs too. The same
// outlines without their glyphs are curves and no text.
TEST_F(GpGlyphTextPdf, GlyphTextIsTextOutlinesAreCurves)
{
    TGPGraphicsPath straight = Text(QStringLiteral("Grüße"), 40);
    TGPGraphicsPath turned = Text(QStringLiteral("Kreis"), 40);
    TGPMatrix turn;
    turn.RotateAt(35, TGPPointF{60, 60});
    turn.Translate(0, 80, TMatrixOrder::Append);
    turned.Transform(&turn);
    TGPGraphicsPath slanted = Text(QStringLiteral("Schräg"), 40);
    TGPMatrix shear(1, 0, -0.3f, 1, 0, 180);
    slanted.Transform(&shear);
    ASSERT_TRUE(straight.IsGlyphText() && turned.IsGlyphText() && slanted.IsGlyphText());
    TGPSolidBrush brush(0xFF000000);
    const QString text = Pdf("text.pdf");
    WritePdf(text, 300, 300, [&](TGPGraphics& g) {
        g.FillPath(&brush, &straight);
        g.FillPath(&brush, &turned);
        g.FillPath(&brush, &slanted);
    });
    const QString found = TestSupport::ToolOutput(QStringLiteral("pdftotext"), {text, "-"});
    EXPECT_TRUE(found.contains(QStringLiteral("Grüße"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Schräg"))) << found.toStdString();
    const QByteArray content = PdfContent::Pages(text).Contents.value(0);
    EXPECT_EQ(PdfContent::CountOperator(content, "BT"), 3) << "one run each";
    EXPECT_EQ(PdfContent::CountOperator(content, "c"), 0) << "no outline curves";
    const QStringList fonts =
        TestSupport::ToolOutput(QStringLiteral("pdffonts"), {text}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(fonts.size(), 3) << "one embedded font";

    const QString curves = Pdf("curves.pdf");
    const TGPGraphicsPath plain = Outlines(straight);
    WritePdf(curves, 300, 300, [&](TGPGraphics& g) { g.FillPath(&brush, &plain); });
    const QByteArray outlineContent = PdfContent::Pages(curves).Contents.value(0);
    EXPECT_EQ(PdfContent::CountOperator(outlineContent, "BT"), 0);
    EXPECT_GT(PdfContent::CountOperator(outlineContent, "c"), 20);
}

// The blanks between words reach a PDF page as the face's space glyph in its place, for strings
// and for paths of glyph text (turned too): text extractors read single spaces between the
// words without guessing them from gaps, and the page draws what the same text without its
// blanks (its outlines) draws.
TEST_F(GpGlyphTextPdf, BlanksBetweenWordsAreSpacesOfTheText)
{
    const QString words = QStringLiteral("Kühl lagern nach Anbruch");
    TGPGraphicsPath straight = Text(words, 24);
    TGPGraphicsPath turned = Text(words, 24);
    TGPMatrix turn;
    turn.RotateAt(-20, TGPPointF{20, 20});
    turn.Translate(40, 160, TMatrixOrder::Append);
    turned.Transform(&turn);
    // The string drawn at (20, 80) lays out as the path at (20, 20) moved down by 60.
    TGPGraphicsPath string = Text(words, 24);
    TGPMatrix down;
    down.Translate(0, 60);
    string.Transform(&down);
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    const TGPFont font(&family, 24, FontStyle::Regular, TUnit::Pixel);
    TGPSolidBrush brush(0xFF000000);
    auto draw = [&](TGPGraphics& g, bool asText) {
        for (const TGPGraphicsPath* p : {&straight, &turned, &string}) {
            const TGPGraphicsPath plain = Outlines(*p);
            if (!asText)
                g.FillPath(&brush, &plain);
            else if (p != &string)
                g.FillPath(&brush, p);
        }
        if (asText)
            g.DrawString(words, &font, TGPPointF{20, 80}, TGPStringFormat::GenericTypographic().get(), &brush);
    };
    const QString text = Pdf("text.pdf"), outlines = Pdf("outlines.pdf");
    WritePdf(text, 400, 300, [&](TGPGraphics& g) { draw(g, true); });
    WritePdf(outlines, 400, 300, [&](TGPGraphics& g) { draw(g, false); });

    const QStringList lines = TestSupport::ToolOutput(QStringLiteral("pdftotext"), {"-raw", text, "-"}).split('\n');
    EXPECT_GE(lines.count(words), 2) << lines.join('|').toStdString();
    // Qt's PDF writer maps the space glyph to U+0009 in the font's Unicode map (its font engine
    // gives the tab the space glyph, and the lowest code wins), which pypdf reads as a tab.
    const QString extracted = TestSupport::PypdfText(text);
    EXPECT_GE(extracted.count(QRegularExpression(QStringLiteral("Kühl[ \t]lagern[ \t]nach[ \t]Anbruch"))), 2)
        << extracted.toStdString();
    EXPECT_EQ(PdfContent::CountOperator(PdfContent::Pages(text).Contents.value(0), "c"), 0) << "all text";

    const TInkDifference difference = InkDifference(Raster(text), Raster(outlines));
    EXPECT_GT(difference.Ink, 3000);
    EXPECT_LT(double(difference.Differ) / difference.Ink, 0.002) << difference.Differ << " of " << difference.Ink;
}

// The text lands where the outlines are: pdftoppm of both pages agree pixel for pixel but for
// the edges, for a turned and a mirrored text too.
TEST_F(GpGlyphTextPdf, TextCoversTheOutlinesArea)
{
    TGPGraphicsPath path = Text(QStringLiteral("Hamburg"), 50);
    TGPMatrix turn;
    turn.RotateAt(-25, TGPPointF{100, 50});
    turn.Translate(10, 90, TMatrixOrder::Append);
    TGPGraphicsPath turned(path);
    turned.Transform(&turn);
    TGPMatrix mirror(1, 0, 0, -1, 0, 300);
    TGPGraphicsPath mirrored(path);
    mirrored.Transform(&mirror);
    TGPSolidBrush brush(0xFF000000);
    auto draw = [&](TGPGraphics& g, bool glyphs) {
        for (const TGPGraphicsPath* p : {&path, &turned, &mirrored}) {
            const TGPGraphicsPath plain = Outlines(*p);
            g.FillPath(&brush, glyphs ? p : &plain);
        }
    };
    const QString a = Pdf("a.pdf"), b = Pdf("b.pdf");
    WritePdf(a, 300, 300, [&](TGPGraphics& g) { draw(g, true); });
    WritePdf(b, 300, 300, [&](TGPGraphics& g) { draw(g, false); });
    const TInkDifference difference = InkDifference(Raster(a), Raster(b));
    EXPECT_GT(difference.Ink, 3000);
    EXPECT_LT(double(difference.Differ) / difference.Ink, 0.002) << difference.Differ << " of " << difference.Ink;
}

TEST(GpGlyphText, WalkingManySectionsLooksAtEachGlyphAboutOnce)
{
    // Four thousand glyphs, one marker section each: every section gets its own glyph, and the
    // walk looks at each glyph entry a bounded number of times (a walk that scanned the whole
    // glyph list per section would look sixteen million times).
    QString text;
    for (int i = 0; i < 4000; ++i)
        text += QChar(u'a' + i % 26);
    const TGPGraphicsPath path = Text(text, 10);
    ASSERT_EQ(path.Glyphs().size(), size_t(text.size()));
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath part;
    QString seen;
    int sections = 0;
    while (it.NextMarker(&part) > 0) {
        ++sections;
        ASSERT_TRUE(part.IsGlyphText()) << sections;
        ASSERT_EQ(part.Glyphs().size(), 1u) << sections;
        EXPECT_EQ(part.Glyphs()[0].First, 0);
        EXPECT_EQ(part.Glyphs()[0].End, part.GetPointCount());
        seen += QChar(char16_t(part.Glyphs()[0].Char));
    }
    EXPECT_EQ(sections, text.size());
    EXPECT_EQ(seen, text);
    EXPECT_LE(it.GlyphVisits(), 3 * text.size()) << it.GlyphVisits();
    EXPECT_GE(it.GlyphVisits(), text.size()) << "every glyph is looked at";
}

TEST(GpGlyphText, SectionsOfSeveralGlyphsTakeThemAllInOrder)
{
    // "abc" as one section, "de" as the next.
    TGPGraphicsPath path = Text(QStringLiteral("abc"));
    path.ClearMarkers();
    path.SetMarker();
    TGPGraphicsPath de = Text(QStringLiteral("de"));
    de.ClearMarkers();
    path.AddPath(de, false);
    ASSERT_TRUE(path.IsGlyphText());
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath part;
    ASSERT_GT(it.NextMarker(&part), 0);
    EXPECT_TRUE(part.IsGlyphText());
    EXPECT_EQ(Chars(part), QStringLiteral("abc"));
    EXPECT_EQ(part.Glyphs().front().First, 0);
    EXPECT_EQ(part.Glyphs().back().End, part.GetPointCount());
    ASSERT_GT(it.NextMarker(&part), 0);
    EXPECT_TRUE(part.IsGlyphText());
    EXPECT_EQ(Chars(part), QStringLiteral("de"));
    EXPECT_EQ(part.Glyphs().front().First, 0);
    EXPECT_EQ(it.NextMarker(&part), 0);
}
