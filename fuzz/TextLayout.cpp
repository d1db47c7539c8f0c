// Lays arbitrary single-byte texts out in Liberation Sans: as a block in a rectangle, into the
// strips of an ellipse, split per character, and short texts along an arc.
//
// Input: byte 0 bits 0-2 the horizontal alignment (taken modulo 5), bit 3 repeat, bit 4
// variable width, bit 5 descent, bits 6-7 the vertical alignment (modulo 3); bytes 1 and 2 the
// rectangle's width and height in steps of 4 units; byte 3 bits 0-1 the separator's length,
// bits 2-7 the em size (10 to 73 units); then the separator and the text, Windows-1252.
// Nothing may crash or hang; the position returned lies within the text; without repeat every
// character is drawn at most once (a hyphen glyph may follow each).
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "drawing/GdiPStuff.h"
#include "platform/codepage/CodePage.h"
#include "text/GPEnvelopeText.h"
#include "text/GPTextStuff.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int MarkerGroups(const TGPGraphicsPath& path)
{
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath group;
    int n = 0;
    while (it.NextMarker(&group) > 0)
        ++n;
    return n;
}

bool FiniteBounds(const TGPGraphicsPath& path)
{
    TGPRectF b;
    path.GetBounds(b);
    return std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 4 || size > 1024)
        return 0;
    const std::uint8_t horz = std::uint8_t((data[0] & 7) % 5);
    const bool repeat = data[0] & 8;
    const bool variableWidth = data[0] & 16;
    const bool descent = data[0] & 32;
    const std::uint8_t vert = std::uint8_t((data[0] >> 6) % 3);
    const float width = float(data[1]) * 4;
    const float height = float(data[2]) * 4;
    const size_t sepLength = std::min<size_t>(data[3] & 3, size - 4);
    const int em = 10 + (data[3] >> 2);
    const QString separator =
        CodePage::FromCp1252(QByteArrayView(reinterpret_cast<const char*>(data) + 4, qsizetype(sepLength)));
    const QString text = CodePage::FromCp1252(
        QByteArrayView(reinterpret_cast<const char*>(data) + 4 + sepLength, qsizetype(size - 4 - sepLength)));
    const int drawable = int(text.size());
    // The repeated text: every CR LF becomes the separator, and one more follows it.
    const int longest = int(text.size() + separator.size() * (text.count(QStringLiteral("\r\n")) + 1));

    TLogFont lf;
    lf.Height = -em;
    lf.Weight = LogFontValues::WeightNormal;
    lf.FaceName = QStringLiteral("Arial");

    TGPBlockText block;
    block.SetFont(lf);
    TGPGraphicsPath path;
    float lineHeight = 0;
    TGPRectF bounds;
    const int consumed = block.LayoutText(path, text, lineHeight, bounds, separator, repeat, variableWidth, descent,
                                          vert, horz, TGPRectF{-width / 2, -height / 2, width, height});
    Check(consumed >= 0 && consumed <= longest, "block position outside the text");
    Check(FiniteBounds(path), "block bounds not finite");
    const int groups = MarkerGroups(path);
    if (!repeat)
        Check(groups <= 2 * drawable, "block draws characters twice");

    TGPGraphicsPath danced;
    auto chars = TGPTextCharPaths::CreateFromPath(path, lineHeight, bounds, danced, {{1, -1}}, {-5, 5}, true, true);
    Check(chars->Count() == groups, "split lost or added characters");
    std::vector<TGPRectF> rects;
    chars->GetLineRects(rects, false);

    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(-width / 2, -height / 2, width, height);
    TGPEnvelopeText envelope(ellipse, 2.5f);
    envelope.SetFont(lf);
    TGPGraphicsPath inside;
    const int reached = envelope.LayoutEnvelope(inside, text, lineHeight, separator, repeat, variableWidth, horz == 4);
    Check(reached >= 0 && reached <= longest, "envelope position outside the text");
    Check(FiniteBounds(inside), "envelope bounds not finite");
    if (!repeat)
        Check(MarkerGroups(inside) <= 2 * drawable, "envelope draws characters twice");

    if (text.size() <= 12) {
        TGPBitmap bitmap(64, 64, TPixelFormat::Format32bppARGB);
        auto graphics = TMyGraphics::CreateBitmap(&bitmap);
        static const TGPFontFamily family(QStringLiteral("Arial"));
        TGPGraphicsPath arc;
        arc.AddArc(-width / 2, -height / 2, width, height, 180, 180);
        auto placed =
            TGPTextCharPaths::CreateOnPath(*graphics, horz % 3, variableWidth, 0, float(em), family, text, arc);
        Check(placed->Count() <= drawable, "curve placed more characters than the text has");
    }
    return 0;
}
