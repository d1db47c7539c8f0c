// Merging the glyph-by-glyph text of the platform's PDF writer into one show command per line.
#include "platform/printing/PdfTextRuns.h"

#include "platform/printing/PdfObjects.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace PdfTextRuns {

namespace {

using PdfSyntax::TLexer;
using PdfSyntax::TToken;
using PdfSyntax::TTokenKind;

// Operators that change nothing a merged line depends on and are copied as they stand (between
// lines, in their order): colours, graphics state, marked content, text state without effect on
// glyph advances along the line.
bool IsPassThrough(QByteArrayView op)
{
    static const char* const ops[] = {"gs",  "cs",  "CS",  "sc", "scn", "SC", "SCN", "g",  "G",  "rg",
                                      "RG",  "k",   "K",   "w",  "J",   "j",  "M",   "d",  "ri", "i",
                                      "BDC", "BMC", "EMC", "MP", "DP",  "TL", "Tw",  "Tr", "Ts"};
    for (const char* candidate : ops)
        if (op == candidate)
            return true;
    return false;
}

std::optional<double> NumberOf(const TLexer& lexer, const TToken& token)
{
    if (token.Kind != TTokenKind::Integer && token.Kind != TTokenKind::Real)
        return std::nullopt;
    return PdfSyntax::ParseNumber(lexer.Text(token));
}

// The two-byte codes of a hex string (with its brackets); false unless it holds whole codes.
bool GlyphCodes(QByteArrayView text, std::vector<int>& codes)
{
    codes.clear();
    int code = 0, digits = 0;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const int v = PdfSyntax::HexDigit(text[i]);
        if (v < 0)
            continue; // white space: the lexer lets nothing else through
        code = code * 16 + v;
        if (++digits == 4) {
            codes.push_back(code);
            code = digits = 0;
        }
    }
    return !codes.empty() && digits == 0;
}

// A byte of a literal string: the delimiters and the escape character escaped, and the line
// ends too (a reader takes a bare carriage return, or one before a line feed, for a line feed).
void AppendByte(QByteArray& out, char c)
{
    if (c == '(' || c == ')' || c == '\\') {
        out += '\\';
        out += c;
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\n') {
        out += "\\n";
    } else {
        out += c;
    }
}

// A glyph code in a literal string: one byte, or two, high byte first.
void AppendCode(QByteArray& out, int code, bool oneByte)
{
    if (!oneByte)
        AppendByte(out, char((code >> 8) & 0xFF));
    AppendByte(out, char(code & 0xFF));
}

// One text object (BT ... ET) written again.
class TTextObject {
public:
    TTextObject(const TLexer& lexer, const TWidthsOf& widthsOf, TFontUse* use)
        : FLexer(lexer), FWidthsOf(widthsOf), FUse(use)
    {
    }

    // Takes one operator with its operands; false when the object must stay as it is.
    bool Take(QByteArrayView op, const std::vector<TToken>& operands)
    {
        if (op == "Td")
            return Move(operands);
        if (op == "Tj")
            return Show(operands);
        if (op == "Tf" || op == "Tc" || op == "Tz" || op == "Tm") {
            Flush();
            if (!State(op, operands))
                return false;
        } else if (IsPassThrough(op)) {
            Flush();
        } else {
            return false;
        }
        Copy(op, operands);
        return true;
    }

    QByteArray Finish()
    {
        Flush();
        FOut += "ET";
        return FOut;
    }

    bool Changed() const { return FChanged; }

private:
    void Copy(QByteArrayView op, const std::vector<TToken>& operands)
    {
        if (!operands.empty()) {
            const qsizetype begin = operands.front().Begin;
            FOut += FLexer.Bytes().sliced(begin, operands.back().End - begin);
            FOut += ' ';
        }
        FOut += op;
        FOut += '\n';
    }

    bool State(QByteArrayView op, const std::vector<TToken>& operands)
    {
        if (op == "Tm") {
            if (operands.size() != 6)
                return false;
            for (const TToken& t : operands)
                if (!NumberOf(FLexer, t))
                    return false;
            FLineX = FLineY = FEmitX = FEmitY = 0;
            return true;
        }
        if (op == "Tf") {
            if (operands.size() != 2 || operands[0].Kind != TTokenKind::Name)
                return false;
            FFont = FLexer.Text(operands[0]);
            FWidths = FWidthsOf(FFont);
            const auto size = NumberOf(FLexer, operands[1]);
            if (!FWidths || !size)
                return false;
            FSize = *size;
            return true;
        }
        if (operands.size() != 1)
            return false;
        const auto v = NumberOf(FLexer, operands[0]);
        if (!v)
            return false;
        if (op == "Tc")
            FCharSpacing = *v;
        else
            FScale = *v / 100;
        return true;
    }

    bool Move(const std::vector<TToken>& operands)
    {
        if (operands.size() != 2)
            return false;
        const auto dx = NumberOf(FLexer, operands[0]);
        const auto dy = NumberOf(FLexer, operands[1]);
        if (!dx || !dy)
            return false;
        FLineX += *dx;
        FLineY += *dy;
        return true;
    }

    bool Show(const std::vector<TToken>& operands)
    {
        if (operands.size() != 1 || operands[0].Kind != TTokenKind::HexString || !FWidths)
            return false;
        const double unit = FSize * FScale / 1000; // one thousandth of the text size along the line
        if (!GlyphCodes(FLexer.Text(operands[0]), FCodes) || !(std::fabs(unit) > 1e-12))
            return false;
        if (FWidths->OneByte) {
            for (const int code : FCodes)
                if (code > 0xFF)
                    return false;
            FChanged = true; // the two-byte string would not read in the font any more
        }
        Report();
        if (FInRun && FLineY == FRunY) {
            FChanged = true; // two show commands become one
            const double correction = std::round((FPen - FLineX) / unit);
            if (correction != 0) {
                if (std::fabs(correction) > 1e9)
                    return false;
                FRun += ')';
                FRun += QByteArray::number(qint64(correction));
                FRun += '(';
                FCorrected = true;
                FPen -= correction * unit;
            }
        } else {
            Flush();
            Start();
        }
        for (const int code : FCodes) {
            FPen += (FWidths->Of(code) * FSize / 1000 + FCharSpacing) * FScale;
            AppendCode(FRun, code, FWidths->OneByte);
        }
        FLastCode = FCodes.size() == 1 ? FCodes.front() : -1;
        FLastX = FLineX;
        return true;
    }

    // Tells the caller the codes of a show command and the width the last glyph shown alone
    // took on this line.
    void Report()
    {
        if (!FUse)
            return;
        for (const int code : FCodes)
            FUse->Shown(FFont, code);
        if (FCodes.size() > 1)
            FUse->Kept(FFont);
        if (FInRun && FLineY == FRunY && FLastCode >= 0) {
            const double width = ((FLineX - FLastX) / FScale - FCharSpacing) * 1000 / FSize;
            if (std::isfinite(width))
                FUse->Advance(FFont, TTextState{FSize, FScale, FCharSpacing}, FLastCode, width);
        }
    }

    // A line starts at the current line position: the move there from the last one written.
    void Start()
    {
        const QByteArray dx = PdfSyntax::NumberText(FLineX - FEmitX);
        const QByteArray dy = PdfSyntax::NumberText(FLineY - FEmitY);
        FEmitX += PdfSyntax::ParseNumber(dx).value_or(0);
        FEmitY += PdfSyntax::ParseNumber(dy).value_or(0);
        FOut += dx;
        FOut += ' ';
        FOut += dy;
        FOut += " Td\n";
        FInRun = true;
        FCorrected = false;
        FRunY = FLineY;
        FPen = FEmitX;
        FRun = QByteArray(1, '(');
        FLastCode = -1;
    }

    void Flush()
    {
        if (!FInRun)
            return;
        FInRun = false;
        if (FCorrected)
            FOut += '[';
        FOut += FRun;
        FOut += ')';
        FOut += FCorrected ? "] TJ\n" : " Tj\n";
    }

    const TLexer& FLexer;
    const TWidthsOf& FWidthsOf;
    TFontUse* FUse;
    QByteArrayView FFont;
    QByteArray FOut = "BT\n";
    const TGlyphWidths* FWidths = nullptr;
    double FSize = 0, FScale = 1, FCharSpacing = 0;
    double FLineX = 0, FLineY = 0; // the line position the original moves reach
    double FEmitX = 0, FEmitY = 0; // the line position the written moves reach
    bool FInRun = false, FCorrected = false, FChanged = false;
    double FRunY = 0, FPen = 0;
    QByteArray FRun;
    std::vector<int> FCodes;
    int FLastCode = -1; // the glyph of the last show command on this line when it was one glyph
    double FLastX = 0;
};

} // namespace

qint64 TGlyphWidths::Count() const
{
    qint64 count = 0;
    if (Runs)
        for (const TWidthRun& run : *Runs)
            count += qint64(run.Last) - run.First + 1;
    for (const auto& entry : Widths)
        count += FindInRuns(entry.first) ? 0 : 1;
    return count;
}

void TGlyphWidths::ForEach(const std::function<void(int code, double width)>& take) const
{
    std::vector<std::pair<int, double>> single(Widths.begin(), Widths.end());
    std::sort(single.begin(), single.end());
    auto next = single.begin();
    const auto takeSingleBefore = [&](long long code) {
        for (; next != single.end() && next->first < code; ++next)
            take(next->first, next->second);
    };
    if (Runs)
        for (const TWidthRun& run : *Runs)
            for (int code = run.First; code <= run.Last; ++code) {
                takeSingleBefore(code);
                if (next != single.end() && next->first == code)
                    take(code, (next++)->second);
                else
                    take(code, run.Width);
            }
    takeSingleBefore(std::numeric_limits<long long>::max());
}

bool TGlyphWidths::SameWidths(const TGlyphWidths& other) const
{
    if (Count() != other.Count())
        return false;
    bool same = true;
    ForEach([&](int code, double width) {
        const double* theirs = same ? other.Find(code) : nullptr;
        same = theirs && *theirs == width;
    });
    return same;
}

QByteArray Merge(QByteArrayView content, const TWidthsOf& widthsOf, TFontUse* use)
{
    // Whatever is not read or not written again is kept as it stands, text in any font.
    const auto keep = [use]() {
        if (use)
            use->Kept({});
        return QByteArray();
    };
    TLexer lexer(content);
    QByteArray out;
    out.reserve(content.size());
    qsizetype copied = 0;
    bool changed = false;
    std::vector<TToken> operands;
    std::optional<TTextObject> text;
    qsizetype textBegin = 0;
    bool textBroken = false;
    for (;;) {
        const TToken token = lexer.Next();
        if (token.Kind == TTokenKind::End)
            break;
        if (token.Kind == TTokenKind::Error)
            return keep();
        if (token.Kind != TTokenKind::Keyword) {
            operands.push_back(token);
            continue;
        }
        const QByteArrayView op = lexer.Text(token);
        if (op == "BI" || op == "ID" || op == "EI")
            return keep(); // inline image data is not tokens
        if (op == "BT") {
            if (text)
                return keep();
            text.emplace(lexer, widthsOf, use);
            textBegin = token.Begin;
            textBroken = !operands.empty();
        } else if (op == "ET") {
            if (!text)
                return keep();
            if (textBroken || !operands.empty()) {
                if (use)
                    use->Kept({});
            } else if (text->Changed()) {
                out += content.sliced(copied, textBegin - copied);
                out += text->Finish();
                copied = token.End;
                changed = true;
            }
            text.reset();
        } else if (text && !textBroken) {
            textBroken = !text->Take(op, operands);
        } else if (!text && (op == "Tj" || op == "TJ" || op == "'" || op == "\"")) {
            if (use)
                use->Kept({}); // text outside a text object
        }
        operands.clear();
    }
    if (text)
        return keep();
    if (!changed)
        return {};
    out += content.sliced(copied);
    return out;
}

} // namespace PdfTextRuns
