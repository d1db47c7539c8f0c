// The picture field: defaults, fields made from a file or a bitmap, the record of its three
// read branches, the bounds operations with and without align to picture, the fit-mode rules
// of the size setters, painting, the draft caption, the shadow and the drag outline.
#include "fields/FeldBild.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "document/LayoutBasis.h"
#include "drawing/BildInfo.h"
#include "fields/FieldKinds.h"
#include "text/FeldSchatten.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::FakeView;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

// A picture record as a document of that minor version wrote it (no data, a file name only,
// fit mode 3), the vignette part included.
void WritePictureAs(TWriter& w, int v, const QString& fileName)
{
    w.WriteInteger(0); // source, recording, picture number
    w.WriteInteger(0);
    w.WriteInteger(0);
    // This test reads the global major version, not v, so the caller must have set matching
    // ReadVersions before writing. ReadBranches pairs minor 10 with major 10, which leaves these
    // two strings out, and minor 15 with major 15, which writes them.
    if (ReadMajorVersion > 11) {
        w.WriteString(u"");
        w.WriteString(u"");
    }
    if (v >= 8)
        w.WriteBoolean(false); // no data
    w.WriteString(u"");
    w.WriteString(fileName);
    w.WriteInteger(3); // fit mode
    w.WriteBoolean(false);
    w.WriteInteger(0);
    w.WriteBoolean(false); // framed, width, colour, missing fill and colour
    // The frame width is an integer below 13 and a float from 13 on; the three values after it are
    // the same in both branches.
    if (v < 13) {
        w.WriteInteger(0);
        w.WriteInteger(0);
        w.WriteBoolean(false);
        w.WriteInteger(0);
    } else {
        w.WriteFloat(0);
        w.WriteInteger(0);
        w.WriteBoolean(false);
        w.WriteInteger(0);
    }
    w.WriteBoolean(true); // whole picture, crop, transparency
    for (int i = 0; i < 4; ++i)
        w.WriteInteger(0);
    w.WriteBoolean(false);
    w.WriteBoolean(true);
    w.WriteInteger(0);
    // Versions above 16 have two additional integers at separate places, this one and the 255
    // after the colour block. They can't be merged into one condition, because the block from 13
    // on lies between them.
    if (v > 16)
        w.WriteInteger(4);
    if (v >= 13) {
        w.WriteBoolean(false); // grey, offsets, contrast, brightness, saturation
        for (int x : {0, 0, 0, 0, 0, 256})
            w.WriteInteger(x);
    }
    if (v > 16)
        w.WriteInteger(255);
    w.WriteInteger(0); // effect and strength
    w.WriteInteger(50);
    w.WriteBoolean(false); // vignette
    w.WriteInteger(0);
    w.WriteInteger(0);
    w.WriteInteger(5);
    w.WriteInteger(17);
    w.WriteInteger(0);
    w.WriteInteger(0);
    // The vignette values above are written for every version; this tail follows from 19 on, so of
    // the versions in ReadBranches 21 and 22 have it.
    if (v >= 19) {
        w.WriteFloat(0.25);
        w.WriteFloat(0.25);
        w.WriteFloat(0.25);
        w.WriteBoolean(true);
    }
}

// Sets up a sheet, the program's own version numbers for reading and a temporary folder for each
// test. The fields point into FSheet's area without a view of their own; being locals of the test
// body, they are gone before the fixture's members are destroyed.
class FeldBild : public ::testing::Test {
protected:
    InstalledSheet FSheet; // area 1000 x 600, margins 30
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    QTemporaryDir FDir;
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // A picture file of one colour.
    QString PictureFile(const QString& name, int w, int h, QRgb colour = 0xFFFF0000)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = FDir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // stand in a function that returns one. The image format follows from the extension in the
        // name.
        EXPECT_TRUE(image.save(file));
        return file;
    }
    // Without a file name this gives an empty field, otherwise one that already holds the picture.
    // The size is set last and with the plain setters, which take it as given; SetBoundsWidth and
    // SetBoundsHeight could change the other side too, depending on the fit mode.
    std::unique_ptr<TFeldBild> Field(TGPPointF at, float w, float h, const QString& file = QString())
    {
        auto f = file.isEmpty() ? std::make_unique<TFeldBild>(Area(), at, nullptr)
                                : TFeldBild::CreateFromFile(file, at, nullptr, Area());
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
};


TEST_F(FeldBild, Defaults)
{
    TFeldBild f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftBild);
    EXPECT_EQ(f.GetTypeName(), "Bild");
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_EQ(f.HorzAlign, 1);
    EXPECT_EQ(f.VertAlign, 1);
    EXPECT_TRUE(f.AlignToPicture);
    EXPECT_FALSE(f.HasPicture());
    EXPECT_TRUE(f.IsNewField());
    EXPECT_EQ(PictureHorzAlignCaptions(), (QStringList{"am linken Rand", "zentriert", "am rechten Rand"}));
    EXPECT_EQ(PictureVertAlignCaptions(), (QStringList{"am oberen Rand", "zentriert", "am unteren Rand"}));
    EXPECT_TRUE(AlignToPictureCaption.startsWith("Alle Aktionen im Hauptfenster bei \"Position\""));
    RegisterFieldKinds();
    // CreateFieldOfType knows the picture field through RegisterFieldKinds, so the registration
    // has to come first.
    EXPECT_NE(dynamic_cast<TFeldBild*>(CreateFieldOfType(ftBild, nullptr).get()), nullptr);
}

TEST_F(FeldBild, MadeFromAFileOrABitmap)
{
    const QString file = PictureFile("hoch.png", 10, 20);
    auto f = TFeldBild::CreateFromFile(file, TGPPointF{50, 50}, nullptr, Area());
    EXPECT_TRUE(f->HasPicture());
    EXPECT_FALSE(f->IsNewField());
    // The path is cut off: the picture keeps the bare file name, which also serves as the field's
    // content text.
    EXPECT_EQ(f->Picture().FileName, "hoch.png");
    EXPECT_EQ(f->GetContentText(), "hoch.png");

    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    auto b = TFeldBild::CreateFromBitmap(bitmap, TGPPointF{50, 50}, nullptr, Area());
    EXPECT_TRUE(b->HasPicture());
    EXPECT_FALSE(b->IsNewField());
    // A bitmap has no file, so a fixed caption stands in for the name and the folder stays empty.
    EXPECT_EQ(b->Picture().FileName, "(über Zwischenablage)");
    EXPECT_TRUE(b->Picture().Folder.isEmpty());

    // A file that is no picture leaves the field empty.
    QFile junk(FDir.filePath("kaputt.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing flushes the bytes to disk; before that LoadPicture might find an empty file.
    junk.close();
    // b still holds the blue bitmap here. A failed load must report false and keep that picture
    // instead of clearing the field.
    EXPECT_FALSE(b->LoadPicture(junk.fileName()));
    EXPECT_TRUE(b->HasPicture()) << "the picture it had stays";
}

// --- record ---------------------------------------------------------------------------------------------------------

TEST_F(FeldBild, RecordRoundTrips)
{
    auto f = Field({100, 80}, 240, 120, PictureFile("bild.png", 4, 4));
    // All three values differ from the defaults (1, 1, true), so one that was not written or not
    // read back would show.
    f->HorzAlign = 2;
    f->VertAlign = 0;
    f->AlignToPicture = false;
    const QByteArray bytes = Record(*f);
    const QByteArray expected = Written([&](TWriter& w) {
        w.WriteInteger(0xFF03);
        // The qualified name bypasses the virtual call and writes the common part alone; a plain
        // call would write the whole picture field and repeat what follows.
        f->TFeldBasis::WriteToWriter(w);
        f->Picture().WriteToWriter(w);
        w.WriteInteger(2);
        w.WriteInteger(0);
        w.WriteBoolean(false);
    });
    EXPECT_EQ(bytes, expected);
    TReader r(bytes);
    // The type number is taken off the stream before ReadFromReader, which starts at the common
    // part.
    EXPECT_EQ(r.ReadInteger(), 0xFF03);
    TFeldBild g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    EXPECT_EQ(r.Position(), bytes.size());
    // Writing the copy again compares every recorded value at once, including those not checked
    // one by one below, such as VertAlign.
    EXPECT_EQ(Record(g), bytes);
    EXPECT_EQ(g.HorzAlign, 2);
    EXPECT_FALSE(g.AlignToPicture);
}

TEST_F(FeldBild, ReadBranches)
{
    struct Case {
        int minor;
        std::uint8_t horz, vert;
        bool align;
    };
    // Below 13 nothing follows the picture; 13 to 21 the alignments, align to picture off;
    // from 22 all three.
    const Case cases[] = {{10, 1, 1, true}, {15, 0, 2, false}, {21, 2, 0, false}, {22, 0, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        // The major version is capped at 19 while the minor runs on: minor 15 is read as 15/15,
        // minor 22 as 19/22.
        ReadVersions v(std::min(c.minor, 19), c.minor);
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteCommonRecordAs(w, c.minor);
            WritePictureAs(w, c.minor, QStringLiteral("fehlt.png"));
            if (c.minor >= 13) {
                w.WriteInteger(c.horz);
                w.WriteInteger(c.vert);
            }
            if (c.minor >= 22)
                w.WriteBoolean(c.align);
        });
        TFeldBild f(nullptr, TGPPointF{}, nullptr);
        // Starting from the opposite value shows that reading sets the flag even where the record
        // has none: for minor 10 it goes from false to true, for 15 from true to false.
        f.AlignToPicture = !c.align; // the record decides
        TReader r(bytes);
        f.ReadFromReader(r);
        // The position must be at the very end; a branch that read one value too few would leave
        // bytes over.
        EXPECT_EQ(r.Position(), bytes.size());
        EXPECT_EQ(f.HorzAlign, c.horz);
        EXPECT_EQ(f.VertAlign, c.vert);
        EXPECT_EQ(f.AlignToPicture, c.align);
        EXPECT_EQ(f.Picture().FileName, "fehlt.png");
        EXPECT_EQ(f.GetWidth(), 240);
    }
}

// --- bounds ----------------------------------------------------------------------------------------------------------

TEST_F(FeldBild, AlignLeftPutsThePictureOnTheMark)
{
    // A portrait picture fitted into a wide field: 100 wide, centred, 150 in from the frame.
    const QString file = PictureFile("portrait.png", 100, 200);
    auto f = Field({300, 100}, 400, 200, file);
    // The scale is the smaller of 400/100 and 200/200, so 1. The picture stays 100 wide, and half
    // of the spare 300 puts its left edge at 300 + 150 = 450.
    ASSERT_EQ(f->PictureRect(), (TGPRectF{450, 100, 100, 200}));
    EXPECT_EQ(f->GetBoundsLeft(), 450);
    EXPECT_EQ(f->GetBoundsWidth(), 100);
    EXPECT_EQ(f->GetCenterX(), 500);
    EXPECT_EQ(f->GetBoundsRight(), 550);
    // The picture has to go from 450 to the mark at 30, and the whole field moves with it by -420:
    // the frame lands at 300 - 420 = -120.
    f->AlignLeft(false);
    EXPECT_EQ(f->GetBoundsLeft(), 30) << "the picture's edge lies on the margin mark";
    EXPECT_EQ(f->FieldRect().X, -120) << "the frame reaches beyond it";
    EXPECT_EQ(f->HorzAlign, 1);

    // With the text flag the picture moves to the field's left: the frame lands on the mark.
    auto g = Field({300, 100}, 400, 200, file);
    g->AlignLeft(true);
    // The flag changes the alignment inside the frame as well. Picture and frame then share their
    // left edge, which is why both stand at 30.
    EXPECT_EQ(g->HorzAlign, 0);
    EXPECT_EQ(g->GetBoundsLeft(), 30);
    EXPECT_EQ(g->FieldRect().X, 30);

    // Right and bottom: the picture's far edges on the marks (970 and 570).
    auto h = Field({300, 100}, 400, 200, file);
    h->AlignRight(false);
    EXPECT_EQ(h->GetBoundsRight(), 970);
    // Top alignment and a taller frame change how the picture lies in it, yet its lower edge, not
    // the frame's, must meet the mark.
    h->VertAlign = 0;
    h->SetHeight(300);
    h->AlignBottom(false);
    EXPECT_EQ(h->GetBoundsBottom(), 570);
    h->AlignHCenter(false);
    EXPECT_EQ(h->GetCenterX(), 500);
}

TEST_F(FeldBild, AlignToPictureOffActsOnTheFrame)
{
    auto f = Field({300, 100}, 400, 200, PictureFile("p.png", 100, 200));
    // With the flag off the bounds are those of the frame although a picture is loaded: left 300
    // instead of 450, width 400 instead of 100.
    f->AlignToPicture = false;
    EXPECT_EQ(f->GetBoundsLeft(), 300);
    EXPECT_EQ(f->GetBoundsWidth(), 400);
    EXPECT_EQ(f->GetCenterY(), 200);
    f->SetBoundsLeft(100);
    EXPECT_EQ(f->FieldRect().X, 100);
    f->SetBoundsWidth(250);
    EXPECT_EQ(f->GetWidth(), 250);
    // The height stays at 200: without align to picture, the fit mode does not tie one side to the
    // other.
    EXPECT_EQ(f->GetHeight(), 200);
    f->AlignLeft(false);
    EXPECT_EQ(f->FieldRect().X, 30);
    // A field without a picture answers for its frame as well.
    auto empty = Field({300, 100}, 400, 200);
    // AlignToPicture is still on by default here; with no picture, PictureRect is the frame
    // itself, so the bounds fall back to it.
    EXPECT_EQ(empty->GetBoundsLeft(), 300);
    EXPECT_EQ(empty->PictureRect(), (TGPRectF{300, 100, 400, 200}));
}

TEST_F(FeldBild, SizeSettersFollowTheFitMode)
{
    // The picture is 100 x 200 (half as wide as high).
    struct Case {
        int mode;
        float w, h;    // the field before
        bool setWidth; // else the height
        float value;
        float newW, newH;
    };
    // A bounds size is the picture's size. Where the set side governs the scale, the other side
    // stays: fmOptimal at 400x200 is fitted to the height, so height 300 leaves width 400. Where
    // the other side governs, it must follow: width 300 needs height 300 * 200 / 100 = 600. fmFill
    // covers the frame, so the governing side is the opposite one: at 400x200 it is the width, and
    // height 300 gives width 150. fmOriginal ties neither side.
    const Case cases[] = {
        {fmHeight, 400, 200, true, 300, 300, 600},   {fmOriginal, 400, 200, true, 300, 300, 200},
        {fmWidth, 400, 200, false, 300, 150, 300},   {fmWidth, 400, 200, true, 300, 300, 200},
        {fmOptimal, 400, 200, true, 300, 300, 600},                                              // fitted to the height
        {fmOptimal, 400, 200, false, 300, 400, 300}, {fmOptimal, 50, 200, false, 300, 150, 300}, // fitted to the width
        {fmOptimal, 50, 200, true, 80, 80, 200},     {fmFill, 400, 200, false, 300, 150, 300},
        {fmFill, 400, 200, true, 300, 300, 200},     {fmFill, 50, 200, true, 80, 80, 160},
    };
    const QString file = PictureFile("halb.png", 100, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.w << "x" << c.h << " set "
                                        << (c.setWidth ? "width " : "height ") << c.value);
        auto f = Field({100, 100}, c.w, c.h, file);
        // The mode is set after the frame has its starting size, so the one call below is what it
        // acts on.
        f->Picture().FitMode = std::uint8_t(c.mode);
        if (c.setWidth)
            f->SetBoundsWidth(c.value);
        else
            f->SetBoundsHeight(c.value);
        EXPECT_FLOAT_EQ(f->GetWidth(), c.newW);
        EXPECT_FLOAT_EQ(f->GetHeight(), c.newH);
    }
}

// --- painting -------------------------------------------------------------------------------------------------------

TEST_F(FeldBild, PaintsThePictureWithItsAlignment)
{
    auto f = Field({100, 50}, 200, 100, PictureFile("rot.png", 100, 200));
    const QImage centred = Painted(*f);
    EXPECT_EQ(PixelAt(centred, 200, 100), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(centred, 180, 100), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(centred, 150, 100), 0xFFFFFFFFu) << "50 wide in the middle of 200";
    // The picture, 50 wide, now spans 100 to 150 instead of 175 to 225, so x 120 turns red and x
    // 200, red before, is white.
    f->HorzAlign = 0;
    const QImage left = Painted(*f);
    EXPECT_EQ(PixelAt(left, 120, 100), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(left, 200, 100), 0xFFFFFFFFu);

    // A global switch that other tests would inherit. It is reset right after painting and before
    // any check, so that nothing can leave the test with it still on.
    FieldDraftPaint = true;
    const QImage draft = Painted(*f);
    FieldDraftPaint = false;
    // This point lies inside the left-aligned picture, 2 in from its corner, and would be red in a
    // normal paint.
    EXPECT_EQ(PixelAt(draft, 102, 52), 0xFFC0C0C0u) << "the silver box instead of the picture";
    EXPECT_NE(PixelAt(draft, 120, 100), 0xFFFF0000u);
}

TEST_F(FeldBild, ShadowOfTheVisiblePicture)
{
    auto f = Field({100, 50}, 200, 100, PictureFile("rot.png", 100, 200));
    f->Shadow().Kind = saSchatten;
    f->Shadow().Width = 20;
    f->Shadow().HardShadow = true;
    const QImage img = Painted(*f);
    // The picture covers 175..225 x 50..150; its shadow lies 20 further right and down.
    EXPECT_NE(PixelAt(img, 235, 160), 0xFFFFFFFFu);
    // The picture's shadow ends at 245, while a shadow of the frame (100 to 300) would reach 320
    // and cover this point. At y 160 the point also lies below the frame, so nothing else can
    // colour it.
    EXPECT_EQ(PixelAt(img, 260, 160), 0xFFFFFFFFu) << "no shadow of the frame";
    EXPECT_EQ(PixelAt(img, 200, 100), 0xFFFF0000u);
}

TEST_F(FeldBild, DragOutlineOfThePicture)
{
    FakeView view(500, 400, 1.0);
    auto f = Field({100, 50}, 200, 100, PictureFile("rot.png", 100, 200));
    f->SetView(&view);
    f->SetSelected(true);
    // QImage shares its pixels until one copy is written to, so this keeps the state before the
    // outline at no cost.
    const QImage before = view.Image;
    f->DrawEditOutline(false);
    int changed = 0;
    // Column 175 is the picture's left edge: 100 + (200 - 50) / 2. The 80 rows stay clear of the
    // corners, and since the line is dashed only a part of them has to change.
    for (int y = 60; y < 140; ++y)
        changed += view.Image.pixel(175, y) != before.pixel(175, y);
    EXPECT_GT(changed, 20) << "the dashed left edge of the picture";
    // Inside the frame but left of the picture: the outline must leave it alone.
    EXPECT_EQ(view.Image.pixel(110, 100), before.pixel(110, 100));
    // Drawing the same outline a second time must take it away again, pixel for pixel; a drag
    // would otherwise leave traces behind.
    f->DrawEditOutline(false);
    EXPECT_EQ(view.Image, before);
    // Detaches the field from the view while both still exist.
    f->SetView(nullptr);
}

} // namespace
