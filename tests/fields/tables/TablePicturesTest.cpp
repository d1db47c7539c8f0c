// Reference pictures of the collection and table fields (looked at once by a person), and both
// printed to a PDF file: their texts as text, their lines and fills as vectors, no pictures.
#include "PdfContent.h"
#include "TablesFixture.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "platform/codepage/CodePage.h"
#include "text/FeldSchatten.h"
#include "text/FontInfo.h"
#include "ToolOutput.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using namespace TablesTest;

namespace {

// Builds sample collection and table fields over the fixture's recordings, and the tests below
// paint them in two ways. Two tests render a set of variants into one picture, check the layout
// that painting left behind and compare the picture with a stored reference. The third prints one
// field of each kind to a PDF page and examines it with command-line tools and by counting the
// operators in its content stream. The fields get their data while painting, so the fixture's
// recordings must be in place first and LastBlocks() or LastLayout() is read only afterwards.
class TablePictures : public CassetteFixture {
protected:
    // A collection field of three recordings in one frame and fill mode, with Wingdings
    // separators between its items.
    std::unique_ptr<TFeldSammel> Collection(float left, float top, int mode, bool eachBlock)
    {
        auto f = std::make_unique<TFeldSammel>(Area(), TGPPointF{0, 0}, nullptr);
        f->SetLeft(left);
        f->SetTop(top);
        f->SetWidth(620);
        f->SetHeight(560);
        f->RecordingLimit = 3;
        f->Gap = 30;
        f->SetInnerMargin(12);
        // One number drives both frame and fill, so a single picture shows each pair of equal
        // modes; the line between blocks is switched on for mode 0 alone.
        f->FrameMode = std::uint8_t(mode);
        f->FillMode = std::uint8_t(mode);
        f->FillEachBlock = eachBlock;
        f->FrameWidth = 4;
        f->FrameColor = 0xFFB22222;
        // A gradient shows whether the blocks are filled one by one or as one shape.
        f->Fill().Assign(TFillInfo::CreateGradient(bfVert, 0xFFFFF0C0, 0xFF80C0FF, true, 1).get());
        f->SeparatorLine = mode == 0;
        f->LineColor = 0xFF4060C0;
        f->LineWidth = 3;
        // Every item shares the same formats, isFontStyle for the value and isBold for the
        // caption; only code, caption and separator vary.
        const auto add = [&](int code, const QString& caption, const QString& sep) {
            f->AddItem(FindDataIDByCode(code), isFontStyle, caption, isBold, sep, 0);
        };
        add(cdTitel, QString(), Sep(0xEA));
        add(cdLand, QString(), QStringLiteral("u")); // a Wingdings diamond
        add(cdJahr, QString(), QStringLiteral("l")); // a Wingdings dot
        add(cdFilmLaenge, QStringLiteral(":min"), QStringLiteral(";"));
        add(cdRegie, QStringLiteral("auto: "), Sep(0xB6));
        return f;
    }

    // A data-bound table with heads, a cell effect, shadows, a gap fill and a dynamic frame.
    std::unique_ptr<TTWK_FeldTabelle> Table(float left, float top, int effect)
    {
        auto t = std::make_unique<TTWK_FeldTabelle>(Area(), TGPPointF{0, 0}, nullptr);
        t->SetLeft(left);
        t->SetTop(top);
        t->SetWidth(900);
        t->SetHeight(420);
        // The effect number also selects the other options, so five tables cover their
        // combinations. Effect 4 gives no shadow (4 % 2 = 0), red vertical outer lines, alignment
        // 1 and a head fill across the row; effect 5 gives a shadow, alignment 2 and a dynamic
        // height.
        t->CellEffect = effect;
        t->CellFrameWidth = 20;
        t->CellFrameColor = 0xFFE06000;
        t->CellShadow = effect % 2 == 1;
        t->ShadowOffset = 60;
        t->ShadowStrength = 0.6f;
        t->GapFill().SetSolidColor(0xFFE8F0FF);
        t->DynamicWidth = true;
        t->DynamicHeight = effect == 5;
        t->HSeparatorLines.Width = t->VSeparatorLines.Width = 3;
        t->HOuterLines.Width = t->VOuterLines.Width = 6;
        if (effect % 2 == 0)
            t->VOuterLines.Color = 0xFFC00000; // four lines instead of one rectangle
        t->HTableAlign = std::uint8_t(effect % 3);
        t->SetOutlineOn(true);
        t->Line().Width = 6;
        t->Fill().SetSolidColor(0xFFF0FFF0);
        t->Fill().Active = true;
        t->RowLimit = 4;
        t->HeadFillWholeRow = effect == 4;
        const struct {
            int code;
            const char* title;
            std::uint8_t mode, align;
        } columns[] = {{cdTitel, "Titel", cwAutomatic, 0},
                       {cdLongPlay, "LP", cwAutomatic, 2},
                       {cdWertung, "Wertung", cwAutomatic, 2},
                       {cdFilmLaenge, "Min.", cwFixed, 1}};
        t->GetColumn(0); // the one column it starts with
        // Column 0 exists already, so AddColumn runs only from the second entry on: three calls
        // make four columns. The reference to a column is taken after the call that creates it.
        for (size_t c = 0; c < std::size(columns); ++c) {
            if (c > 0)
                t->AddColumn();
            TTWK_TabSpalte& column = t->Column(int(c));
            column.DataCode = columns[c].code;
            column.Title = QString::fromLatin1(columns[c].title);
            column.WidthMode = columns[c].mode;
            column.FixedWidth = 90;
            column.ContentHAlign = columns[c].align;
            column.HeadHAlign = columns[c].align;
            column.FillIncludesHead = c == 3;
            column.FillWholeColumn = c == 2;
        }
        return t;
    }
};

TEST_F(TablePictures, CollectionInEveryFrameAndFillMode)
{
    std::vector<std::unique_ptr<TFeldSammel>> fields;
    const struct {
        int mode;
        bool each;
    } cases[] = {{0, true}, {1, true}, {1, false}, {2, true}, {3, true}};
    // The index is divided as an integer before the conversion to float, which gives a grid of
    // three per row. The fifth field (i = 4) lands in column 1, row 1, at left 680 and top 620;
    // the step of 660 by 600 leaves 40 units between fields of 620 by 560.
    for (size_t i = 0; i < std::size(cases); ++i)
        fields.push_back(Collection(20 + 660 * float(i % 3), 20 + 600 * float(i / 3), cases[i].mode, cases[i].each));
    UseBlueSymbol();
    const QImage img = DocTest::Render(2000, 1200, [&](TMyGraphics& g) {
        for (const auto& f : fields)
            f->Paint(g);
    });
    // Three blocks each, as RecordingLimit allows; the count exists only after the painting above.
    for (const auto& f : fields)
        EXPECT_EQ(f->LastBlocks().size(), 3u);
    EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("fields/collection_modes"), 12, 0.004));
}

TEST_F(TablePictures, TableWithEffectsShadowsAndDynamicFrame)
{
    UseBlueSymbol();
    std::vector<std::unique_ptr<TTWK_FeldTabelle>> tables;
    // Two tables per row: effect 5 stands at column 0, row 2, so at left 20 and top 940.
    for (int effect = 1; effect <= 5; ++effect)
        tables.push_back(Table(20 + 960 * float((effect - 1) % 2), 20 + 460 * float((effect - 1) / 2), effect));
    const QImage img = DocTest::Render(1900, 1400, [&](TMyGraphics& g) {
        for (const auto& t : tables)
            t->Paint(g);
    });
    for (const auto& t : tables)
        EXPECT_EQ(t->LastLayout().Rows, 4);
    EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("fields/table_effects"), 12, 0.004));
}

// Runs a tool to its end, for at most 60 seconds, and returns what it wrote to standard output. A
// tool that cannot start yields an empty string, which is why the test asserts beforehand that
// both tools are found.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(TablePictures, PrintedToPdfAsTextAndVectors)
{
    for (const char* tool : {"pdftotext", "pdffonts"})
        ASSERT_TRUE(TestSupport::ToolFound(tool));
    auto collection = Collection(20, 20, 1, false);
    collection->AddItem(FindDataIDByCode(cdInhalt), isFontStyle, QString(), isFontStyle, Sep(0x82), 0);
    auto table = Table(20, 700, 5);
    table->Column(1).DataCode = cdLand; // no option symbols: they are pictures
    const QString pdf = TestSupport::OutputPath(QStringLiteral("fields/tables_printed.pdf"));
    // A file left by an earlier run must not satisfy the checks if printing fails.
    QFile::remove(pdf);
    {
        // The inner block ends the life of g, target and writer, in that order, so the PDF is
        // complete before the tools open it.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the origin of the painting is the corner of the sheet.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TenthMillimetrePdf target(writer);
        const auto g = TMyGraphics::CreatePrinter(target, true);
        collection->Paint(*g);
        table->Paint(*g);
    }
    // The "-" sends the text to standard output, where Poppler() picks it up, instead of to a
    // file.
    const QString text = Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // "Film 4" can come only from the table, since the collection stops at three recordings.
    for (const char* expected : {"Film 1", "Film 2", "Regie:", "Regisseur 2", "1977", "min", "Titel", "Wertung", "Min.",
                                 "Film 4", "USA", "93"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << "the two-line block ends with an ellipsis";
    EXPECT_EQ(text.count(QStringLiteral("Eine lange Geschichte")), 2) << "in both blocks that fit";
    // pdffonts prints two heading lines before its list, so three lines mean at least one font.
    const QStringList fonts = Poppler(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts);
    EXPECT_GE(fonts.size(), 3) << "embedded fonts";
    const auto pages = PdfContent::Pages(pdf);
    // An assertion, because the next line takes the first page's content.
    ASSERT_EQ(pages.Contents.size(), 1);
    const QByteArray& content = pages.Contents[0];
    // "Do" paints an external object, the way a PDF page places an image.
    EXPECT_EQ(PdfContent::CountOperator(content, "Do"), 0) << "no pictures";
    EXPECT_GT(PdfContent::CountOperator(content, "re") + PdfContent::CountOperator(content, "f"), 20)
        << "fills and lines as vectors";
    EXPECT_GT(PdfContent::CountOperator(content, "BT"), 20) << "texts";
    EXPECT_LT(pages.FileBytes, 400000);
}

} // namespace
