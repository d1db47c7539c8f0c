/*
 * Lays out and draws a button's glyph and caption, and owns the picture sets that glyphs can come
 * from. The sets live in one static struct that is filled on first demand between
 * StartImageButtons and EndImageButtons. Drawing runs from measuring the caption, through
 * PlaceGlyphAndText, which works on plain sizes, to painting glyph and text at the resulting
 * spots. Since the caption is measured in the painter's font, a caller has to set the font before
 * the layout starts.
 */
#include "controls/ImageButtons.h"

#include "controls/ButtonGlyphs.h"
#include "controls/MyImgList.h"
#include "platform/resources/Resources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <memory>

namespace {

// Cuts a strip of equally wide pictures into the list.
void AddStrip(TImageList& list, const QImage& strip)
{
    // Columns left over at the right that are too few for a whole picture are dropped: a strip 100
    // wide cut at 18 gives five pictures and ignores the last 10 columns.
    for (int x = 0; x + list.Width() <= strip.width(); x += list.Width())
        list.AddImageCopy(strip.copy(x, 0, list.Width(), list.Height()));
    list.Change();
}

// Turns a missing picture into an exception, so that MadeSets stops before it stores a half-filled
// set.
QImage StripResource(const QString& name)
{
    const QImage strip = ResourceImage(name);
    if (strip.isNull())
        throw EResNotFound(name);
    return strip;
}

// The sets, drawn when first asked for.
struct TBuiltInSets {
    std::unique_ptr<TImageList> Images18;
    std::unique_ptr<TImageList> Images18Disabled;
    std::unique_ptr<TMyImageList> Images22;
    std::unique_ptr<TMyImageList> Images32;
};

bool ImageButtonsStarted = false;

TBuiltInSets& BuiltInSets()
{
    static TBuiltInSets sets;
    return sets;
}

// The sets once started, drawn on the first call; nullptr outside the start and the end.
TBuiltInSets* MadeSets()
{
    if (!ImageButtonsStarted)
        return nullptr;
    TBuiltInSets& sets = BuiltInSets();
    // Images18 stands for the whole group, so it is stored last. The lists are built in locals
    // first: if a resource is missing, the exception leaves the struct untouched, and the next
    // call tries again from the start.
    if (!sets.Images18) {
        auto images18 = std::make_unique<TImageList>(18, 18);
        AddStrip(*images18, StripResource(QStringLiteral("BM_DEFBUTTONS_E")));
        auto disabled18 = std::make_unique<TImageList>(18, 18);
        AddStrip(*disabled18, StripResource(QStringLiteral("BM_DEFBUTTONS_D")));
        auto images22 = std::make_unique<TMyImageList>(22, 22);
        LoadResourceImages(*images22, QStringLiteral("STDIMAGE22E"), 76);
        auto images32 = std::make_unique<TMyImageList>(32, 32);
        LoadResourceImages(*images32, QStringLiteral("STDIMAGE32E"), 76);
        sets.Images18Disabled = std::move(disabled18);
        sets.Images22 = std::move(images22);
        sets.Images32 = std::move(images32);
        sets.Images18 = std::move(images18);
    }
    return &sets;
}

} // namespace

TImageList* BuiltInImages18()
{
    TBuiltInSets* sets = MadeSets();
    return sets ? sets->Images18.get() : nullptr;
}

TImageList* BuiltInImages18Disabled()
{
    TBuiltInSets* sets = MadeSets();
    return sets ? sets->Images18Disabled.get() : nullptr;
}

TMyImageList* BuiltInImages22()
{
    TBuiltInSets* sets = MadeSets();
    return sets ? sets->Images22.get() : nullptr;
}

TMyImageList* BuiltInImages32()
{
    TBuiltInSets* sets = MadeSets();
    return sets ? sets->Images32.get() : nullptr;
}

void StartImageButtons()
{
    if (ImageButtonsStarted)
        return;
    RegisterButtonGlyphResources();
    ImageButtonsStarted = true;
}

// Frees the lists, so pointers obtained earlier are dangling from here on. Callers should fetch a
// set anew at each use, as they then get nullptr instead.
void EndImageButtons()
{
    BuiltInSets() = TBuiltInSets();
    ImageButtonsStarted = false;
}

// Across the layout axis both parts are centred separately, with an odd remainder rounded up: a
// glyph 18 high in a face 25 high starts at (25 - 18 + 1) / 2 = 4. Along the axis, margin and
// spacing are first resolved to pixels and then counted from the side where the glyph sits.
TGlyphPlacement PlaceGlyphAndText(QSize cs, QSize gs, QSize ts, TButtonLayout layout, int margin, int spacing)
{
    TGlyphPlacement result;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    if (horizontal) {
        result.glyph.setY((cs.height() - gs.height() + 1) / 2);
        result.text.setY((cs.height() - ts.height() + 1) / 2);
    } else {
        result.glyph.setX((cs.width() - gs.width() + 1) / 2);
        result.text.setX((cs.width() - ts.width() + 1) / 2);
    }
    // A lone glyph or caption needs no gap. This also overrides the special spacings -1 and -2, so
    // margin -1 then simply centres the one part.
    if (ts.width() == 0 || gs.width() == 0)
        spacing = 0;

    // Along the layout axis.
    const int c = horizontal ? cs.width() : cs.height();
    const int g = horizontal ? gs.width() : gs.height();
    const int t = horizontal ? ts.width() : ts.height();
    if (margin == -1) {
        if (spacing == -1) {
            // Three equal gaps: face 125, glyph 18 and text 40 leave 67, so margin and spacing
            // become 22 each.
            margin = (c - (g + t)) / 3;
            spacing = margin;
        } else {
            // With spacing 4 the same sizes give (125 - 62 + 1) / 2 = 32: glyph at 32, text at 54.
            margin = (c - (g + spacing + t) + 1) / 2;
        }
    } else if (spacing == -1) {
        // Centres the text in what the glyph leaves free: with margin 5, (125 - 23 - 40) / 2 = 31
        // puts the text at 54, with 31 after it.
        spacing = ((c - (margin + g)) - t) / 2;
    } else if (spacing == -2) {
        // With margin 5 this gives 42 - 5 - 18 = 19, so the text starts at 42, centred in the
        // face. A wide text makes the spacing negative and overlaps the glyph.
        spacing = (c - t) / 2 - margin - g;
    }

    int glyphPos = 0;
    int textPos = 0;
    switch (layout) {
    case blGlyphLeft:
    case blGlyphTop:
        glyphPos = margin;
        textPos = margin + g + spacing;
        break;
    case blGlyphRight:
    case blGlyphBottom:
        glyphPos = c - margin - g;
        textPos = glyphPos - spacing - t;
        break;
    }
    if (horizontal) {
        result.glyph.setX(glyphPos);
        result.text.setX(textPos);
    } else {
        result.glyph.setY(glyphPos);
        result.text.setY(textPos);
    }
    return result;
}

void CalcGlyphLayout(QPainter& painter, const IImageList* images, int imageIndex, const QRect& client, QPoint offset,
                     const QString& caption, TButtonLayout layout, int margin, int spacing, bool wordWrap,
                     QPoint& glyphPos, QRect& textBounds)
{
    QSize gs(0, 0);
    if (images && imageIndex >= 0)
        gs = QSize(images->Width(), images->Height());
    else if (!images && imageIndex >= 5)
        gs = QSize(imageIndex, imageIndex);

    QSize ts(0, 0);
    if (caption.isEmpty()) {
        textBounds = QRect(0, 0, 0, 0);
    } else {
        int available = client.width();
        int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
        if (wordWrap) {
            flags |= Qt::TextWordWrap;
            if (images)
                available -= images->Width();
        }
        const QFontMetrics metrics(painter.font());
        // Only the size of the measured rectangle is kept, as the position comes from the
        // placement. The width is held at 0 or more because a list wider than the face would make
        // it negative.
        const QRect measured = metrics.boundingRect(QRect(0, 0, std::max(available, 0), 0), flags, caption);
        ts = QSize(measured.width(), measured.height());
        textBounds = QRect(0, 0, ts.width(), ts.height());
    }

    const TGlyphPlacement place = PlaceGlyphAndText(client.size(), gs, ts, layout, margin, spacing);
    glyphPos = place.glyph + client.topLeft() + offset;
    textBounds.translate(place.text + client.topLeft() + offset);
}

void DrawGlyph(QPainter& painter, const IImageList* images, int imageIndex, bool enabledLook, QPoint glyphPos)
{
    if (!images || imageIndex < 0 || images->Width() == 0 || images->Height() == 0)
        return;
    images->Draw(painter, glyphPos.x(), glyphPos.y(), imageIndex, enabledLook);
}

void DrawButtonText(QPainter& painter, const QString& caption, bool wordWrap, int state, const QRect& textBounds)
{
    if (caption.isEmpty())
        return;
    int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    painter.save();
    // The text in the pen's colour; disabled in the palette's disabled text colour.
    if (state == 1)
        painter.setPen(QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textBounds, flags, caption);
    painter.restore();
}

// The font must not change between measuring and drawing, or the text no longer fits textBounds.
// Spacing comes before margin here but after it in CalcGlyphLayout; both are int, so the compiler
// won't notice a swap.
void DrawGlyphAndText(QPainter& painter, const IImageList* images, int imageIndex, QRect& textBounds, bool enabledLook,
                      int state, bool wordWrap, int spacing, int margin, TButtonLayout layout, const QString& caption,
                      QPoint offset, const QRect& client)
{
    QPoint glyphPos;
    CalcGlyphLayout(painter, images, imageIndex, client, offset, caption, layout, margin, spacing, wordWrap, glyphPos,
                    textBounds);
    DrawGlyph(painter, images, imageIndex, enabledLook, glyphPos);
    DrawButtonText(painter, caption, wordWrap, state, textBounds);
}
