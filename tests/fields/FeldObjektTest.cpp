// The OLE object field: defaults, the record with its has-object flag, the objects' opaque bytes
// as side data of a document and inline in groups, copying, and the placeholder drawn in place
// of the object.
#include "fields/FeldObjekt.h"

#include "CompoundFileBytes.h"
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "document/Felder.h"
#include "fields/FieldKinds.h"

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
        TReader reader(buffer, 1024);
        list.ReadFromReader(reader);
    }
    list.ReadSideData(buffer);
    EXPECT_TRUE(buffer.atEnd());
}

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
            f->TFeldFlaeche::WriteToWriter(w);
            w.WriteBoolean(true);
            w.WriteFloat(0);
            w.WriteBoolean(holding);
        });
        EXPECT_EQ(bytes, expected) << "the object is not in the record";
        const auto g = ReadBack(bytes);
        EXPECT_EQ(g->OleObjectInRecord(), holding);
        EXPECT_FALSE(g->HasOleObject()) << "until the side data is read";
        EXPECT_TRUE(g->Stretch);
    }
    // Below minor 13 the margin is an Integer.
    ReadVersions v(10, 10);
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
    const QByteArray typed = TypedData(list);
    struct Case {
        const char* what;
        QByteArray side, first, second;
    };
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
    TFeldObjekt empty(Area(), TGPPointF{}, nullptr);
    b.Assign(empty);
    EXPECT_FALSE(b.HasOleObject()) << "copying from an empty field empties the target";
}

TEST_F(FeldObjekt, DrawsThePlaceholder)
{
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
        EXPECT_EQ(PixelAt(img, 200, 150), 0xFFFFFFFFu) << "on a white box in the middle";
        EXPECT_EQ(PixelAt(img, 60, 60), 0xFF0000FFu) << "the area around it";
    }
    auto f = Field({50, 50}, 300, 200);
    FieldDraftPaint = true;
    const QImage draft = Painted(*f);
    FieldDraftPaint = false;
    EXPECT_EQ(PixelAt(draft, 60, 60), 0xFFC0C0C0u);
    EXPECT_EQ(
        CountPixels(draft, {50, 50, 300, 200}, [](unsigned p) { return ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 80; }),
        0)
        << "no caption in the draft view";
}

} // namespace
