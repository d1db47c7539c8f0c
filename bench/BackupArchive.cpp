// Backing up 100 MB of layouts: 200 layout-like files of 512 KB (typed value records of fields:
// integers, colours, floats, texts, now and then a picture block of noise) packed into one
// archive at the manual backups' default level (2, zlib's default), and extracted again. The
// counters give the throughput and how much the process's peak memory grew while packing.
#include "base/TypedStream.h"
#include "base/ZipCompress.h"

#include "BenchMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <sys/resource.h>

namespace {

constexpr int FileCount = 200;
constexpr qint64 FileSize = 512 * 1024;

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray LayoutBytes(std::mt19937& random)
{
    TWriter w;
    int field = 0;
    while (w.Position() < FileSize) {
        w.WriteInteger(0xFF07);
        w.WriteString(QStringLiteral("Feld %1").arg(field++));
        w.WriteInteger(qint64(random() % 4000));
        w.WriteInteger(qint64(random() % 2800));
        w.WriteInteger(qint64(0xFF000000u | (random() & 0xFFFFFF)));
        w.WriteFloat(double(random() % 100000) / 100.0);
        w.WriteBoolean(random() & 1);
        w.WriteString(QStringLiteral("Größe %1 – Maß für Straße Nr. %2").arg(random() % 50).arg(field));
        if (random() % 40 == 0) {
            QByteArray block(4096, '\0');
            for (char& c : block)
                c = char(random());
            w.WriteRawBlock(block);
        }
    }
    return w.TakeData();
}

struct TFixture {
    QTemporaryDir dir;
    QStringList files;
    TFixture()
    {
        std::mt19937 random(7);
        QDir().mkpath(dir.filePath("Layouts"));
        for (int i = 0; i < FileCount; ++i) {
            const QString name = dir.filePath(QStringLiteral("Layouts/layout%1.twl").arg(i, 3, 10, QLatin1Char('0')));
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(LayoutBytes(random));
            files << name;
        }
    }
};

TFixture& Fixture()
{
    static TFixture fixture;
    return fixture;
}

void BM_Backup100MBLevel2(benchmark::State& state)
{
    TFixture& f = Fixture();
    const QString archive = f.dir.filePath("Backup.TWP");
    qint64 total = 0;
    for (const QString& file : f.files)
        total += QFileInfo(file).size();
    const long before = PeakRssKb();
    qint64 packed = 0;
    for (auto _ : state) {
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        zip.CompressionLevel = colDefault;
        zip.SetFilesToProcess(f.files);
        zip.Compress(false);
        packed = zip.ArchiveSize();
    }
    state.counters["MB"] = double(total) / (1024 * 1024);
    state.counters["packed_MB"] = double(packed) / (1024 * 1024);
    state.counters["MB_per_s"] =
        benchmark::Counter(double(total) / (1024 * 1024), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_growth_KB"] = double(PeakRssKb() - before);
}
BENCHMARK(BM_Backup100MBLevel2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Restore100MB(benchmark::State& state)
{
    TFixture& f = Fixture();
    const QString archive = f.dir.filePath("Backup.TWP");
    if (!QFileInfo::exists(archive)) {
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        zip.CompressionLevel = colDefault;
        zip.SetFilesToProcess(f.files);
        zip.Compress(false);
    }
    for (auto _ : state) {
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        zip.ExtractDirectory = f.dir.filePath("out");
        zip.PathLevels = 1;
        zip.Extract(0, -1);
    }
}
BENCHMARK(BM_Restore100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
