// Merging the glyph-by-glyph text of the platform's PDF writer into one show command per line.
#include "platform/printing/PdfTextRuns.h"

#include "platform/printing/PdfObjects.h"

#include <cmath>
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
    static const char* const ops[] = {"gs", "cs", "CS", "sc", "scn", "SC", "SCN", "g", "G", "rg", "RG",
                                      "k", "K", "w", "J", "j", "M", "d", "ri", "i", "BDC", "BMC",
                                      "EMC", "MP", "DP", "TL", "Tw", "Tr", "Ts"};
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

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The two-byte codes of a hex string (with its brackets); false unless it holds whole codes.
bool GlyphCodes(QByteArrayView text, std::vector<int>& codes)
{
    codes.clear();
    int code = 0, digits = 0;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const int v = HexValue(text[i]);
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

void AppendCode(QByteArray& out, int code)
{
    static const char hex[] = "0123456789ABCDEF";
    const char four[4] = {hex[(code >> 12) & 15], hex[(code >> 8) & 15], hex[(code >> 4) & 15], hex[code & 15]};
    out.append(four, 4);
}

// One text object (BT ... ET) written again.
class TTextObject {
public:
    TTextObject(const TLexer& lexer, const TWidthsOf& widthsOf) : FLexer(lexer), FWidthsOf(widthsOf) {}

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
            FWidths = FWidthsOf(FLexer.Text(operands[0]));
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
        if (FInRun && FLineY == FRunY) {
            FChanged = true; // two show commands become one
            const double correction = std::round((FPen - FLineX) / unit);
            if (correction != 0) {
                if (std::fabs(correction) > 1e9)
                    return false;
                FRun += '>';
                FRun += QByteArray::number(qint64(correction));
                FRun += '<';
                FCorrected = true;
                FPen -= correction * unit;
            }
        } else {
            Flush();
            Start();
        }
        for (const int code : FCodes) {
            FPen += (FWidths->Of(code) * FSize / 1000 + FCharSpacing) * FScale;
            AppendCode(FRun, code);
        }
        return true;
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
        FRun = "<";
    }

    void Flush()
    {
        if (!FInRun)
            return;
        FInRun = false;
        if (FCorrected)
            FOut += '[';
        FOut += FRun;
        FOut += FCorrected ? ">] TJ\n" : "> Tj\n";
    }

    const TLexer& FLexer;
    const TWidthsOf& FWidthsOf;
    QByteArray FOut = "BT\n";
    const TGlyphWidths* FWidths = nullptr;
    double FSize = 0, FScale = 1, FCharSpacing = 0;
    double FLineX = 0, FLineY = 0; // the line position the original moves reach
    double FEmitX = 0, FEmitY = 0; // the line position the written moves reach
    bool FInRun = false, FCorrected = false, FChanged = false;
    double FRunY = 0, FPen = 0;
    QByteArray FRun;
    std::vector<int> FCodes;
};

} // namespace

QByteArray Merge(QByteArrayView content, const TWidthsOf& widthsOf)
{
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
            return {};
        if (token.Kind != TTokenKind::Keyword) {
            operands.push_back(token);
            continue;
        }
        const QByteArrayView op = lexer.Text(token);
        if (op == "BI" || op == "ID" || op == "EI")
            return {}; // inline image data is not tokens
        if (op == "BT") {
            if (text)
                return {};
            text.emplace(lexer, widthsOf);
            textBegin = token.Begin;
            textBroken = !operands.empty();
        } else if (op == "ET") {
            if (!text)
                return {};
            if (!textBroken && operands.empty() && text->Changed()) {
                out += content.sliced(copied, textBegin - copied);
                out += text->Finish();
                copied = token.End;
                changed = true;
            }
            text.reset();
        } else if (text && !textBroken) {
            textBroken = !text->Take(op, operands);
        }
        operands.clear();
    }
    if (!changed || text)
        return {};
    out += content.sliced(copied);
    return out;
}

} // namespace PdfTextRuns
