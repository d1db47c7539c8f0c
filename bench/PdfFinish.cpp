// The PDF printer's finishing pass on files whose page contents unpack to far more than they
// hold, as a damaged or hostile file may: the pass over the file as the printer runs it on the
// file Qt's writer has written (PdfCompact::Compact onto a device).
//   - OnePageContent: a file of one page whose content unpacks to the given megabytes (MB =
//     1,000,000 bytes) of one kind of drawing: 0 lines as Qt's writer writes them
//     ("10 200 m 500 300 l S"), 1 lines of real numbers in the writer's nine digits, 2 blanks;
//     the file itself holds about a four-hundredth of that;
//   - ManyPageContents: pages of the first kind, each content of the given megabytes (11 pages of
//     6 MB unpack to just under the bound of the file, 132 MB counted twice, and are finished);
//   - OneUnicodeMap: a page of a line of text in a two-byte font whose Unicode map unpacks to the
//     given megabytes (its entries, then blanks);
//   - ContentsJustBeyondTheReadBound: the given number of pages, each content a line beyond the
//     bound of a stream read through (16 MiB of lines of the first kind, some 41 kB packed);
//   - UnicodeMapOfRanges: a page of a line of text in a two-byte font whose Unicode map is ranges
//     of 256 codes with one target each, as many as stand for the given mebibytes of codes, each
//     target of the given number of characters (of one: a map of some 1.3 MB, the file some
//     180 kB);
//   - TextStates: the given number of pages of text in one two-byte font, each a content of the
//     given number of text objects, each a pair of glyphs at a size of its own (a text state);
//     12 pages of 250,000 states make a file of some 17 MB whose contents count 383 MB unpacked;
//   - FontProgram: a page of a line in a two-byte font whose TrueType program unpacks to the given
//     megabytes (a table of zeros), beside 8 MB of bytes that do not pack;
//   - SharedWidths: a page of a line in each of the given number of two-byte fonts whose
//     descendants have the width table "/W [0 65535 500]": one all share (1) or one each (0);
//   - ManyMaps: two-byte fonts with Unicode maps that each unpack to just under the bound of a
//     stream read through (entries mapping code 1 again and again), as many as make a file of the
//     given megabytes;
//   - SharedResources: the given number of pages that share one resource dictionary naming one
//     two-byte font by the given number of names, all pages one content;
//   - FontNames: a page whose resource dictionary names one two-byte font by the given number of
//     names, its content the text objects of a pair of glyphs in the font by its last name, 15 MiB
//     of them;
//   - SharedLargeWidths: a page of a line in each of the given number of two-byte fonts with a
//     width table of the given number of widths: one descendant all share (1), or one each, all
//     with one table of an object of its own (0);
//   - LargeValue: a dictionary of the given millions of numbers, reached from the catalogue;
//   - SharedKids: a page tree of the given number of nodes that all share one /Kids array, which
//     lists them all and a page (20,000 nodes: a file of some 1.6 MB);
//   - FontsOfManyPages: the given number of two-byte fonts in one resource dictionary shared by
//     the given number of pages, each font shown on a page of its own, the other pages empty
//     (1,000 fonts and 100,000 pages: a file of some 11 MB);
//   - WrittenFile: the file named by TAFELWERK_BENCH_FINISH, e.g. one that bench_PrintJob kept
//     as Qt's writer wrote it (TAFELWERK_BENCH_UNFINISHED=1 TAFELWERK_BENCH_PDF=<file>): the pass
//     over a real job;
//   - MappedFile: the same file as the printer finishes it: mapped, the finished file written to
//     a file in a folder beside it (where the pass's spill goes too); its argument 1 holds the new
//     data within the pass's bound (PdfCompact::MaxNewHeld), 0 holds them all in memory (as the
//     pass did before it had a spill), 2 holds none (all go to the spill); with
//     TAFELWERK_BENCH_FINISHED=<file> the finished file is kept there (to compare them);
//   - RewrittenContents: a file of the given megabytes (written to the folder for temporary files,
//     then mapped as above) of pages whose contents are lines of random real numbers in the
//     writer's nine digits, each page a megabyte unpacked, packed some 2.4 to 1: the pass writes
//     every content again with shorter numbers; the second argument as MappedFile's.
// MappedFile and RewrittenContents report the peak less the file's own bytes (beyond_file_mib:
// what the pass holds beside the file, the process's own start included), the file's mebibytes,
// the new data the pass held in memory at most (new_held_mib) and the most its spill held
// (spilled_mib).
// Reported per run: the time (and the processor time per byte of the file), the peak memory of
// the process while the pass runs (VmHWM, reset when the file is there: it counts the file and the
// finished file in memory) and what the process held when the pass began, the peak of the pass's
// tables as it counts them, the bytes inflated (and per byte of the file), whether the file was
// finished (1) or left as written (0), the file's size and the finished file's.
#include "BenchMain.h"
#include "PdfFixtures.h"
#include "platform/printing/PdfCompact.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <time.h>

namespace {

// A figure of /proc/self/status in MiB ("VmHWM", "VmRSS"); 0 where there is none.
double StatusMebibytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ':', 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024; // kB
    return 0;
}

// The processor time of the process (the pass runs on one thread: on a busy machine a steadier
// figure than the time that passed).
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Sets the peak of the process's resident memory to what it holds now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

const char* const Units[] = {"10 200 m 500 300 l S\n", "10.123456789 200.98765432 m 500.55555555 300.4444444 l S\n",
                             "                    \n"};

QByteArray Content(int kind, qint64 bytes)
{
    const QByteArray unit(Units[kind]);
    return PdfFixtures::DeflatedRepeats(unit, bytes / unit.size());
}

void Finish(benchmark::State& state, const QByteArray& pdf)
{
    PdfCompact::TStatistics statistics;
    bool written = false;
    qsizetype finished = 0;
    ResetPeak();
    const double before = StatusMebibytes("VmRSS");
    const double start = ProcessSeconds();
    for (auto _ : state) {
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        written = PdfCompact::Compact(pdf, device, &statistics) == PdfCompact::TResult::Written;
        finished = written ? out.size() : pdf.size();
    }
    const double seconds = (ProcessSeconds() - start) / double(state.iterations());
    state.counters["peak_mib"] = StatusMebibytes("VmHWM");
    state.counters["before_mib"] = before;
    state.counters["held_peak_mib"] = double(statistics.HeldPeak) / (1 << 20);
    state.counters["us_per_file_byte"] = seconds * 1e6 / double(std::max<qsizetype>(1, pdf.size()));
    state.counters["finished"] = written ? 1 : 0;
    state.counters["inflated_mb"] = double(statistics.Inflated) / 1e6;
    state.counters["inflated_per_file_byte"] = double(statistics.Inflated) / double(std::max<qsizetype>(1, pdf.size()));
    state.counters["file_bytes"] = double(pdf.size());
    state.counters["finished_bytes"] = double(finished);
}

void OnePageContent(benchmark::State& state)
{
    const QByteArray pdf = PdfFixtures::PagesFile({Content(int(state.range(0)), state.range(1) * 1'000'000)});
    Finish(state, pdf);
}

void ManyPageContents(benchmark::State& state)
{
    const QByteArray content = Content(0, state.range(1) * 1'000'000);
    const QByteArray pdf = PdfFixtures::PagesFile(std::vector<QByteArray>(std::size_t(state.range(0)), content));
    Finish(state, pdf);
}

void OneUnicodeMap(benchmark::State& state)
{
    // The map's head, blanks, its end.
    Finish(state, PdfFixtures::FontMapFile(PdfFixtures::PackedMap(state.range(0) * 1'000'000)));
}

void ContentsJustBeyondTheReadBound(benchmark::State& state)
{
    const QByteArray unit(Units[0]);
    const QByteArray content = PdfFixtures::DeflatedRepeats(unit, PdfCompact::MaxInflatedRead / unit.size() + 1);
    Finish(state, PdfFixtures::PagesFile(std::vector<QByteArray>(std::size_t(state.range(0)), content)));
}

void UnicodeMapOfRanges(benchmark::State& state)
{
    // Ranges of 256 codes each, of high bytes in a scrambled order, their targets the given
    // number of characters, the last in one of sixteen blocks of CJK characters.
    const qint64 ranges = state.range(0) * (qint64(1) << 20) / 256;
    const QByteArray lead = QByteArray("0041").repeated(int(state.range(1)) - 1);
    QByteArray program = PdfFixtures::UnicodeMapHead() + QByteArray::number(ranges) + " beginbfrange\n";
    char line[32];
    quint32 x = 1;
    for (qint64 i = 0; i < ranges; ++i) {
        x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
        const int high = int(x >> 16) & 0xFF;
        std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <", high, high);
        program += line;
        std::snprintf(line, sizeof line, "%02X00>\n", 0x4E + int(x >> 8) % 16);
        program += lead + line;
    }
    program += "endbfrange\n" + PdfFixtures::UnicodeMapEnd();
    Finish(state, PdfFixtures::FontMapFile(PdfFixtures::Deflated(program)));
}

void TextStates(benchmark::State& state)
{
    Finish(state, PdfFixtures::TextStatesFile(int(state.range(0)), state.range(1)));
}

void FontProgram(benchmark::State& state)
{
    Finish(state, PdfFixtures::FontProgramFile(PdfFixtures::PackedFontProgram(state.range(0) * 1'000'000), 8'000'000));
}

void SharedWidths(benchmark::State& state)
{
    Finish(state, PdfFixtures::SharedWidthsFile(int(state.range(0)), state.range(1) != 0));
}

void ManyMaps(benchmark::State& state)
{
    const QByteArray map = PdfFixtures::PackedMap(PdfCompact::MaxInflatedRead - 1000, true);
    Finish(state, PdfFixtures::ManyMapsFile(int(state.range(0) * 1'000'000 / map.size()), map));
}

void SharedResources(benchmark::State& state)
{
    Finish(state, PdfFixtures::SharedResourcesFile(int(state.range(0)), int(state.range(1)), true));
}

void FontNames(benchmark::State& state)
{
    QByteArray names;
    for (int name = 0; name < state.range(0); ++name)
        names += "/F" + QByteArray::number(name) + " 5 0 R ";
    const QByteArray text =
        "BT /F" + QByteArray::number(state.range(0) - 1) + " 10 Tf 0 0 Td <0001> Tj 5 0 Td <0002> Tj ET\n";
    Finish(
        state,
        PdfFixtures::ClassicFile({
            {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
            {"<</Type /Pages /Kids [3 0 R] /Count 1>>", {}, false},
            {"<</Type /Page /Parent 2 0 R /Contents 4 0 R /Resources <</Font <<" + names + ">>>>>>", {}, false},
            {"/Filter /FlateDecode", PdfFixtures::DeflatedRepeats(text, (15 << 20) / text.size()), true},
            {"<</Type /Font /Subtype /Type0 /BaseFont /P /Encoding /Identity-H /DescendantFonts [6 0 R]>>", {}, false},
            {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /P /W [1 [500 500]]>>", {}, false},
        }));
}

void LargeValue(benchmark::State& state)
{
    Finish(state,
           PdfFixtures::ClassicFile({
               {"<</Type /Catalog /Pages 2 0 R /X 3 0 R>>", {}, false},
               {"<</Type /Pages /Kids [] /Count 0>>", {}, false},
               {"<</A [" + QByteArray("1 ").repeated(state.range(0) * 1'000'000) + "]>>", {}, false},
           }));
}

void SharedKids(benchmark::State& state)
{
    Finish(state, PdfFixtures::SharedKidsFile(int(state.range(0))));
}

void FontsOfManyPages(benchmark::State& state)
{
    Finish(state, PdfFixtures::FontsOfManyPagesFile(int(state.range(0)), int(state.range(1))));
}

void SharedLargeWidths(benchmark::State& state)
{
    Finish(state, PdfFixtures::SharedLargeWidthsFile(int(state.range(0)), int(state.range(1)), state.range(2) != 0));
}

// The file finished as the printer finishes it (see MappedFile).
void FinishMapped(benchmark::State& state, const QString& path, int held)
{
    QFile file(path);
    const qint64 size = file.open(QIODevice::ReadOnly) ? file.size() : 0;
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QTemporaryDir beside(QFileInfo(path).absolutePath() + QStringLiteral("/finished-XXXXXX"));
    if (!mapped || !beside.isValid()) {
        state.SkipWithError("the file cannot be mapped, or no folder made beside it");
        return;
    }
    const QByteArrayView pdf(reinterpret_cast<const char*>(mapped), qsizetype(size));
    const QString finishedPath = beside.filePath(QStringLiteral("finished.pdf"));
    PdfCompact::TStatistics statistics;
    bool written = false;
    ResetPeak();
    const double before = StatusMebibytes("VmRSS");
    const double start = ProcessSeconds();
    for (auto _ : state) {
        QSaveFile out(finishedPath);
        written = out.open(QIODevice::WriteOnly)
            && PdfCompact::Compact(pdf, out, &statistics, PdfCompact::TLayout::Packed,
                                   {.NewHeld = held == 0 ? std::numeric_limits<qint64>::max()
                                        : held == 1      ? PdfCompact::MaxNewHeld
                                                         : 0})
                == PdfCompact::TResult::Written
            && out.commit();
    }
    const double seconds = (ProcessSeconds() - start) / double(state.iterations());
    const double peak = StatusMebibytes("VmHWM"), fileMebibytes = double(size) / (1 << 20);
    if (!written)
        state.SkipWithError("the file was not finished");
    state.counters["peak_mib"] = peak;
    state.counters["before_mib"] = before;
    state.counters["file_mib"] = fileMebibytes;
    state.counters["beyond_file_mib"] = peak - fileMebibytes;
    state.counters["new_held_mib"] = double(statistics.NewBytesPeak) / (1 << 20);
    state.counters["spilled_mib"] = double(statistics.SpilledPeak) / (1 << 20);
    state.counters["us_per_file_byte"] = seconds * 1e6 / double(std::max<qint64>(1, size));
    state.counters["seconds"] = seconds;
    state.counters["contents_rewritten"] = statistics.ContentsRewritten;
    state.counters["file_bytes"] = double(size);
    state.counters["finished_bytes"] = double(QFileInfo(finishedPath).size());
    if (const QByteArray keep = qgetenv("TAFELWERK_BENCH_FINISHED"); !keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(finishedPath, QString::fromLocal8Bit(keep));
    }
}

void MappedFile(benchmark::State& state)
{
    const QString path = QString::fromLocal8Bit(qgetenv("TAFELWERK_BENCH_FINISH"));
    if (path.isEmpty()) {
        state.SkipWithError("no file named by TAFELWERK_BENCH_FINISH");
        return;
    }
    FinishMapped(state, path, int(state.range(0)));
}

// A file of pages whose contents are lines of random real numbers in the writer's nine digits,
// of about the given bytes, written object by object to the path; false when it cannot be.
bool WriteRewrittenContents(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<qint64> offsets(3, 0);
    bool ok = file.write("%PDF-1.4\n") > 0;
    quint64 x = 88172645463325252ull;
    const auto next = [&] { // xorshift
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    QByteArray text, packed;
    QByteArray kids;
    for (int page = 0; ok && file.size() < bytes; ++page) {
        text.clear();
        while (text.size() < 1'000'000) {
            // (Not through the C library: its numbers follow the desktop's locale.)
            const auto number = [&](int decimals) {
                return QByteArray::number(double(next() % 600'000'000'000ull) / 1e9, 'f', decimals);
            };
            text += number(9) + ' ' + number(8) + " m " + number(8) + ' ' + number(7) + " l S\n";
        }
        packed = qCompress(text, 1).mid(4);
        const int number = 3 + 2 * page;
        kids += QByteArray::number(number) + " 0 R ";
        offsets.push_back(file.pos());
        ok = file.write(QByteArray::number(number)
                        + " 0 obj\n<</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                          "/Contents "
                        + QByteArray::number(number + 1) + " 0 R>>\nendobj\n")
            > 0;
        offsets.push_back(file.pos());
        ok = ok
            && file.write(QByteArray::number(number + 1) + " 0 obj\n<</Length " + QByteArray::number(packed.size())
                          + " /Filter /FlateDecode>>\nstream\n" + packed + "\nendstream\nendobj\n")
                > 0;
    }
    offsets[1] = file.pos();
    ok = ok && file.write("1 0 obj\n<</Type /Catalog /Pages 2 0 R>>\nendobj\n") > 0;
    offsets[2] = file.pos();
    ok = ok
        && file.write("2 0 obj\n<</Type /Pages /Kids [" + kids + "] /Count "
                      + QByteArray::number(qsizetype(offsets.size() - 3) / 2) + ">>\nendobj\n")
            > 0;
    const qint64 xref = file.pos();
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(offsets.size())) + "\n0000000000 65535 f \n";
    for (std::size_t n = 1; n < offsets.size(); ++n)
        table += QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<</Size " + QByteArray::number(qsizetype(offsets.size())) + " /Root 1 0 R>>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return ok && file.write(table) == table.size();
}

void RewrittenContents(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contents.pdf"));
    if (!WriteRewrittenContents(path, state.range(0) * 1'000'000)) {
        state.SkipWithError("the file cannot be written");
        return;
    }
    FinishMapped(state, path, int(state.range(1)));
}

void WrittenFile(benchmark::State& state)
{
    QFile file(QString::fromLocal8Bit(qgetenv("TAFELWERK_BENCH_FINISH")));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no file named by TAFELWERK_BENCH_FINISH");
        return;
    }
    Finish(state, file.readAll());
}

} // namespace

BENCHMARK(ContentsJustBeyondTheReadBound)
    ->Arg(400)
    ->Arg(1000)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UnicodeMapOfRanges)
    ->Args({15, 1})
    ->Args({15, 16})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WrittenFile)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedFile)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RewrittenContents)
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({600, 0})
    ->Args({600, 1})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TextStates)->Args({12, 250'000})->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FontProgram)->Arg(250)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedWidths)
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ManyMaps)->Arg(27)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedResources)->Args({20'000, 10'000})->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FontNames)->Arg(100'000)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedKids)->Arg(2'000)->Arg(20'000)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FontsOfManyPages)
    ->Args({100, 10'000})
    ->Args({1000, 100'000})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SharedLargeWidths)
    ->Args({2000, 100'000, 1})
    ->Args({2000, 100'000, 0})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LargeValue)->Arg(8)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OneUnicodeMap)->Arg(25)->Arg(250)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePageContent)
    ->ArgsProduct({{0, 1, 2}, {25, 250}})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ManyPageContents)
    ->Args({10, 25})
    ->Args({11, 6})
    ->Args({12, 6})
    ->Args({40, 12})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
