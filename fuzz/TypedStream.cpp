// Reads and skips values of arbitrary streams with the typed value stream reader.
//
// The first input byte chooses the sequence of read operations and the read-ahead buffer size;
// the rest is the stream. The same operations run over a memory block, a random-access device
// and a sequential device and must give the same values, positions and errors. Every value read
// is written again and must read back unchanged.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"

#include "../tests/common/SequentialDevice.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

namespace {


// LLVMFuzzerTestOneInput casts numbers from 0 to OpCount - 1 to this type, so the values must run
// from 0 without gaps. A new operation also needs its case in RunStep, and one in CheckRewrite if
// its value can be written again.
enum class Op {
    Integer,
    Int64,
    Float,
    Boolean,
    String,
    Char,
    Skip,
    RawBlock,
    BinaryBlock,
    Bytes,
    SkipBytes,
    Next,
    Flush,
    Natural, // the read that fits the next tag
};
// Must equal the number of values in Op; if it is smaller, the last ones are not drawn by number.
constexpr int OpCount = 14;

// Maps every integer width to Int64, so Integer and Char run only when they are drawn directly. A
// tag without a case of its own is skipped as a whole value.
Op NaturalOp(TValueType type)
{
    switch (type) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: return Op::Int64;
    case TValueType::vaExtended: return Op::Float;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String: return Op::String;
    case TValueType::vaFalse:
    case TValueType::vaTrue: return Op::Boolean;
    case TValueType::vaBinary: return Op::BinaryBlock;
    default: return Op::Skip;
    }
}

using Value = std::variant<std::monostate, qint64, double, bool, QString, QChar, QByteArray>;

// The operation may still be Natural here; Run replaces it in its own copy of the step.
struct Step {
    Op op;
    int small; // byte count of Bytes and SkipBytes
};

// The three vectors grow together, one entry for each step that succeeded, so an index means the
// same step in all of them and in the step list. The step that fails adds no entry and leaves only
// its message in error.
struct Result {
    std::vector<Op> ops;       // the operations done, Natural resolved
    std::vector<Value> values; // one per step that succeeded
    std::vector<qint64> positions;
    QString error;
};

// Operations that yield nothing return the empty alternative. Integer and Next are widened to
// qint64, so they compare like Int64.
Value RunStep(TReader& reader, const Step& step)
{
    switch (step.op) {
    case Op::Integer: return qint64(reader.ReadInteger());
    case Op::Int64: return reader.ReadInt64();
    case Op::Float: return reader.ReadFloat();
    case Op::Boolean: return reader.ReadBoolean();
    case Op::String: return reader.ReadString();
    case Op::Char: return reader.ReadChar();
    case Op::Skip: reader.SkipValue(); return {};
    case Op::RawBlock: return reader.ReadRawBlock();
    case Op::BinaryBlock: {
        auto block = reader.ReadBinaryBlock();
        // An absent block becomes the number -1, which keeps it distinct from a block that is
        // present but empty.
        return block ? Value(*block) : Value(qint64(-1));
    }
    case Op::Bytes: return reader.ReadBytes(step.small);
    case Op::SkipBytes: reader.SkipBytes(step.small); return {};
    case Op::Next: return qint64(reader.NextValue());
    case Op::Flush: reader.FlushBuffer(); return {};
    // Run has resolved Natural before it calls this method.
    case Op::Natural: break;
    }
    return {};
}

// Stops at the first EReadError and keeps what was read before it, so that readers can also be
// compared on streams that break off. Other exceptions pass through to the caller.
Result Run(TReader& reader, const std::vector<Step>& steps)
{
    Result result;
    try {
        for (Step step : steps) {
            if (step.op == Op::Natural)
                step.op = NaturalOp(reader.NextValue());
            result.values.push_back(RunStep(reader, step));
            result.ops.push_back(step.op);
            result.positions.push_back(reader.Position());
        }
    } catch (const EReadError& e) {
        result.error = e.Message();
    }
    return result;
}

// Any two NaNs count as equal, which the comparison of the variants would deny. Other doubles are
// compared by their bytes, so 0.0 and -0.0 differ.
bool Same(const Value& a, const Value& b)
{
    if (a.index() != b.index())
        return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

void CheckSame(const Result& a, const Result& b, const char* what)
{
    // The common part is compared first, so differing lengths cannot index past the shorter
    // result; the lengths, operations and error texts follow.
    const size_t n = std::min(a.values.size(), b.values.size());
    for (size_t i = 0; i < n; ++i) {
        Check(Same(a.values[i], b.values[i]), what);
        Check(a.positions[i] == b.positions[i], what);
    }
    Check(a.values.size() == b.values.size() && a.ops == b.ops && a.error == b.error, what);
}

// Writes the values read again; reading them with the same operations gives them back.
void CheckRewrite(const std::vector<Step>& steps, const Result& read)
{
    TWriter writer;
    std::vector<Step> replay;
    std::vector<Value> expected;
    for (size_t i = 0; i < read.values.size(); ++i) {
        const Value& v = read.values[i];
        switch (read.ops[i]) {
        case Op::Integer:
        case Op::Int64: writer.WriteInteger(std::get<qint64>(v)); break;
        case Op::Float: writer.WriteFloat(std::get<double>(v)); break;
        case Op::Boolean: writer.WriteBoolean(std::get<bool>(v)); break;
        case Op::String: writer.WriteString(std::get<QString>(v)); break;
        case Op::Char: writer.WriteChar(std::get<QChar>(v)); break;
        case Op::RawBlock: writer.WriteRawBlock(std::get<QByteArray>(v)); break;
        case Op::Bytes: writer.Write(std::get<QByteArray>(v)); break;
        case Op::BinaryBlock:
            if (const QByteArray* block = std::get_if<QByteArray>(&v))
                writer.WriteBinary(*block);
            else
                writer.WriteBoolean(false); // an absent block consumed one byte that was not the tag
            break;
        // Skips, flushes and Next leave nothing to write. This continues the for loop, so replay
        // and expected stay in step.
        default: continue;
        }
        // Takes the resolved operation, not Natural, and the same byte count, without which Bytes
        // would not know how much to read back.
        replay.push_back({read.ops[i], steps[i].small});
        expected.push_back(v);
    }
    const QByteArray bytes = writer.TakeData();
    TReader reader(bytes);
    const Result again = Run(reader, replay);
    Check(again.error.isEmpty() && again.values.size() == expected.size(), "rewritten values do not read");
    for (size_t i = 0; i < expected.size(); ++i)
        Check(Same(again.values[i], expected[i]), "rewritten value differs");
    // Bytes left over would mean that a value was written longer than it is read.
    Check(reader.Position() == bytes.size(), "rewritten stream not read to its end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 1)
        return 0;
    const QByteArray stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    // The whole sequence follows from the first byte, so an input repeats exactly. The unsigned
    // arithmetic wraps at 32 bits by intention of the formula.
    std::uint32_t seed = data[0] * 2654435761u + 1;
    std::vector<Step> steps;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top two bits are non-zero in three of four values, which gives Natural and lets the
        // run get further into the stream. Otherwise the bits from 8 upwards choose among all
        // operations.
        const Op op = (seed >> 30) ? Op::Natural : Op((seed >> 8) % OpCount);
        steps.push_back({op, int((seed >> 20) % 300)});
    }
    // Gives 64 to 379 bytes; a first byte of 0x41 gives 64 + 1 * 5 = 69. Byte counts go up to 299,
    // so a single read can be larger than the buffer.
    const qsizetype bufferSize = 64 + (data[0] & 0x3F) * 5;

    TReader memory(stream);
    const Result fromMemory = Run(memory, steps);

    QByteArray copy = stream;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Result fromDevice;
    {
        TReader reader(buffer, bufferSize);
        fromDevice = Run(reader, steps);
        if (fromDevice.error.isEmpty()) {
            // The position is taken before the flush, which must give the read-ahead back to the
            // device. The device started at 0, so both positions count from the same point.
            const qint64 end = reader.Position();
            reader.FlushBuffer();
            Check(buffer.pos() == end, "device not left after the last value");
        }
    }
    CheckSame(fromMemory, fromDevice, "device reader differs from memory reader");

    SequentialDevice sequential(stream);
    TReader fromPipe(sequential, bufferSize);
    CheckSame(fromMemory, Run(fromPipe, steps), "sequential reader differs from memory reader");

    // The result from memory is enough here, as the other two were just compared with it.
    CheckRewrite(steps, fromMemory);
    return 0;
}
