/*
 * Checks how field placeholders in texts are found and replaced by the values of a record, and how
 * pictures and record summaries are taken from the same data source. Most tests load a small
 * source, choose a position and compare the result. A placeholder runs from an opening mark to the
 * next closing mark. Text expansion, picture loading and the hook for serial pictures all depend
 * on the current position, which may lie outside the list.
 */
#include "datasources/TWK_Seriendruck.h"
#include "drawing/TWK_Bilder.h"
#include "platform/gdiplus/GpImage.h"

#include "DataSourceTestSupport.h"
#include "DelimitedSource.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two records with tab-separated cells. NamesInFirstLine is off so that Anna's line is data and
// not a heading. The picture names are plain text until PictureByField creates the files.
TSeriendruckInfo Persons()
{
    TSeriendruckInfo s;
    s.InitTextSource({"Vorname", "Name", "Bild"});
    s.NamesInFirstLine = false;
    s.LoadRecords(QStringList({"Anna\tBerg\tanna.png", "Jörg\tMüller\tkaputt.png"}));
    return s;
}

} // namespace

TEST(Placeholders, Expansion)
{
    const TSeriendruckInfo s = Persons();
    struct Case {
        const char* text;
        int record;
        const char* expanded;
    };
    // A name reaches from the first opening mark to the next closing one, so "»a»b«" asks for the
    // field "a»b", which is unknown. Without a closing mark the text stays as it is. A record past
    // the end gives a marker with record and field index, counted from 0: "Name" is F=1. Record -1
    // leaves the placeholder alone.
    const Case cases[] = {
        {"Name: »Vorname« »Name«", 0, "Name: Anna Berg"},
        {"»vorname«", 1, "Jörg"},
        {"»Ort", 0, "»Ort"},
        {"a»bc", 0, "a»bc"},
        {"»Name« und »Ort", 0, "Berg und »Ort"},
        {"»Unbekannt«", 0, "?Unbek. Feldname?"},
        {"»a»b«", 0, "?Unbek. Feldname?"},
        {"»«", 0, "?Unbek. Feldname?"},
        {"«Name»", 0, "«Name»"},
        {"»Name«»Name«", 1, "MüllerMüller"},
        {"» Name«", 0, "?Unbek. Feldname?"}, // the name is taken as written
        {"»Name«", 5, "??? R=5, F=1 ???"},
        {"»Name«", -1, "»Name«"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.ExpandTextForRecord(QString::fromUtf8(c.text), c.record, TCellLineBreaks::AsLineBreak),
                  QString::fromUtf8(c.expanded))
            << c.text << " record " << c.record;
    // A source without fields leaves the placeholder standing instead of reporting an unknown
    // field.
    const TSeriendruckInfo empty;
    EXPECT_EQ(empty.ExpandTextForRecord("»Name«", 0, TCellLineBreaks::AsLineBreak), "»Name«");
    EXPECT_EQ(s.GetPlaceholderValue(0, "BILD"), "anna.png");
}

TEST(Placeholders, OnScreenAndInPrint)
{
    TSeriendruckInfo s = Persons();
    s.SetCurrentPos(1);
    EXPECT_TRUE(s.ShowFieldNames);
    EXPECT_EQ(s.ExpandText("»Name«", TCellLineBreaks::AsLineBreak), "»Name«");
    EXPECT_EQ(s.ExpandTextAlways("»Name«", TCellLineBreaks::AsLineBreak), "Müller");
    // Printing overrides ShowFieldNames, which is still on here; ExpandText now gives what
    // ExpandTextAlways gave before.
    s.PrintingActive = true;
    EXPECT_EQ(s.ExpandText("»Name«", TCellLineBreaks::AsLineBreak), "Müller");
    s.PrintingActive = false;
    s.ShowFieldNames = false;
    EXPECT_EQ(s.ExpandText("»Name«", TCellLineBreaks::AsLineBreak), "Müller");
    // A position outside the list keeps the placeholders, on screen and in print.
    s.SetCurrentPos(2);
    s.PrintingActive = true;
    EXPECT_EQ(s.ExpandText("»Name«", TCellLineBreaks::AsLineBreak), "»Name«");
    EXPECT_EQ(s.ExpandTextAlways("»Name«", TCellLineBreaks::AsLineBreak), "»Name«");
}

TEST(Placeholders, RunsForTheRichEdit)
{
    struct Case {
        const char* text;
        std::vector<TPlaceholderRun> runs;
    };
    // A run is start and length in characters, marks included: after "Hallo " the first starts at
    // 6 and is 9 long, the blank is at 15, and the second starts at 16 with length 6. In "»offen
    // »zu«" the run begins at the first opening mark and covers all 11 characters. No data source
    // is involved, so unknown names are found as well.
    const Case cases[] = {
        {"Hallo »Vorname« »Name«!", {{6, 9}, {16, 6}}},
        {"»a»b« c", {{0, 5}}},
        {"»x« »offen", {{0, 3}}},
        {"»offen »zu«", {{0, 11}}},
        {"kein Platzhalter «»", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPlaceholderRuns(QString::fromUtf8(c.text)), c.runs) << c.text;
}

TEST(Placeholders, PictureByField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Width and height differ, so swapped sizes would be noticed.
    QImage red(3, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("anna.png")));
    ASSERT_TRUE(WriteFileBytes(dir.filePath("kaputt.png"), "kein Bild"));
    TSeriendruckInfo s = Persons();
    s.SetCurrentPos(0);
    const QString folder = dir.path() + "/";

    // The same pointer goes through the calls below, so their order matters: later checks look at
    // what an earlier call left in it.
    std::unique_ptr<TGPBitmap> picture;
    EXPECT_TRUE(s.LoadPicture("Bild", folder, picture));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 3u);
    EXPECT_EQ(picture->GetHeight(), 2u);

    // A file that does not decode: read, so true, but no picture.
    s.SetCurrentPos(1);
    // The pointer still holds Anna's picture before this call; it has to be emptied, not left.
    EXPECT_TRUE(s.LoadPicture("Bild", folder, picture));
    EXPECT_FALSE(picture);

    // A value with a folder of its own is used as it stands.
    TSeriendruckInfo absolute;
    absolute.InitTextSource({"Bild"});
    absolute.NamesInFirstLine = false;
    // One record for each outcome: a full path, a missing file and an empty value.
    absolute.LoadRecords(QStringList({dir.filePath("anna.png"), "fehlt.png", ""}));
    absolute.SetCurrentPos(0);
    // The folder passed in does not exist, so success proves that the value's own path was used.
    EXPECT_TRUE(absolute.LoadPicture("Bild", "/gibt/es/nicht/", picture));
    EXPECT_TRUE(picture);

    // Nothing to read: false, the picture unchanged.
    const TGPBitmap* before = picture.get();
    absolute.SetCurrentPos(1);
    EXPECT_FALSE(absolute.LoadPicture("Bild", folder, picture));
    absolute.SetCurrentPos(2);
    EXPECT_FALSE(absolute.LoadPicture("Bild", folder, picture));
    EXPECT_FALSE(absolute.LoadPicture("", folder, picture));
    EXPECT_FALSE(absolute.LoadPicture("Unbekannt", folder, picture));
    absolute.SetCurrentPos(9);
    EXPECT_FALSE(absolute.LoadPicture("Bild", folder, picture));
    EXPECT_EQ(picture.get(), before);

    // The pictures of serial-print fields reach the program's data source through the hook.
    TWK_SeriendruckStart();
    // The hook and the global source can be used only between start and end; afterwards both are
    // null again.
    ASSERT_TRUE(SerialPictureProc);
    SeriendruckInfo->InitTextSource({"Bild"});
    SeriendruckInfo->NamesInFirstLine = false;
    SeriendruckInfo->LoadRecords(QStringList({"anna.png"}));
    SeriendruckInfo->SetCurrentPos(0);
    std::unique_ptr<TGPBitmap> viaHook;
    EXPECT_TRUE(SerialPictureProc("Bild", folder, viaHook));
    EXPECT_TRUE(viaHook);
    TWK_SeriendruckEnd();
    EXPECT_FALSE(SerialPictureProc);
    EXPECT_EQ(SeriendruckInfo, nullptr);
}

TEST(Placeholders, RecordSummary)
{
    const TSeriendruckInfo three = Persons();
    // Lines are separated by a carriage return alone, so tests split at '\r'.
    EXPECT_EQ(three.GetRecordSummary(1), "Vorname : Jörg\rName : Müller\rBild : kaputt.png");
    EXPECT_EQ(three.GetRecordSummary(2), "");
    EXPECT_EQ(three.GetRecordSummary(-1), "");
    struct Case {
        int fields;
        int lines;
        bool dots;
    };
    // Up to five fields give one line each. From six fields on there are seven lines, the last
    // being "...": six and nine fields both end up with seven.
    for (const Case& c : {Case{5, 5, false}, Case{6, 7, true}, Case{9, 7, true}}) {
        TSeriendruckInfo s;
        QStringList names;
        QStringList cells;
        for (int f = 0; f < c.fields; ++f) {
            names.append(QString("F%1").arg(f));
            cells.append(QString::number(f));
        }
        s.InitTextSource(names);
        s.NamesInFirstLine = false;
        s.LoadRecords(QStringList({cells.join('\t')}));
        const QStringList lines = s.GetRecordSummary(0).split('\r');
        EXPECT_EQ(lines.size(), c.lines) << c.fields;
        EXPECT_EQ(lines.last() == "...", c.dots) << c.fields;
        EXPECT_EQ(lines.first(), "F0 : 0");
    }
}

// A quoted cell of a text file keeps its line breaks; the summary still shows one line per field,
// each run of line breaks in a cell a blank.
TEST(Placeholders, RecordSummaryKeepsOneLinePerField)
{
    const struct {
        const char* what;
        QByteArray cellBreak;
    } cases[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"an empty line", "\n\n"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Records end with CR LF in all cases, while the break inside the quotes varies. A quoted
        // break equal to the record end must still not start a new record.
        const QByteArray bytes = "Nr;Hinweis;Charge\r\n1;Trocken lagern;L 1\r\n2;\"Kühl lagern" + c.cellBreak
            + "nach Anbruch 3 Tage\";\"L 2" + c.cellBreak + "B 7\"\r\n3;Dunkel;L 3\r\n";
        const QString file = dir.filePath(QStringLiteral("hinweise.csv"));
        QFile out(file);
        // The passes share one file name, so the previous content has to be cut off.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        // Closing writes out buffered bytes before the source reads the file.
        out.close();

        TSeriendruckInfo source;
        ASSERT_TRUE(TestSupport::LoadDelimitedSource(source, file, {"Nr", "Hinweis", "Charge"}));
        // Three records: neither the heading nor the second half of a broken cell is counted.
        ASSERT_EQ(source.GetRecordCount(), 3);
        EXPECT_TRUE(source.GetCell(1, 1).contains(QLatin1Char(c.cellBreak.back()))) << "the cell keeps its break";

        // The double line feed becomes a single blank as well, so the expected text is the same
        // for all four breaks.
        EXPECT_EQ(source.GetRecordSummary(1),
                  QStringLiteral("Nr : 2\rHinweis : Kühl lagern nach Anbruch 3 Tage\rCharge : L 2 B 7"));
        EXPECT_EQ(source.GetRecordSummary(1).split(QLatin1Char('\r')).size(), 3) << "one line per field";
        EXPECT_EQ(source.GetRecordSummary(2), QStringLiteral("Nr : 3\rHinweis : Dunkel\rCharge : L 3"));
    }
}
