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
//     given megabytes (its entries, then blanks).
// Reported per run: the time, the peak memory of the process (run one case per process for a
// clean figure, e.g. --benchmark_filter='OnePageContent/0/250'), the bytes inflated, whether the
// file was finished (1) or left as written (0), and the file's size.
#include "BenchMain.h"
#include "PdfFixtures.h"
#include "platform/printing/PdfCompact.h"

#include <QBuffer>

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
    for (auto _ : state) {
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        written = PdfCompact::Compact(pdf, device, &statistics) == PdfCompact::TResult::Written;
    }
    state.counters["finished"] = written ? 1 : 0;
    state.counters["inflated_mb"] = double(statistics.Inflated) / 1e6;
    state.counters["file_bytes"] = double(pdf.size());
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

} // namespace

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
