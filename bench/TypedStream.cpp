// Writing and reading a 10 MB typed value stream of mixed values, in memory and through a
// device. Each record resembles a field record: integers of every width, an ARGB colour, a
// float, Booleans, a plain and a German text, and now and then a raw block.
#include "base/TypedStream.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The one set of values shared by writing and reading. The integers are held as qint64, so the
// value ranges set in Records() decide how wide each number needs to be.
struct Record {
    qint64 small, medium, large, colour;
    float length;
    bool flag1, flag2;
    QString name, text;
    QByteArray block; // empty for most records
};

constexpr qint64 TargetSize = 10 * 1024 * 1024;

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and later calls cost no generation time.
const std::vector<Record>& Records()
{
    static const std::vector<Record> records = [] {
        // A fixed seed gives the same sequence in every run, so results of different runs are
        // measured on the same data.
        std::mt19937 random(1);
        QStringList names, texts;
        for (int i = 0; i < 64; ++i) {
            names << QStringLiteral("Feld %1").arg(i * 37);
            texts << QStringLiteral("Größe %1 – Maß für Straße Nr. %2").arg(i).arg(i * 11);
        }
        std::vector<Record> result;
        qint64 size = 0;
        while (size < TargetSize) {
            Record r;
            // The remainder is unsigned, so it is made signed before the subtraction; otherwise 50
            // - 100 would wrap round instead of giving -50. The range is -100 to 99, and -30000 to
            // 29999 for medium.
            r.small = qint64(random() % 200) - 100;
            r.medium = qint64(random() % 60000) - 30000;
            r.large = qint64(random() % 2000000000);
            r.colour = 0xFF000000LL | (random() & 0xFFFFFF);
            r.length = float(random() % 100000) / 10.0f;
            r.flag1 = random() & 1;
            r.flag2 = random() & 1;
            r.name = names[random() % 64];
            r.text = texts[random() % 64];
            // The size is taken before the record is added, so records 0, 16, 32 and so on get a
            // block of 256 equal bytes.
            if (result.size() % 16 == 0)
                r.block = QByteArray(256, char(random()));
            result.push_back(r);
            // An estimate of the encoded size that only decides when to stop. Name "Feld 37" (7
            // bytes) with its text for i = 1 (31 characters, 38 bytes in UTF-8) counts 39 + 7 + 38
            // = 84 bytes, or 343 with a block. The last record may go past the target.
            size += 2 + 3 + 5 + 9 + 11 + 2 + (2 + r.name.size()) + (5 + r.text.toUtf8().size())
                + (r.block.isEmpty() ? 0 : 3 + r.block.size());
        }
        return result;
    }();
    return records;
}

// The order of the calls is the stream's layout: ReadAll must make the matching reads in the same
// order, so change both together.
void WriteAll(TWriter& writer)
{
    for (const Record& r : Records()) {
        writer.WriteInteger(r.small);
        writer.WriteInteger(r.medium);
        writer.WriteInteger(r.large);
        writer.WriteInteger(r.colour);
        writer.WriteFloat(r.length);
        writer.WriteBoolean(r.flag1);
        writer.WriteBoolean(r.flag2);
        writer.WriteString(r.name);
        writer.WriteString(r.text);
        if (!r.block.isEmpty())
            writer.WriteRawBlock(r.block);
    }
}

// Walks the same records as the writer, because an absent block leaves nothing in the stream to
// tell the reader so; r.block decides whether one is read. The values are not compared, only kept
// from being optimised away.
void ReadAll(TReader& reader)
{
    for (const Record& r : Records()) {
        benchmark::DoNotOptimize(reader.ReadInteger());
        benchmark::DoNotOptimize(reader.ReadInteger());
        benchmark::DoNotOptimize(reader.ReadInteger());
        // With its alpha of 0xFF a colour is at least 0xFF000000 (4278190080), above the signed
        // 32-bit maximum of 2147483647, so it needs the 64-bit read.
        benchmark::DoNotOptimize(reader.ReadInt64());
        benchmark::DoNotOptimize(float(reader.ReadFloat()));
        benchmark::DoNotOptimize(reader.ReadBoolean());
        benchmark::DoNotOptimize(reader.ReadBoolean());
        benchmark::DoNotOptimize(reader.ReadString());
        benchmark::DoNotOptimize(reader.ReadString());
        if (!r.block.isEmpty())
            benchmark::DoNotOptimize(reader.ReadRawBlock());
    }
}

// The encoded records, made once through WriteAll: input for the read benchmarks, and the
// reference for size and content in the others.
const QByteArray& Stream()
{
    static const QByteArray bytes = [] {
        TWriter writer;
        WriteAll(writer);
        return writer.TakeData();
    }();
    return bytes;
}

void BM_WriteMemory(benchmark::State& state)
{
    Stream(); // the records and the stream are made before the timing
    for (auto _ : state) {
        // A new writer for each pass, so the growth of its buffer from empty is part of the time.
        TWriter writer;
        WriteAll(writer);
        benchmark::DoNotOptimize(writer.TakeData());
    }
    state.SetBytesProcessed(state.iterations() * Stream().size());
    state.counters["stream_MiB"] = double(Stream().size()) / (1024 * 1024);
}

void BM_ReadMemory(benchmark::State& state)
{
    Stream(); // the records and the stream are made before the timing
    for (auto _ : state) {
        TReader reader(Stream());
        ReadAll(reader);
        // Reads that drift from the written layout end at another position, which marks the run as
        // failed.
        if (reader.Position() != Stream().size())
            state.SkipWithError("stream not read to its end");
    }
    state.SetBytesProcessed(state.iterations() * Stream().size());
}

void BM_WriteDevice(benchmark::State& state)
{
    QByteArray target;
    target.reserve(Stream().size());
    Stream(); // the records and the stream are made before the timing
    for (auto _ : state) {
        target.clear();
        QBuffer device(&target);
        device.open(QIODevice::WriteOnly);
        TWriter writer(device);
        WriteAll(writer);
        // Pushes what the writer still holds into the device while the time is running; the
        // comparison below needs the complete bytes.
        writer.FlushBuffer();
    }
    // Compared after the loop, so the check is not timed; it sees the output of the last pass.
    if (target != Stream())
        state.SkipWithError("device bytes differ");
    state.SetBytesProcessed(state.iterations() * Stream().size());
}

void BM_ReadDevice(benchmark::State& state)
{
    // QBuffer needs a pointer to a modifiable array and Stream() is const; the copy shares its
    // data until one side changes.
    QByteArray source = Stream();
    Stream(); // the records and the stream are made before the timing
    for (auto _ : state) {
        QBuffer device(&source);
        device.open(QIODevice::ReadOnly);
        TReader reader(device);
        ReadAll(reader);
        if (reader.Position() != source.size())
            state.SkipWithError("stream not read to its end");
    }
    state.SetBytesProcessed(state.iterations() * Stream().size());
}

} // namespace

BENCHMARK(BM_WriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDevice)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
