// Reads arbitrary bytes as RTF (Windows-1252), lays the text out with fixed-width fonts, writes
// it again and, for short inputs, draws it turned on a small picture.
//
// Nothing may crash or hang; runs hold no control characters but their own tab or line break;
// every line advances and every place is finite; what the writer writes reads back to the same
// paragraphs and colours.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "drawing/GdiPStuff.h"
#include "platform/codepage/CodePage.h"
#include "text/RtfDraw.h"
#include "text/RtfLayout.h"
#include "text/RtfReader.h"
#include "text/RtfWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Every character is Size x 10 twips wide.
class TFixedMeasurer : public TRTFMeasurer {
public:
    TRTFFontMetrics SelectFont(std::int32_t, std::uint8_t, TRTFVerticalKind Vertical, float Size) override
    {
        FSize = Vertical == TRTFVerticalKind::Normal ? Size : Size * 0.6f;
        return TRTFFontMetrics{16 * FSize, 4 * FSize, 23 * Size, 23 * FSize / 14, 10 * FSize};
    }
    float TextWidth(QStringView Text) override
    {
        qsizetype n = Text.size();
        while (n > 0 && Text[n - 1] == u' ')
            --n;
        return float(n) * 10 * FSize;
    }

private:
    float FSize = 12;
};

void CheckRuns(const TRTFDocument& d, qsizetype& characters, qsizetype& breaks)
{
    for (const TRTFParagraph& p : d.Paragraphs)
        for (const TRTFRun& r : p.Runs) {
            if (r.IsTab() || r.IsLineBreak()) {
                ++breaks;
                continue;
            }
            for (const QChar c : r.Text)
                Check(c.unicode() >= 0x20, "control character in a run");
            characters += r.Text.size();
            Check(r.Size > 0 && r.Size <= RTFLimits::MaxSize, "size out of range");
        }
}

void CheckLayout(const TRTFDocument& d, float width, qsizetype characters, qsizetype breaks)
{
    TFixedMeasurer measurer;
    const TRTFLayout layout = LayoutRTFParagraphs(d, width, measurer);
    Check(layout.Lines.size() <= size_t(characters + breaks + 2 * d.Paragraphs.size() + 1), "too many lines");
    Check(std::isfinite(layout.Height), "height not finite");
    float y = 0;
    for (const TRTFLine& line : layout.Lines) {
        Check(line.Height >= 0 && line.Top >= y - 1, "line goes back");
        y = line.Top;
        for (const TRTFPiece& p : line.Pieces)
            Check(std::isfinite(p.X) && std::isfinite(p.Top) && std::isfinite(p.Width), "piece not finite");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 1 || size > 16384)
        return 0;
    const float width = float(data[0] % 64) * 150 + 1;
    const QString text =
        CodePage::FromCp1252(QByteArrayView(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));

    const TRTFDocument document = ReadRTF(text);
    qsizetype characters = 0, breaks = 0;
    CheckRuns(document, characters, breaks);
    CheckLayout(document, width, characters, breaks);

    const TRTFDocument back = ReadRTF(WriteRTF(document));
    Check(JoinRTFRuns(back).Paragraphs == JoinRTFRuns(document).Paragraphs, "written paragraphs read back otherwise");
    Check(back.Colors == document.Colors, "written colours read back otherwise");

    if (size <= 400) {
        TGPBitmap bitmap(48, 48, TPixelFormat::Format32bppARGB);
        auto graphics = TMyGraphics::CreateBitmap(&bitmap);
        graphics->SetPageUnit(TUnit::Millimeter);
        graphics->SetPageScale(0.1f); // a world unit is 0.378 pixels
        graphics->TranslateTransform(63, 63);
        DrawRTFText(*graphics, text, TGPRectF{-60, -60, 120, 120}, TRTFVAlign(data[0] % 3), float(data[0] % 7) * 30);
    }
    return 0;
}
