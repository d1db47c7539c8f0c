// Frames compared with reference pictures that a person has looked at: the 17 corner styles, the
// picture bands (flat, raised, sunk; coloured and textured), character and metafile symbol frames
// with size variations, a pattern frame whose colour sequence runs round the corners, and the
// sketches of the frame dialog's lists (corner styles, pattern rows).
#include "FrameTestSupport.h"

#include "BuildPaths.h"
#include "FieldFakes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/ZanCanvas.h"
#include "fields/frame/FrameElements.h"
#include "fields/frame/FrameSketches.h"

#include <QPainter>

#include <gtest/gtest.h>

using FrameTest::Frame;

namespace {

class FrameReference : public ::testing::Test {
protected:
    FieldTest::InstalledSheet FSheet;
};

// Several frames in cells of one picture.
QImage Sheet(int width, int height, const std::vector<std::pair<TFeldRahmen*, TGPRectF>>& frames)
{
    return DocTest::Render(width, height, [&](TMyGraphics& g) {
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        for (const auto& [frame, rect] : frames)
            frame->PaintFrame(g, rect);
    });
}

TEST_F(FrameReference, TheSeventeenCornerStyles)
{
    // Six a row: an outer dark blue row and an inner red one of the same style over a pale
    // yellow fill under the frame.
    std::vector<std::unique_ptr<TFeldRahmen>> frames;
    std::vector<std::pair<TFeldRahmen*, TGPRectF>> cells;
    for (int style = 0; style < CornerStyleCount; ++style) {
        auto f = Frame(raLinien);
        const auto s = std::uint8_t(style);
        f->LineRows = {{0x800000, 255, 3, 6, s, 30}, {0x0000C0, 255, 2, 0, s, 20}};
        f->Fill().SetSolidColor(0xFFFFF0A0);
        f->Fill().Active = true;
        cells.push_back({f.get(), TGPRectF{float(10 + style % 6 * 130), float(10 + style / 6 * 100), 120, 90}});
        frames.push_back(std::move(f));
    }
    EXPECT_TRUE(TestSupport::MatchesReference(Sheet(790, 310, cells), QStringLiteral("fields/frame_corner_styles")));
}

TEST_F(FrameReference, FlatRaisedAndSunkBands)
{
    const QString shared = QStringLiteral(TAFELWERK_RESOURCE_DIR) + "/Gemeinsame Dateien/";
    GPTextures().LoadFolder(shared + QString::fromUtf8("Füllmuster"), {"png", "bmp"});
    std::vector<std::unique_ptr<TFeldRahmen>> frames;
    std::vector<std::pair<TFeldRahmen*, TGPRectF>> cells;
    for (int i = 0; i < 6; ++i) {
        auto f = Frame(raBilder);
        f->BevelStyle = std::uint8_t(i % 3);
        f->BandWidth = 28;
        f->BandColour = 0xB07840; // a steel blue
        if (i >= 3) {
            f->BandFill = 2;
            f->SetTextureName(QStringLiteral("Holz"));
        }
        f->Fill().SetSolidColor(0xFFF4F4F4);
        f->Fill().Active = true;
        cells.push_back({f.get(), TGPRectF{float(10 + i % 3 * 200), float(10 + i / 3 * 150), 180, 130}});
        frames.push_back(std::move(f));
    }
    ASSERT_NE(frames[3]->TextureImage(), nullptr);
    EXPECT_TRUE(TestSupport::MatchesReference(Sheet(610, 310, cells), QStringLiteral("fields/frame_bands")));
}

// An enhanced metafile of a red disc with a dark blue square in it.
QByteArray DiscEmf()
{
    using namespace MetafileBytes;
    const QByteArray records = EmfRecord(39, {1, 0, Rgb(220, 30, 30), 0}) + EmfRecord(37, {1})
        + EmfRecord(37, {0x80000008}) + EmfRecord(42, {0, 0, 100, 100}) // ellipse
        + EmfRecord(39, {2, 0, Rgb(20, 30, 120), 0}) + EmfRecord(37, {2}) + EmfRecord(43, {35, 35, 65, 65});
    return Emf96(records, 100, 100);
}

TEST_F(FrameReference, SymbolFramesWithSizeVariations)
{
    // Wingdings flowers getting smaller towards the middles, turned along the sides; Wingdings
    // stars growing clockwise, upright; an EMF disc growing towards the middles.
    auto flowers = Frame(raSymbole);
    flowers->SymbolFont = {QStringLiteral("Wingdings"), 18, 0x208000, 0x7B};
    flowers->SizeVariation = rsvIKleiner;
    flowers->MinSizePercent = 40;
    auto stars = Frame(raSymbole);
    stars->SymbolFont = {QStringLiteral("Wingdings"), 16, 0x0000C0, 0xAB};
    stars->SizeVariation = rsvWGroesser;
    stars->TurnSymbols = false;
    stars->MinSizePercent = 30;
    auto discs = Frame(raSymbole);
    discs->SymbolKind = 1;
    discs->SetSymbolGrafikH(DiscEmf(), 45, 45);
    discs->SizeVariation = rsvIGroesser;
    discs->MinSizePercent = 40;
    discs->FixedDistance = true;
    const QImage image = Sheet(940, 330,
                               {{flowers.get(), TGPRectF{10, 10, 300, 310}},
                                {stars.get(), TGPRectF{320, 10, 300, 310}},
                                {discs.get(), TGPRectF{630, 10, 300, 310}}});
    EXPECT_TRUE(TestSupport::MatchesReference(image, QStringLiteral("fields/frame_symbols")));
}

TEST_F(FrameReference, PatternFrameWithAColourSequence)
{
    auto f = Frame(raMuster);
    TRMusterInfo wave;
    wave.PatternType = 0;
    wave.Thickness = 6;
    wave.OuterHeight = 14;
    wave.InnerHeight = 14;
    wave.PatternLength = 60;
    wave.Dynamic = true;
    wave.PartPercent = {5, 20, 5, 20, 5, 20, 5, 20};
    wave.Slopes = {3, 4, 3, 4};
    wave.Gap = 10;
    wave.Gradient = true;
    wave.Colours = {0x0000FF, 0x00C0FF, 0x00C000, 0xFF8000};
    wave.ColourDistance = 120;
    TRMusterInfo zigzag;
    zigzag.PatternType = 0;
    zigzag.Colour = 0x404040;
    zigzag.Thickness = 2;
    zigzag.OuterHeight = 8;
    zigzag.InnerHeight = 0;
    zigzag.PatternLength = 30;
    zigzag.Dynamic = true;
    zigzag.PartPercent = {0, 50, 0, 50, 0, 0, 0, 0};
    f->PatternRows = {wave, zigzag};
    EXPECT_TRUE(TestSupport::MatchesReference(Sheet(520, 380, {{f.get(), TGPRectF{10, 10, 500, 360}}}),
                                              QStringLiteral("fields/frame_pattern_colours")));
}

TEST_F(FrameReference, TheDialogSketches)
{
    // The corner-style list: 17 items of 96 x 22 in two columns, the selected look (white on
    // dark blue) on style 5.
    QImage image(420, 270, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFD0D0D0);
    {
        QPainter painter(&image);
        for (int style = 0; style < CornerStyleCount; ++style) {
            const QRect item(4 + style / 9 * 100, 4 + style % 9 * 24, 96, 22);
            const bool selected = style == 5;
            DrawCornerSketch(painter, item, style, selected ? QColor(0, 0, 128) : QColor(Qt::white),
                             selected ? QColor(Qt::white) : QColor(Qt::black));
        }
        // The pattern rows' samples: 60 x 12 mm drawn into 200 x 40 pixels each.
        TRMusterInfo wave; // the default row: steps out and in
        TRMusterInfo curves;
        curves.Colour = 0xC00000;
        curves.Thickness = 4;
        curves.OuterHeight = curves.InnerHeight = 20;
        curves.PatternLength = 120;
        curves.PartPercent = {5, 20, 5, 20, 5, 20, 5, 20};
        curves.Slopes = {3, 4, 9, 9};
        TRMusterInfo teeth;
        teeth.PatternType = 2;
        teeth.Colour = 0x0080FF;
        teeth.Thickness = 6;
        teeth.OuterHeight = 30;
        teeth.InnerHeight = 0;
        teeth.PatternLength = 80;
        teeth.PartPercent = {10, 15, 10, 15, 10, 15, 10, 15};
        teeth.Slopes = {1, 1, 2, 2};
        int y = 4;
        for (const TRMusterInfo* row : {&wave, &curves, &teeth}) {
            TZanCanvas canvas(1);
            canvas.BeginDraw(600, 120, 254, clWhite);
            DrawMusterPreview(canvas, TGPRectF{0, 0, 600, 120}, *row);
            canvas.DrawTo(painter, TRect{210, y, 410, y + 40});
            y += 48;
        }
    }
    EXPECT_TRUE(TestSupport::MatchesReference(image, QStringLiteral("fields/frame_sketches")));
}

} // namespace
