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
//   - WrittenFile: the file named by TAFELWERK_BENCH_FINISH, e.g. one that bench_PrintJob kept
//     as Qt's writer wrote it (TAFELWERK_BENCH_UNFINISHED=1 TAFELWERK_BENCH_PDF=<file>): the pass
//     over a real job.
// Reported per run: the time, the peak memory of the process (run one case per process for a
// clean figure, e.g. --benchmark_filter='OnePageContent/0/250'), the bytes inflated (and per byte
// of the file), whether the file was finished (1) or left as written (0), the file's size and
// the finished file's.
#include "BenchMain.h"
#include "PdfFixtures.h"
#include "platform/printing/PdfCompact.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

double PeakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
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
    for (auto _ : state) {
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        written = PdfCompact::Compact(pdf, device, &statistics) == PdfCompact::TResult::Written;
        finished = written ? out.size() : pdf.size();
    }
    state.counters["finished"] = written ? 1 : 0;
    state.counters["inflated_mb"] = double(statistics.Inflated) / 1e6;
    state.counters["inflated_per_file_byte"] = double(statistics.Inflated) / double(std::max<qsizetype>(1, pdf.size()));
    state.counters["file_bytes"] = double(pdf.size());
    state.counters["finished_bytes"] = double(finished);
    state.counters["peak_mib"] = PeakMebibytes();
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
    // The map's head, blanks, its end: packed piece by piece into one stream.
    const QByteArray head = PdfFixtures::UnicodeMapHead(), tail = PdfFixtures::UnicodeMapEnd();
    const QByteArray blanks(1 << 16, ' ');
    const qint64 pieces = state.range(0) * 1'000'000 / blanks.size();
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray map;
    char buffer[1 << 16];
    for (qint64 i = -1; i <= pieces; ++i) {
        const QByteArray& in = i < 0 ? head : i < pieces ? blanks : tail;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, i == pieces ? Z_FINISH : Z_NO_FLUSH);
            map.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Finish(state, PdfFixtures::FontMapFile(map));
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
