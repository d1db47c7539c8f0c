// What the PDF printer's finishing pass holds in memory, bounded as its work is however small the
// file: the tables of what the text shows, the fonts' width tables and programs, the pages' fonts,
// the keys of equal objects, and the new data of the objects it writes again (beyond their bound
// in a spill file).
#include "platform/printing/PdfCompact.h"

#include "PdfContent.h"
#include "PdfFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A file finished within bounds: whether it is, the peak of the tables within a range, and what
// else the case checks.
struct THeldCase {
    const char* Name;
    QByteArray Pdf;
    PdfCompact::TBounds Bounds;
    bool Finished;
    qint64 HeldAtLeast, HeldAtMost; // the tables at their peak
    std::function<void(const QByteArray& finished, const PdfCompact::TStatistics&)> Check;
};

void CheckHeld(const std::vector<THeldCase>& cases)
{
    for (const THeldCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PdfCompact::TStatistics statistics;
        const auto finished = PdfCompact::Compact(c.Pdf, &statistics, PdfCompact::TLayout::Classic, c.Bounds);
        ASSERT_EQ(finished.has_value(), c.Finished);
        EXPECT_GE(statistics.HeldPeak, c.HeldAtLeast);
        EXPECT_LE(statistics.HeldPeak, c.HeldAtMost);
        EXPECT_LE(statistics.HeldPeak, c.Bounds.Held);
        EXPECT_LE(statistics.NewBytesPeak, c.Bounds.NewHeld);
        c.Check(finished.value_or(QByteArray()), statistics);
    }
}

constexpr qint64 SmallRead = qint64(1) << 16, SmallHeld = qint64(256) << 10;

} // namespace

// What the pass keeps in memory is bounded as its work is, however small the file: the tables of
// what the text shows (a table a text state), the fonts' width tables (a run of codes of one width
// is one entry, and fonts of one descendant share it), a font's program (unpacked no further than a
// stream read through, held only while it is packed again). The bounds here are small: 64 KiB for
// a stream read through, 256 KiB for the tables where one is given.
TEST(PdfCompact, BoundsWhatThePassHoldsInMemory)
{
    constexpr qint64 Read = SmallRead, Held = SmallHeld;
    const QByteArray states = PdfFixtures::TextStatesFile(4, 1000);
    const auto program = [](qint64 bytes) { return PdfFixtures::PackedFontProgram(bytes); };
    const std::optional<QByteArray> statesUnbounded =
        PdfCompact::Compact(states, nullptr, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(statesUnbounded.has_value());
    const auto isProgramKept = [&](qint64 bytes, bool kept) {
        return [=](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
            EXPECT_EQ(statistics.SimpleFonts, kept ? 0 : 1);
            EXPECT_EQ(finished.contains(program(bytes)), kept) << "the program stands as it was";
            if (kept) { // the content read and written, the map read, the program to the bound and a byte
                EXPECT_LE(statistics.Inflated, Read + 1 + 1000);
            }
        };
    };
    CheckHeld({
        {"many text states",
         states,
         {.Read = Read},
         true,
         4000 * 150,
         qint64(64) << 20,
         [&](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 4);
             EXPECT_EQ(finished, *statesUnbounded);
             EXPECT_TRUE(finished.contains("/W [1 [510 500]]")) << "the width the text shows";
         }},
        {"many text states within a small bound",
         states,
         {.Read = Read, .Held = Held},
         true,
         Held - 1000,
         Held,
         [&](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 4);
             EXPECT_EQ(finished, *statesUnbounded) << "the state learnt first is the one of the fit";
         }},
        {"a font program at the read bound",
         PdfFixtures::FontProgramFile(program(Read)),
         {.Read = Read},
         true,
         Read,
         Read + 4096,
         isProgramKept(Read, false)},
        {"a font program a byte beyond",
         PdfFixtures::FontProgramFile(program(Read + 1)),
         {.Read = Read},
         true,
         0,
         4096,
         isProgramKept(Read + 1, true)},
        {"a font program far beyond",
         PdfFixtures::FontProgramFile(program(256 * Read)),
         {.Read = Read},
         true,
         0,
         4096,
         isProgramKept(256 * Read, true)},
        {"a font program at the read bound beyond the bound of the tables",
         PdfFixtures::FontProgramFile(program(Read)),
         {.Read = Read, .Held = Read - 1},
         true,
         0,
         4096,
         isProgramKept(Read, true)},
        {"fonts sharing a full width range",
         PdfFixtures::SharedWidthsFile(400, true),
         {.Read = Read, .Held = Held},
         true,
         400 * 500,
         400 * 700,
         [](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 1);
             const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(finished, 4));
             EXPECT_EQ(PdfContent::CountOperator(content, "Tj"), 400) << "each font's pair in one string";
             EXPECT_FALSE(content.contains("> Tj")) << "no text kept as it stood";
         }},
        {"fonts of their own full width ranges",
         PdfFixtures::SharedWidthsFile(400, false),
         {.Read = Read, .Held = 4 * Held},
         true,
         400 * 500,
         400 * 1000,
         [](const QByteArray& finished, const PdfCompact::TStatistics&) {
             const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(finished, 4));
             EXPECT_EQ(PdfContent::CountOperator(content, "Tj"), 400);
             EXPECT_FALSE(content.contains("> Tj"));
         }},
        {"fonts sharing a full width range beyond the bound of the tables",
         PdfFixtures::SharedWidthsFile(400, true),
         {.Read = Read, .Held = 400 * 64 + 400 * 50}, // the list of fonts and the tables of some
         true,
         400 * 64 + 400 * 40,
         400 * 64 + 400 * 50,
         [](const QByteArray& finished, const PdfCompact::TStatistics&) {
             const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(finished, 4));
             EXPECT_TRUE(content.contains("> Tj")) << "the text of fonts beyond the bound as it stood";
             EXPECT_TRUE(content.contains(") Tj")) << "the text of the others merged";
         }},
    });
}

// The same for the pages' fonts (a list for the pages of one resource dictionary), the keys by
// which equal objects are found (written again when there is no room for them), and Unicode maps
// foreseen as the contents are, so that a file of many is turned away before any is read.
TEST(PdfCompact, BoundsWhatThePassHoldsOfPagesObjectsAndMaps)
{
    constexpr qint64 Read = SmallRead, Held = SmallHeld;
    const QByteArray map = PdfFixtures::PackedMap(Read - 100, true);
    // Pages of equal contents (and their dictionaries) and one other: written once each.
    const QByteArray one = PdfFixtures::Deflated("0 0 m 10 10 l S\n"), other = PdfFixtures::Deflated("1 1 m 5 5 l S\n");
    const QByteArray equal = PdfFixtures::PagesFile({one, other, one, one});
    PdfCompact::TStatistics equalUnbounded;
    const auto equalFinished = PdfCompact::Compact(equal, &equalUnbounded, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(equalFinished.has_value());
    ASSERT_EQ(equalUnbounded.ObjectsWritten, equalUnbounded.ObjectsRead - 2);
    CheckHeld({
        {"pages sharing a resource dictionary of many fonts",
         PdfFixtures::SharedResourcesFile(200, 300),
         {.Read = Read, .Held = Held},
         true,
         300 * 64,
         300 * 64 + 2048,
         [](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 200);
             EXPECT_TRUE(finished.contains("/W [1 [510 500]]")) << "the font fitted";
         }},
        {"a resource dictionary of many fonts beyond the bound of the tables",
         PdfFixtures::SharedResourcesFile(200, 300),
         {.Read = Read, .Held = 300 * 64},
         true,
         0,
         300 * 64,
         [](const QByteArray& finished, const PdfCompact::TStatistics&) {
             EXPECT_TRUE(finished.contains("/W [1 [500 500]]")) << "no font changed: its text may be anywhere";
             // The first page's content, its number one less (the pages' model of a content is left out).
             const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(finished, 7));
             EXPECT_TRUE(content.contains("<0001> Tj")) << "the text as it stood";
         }},
        {"a file of as many objects as the pass reads",
         equal,
         {.Objects = equalUnbounded.ObjectsRead},
         true,
         0,
         4096,
         [&](const QByteArray& finished, const PdfCompact::TStatistics&) { EXPECT_EQ(finished, *equalFinished); }},
        {"a file of more objects than the pass reads: kept as written, nothing held",
         equal,
         {.Objects = equalUnbounded.ObjectsRead - 1},
         false,
         0,
         0,
         [](const QByteArray&, const PdfCompact::TStatistics& statistics) { EXPECT_EQ(statistics.ObjectsRead, 0); }},
        {"equal objects found with no room for their keys",
         equal,
         {.Held = 0},
         true,
         0,
         0,
         [&](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ObjectsWritten, equalUnbounded.ObjectsWritten);
             EXPECT_EQ(finished, *equalFinished);
         }},
        {"maps that the file's bound holds",
         PdfFixtures::ManyMapsFile(12, map),
         {.File = 16 * Read, .PerFileByte = 0, .Read = Read},
         true,
         0,
         4096, // the page's list of fonts
         [](const QByteArray&, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.UnicodeMapsRewritten, 12);
             EXPECT_GE(statistics.Inflated, 12 * (Read - 100 - 14));
         }},
        {"more maps than the file's bound holds",
         PdfFixtures::ManyMapsFile(40, map),
         {.File = 16 * Read, .PerFileByte = 0, .Read = Read},
         false,
         0,
         4096,
         [](const QByteArray&, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.Inflated, 0) << "turned away before any map was read";
         }},
    });
}

// The new data of the objects written again (page contents, maps, fonts) are held in memory up to
// their bound, the rest in a spill file beside the finished file (here in the folder for
// temporary files) until it is written: the finished file is the same byte for byte, equal
// contents in the spill are still written once, and a font's new dictionary that takes what is
// held beyond the bound sends contents held before to the spill.
TEST(PdfCompact, KeepsNewDataBeyondItsBoundInASpillFile)
{
    std::vector<QByteArray> contents;
    for (int page = 0; page < 12; ++page)
        contents.push_back(PdfFixtures::LinesContent(qint64(64) << 10, page));
    const QByteArray pages = PdfFixtures::PagesFile(contents);
    const QByteArray a = PdfFixtures::LinesContent(16 << 10, 1), b = PdfFixtures::LinesContent(16 << 10, 2);
    const QByteArray equal = PdfFixtures::PagesFile({a, b, a, a});
    const QByteArray fonts = PdfFixtures::FontsOfManyPagesFile(100, 200);
    const QByteArray maps = PdfFixtures::ManyMapsFile(12, PdfFixtures::PackedMap(SmallRead, true));
    const QByteArray writer = PdfFixtures::WriterFile();
    // What the pass makes of the file holding everything in memory, and what it held.
    const auto same =
        [](const QByteArray& pdf, PdfCompact::TLayout layout, qint64 spilledAtLeast,
           std::function<void(const PdfCompact::TStatistics&, const PdfCompact::TStatistics&)> more = {}) {
            return [=](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
                PdfCompact::TStatistics held;
                const auto inMemory = PdfCompact::Compact(pdf, &held, layout);
                ASSERT_TRUE(inMemory.has_value());
                EXPECT_EQ(held.SpilledPeak, 0);
                if (layout == PdfCompact::TLayout::Packed) {
                    EXPECT_EQ(PdfCompact::Compact(pdf, nullptr, layout, {.NewHeld = 0}), inMemory);
                } else {
                    EXPECT_EQ(finished, *inMemory);
                }
                EXPECT_GE(statistics.SpilledPeak, spilledAtLeast);
                EXPECT_LE(statistics.SpilledPeak, held.NewBytesPeak) << "the spill holds no more than the new data";
                if (more)
                    more(held, statistics);
            };
        };
    using PdfCompact::TLayout;
    CheckHeld({
        {"12 page contents written again, none held",
         pages,
         {.NewHeld = 0},
         true,
         0,
         PdfCompact::MaxHeld,
         same(pages, TLayout::Classic, 12 * 80,
              [](const PdfCompact::TStatistics&, const PdfCompact::TStatistics& statistics) {
                  EXPECT_EQ(statistics.ContentsRewritten, 12);
                  EXPECT_EQ(statistics.NewBytesPeak, 0);
              })},
        {"the same, the first held within a bound of 1,000 bytes",
         pages,
         {.NewHeld = 1000},
         true,
         0,
         PdfCompact::MaxHeld,
         same(pages, TLayout::Classic, 6 * 80,
              [](const PdfCompact::TStatistics&, const PdfCompact::TStatistics& statistics) {
                  EXPECT_GT(statistics.NewBytesPeak, 100);
              })},
        {"the same packed", pages, {.NewHeld = 0}, true, 0, PdfCompact::MaxHeld, same(pages, TLayout::Packed, 12 * 80)},
        {"equal contents in the spill written once",
         equal,
         {.NewHeld = 0},
         true,
         0,
         PdfCompact::MaxHeld,
         same(equal, TLayout::Classic, 4 * 80,
              [](const PdfCompact::TStatistics& held, const PdfCompact::TStatistics& statistics) {
                  EXPECT_EQ(statistics.ObjectsWritten, held.ObjectsWritten);
                  EXPECT_EQ(statistics.ObjectsWritten, statistics.ObjectsRead - 2);
              })},
        {"fonts' new width tables send the contents held to the spill",
         fonts,
         {.NewHeld = 9 << 10}, // (the new width tables take some 7,200 bytes, the contents 4,000)
         true,
         0,
         PdfCompact::MaxHeld,
         same(fonts, TLayout::Classic, 1000,
              [](const PdfCompact::TStatistics& held, const PdfCompact::TStatistics& statistics) {
                  ASSERT_GT(held.NewBytesPeak, 10 << 10) << "the contents and the fonts pass the bound";
                  EXPECT_GT(statistics.NewBytesPeak, 8 << 10);
              })},
        {"Unicode maps written again, none held",
         maps,
         {.NewHeld = 0},
         true,
         0,
         PdfCompact::MaxHeld,
         same(maps, TLayout::Classic, 12 * 10,
              [](const PdfCompact::TStatistics&, const PdfCompact::TStatistics& statistics) {
                  EXPECT_EQ(statistics.UnicodeMapsRewritten, 12);
              })},
        // (The fonts' new dictionaries, which stay in memory, take some 1,100 bytes.)
        {"the writer's file of text, gradients and pictures, its data beyond 2,048 bytes",
         writer,
         {.NewHeld = 2048},
         true,
         0,
         PdfCompact::MaxHeld,
         same(writer, TLayout::Classic, 1000,
              [](const PdfCompact::TStatistics&, const PdfCompact::TStatistics& statistics) {
                  EXPECT_EQ(statistics.SimpleFonts, 2);
              })},
    });
}
