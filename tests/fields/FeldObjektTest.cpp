// The OLE object field: defaults, the record with its has-object flag, the objects' opaque bytes
// as side data of a document and inline in groups, copying, and the placeholder drawn in place
// of the object.
#include "fields/FeldObjekt.h"

#include "CompoundFileBytes.h"
#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "OleFixture.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "document/Felder.h"
#include "fields/FieldKinds.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/ole/OlePicture.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using CompoundFileBytes::CompoundFile;
using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::CountPixels;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

// A saved object as a container writes it: a short header, then the compound file.
QByteArray SavedObject(int sectors, char fill)
{
    return QByteArray(24, 'V') + CompoundFile(sectors, fill);
}

// Byte 0x0A, the 32-bit length, the bytes.
QByteArray InlineBlock(const QByteArray& bytes)
{
    return Written([&](TWriter& w) { w.WriteBinary(bytes); });
}

QByteArray TypedData(const TFelder& list)
{
    return Written([&](TWriter& w) { list.WriteToWriter(w); });
}

QByteArray SideData(const TFelder& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    list.WriteSideData(buffer);
    return bytes;
}

// Reads typed data and side data as a document does, to the end.
void ReadDocumentList(TFelder& list, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    {
        // The reader's life ends with this block, because the side data is taken straight from the
        // buffer: by then the buffer has to stand right behind the typed data, however far the
        // reader fetched ahead.
        TReader reader(buffer, 1024);
        list.ReadFromReader(reader);
    }
    list.ReadSideData(buffer);
    EXPECT_TRUE(buffer.atEnd());
}

// The kinds are not registered here: tests that build fields by type, through a list, a group
// member or CreateFieldOfType, call RegisterFieldKinds first. Area() gives the fields the sheet's
// area, which lives as long as the test.
class FeldObjekt : public ::testing::Test {
protected:
    InstalledSheet FSheet;
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    std::unique_ptr<TFeldObjekt> Field(TGPPointF at, float w, float h)
    {
        auto f = std::make_unique<TFeldObjekt>(Area(), at, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
    // A field holding a saved object of two sectors filled with the letter.
    std::unique_ptr<TFeldObjekt> ObjectField(char fill)
    {
        auto f = Field({10, 10}, 100, 100);
        f->LoadOleObject(SavedObject(2, fill));
        return f;
    }
    static TFeldObjekt& Object(const TFelder& list, int index)
    {
        return dynamic_cast<TFeldObjekt&>(*list.GetItem(index));
    }
    // Reads the record (tag first) into a new field.
    static std::unique_ptr<TFeldObjekt> ReadBack(const QByteArray& bytes)
    {
        auto f = std::make_unique<TFeldObjekt>(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), 0xFF08);
        f->ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        return f;
    }
};


TEST_F(FeldObjekt, Defaults)
{
    TFeldObjekt f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftObjekt);
    EXPECT_EQ(f.GetTypeName(), "Objekt");
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_FALSE(f.HasFill());
    EXPECT_FALSE(f.Stretch);
    EXPECT_FALSE(f.HasOleObject());
    EXPECT_FALSE(f.OleObjectInRecord());
    EXPECT_EQ(NoObjectCaption, "Kein Objekt verfügbar!");
    RegisterFieldKinds();
    EXPECT_NE(dynamic_cast<TFeldObjekt*>(CreateFieldOfType(ftObjekt, nullptr).get()), nullptr);
}

TEST_F(FeldObjekt, RecordSaysWhetherAnObjectFollows)
{
    for (bool holding : {false, true}) {
        auto f = Field({100, 80}, 240, 120);
        f->Stretch = true;
        if (holding)
            f->LoadOleObject(SavedObject(2, 'A'));
        const QByteArray bytes = Record(*f);
        const QByteArray expected = Written([&](TWriter& w) {
            w.WriteInteger(0xFF08);
            // The qualified call writes the base class's part alone; a virtual call would write
            // the field's own record with all that follows here. After it come Stretch, the margin
            // as a float and, last, the has-object flag.
            f->TFeldFlaeche::WriteToWriter(w);
            w.WriteBoolean(true);
            w.WriteFloat(0);
            w.WriteBoolean(holding);
        });
        EXPECT_EQ(bytes, expected) << "the object is not in the record";
        const auto g = ReadBack(bytes);
        // The flag is a promise kept from the record; HasOleObject turns true when the bytes
        // arrive with the side data.
        EXPECT_EQ(g->OleObjectInRecord(), holding);
        EXPECT_FALSE(g->HasOleObject()) << "until the side data is read";
        EXPECT_TRUE(g->Stretch);
    }
    // Below minor 13 the margin is an Integer.
    ReadVersions v(10, 10);
    // From here on the version read from is 10.10. The record is laid out by hand, without the
    // tag: after line and fill come Stretch, the margin 15 as an Integer and the has-object flag.
    // The position check shows that the reader took the Integer in its own size.
    const QByteArray old = Written([](TWriter& w) {
        DocTest::WriteCommonRecordAs(w, 10);
        DocTest::WriteOldLine(w, 10, 0, 5);
        DocTest::WriteOldFill(w, 10, 0);
        w.WriteBoolean(false);
        w.WriteInteger(15);
        w.WriteBoolean(true);
    });
    TFeldObjekt f(nullptr, TGPPointF{}, nullptr);
    TReader r(old);
    f.ReadFromReader(r);
    EXPECT_EQ(r.Position(), old.size());
    EXPECT_EQ(f.Margin(), 15);
    EXPECT_TRUE(f.OleObjectInRecord());
}

TEST_F(FeldObjekt, SideDataOnlyForFieldsWithObjects)
{
    // Three object fields, the first empty: the side data holds the second's and the third's
    // objects, in that order, and reading gives each its own back.
    RegisterFieldKinds();
    TFelder list;
    list.Add(Field({10, 10}, 100, 100));
    list.Add(Field({200, 10}, 100, 100))->Assign(*ObjectField('B'));
    list.Add(Field({400, 10}, 100, 100))->Assign(*ObjectField('C'));
    const QByteArray side = SideData(list);
    // A mark of eight bytes, seven characters and a 1, opens the side data. The blocks name no
    // field: the order of the list and the flags in the records decide whose they are, so the
    // empty first field must be passed over on reading.
    EXPECT_EQ(side, QByteArray("TWK-OLE\x01", 8) + InlineBlock(SavedObject(2, 'B')) + InlineBlock(SavedObject(2, 'C')));
    TFelder read;
    ReadDocumentList(read, TypedData(list) + side);
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_FALSE(Object(read, 0).HasOleObject());
    EXPECT_EQ(Object(read, 1).OleObjectBytes(), SavedObject(2, 'B'));
    EXPECT_EQ(Object(read, 2).OleObjectBytes(), SavedObject(2, 'C'));
    EXPECT_EQ(SideData(read), side) << "written again, the same side data";
}

TEST_F(FeldObjekt, UnframedSideDataOfOlderDocuments)
{
    RegisterFieldKinds();
    TFelder list;
    list.Add(ObjectField('A'));
    list.Add(Field({10, 10}, 100, 100));
    list.Add(ObjectField('B'));
    // Just the typed data of this list is used: it promises objects for the first and the third
    // field. The objects in the cases are filled with small letters where those of the list have
    // capitals, so bytes that match must come from the side data.
    const QByteArray typed = TypedData(list);
    struct Case {
        const char* what;
        QByteArray side, first, second;
    };
    // Without the mark and the lengths, the objects have to be cut apart by their own structure.
    // In the first case the first compound file ends after its 2 sectors and the second object
    // starts there. In the second the last promised object takes what is left, recognisable or
    // not. In the third no end can be found, so the first field gets all the bytes, the saved
    // object at their end included, and the third field gets none.
    const Case cases[] = {
        {"each saved object tells its length", SavedObject(2, 'a') + SavedObject(3, 'b'), SavedObject(2, 'a'),
         SavedObject(3, 'b')},
        {"the last takes the rest", SavedObject(1, 'a') + "some foreign object", SavedObject(1, 'a'),
         "some foreign object"},
        {"an object of unknown structure takes everything", QByteArray(600, 'f') + SavedObject(1, 'b'),
         QByteArray(600, 'f') + SavedObject(1, 'b'), ""},
        {"objects missing from the document stay empty", "", "", ""},
    };
    for (const Case& c : cases) {
        TFelder read;
        ReadDocumentList(read, typed + c.side);
        EXPECT_EQ(Object(read, 0).OleObjectBytes(), c.first) << c.what;
        EXPECT_FALSE(Object(read, 1).HasOleObject()) << c.what;
        EXPECT_EQ(Object(read, 2).OleObjectBytes(), c.second) << c.what;
    }
}

TEST_F(FeldObjekt, InlineBlocksInGroups)
{
    RegisterFieldKinds();
    const auto f = ObjectField('G');
    const QByteArray bytes = Written([&](TWriter& w) {
        WriteFieldWithInlineData(w, *f);
        w.WriteInteger(42); // what follows the member
    });
    const QByteArray record = Record(*f);
    // The 2 taken off is the Integer 42 behind the block: a type byte and a value byte. What stays
    // between it and the record is the block.
    EXPECT_EQ(bytes.mid(record.size(), bytes.size() - record.size() - 2), InlineBlock(SavedObject(2, 'G')))
        << "byte 0x0A, the 32-bit length and the object after the record";
    TReader r(bytes);
    const auto g = ReadFieldWithInlineData(r, nullptr);
    EXPECT_EQ(static_cast<TFeldObjekt&>(*g).OleObjectBytes(), SavedObject(2, 'G'));
    EXPECT_EQ(r.ReadInteger(), 42);
    // An empty field writes no block, and its record says so: nothing is read inline.
    TFeldObjekt none(Area(), TGPPointF{}, nullptr);
    const QByteArray noBlock = Written([&](TWriter& w) {
        WriteFieldWithInlineData(w, none);
        w.WriteInteger(42);
    });
    EXPECT_EQ(noBlock, Record(none) + Written([](TWriter& w) { w.WriteInteger(42); }));
    TReader n(noBlock);
    EXPECT_FALSE(static_cast<TFeldObjekt&>(*ReadFieldWithInlineData(n, nullptr)).HasOleObject());
    EXPECT_EQ(n.ReadInteger(), 42);
    // A record that promises a block that is not there is damage.
    TReader m(record + Written([](TWriter& w) { w.WriteInteger(42); }));
    // The record's flag is true, but the next byte belongs to the Integer and not to a binary
    // block, so reading throws instead of leaving the field silently empty.
    EXPECT_THROW(ReadFieldWithInlineData(m, nullptr), EReadError);
}

TEST_F(FeldObjekt, CopyingCopiesTheObject)
{
    auto a = Field({10, 10}, 100, 100);
    a->LoadOleObject(SavedObject(1, 'K'));
    a->Stretch = true;
    TFeldObjekt b(nullptr, TGPPointF{}, nullptr);
    b.Assign(*a);
    EXPECT_EQ(b.OleObjectBytes(), SavedObject(1, 'K'));
    EXPECT_TRUE(b.Stretch);
    // b holds an object by now, so Assign has to clear as well as copy; otherwise the old bytes
    // would stay in a field that was made equal to an empty one.
    TFeldObjekt empty(Area(), TGPPointF{}, nullptr);
    b.Assign(empty);
    EXPECT_FALSE(b.HasOleObject()) << "copying from an empty field empties the target";
}

TEST_F(FeldObjekt, DrawsThePlaceholder)
{
    // Filler sectors hold no picture, so the field with an object shows the same caption as the
    // one without.
    for (bool holding : {false, true}) {
        auto f = Field({50, 50}, 300, 200);
        f->Fill().SetSolidColor(0xFF0000FF);
        f->Fill().Active = true;
        if (holding)
            f->LoadOleObject(SavedObject(1, 'P'));
        const QImage img = Painted(*f);
        auto red = [](unsigned p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; };
        EXPECT_GT(CountPixels(img, {50, 50, 300, 200}, red), 100) << "the red caption";
        EXPECT_EQ(CountPixels(img, {0, 0, 400, 50}, red), 0);
        // The field's centre is 50 + 300 / 2 = 200 across and 50 + 200 / 2 = 150 down; (60, 60)
        // lies 10 inside its corner, clear of the caption's box.
        EXPECT_EQ(PixelAt(img, 200, 150), 0xFFFFFFFFu) << "on a white box in the middle";
        EXPECT_EQ(PixelAt(img, 60, 60), 0xFF0000FFu) << "the area around it";
    }
    auto f = Field({50, 50}, 300, 200);
    // Global, so it is reset right after painting and before the checks.
    FieldDraftPaint = true;
    const QImage draft = Painted(*f);
    FieldDraftPaint = false;
    EXPECT_EQ(PixelAt(draft, 60, 60), 0xFFC0C0C0u);
    EXPECT_EQ(
        CountPixels(draft, {50, 50, 300, 200}, [](unsigned p) { return ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 80; }),
        0)
        << "no caption in the draft view";
}

// --- the object drawn from the picture it caches --------------------------------------------------------

bool IsRed(unsigned p)
{
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
}
bool IsBlue(unsigned p)
{
    return ((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) > 200;
}
// Green and white are solid fills and are compared exactly; red and blue can pass through the
// scaling of a picture, hence the looser limits of 200 and 60 above.
bool IsGreen(unsigned p)
{
    return p == 0xFF00FF00u;
}
bool IsWhite(unsigned p)
{
    return p == 0xFFFFFFFFu;
}

const QByteArray Pres0("\x02OlePres000");
// The literal is split because a hex escape takes all hex digits that follow: in one piece the C
// of CompObj would become part of the escape. In Pres0 the O is no hex digit and ends it.
const QByteArray CompObjName("\x01"
                             "CompObj");

// A square bitmap of the side: its upper half red, its lower half blue.
QByteArray RedOverBlue(int side = 2)
{
    std::vector<QRgb> pixels(std::size_t(side * side), 0xFF0000FF);
    // For side 2 the first 2 of the 4 pixels turn red, which is the upper row. The side must be
    // even, or the border would fall inside a row: side 3 gives 9 / 2 = 4 pixels.
    std::fill(pixels.begin(), pixels.begin() + side * side / 2, 0xFFFF0000);
    return OleFixture::PackedDib(side, side, pixels);
}

QByteArray BitmapObject(int side = 2)
{
    return OleFixture::SavedObject(
        OleFixture::StorageFile({{CompObjName, OleFixture::CompObj("Bitmap Image", "PBrush")},
                                 {Pres0, OleFixture::Presentation(8, 1000, 1000, RedOverBlue(side))}}));
}

QByteArray StaticObject(bool bitmapFile)
{
    // The bitmap file is a 14-byte file header, BM and 12 zeros, before the same packed bitmap.
    // Its size and offset fields are therefore zero, and the picture has to be found right behind
    // the header.
    const QByteArray contents = bitmapFile ? "BM" + QByteArray(12, '\0') + RedOverBlue()
                                           : OleFixture::Presentation(8, 1000, 1000, RedOverBlue());
    return OleFixture::SavedObject(OleFixture::StorageFile({{"CONTENTS", contents}}));
}

// A 2 x 2 bitmap of run-length rows whose data stops after the bottom row (red): the top row
// is not reached. Indices other than 1 are magenta, so that stray pixels would show.
QByteArray ShortRunLengthObject()
{
    std::vector<QRgb> palette(256, 0xFFFF00FF);
    palette[1] = 0xFFFF0000;
    // The runs: 02 01 sets two pixels of index 1, 00 00 ends the row, and then the data stops
    // without an end mark. Rows of such a bitmap run from the bottom up. The length 4 is given
    // because the literal holds zeros.
    const QByteArray dib = MetafileBytes::IndexedInfo(2, 2, 8, 1, palette) + QByteArray("\x02\x01\x00\x00", 4);
    return OleFixture::SavedObject(OleFixture::StorageFile({{Pres0, OleFixture::Presentation(8, 1000, 1000, dib)}}));
}

QByteArray EnhancedMetafileObject(const QByteArray& emf)
{
    return OleFixture::SavedObject(OleFixture::StorageFile({{Pres0, OleFixture::Presentation(14, 4000, 2000, emf)}}));
}

QByteArray ObjectWithoutPicture()
{
    return OleFixture::SavedObject(OleFixture::StorageFile(
        {{CompObjName, OleFixture::CompObj("Tabelle", "Sheet.1")}, {"Ole10Native", "native data"}}));
}

QByteArray DamagedObject()
{
    QByteArray bytes = OleFixture::MetafileObject();
    // 12 bytes come before the compound file here, and the sector number stands 48 bytes into its
    // header. It is stored with the low byte first, so it reads 0x0EEEEEEE. The length and all
    // other bytes of the object stay as they were.
    bytes.replace(12 + 48, 4, "\xEE\xEE\xEE\x0E"); // the directory's first sector, far beyond the file
    return bytes;
}

TEST_F(FeldObjekt, DrawsThePictureItsObjectCaches)
{
    struct Probe {
        int x, y;
        bool (*test)(unsigned);
    };
    struct Case {
        const char* name;
        QByteArray object;
        bool stretch;
        TGPRectF field;
        std::vector<Probe> probes;
    };
    // The metafile's extent is 4000 x 2000, so in the 200 x 200 field at (50, 50) it is drawn 200
    // x 100, from y = 50 + (200 - 100) / 2 = 100 to 200. The probes at 104 and 196 hit the
    // picture, those at 96 and 204 the green fill. The square bitmap in the 300 x 100 field covers
    // x = 150 to 250, hence green at 145 and 255. Stretched, a picture fills the whole field.
    const Case cases[] = {
        {"metafile, a wide object in a square field: centred with transparent bands",
         OleFixture::MetafileObject(),
         false,
         {50, 50, 200, 200},
         {{100, 150, IsRed},
          {200, 150, IsBlue},
          {150, 75, IsGreen},
          {150, 225, IsGreen},
          {60, 104, IsRed},
          {240, 196, IsBlue},
          {60, 96, IsGreen},
          {240, 204, IsGreen}}},
        {"metafile, stretched",
         OleFixture::MetafileObject(),
         true,
         {50, 50, 200, 200},
         {{100, 60, IsRed}, {100, 240, IsRed}, {200, 60, IsBlue}, {200, 240, IsBlue}}},
        {"bitmap, a square object in a wide field",
         BitmapObject(),
         false,
         {50, 50, 300, 100},
         {{200, 60, IsRed},
          {200, 140, IsBlue},
          {160, 100 - 30, IsRed},
          {80, 100, IsGreen},
          {320, 100, IsGreen},
          {145, 100, IsGreen},
          {255, 100, IsGreen}}},
        {"bitmap, stretched",
         BitmapObject(),
         true,
         {50, 50, 300, 100},
         {{60, 60, IsRed}, {340, 60, IsRed}, {60, 140, IsBlue}, {340, 140, IsBlue}}},
        {"static object, its contents",
         StaticObject(false),
         false,
         {50, 50, 300, 100},
         {{200, 60, IsRed}, {200, 140, IsBlue}, {80, 100, IsGreen}}},
        {"static object, a bitmap file",
         StaticObject(true),
         true,
         {50, 50, 300, 100},
         {{60, 60, IsRed}, {340, 140, IsBlue}}},
        {"bitmap whose runs stop after its bottom row: the row they do not reach shows the fill",
         ShortRunLengthObject(),
         true,
         {50, 50, 300, 100},
         {{60, 55, IsGreen}, {340, 55, IsGreen}, {60, 145, IsRed}, {340, 145, IsRed}}},
    };
    for (const Case& c : cases) {
        auto f = Field({c.field.X, c.field.Y}, c.field.Width, c.field.Height);
        f->Fill().SetSolidColor(0xFF00FF00);
        f->Fill().Active = true;
        f->Stretch = c.stretch;
        f->LoadOleObject(c.object);
        const QImage img = Painted(*f);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(p.test(PixelAt(img, p.x, p.y)))
                << c.name << " at " << p.x << "," << p.y << ": " << std::hex << PixelAt(img, p.x, p.y);
        // The caption stands on a white box and the pictures hold no white, so a single white
        // pixel would mean that the caption was painted.
        EXPECT_EQ(CountPixels(img, c.field, IsWhite), 0) << c.name << ": no caption";
        EXPECT_EQ(CountPixels(img, {0, 0, 400, c.field.Y - 1}, [](unsigned p) { return p != 0xFFFFFFFFu; }), 0)
            << c.name << ": nothing above the field";
        EXPECT_EQ(f->OleObjectBytes(), c.object) << c.name;
    }
}

TEST_F(FeldObjekt, CaptionWithoutReadablePicture)
{
    struct Case {
        const char* name;
        QByteArray object;
    };
    // The cases fail at different steps: no bytes, a storage with no presentation stream, a
    // directory that can't be reached, a presentation whose data is no metafile, and bytes that
    // are no storage.
    const Case cases[] = {
        {"empty field", {}},
        {"object without presentation", ObjectWithoutPicture()},
        {"damaged storage", DamagedObject()},
        {"presentation of unreadable data",
         OleFixture::SavedObject(
             OleFixture::StorageFile({{Pres0, OleFixture::Presentation(3, 100, 100, "no metafile")}}))},
        {"foreign bytes", QByteArray(700, 'f')},
    };
    for (const Case& c : cases) {
        auto f = Field({50, 50}, 300, 200);
        f->Fill().SetSolidColor(0xFF00FF00);
        f->Fill().Active = true;
        f->LoadOleObject(c.object);
        const QImage img = Painted(*f);
        EXPECT_GT(CountPixels(img, {50, 50, 300, 200}, IsRed), 100) << c.name << ": the red caption";
        EXPECT_EQ(PixelAt(img, 200, 150), 0xFFFFFFFFu) << c.name << ": on a white box";
        // The damaged object is made from the red and blue metafile, so blue here would mean that
        // its picture had been drawn after all.
        EXPECT_EQ(CountPixels(img, {50, 50, 300, 200}, IsBlue), 0) << c.name;
        EXPECT_EQ(f->OleObjectBytes(), c.object) << c.name << ": the bytes stay as they were";
        EXPECT_EQ(f->ObjectPicture(), nullptr) << c.name;
    }
}

TEST_F(FeldObjekt, EnhancedMetafilesWhoseRecordsDrawNothingShowTheCaption)
{
    using namespace MetafileBytes;
    // A brush of the colour, no outline, the whole frame of 200 x 100 pixels filled.
    const auto filled = [](std::uint32_t color) {
        // Record 39 makes the brush as object 1 and the first 37 selects it; the second 37 selects
        // the stock object for no outline. Record 43 is the rectangle that draws.
        return EmfRecord(39, {1, 0, color, 0}) + EmfRecord(37, {1}) + EmfRecord(37, {0x80000008})
            + EmfRecord(43, {0, 0, 200, 100});
    };
    const QByteArray sound = Emf96(filled(Rgb(0, 0, 255)), 200, 100);
    QByteArray oddSize = sound, beyond = sound;
    const qsizetype rectangleSize = 88 + 3 * 12 + 4; // the size of the filling rectangle record
    oddSize[rectangleSize] = 22;
    beyond[rectangleSize + 1] = 0x10;
    struct Case {
        const char* name;
        QByteArray emf;
        bool caption;
    };
    // What counts is whether a drawing record is reached, not what the result looks like: setting
    // modes draws nothing and brings the caption, while a white rectangle is a picture. For the
    // record cut short, 20 bytes are the end record and 8 more come off the rectangle's 24.
    const Case cases[] = {
        {"the end record only", Emf96(QByteArray(), 200, 100), true},
        {"the header alone", Emf96(QByteArray(), 200, 100).left(88), true},
        {"records of unknown types only", Emf96(EmfRecord(0x7777, {1, 2}) + EmfRecord(300, {}), 200, 100), true},
        {"state records only", Emf96(EmfRecord(17, {1}) + EmfRecord(18, {1}), 200, 100), true},
        {"the drawing record cut short", sound.chopped(20 + 8), true},
        {"a record size that is no multiple of four", oddSize, true},
        {"a record size beyond the file", beyond, true},
        {"a sound one", sound, false},
        {"a sound one that draws only white", Emf96(filled(Rgb(255, 255, 255)), 200, 100), false},
    };
    for (const Case& c : cases) {
        auto f = Field({50, 50}, 300, 200);
        f->Fill().SetSolidColor(0xFF00FF00);
        f->Fill().Active = true;
        f->LoadOleObject(EnhancedMetafileObject(c.emf));
        const QImage img = Painted(*f);
        if (c.caption) {
            EXPECT_GT(CountPixels(img, {50, 50, 300, 200}, IsRed), 100) << c.name << ": the red caption";
            EXPECT_EQ(PixelAt(img, 200, 150), 0xFFFFFFFFu) << c.name << ": on a white box";
            EXPECT_EQ(f->ObjectPicture(), nullptr) << c.name;
        } else {
            EXPECT_EQ(CountPixels(img, {50, 50, 300, 200}, IsRed), 0) << c.name << ": no caption";
            ASSERT_NE(f->ObjectPicture(), nullptr) << c.name;
            // The extent comes from the presentation, not from the metafile's own frame of 200 x
            // 100.
            EXPECT_EQ(f->ObjectPicture()->Extent, QSizeF(4000, 2000)) << c.name;
        }
        // The extent 4000 x 2000 fits the field as 300 x 150, from y = 75 to 225, so (60, 60) lies
        // in the band above the picture, and it is clear of the caption's box too.
        EXPECT_TRUE(IsGreen(PixelAt(img, 60, 60))) << c.name << ": the fill around it";
        EXPECT_EQ(f->OleObjectBytes(), EnhancedMetafileObject(c.emf)) << c.name << ": the bytes stay as they were";
    }
    auto f = Field({50, 50}, 300, 200);
    f->LoadOleObject(EnhancedMetafileObject(sound));
    EXPECT_TRUE(IsBlue(PixelAt(Painted(*f), 200, 150))) << "the sound one's picture";
}

TEST_F(FeldObjekt, PictureTurnsWithTheField)
{
    // The wide object stretched over a square field: the red half turns with the field.
    auto f = Field({100, 50}, 200, 200);
    f->Stretch = true;
    f->LoadOleObject(OleFixture::MetafileObject());
    const QImage upright = Painted(*f);
    // Without red in the upright image the overlap below would have nothing to compare, so the
    // test stops here.
    ASSERT_TRUE(IsRed(PixelAt(upright, 150, 150)));
    for (float degrees : {90.f, 180.f, 270.f, 30.f}) {
        f->SetAngle(degrees);
        const QImage turned = Painted(*f);
        // (200, 150) is the field's centre and the point of the turn: 100 + 200 / 2 and 50 + 200 /
        // 2. The limit of 0.97 leaves room for edge pixels, which can't match exactly at 30
        // degrees.
        EXPECT_GT(FieldTest::TurnedInkOverlap(upright, turned, degrees, {200, 150}, IsRed), 0.97) << degrees;
        EXPECT_GT(FieldTest::TurnedInkOverlap(upright, turned, degrees, {200, 150}, IsBlue), 0.97) << degrees;
    }
}

TEST_F(FeldObjekt, RenderingKeptWhileTheDeviceSizeStays)
{
    auto f = Field({50, 50}, 200, 100);
    f->LoadOleObject(OleFixture::MetafileObject());
    Painted(*f);
    // The field owns the bitmap. The pointer is kept to be compared: the same address after a move
    // means that nothing was rendered anew.
    const TGPBitmap* first = f->Rendering();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 200u);
    EXPECT_EQ(first->GetHeight(), 100u);
    f->SetLeft(80);
    Painted(*f);
    EXPECT_EQ(f->Rendering(), first) << "moving the field keeps the rendering";
    f->SetWidth(240);
    const QImage wider = Painted(*f);
    ASSERT_NE(f->Rendering(), nullptr);
    // The bitmap spans the field and not just the picture, which at 100 high is 200 wide and
    // stands centred from x = 100 to 300; its red half reaches to 200.
    EXPECT_EQ(f->Rendering()->GetWidth(), 240u) << "a new size renders anew";
    EXPECT_TRUE(IsRed(PixelAt(wider, 150, 100)));
    f->ClearRendering();
    EXPECT_EQ(f->Rendering(), nullptr);
    f->LoadOleObject(BitmapObject());
    EXPECT_EQ(f->Rendering(), nullptr) << "a new object drops the old rendering";
    // A printer-like device gets the metafile itself: nothing is rendered for it.
    f->LoadOleObject(OleFixture::MetafileObject());
    const QImage paper = FieldTest::PaintedOnPaper(*f);
    EXPECT_TRUE(IsRed(PixelAt(paper, 110, 100)));
    EXPECT_TRUE(IsBlue(PixelAt(paper, 290, 100)));
}

TEST_F(FeldObjekt, ClassNameAndExtentFromTheStorage)
{
    auto f = Field({50, 50}, 200, 100);
    EXPECT_EQ(f->ObjectClassName(), "");
    f->LoadOleObject(OleFixture::MetafileObject());
    EXPECT_EQ(f->ObjectClassName(), "Paint.Picture");
    ASSERT_NE(f->ObjectPicture(), nullptr);
    EXPECT_EQ(f->ObjectPicture()->Extent, QSizeF(4000, 2000));
    f->LoadOleObject(ObjectWithoutPicture());
    // The second name given to CompObj counts, not the first, and it is read even when there is no
    // picture.
    EXPECT_EQ(f->ObjectClassName(), "Sheet.1");
    f->LoadOleObject(DamagedObject());
    EXPECT_EQ(f->ObjectClassName(), "");
    TFeldObjekt copy(nullptr, TGPPointF{}, nullptr);
    f->LoadOleObject(BitmapObject());
    copy.Assign(*f);
    EXPECT_EQ(copy.ObjectClassName(), "PBrush") << "a copy reads its own bytes";
}

TEST(FeldObjektDocument, TwoObjectFieldsTheFirstEmptySavedAndReopened)
{
    RegisterFieldKinds();
    DocFakes::TestDocument d;
    d.Add(ftObjekt, 40, 40, 200, 100);
    auto* second = static_cast<TFeldObjekt*>(d.Add(ftObjekt, 300, 40, 200, 200));
    second->LoadOleObject(OleFixture::MetafileObject());
    QByteArray saved = d.Data();
    ASSERT_TRUE(saved.contains(OleFixture::MetafileObject()));
    // The eight bytes are the signature that opens a compound file, so counting them counts the
    // objects in the saved data.
    EXPECT_EQ(saved.count(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), 1) << "side data for the second only";

    DocFakes::TestDocument e;
    QBuffer buffer(&saved);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    e.Doc.ReadDocumentData(buffer);
    ASSERT_EQ(e.Doc.Felder().GetCount(), 2);
    auto& first = dynamic_cast<TFeldObjekt&>(*e.Doc.Felder().GetItem(0));
    auto& again = dynamic_cast<TFeldObjekt&>(*e.Doc.Felder().GetItem(1));
    EXPECT_FALSE(first.HasOleObject());
    EXPECT_EQ(again.OleObjectBytes(), OleFixture::MetafileObject());
    EXPECT_EQ(e.Data(), saved) << "reopened and saved again, byte for byte";
    // Reopened, the object draws from its picture: red on the left, blue on the right.
    const QImage img = Painted(again, 700, 400);
    const QRect red = FieldTest::InkBounds(img, IsRed), blue = FieldTest::InkBounds(img, IsBlue);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    // The object fits the 200 x 200 field as 200 x 100, and each colour takes half: 100 x 100.
    // right() is the last column of red, so blue starts one further.
    EXPECT_NEAR(red.width(), 100, 2);
    EXPECT_NEAR(red.height(), 100, 2);
    EXPECT_NEAR(blue.left(), red.right() + 1, 2);
    EXPECT_EQ(blue.top(), red.top());
}

TEST_F(FeldObjekt, PrintedToPdfAsVectors)
{
    // The metafile object reaches the PDF as drawing, no image; the bitmap object as its image.
    for (bool metafile : {true, false}) {
        auto f = Field({20, 20}, 400, 200);
        // (A bitmap of whole blocks: the PDF writer may keep it as a JPEG picture.)
        f->LoadOleObject(metafile ? OleFixture::MetafileObject() : BitmapObject(16));
        const QString file = TestSupport::OutputPath(metafile ? "fields/ole-metafile.pdf" : "fields/ole-bitmap.pdf");
        // 254 units to the inch make a unit a tenth of a millimetre, so the field is 40 x 20 mm.
        // pdftoppm renders at 254 too, which puts the page's pixels on the field's coordinates and
        // lets the last check use them unchanged.
        FieldTest::PaintToPdf(file, {50, 30}, 254, [&](TMyGraphics& g) { f->Paint(g); });
        EXPECT_EQ(f->Rendering(), nullptr) << "no rendering for the printer";
        EXPECT_EQ(FieldTest::PdfImageCount(file), metafile ? 0 : 1);
        // Rasterised, the picture shows: red on the left (or top), blue on the right (or bottom).
        const QString png = file.chopped(4);
        // -singlefile keeps the page number out of the name, so the picture is found under the
        // PDF's name with .png in place of .pdf.
        TestSupport::ToolOutput(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), file, png});
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        const QRect red = FieldTest::InkBounds(page, IsRed), blue = FieldTest::InkBounds(page, IsBlue);
        ASSERT_FALSE(red.isEmpty());
        ASSERT_FALSE(blue.isEmpty());
        // The metafile has its colours side by side, the bitmap one above the other. For the
        // bitmap the centres are compared, as scaling may blur the border between the halves.
        if (metafile)
            EXPECT_LT(red.right(), blue.left());
        else
            EXPECT_LT(red.center().y(), blue.center().y());
        EXPECT_TRUE(QRect(20, 20, 400, 200).adjusted(-2, -2, 2, 2).contains(red.united(blue))) << "within the field";
    }
}

} // namespace
