// Two-byte fonts of the PDF printer written as simple TrueType fonts of one-byte codes.
#include "platform/printing/PdfSimpleFont.h"

#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfTrueType.h"
#include "platform/printing/PdfUnicodeMap.h"

#include <algorithm>
#include <cmath>

namespace PdfSimpleFont {

namespace {

using PdfSyntax::TValue;

// The object a dictionary entry refers to, when that object refers to it alone (from).
int OwnedBy(const TValue& dict, QByteArrayView key, int from, const PdfFile::TReferrers& referrers)
{
    const TValue* value = dict.Find(key);
    if (!value || value->Kind != TValue::Ref || !referrers.Only(value->Number, from))
        return 0;
    return value->Number;
}

// A dictionary written again without some entries and with others added (written values).
QByteArray DictWith(const TValue& dict, std::initializer_list<const char*> without, const QByteArray& added)
{
    QByteArray out = "<<";
    for (const PdfSyntax::TEntry& entry : dict.Entries) {
        if (std::find_if(without.begin(), without.end(), [&](const char* key) { return entry.Key == key; })
            != without.end())
            continue;
        if (out.size() > 2)
            out += ' ';
        out += entry.Key;
        out += ' ';
        PdfSyntax::WriteValue(entry.Value, out);
    }
    if (!added.isEmpty())
        out += (out.size() > 2 ? " " : "") + added;
    out += ">>";
    return out;
}

QByteArray Reference(int number)
{
    return QByteArray::number(number) + " 0 R";
}

} // namespace

std::optional<TPlan> Plan(const PdfFile::TFile& file, int font, int cidFont, const PdfFile::TReferrers& referrers,
                          int largestCode, PdfFile::TZlib& zlib)
{
    if (largestCode < 0 || largestCode > 0xFF)
        return std::nullopt;
    const auto fontValue = file.ValueOf(font);
    const auto cidValue = file.ValueOf(cidFont);
    if (!fontValue || !cidValue || fontValue->Kind != TValue::Dict || cidValue->Kind != TValue::Dict)
        return std::nullopt;
    const TValue* subtype = cidValue->Find("/Subtype");
    const TValue* toGlyphs = cidValue->Find("/CIDToGIDMap");
    if (!subtype || !subtype->IsName("/CIDFontType2") || (toGlyphs && !toGlyphs->IsName("/Identity")))
        return std::nullopt;
    TPlan plan;
    plan.Descriptor = OwnedBy(*cidValue, "/FontDescriptor", cidFont, referrers);
    plan.ToUnicode = OwnedBy(*fontValue, "/ToUnicode", font, referrers);
    const auto descriptor = plan.Descriptor ? file.ValueOf(plan.Descriptor) : std::nullopt;
    if (!descriptor || descriptor->Kind != TValue::Dict || !plan.ToUnicode)
        return std::nullopt;
    plan.Program = OwnedBy(*descriptor, "/FontFile2", plan.Descriptor, referrers);
    const TValue* name = descriptor->Find("/FontName");
    if (!plan.Program || !name || name->Kind != TValue::Name)
        return std::nullopt;
    plan.FontName = name->Text.toByteArray();

    // The program with its character map, a glyph for every code shown: unpacked no further than
    // a stream read through (one byte more: a program of exactly the bound may fill it before
    // its end is read), held while it is packed again, in pieces, without a second copy.
    const qint64 bound = std::min<qint64>(file.ReadBound(), PdfCompact::MaxInflated - 1);
    auto program = PdfFile::StreamData(file, plan.Program, zlib, qsizetype(bound + 1));
    if (!program || program->size() > bound || !file.Held().Take(program->size()))
        return std::nullopt;
    const qint64 held = program->size();
    const auto glyphs = PdfTrueType::GlyphCount(*program);
    const auto mapped = glyphs && *glyphs > largestCode ? PdfTrueType::WithByteCodesInPieces(*program) : std::nullopt;
    const bool packed = mapped && zlib.Deflate(mapped->Pieces, plan.NewProgram);
    program.reset();
    file.Held().Give(held);
    if (!packed)
        return std::nullopt;
    plan.ProgramLength = mapped->Size();

    // The Unicode map keyed by one-byte codes.
    auto map = PdfUnicodeMap::MapOf(file, plan.ToUnicode, zlib);
    if (!map)
        return std::nullopt;
    PdfUnicodeMap::BlankForTab(*map);
    if (!zlib.Deflate(PdfUnicodeMap::Program(*map, 1), plan.NewToUnicode))
        return std::nullopt;
    return plan;
}

void Write(PdfFile::TFile& file, int font, const TPlan& plan, const PdfTextRuns::TGlyphWidths& widths)
{
    const auto program = file.ValueOf(plan.Program);
    const auto unicode = file.ValueOf(plan.ToUnicode);
    const auto descriptor = file.ValueOf(plan.Descriptor);
    if (!program || !unicode || !descriptor)
        return;
    file.SetBody(plan.Program,
                 DictWith(*program, {"/Length", "/Length1", "/Filter"},
                          "/Length1 " + QByteArray::number(plan.ProgramLength) + " /Filter /FlateDecode"));
    file.SetData(plan.Program, plan.NewProgram);
    file.SetBody(plan.ToUnicode, DictWith(*unicode, {"/Length", "/Filter"}, "/Filter /FlateDecode"));
    file.SetData(plan.ToUnicode, plan.NewToUnicode);
    // A set of the glyphs a composite font holds means nothing to a simple font.
    file.SetBody(plan.Descriptor, DictWith(*descriptor, {"/CIDSet"}, {}));

    int last = 0;
    widths.ForEach([&](int code, double) {
        if (code <= 0xFF)
            last = std::max(last, code);
    });
    QByteArray list = "[";
    for (int code = 0; code <= last; ++code) {
        if (code > 0)
            list += ' ';
        list += PdfSyntax::NumberText(std::round(widths.Of(code)));
    }
    list += ']';
    file.SetBody(font,
                 "<</Type /Font /Subtype /TrueType /BaseFont " + plan.FontName + " /FirstChar 0 /LastChar "
                     + QByteArray::number(last) + " /Widths " + list + " /FontDescriptor " + Reference(plan.Descriptor)
                     + " /ToUnicode " + Reference(plan.ToUnicode) + ">>");
}

} // namespace PdfSimpleFont
