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
QByteArray SavedObject(int sectors, char fill) { return QByteArray(24, 'V') + CompoundFile(sectors, fill); }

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
    EXPECT_FALSE(f.HoldsObject());
    EXPECT_FALSE(f.HasObject());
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
            f->SetObjectData(SavedObject(2, 'A'));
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
        EXPECT_EQ(g->HasObject(), holding);
        EXPECT_FALSE(g->HoldsObject()) << "until the side data is read";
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
    EXPECT_TRUE(f.HasObject());
}

TEST_F(FeldObjekt, SideDataOnlyForFieldsWithObjects)
{
    // Three object fields, the first empty: the side data holds the second's and the third's
    // objects, in that order, and reading gives each its own back.
    auto empty = Field({10, 10}, 100, 100);
    auto second = Field({200, 10}, 100, 100);
    auto third = Field({400, 10}, 100, 100);
    second->SetObjectData(SavedObject(2, 'B'));
    third->SetObjectData(SavedObject(3, 'C'));
    const std::vector<TFeldObjekt*> fields{empty.get(), second.get(), third.get()};
    std::vector<QByteArray> records;
    QByteArray side;
    {
        QBuffer stream(&side);
        ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
        for (TFeldObjekt* f : fields) {
            records.push_back(Record(*f));
            f->WriteSideData(stream);
        }
    }
    EXPECT_EQ(side, SavedObject(2, 'B') + SavedObject(3, 'C'));
    std::vector<std::unique_ptr<TFeldObjekt>> read;
    QBuffer stream(&side);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    for (const QByteArray& record : records) {
        read.push_back(ReadBack(record));
        read.back()->ReadSideData(stream);
    }
    EXPECT_FALSE(read[0]->HoldsObject());
    EXPECT_EQ(read[1]->ObjectData(), SavedObject(2, 'B'));
    EXPECT_EQ(read[2]->ObjectData(), SavedObject(3, 'C'));
    EXPECT_TRUE(stream.atEnd());
    // Written again, the document's side data is the same.
    QByteArray again;
    QBuffer out(&again);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const auto& f : read)
        f->WriteSideData(out);
    EXPECT_EQ(again, side);
}

TEST_F(FeldObjekt, ObjectsWithoutKnownStructureTakeTheRest)
{
    QByteArray foreign("some object of unknown structure");
    auto f = Field({10, 10}, 100, 100);
    f->SetObjectData(QByteArray("x"));
    const auto g = ReadBack(Record(*f));
    QBuffer stream(&foreign);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    g->ReadSideData(stream);
    EXPECT_EQ(g->ObjectData(), foreign);
    // A record that promises an object the side data does not hold is a read error.
    const auto h = ReadBack(Record(*f));
    EXPECT_THROW(h->ReadSideData(stream), EReadError);
}

TEST_F(FeldObjekt, InlineBlocksInGroups)
{
    auto f = Field({10, 10}, 100, 100);
    f->SetObjectData(SavedObject(1, 'G'));
    const QByteArray bytes = Written([&](TWriter& w) {
        f->WriteToWriter(w);
        f->WriteInline(w);
        w.WriteInteger(42); // what follows the member
    });
    const QByteArray record = Record(*f);
    const QByteArray block = bytes.mid(record.size(), bytes.size() - record.size() - 2);
    EXPECT_EQ(block.left(5), QByteArray::fromHex("0a") + QByteArray::fromRawData("\x18\x06\0\0", 4))
        << "byte 0x0A and the 32-bit length";
    TReader r(bytes);
    r.ReadInteger();
    TFeldObjekt g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    g.ReadInline(r);
    EXPECT_EQ(g.ObjectData(), SavedObject(1, 'G'));
    EXPECT_EQ(r.ReadInteger(), 42);
    // An empty field writes no block, and its record says so: nothing is read inline.
    TFeldObjekt none(Area(), TGPPointF{}, nullptr);
    const QByteArray noBlock = Written([&](TWriter& w) {
        none.WriteToWriter(w);
        none.WriteInline(w);
        w.WriteInteger(42);
    });
    TReader n(noBlock);
    n.ReadInteger();
    TFeldObjekt h(nullptr, TGPPointF{}, nullptr);
    h.ReadFromReader(n);
    h.ReadInline(n);
    EXPECT_FALSE(h.HoldsObject());
    EXPECT_EQ(n.ReadInteger(), 42);
}

TEST_F(FeldObjekt, CopyingCopiesTheObject)
{
    auto a = Field({10, 10}, 100, 100);
    a->SetObjectData(SavedObject(1, 'K'));
    a->Stretch = true;
    TFeldObjekt b(nullptr, TGPPointF{}, nullptr);
    b.Assign(*a);
    EXPECT_EQ(b.ObjectData(), SavedObject(1, 'K'));
    EXPECT_TRUE(b.Stretch);
    TFeldObjekt empty(Area(), TGPPointF{}, nullptr);
    b.Assign(empty);
    EXPECT_FALSE(b.HoldsObject()) << "copying from an empty field empties the target";
}

TEST_F(FeldObjekt, DrawsThePlaceholder)
{
    for (bool holding : {false, true}) {
        auto f = Field({50, 50}, 300, 200);
        f->Fill().SetSolidColor(0xFF0000FF);
        f->Fill().Active = true;
        if (holding)
            f->SetObjectData(SavedObject(1, 'P'));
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
    EXPECT_EQ(CountPixels(draft, {50, 50, 300, 200}, [](unsigned p) { return ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 80; }),
              0)
        << "no caption in the draft view";
}

} // namespace
