// The field list: the tag factory, copies, z-order, click cycling, streaming with side data, the
// conversion of old text fields and the inspector tree groups.
#include "document/Felder.h"

#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "RecordBytes.h"
#include "fields/FieldKinds.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// Fixture around one test document, whose list the tests reach through List(). D is a member and
// so already built when SetUp runs. SetUp runs before each test, so RegisterFieldKinds has to bear
// repeated calls.
class Felder : public ::testing::Test {
protected:
    void SetUp() override { RegisterFieldKinds(); }
    TestDocument D;
    TFelder& List() { return D.Doc.Felder(); }
    // Snapshot of the list from back to front: index 0 is the rearmost field, the last index the
    // one on top. The pointers do not own the fields and must not be used after these are deleted.
    std::vector<TFeldBasis*> Order()
    {
        std::vector<TFeldBasis*> order;
        for (int i = 0; i < List().GetCount(); ++i)
            order.push_back(List().GetItem(i));
        return order;
    }
};

QByteArray SideData(const TFelder& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    list.WriteSideData(buffer);
    return bytes;
}

// The typed data of the list followed by the side data given.
QByteArray ListWith(const TFelder& list, const QByteArray& side)
{
    TWriter w;
    list.WriteToWriter(w);
    return w.TakeData() + side;
}

void ReadList(TFelder& list, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    {
        // The side data follows the typed data on the same device. The reader therefore works in a
        // scope of its own and is gone before ReadSideData goes on from there.
        TReader reader(buffer, 1024);
        list.ReadFromReader(reader);
    }
    list.ReadSideData(buffer);
}

// Frames the bytes of one object as the list writes them: a marker byte 0x0A, the length in four
// bytes with the lowest first, then the data. AAA becomes 0A 03 00 00 00 41 41 41.
QByteArray Block(const QByteArray& bytes)
{
    QByteArray b(1, char(0x0A));
    char length[4];
    qToLittleEndian<qint32>(qint32(bytes.size()), length);
    return b + QByteArray(length, 4) + bytes;
}

} // namespace

// --- factories ---------------------------------------------------------------------------------------

TEST_F(Felder, FactoryOverTheWholeTagTable)
{
    const QString unknown = QStringLiteral("Unbekannter Feld-Typ!");
    // The reserved types and the tags beyond the table never make a field.
    for (int tag :
         {0xFF0A, 0xFF0B, 0xFF0C, 0xFF0F, 0xFF10, 0xFF15, 0xFEFF, 0, 1, 0x7FFF, -0xFF00, INT32_MIN, INT32_MAX})
        EXPECT_EQ(ReadErrorOf([&] { CreateFieldByTag(tag, nullptr); }), unknown) << std::hex << tag;
    // The kinds built so far make fields of their type with no area at (0, 0).
    for (int type : {ftGruppe, ftFlaeche}) {
        // A tag is 0xFF00 plus the type less one, so type 1 has the tag 0xFF00. The loop over the
        // table below turns the same formula round.
        auto field = CreateFieldByTag(0xFF00 + type - 1, &D.View);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetType(), type);
        EXPECT_EQ(field->GetArea(), nullptr);
        EXPECT_EQ(field->GetX(), 0);
        EXPECT_EQ(field->GetY(), 0);
        EXPECT_EQ(field->GetView(), &D.View);
    }
    // Every tag of the table: a field of its type where a kind is registered, else the error.
    for (int tag = 0xFF00; tag <= 0xFF14; ++tag) {
        const int type = tag - 0xFF00 + 1;
        // The expectation follows the registry: registering another kind moves its tag from the
        // error branch to this one without a change to the test.
        if (IsFieldType(type) && FieldKindFactory(type)) {
            EXPECT_EQ(CreateFieldByTag(tag, nullptr)->GetType(), type) << std::hex << tag;
        } else {
            EXPECT_EQ(ReadErrorOf([&] { CreateFieldByTag(tag, nullptr); }), unknown) << std::hex << tag;
        }
    }
}

TEST_F(Felder, CopiesAndOffsets)
{
    TFeldBasis* f = D.Add(ftFlaeche, 100, 200, 300, 100);
    EXPECT_EQ(CloneFieldAt(nullptr, 1, 1), nullptr);
    struct Case {
        std::uint8_t hAnchor, vAnchor;
        float dx, dy, left, top;
    };
    // An offset of -1 is not a distance but puts the copy's edge at the middle of the original:
    // 100 + 300 / 2 = 250 and 200 + 100 / 2 = 250. Each axis decides alone, so -1 with 0 gives 250
    // and 200.
    const Case cases[] = {
        {anAbsolute, anAbsolute, 20, 20, 120, 220}, {anAbsolute, anAbsolute, -1, -1, 250, 250},
        {anNear, anCentre, 20, 30, 120, 230},       {anFar, anFar, 20, 30, 120, 230},
        {anFar, anAbsolute, -1, 0, 250, 200},
    };
    for (const Case& c : cases) {
        f->SetHAnchor(c.hAnchor);
        f->SetVAnchor(c.vAnchor);
        f->SetLeft(100);
        f->SetTop(200);
        auto copy = CloneFieldAt(f, c.dx, c.dy);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetType(), ftFlaeche);
        EXPECT_EQ(copy->GetArea(), f->GetArea());
        EXPECT_EQ(copy->GetHAnchor(), c.hAnchor);
        EXPECT_EQ(copy->GetLeft(), c.left) << int(c.hAnchor) << " " << c.dx;
        EXPECT_EQ(copy->GetTop(), c.top) << int(c.vAnchor) << " " << c.dy;
        EXPECT_EQ(copy->GetWidth(), 300);
    }
    // A type without a kind has no copy.
    const KindRegistration none(ftRahmen, nullptr);
    FakeField stray(ftRahmen);
    EXPECT_EQ(CloneField(stray), nullptr);
}

// --- order, removal, hit testing -------------------------------------------------------------------

TEST_F(Felder, ZOrder)
{
    TFeldBasis* a = D.Add(ftFlaeche, 0, 0, 50, 50);
    TFeldBasis* b = D.Add(ftFlaeche, 100, 0, 50, 50);
    TFeldBasis* c = D.Add(ftFlaeche, 200, 0, 50, 50);
    TFeldBasis* d = D.Add(ftFlaeche, 300, 0, 50, 50);
    FakeField absent(ftFlaeche);
    struct Case {
        void (TFelder::*op)(TFeldBasis*);
        TFeldBasis* field;
        std::vector<TFeldBasis*> expected;
    };
    // The cases run on the same list, so each starts from the order the one before left. The first
    // five change nothing, because the field is already at that end or is not in the list. The
    // last four lead from a, b, c, d to d, b, c, a.
    const Case cases[] = {
        {&TFelder::BringForward, d, {a, b, c, d}},       {&TFelder::SendBackward, a, {a, b, c, d}},
        {&TFelder::SendToBack, a, {a, b, c, d}},         {&TFelder::BringToFront, d, {a, b, c, d}},
        {&TFelder::BringForward, &absent, {a, b, c, d}}, {&TFelder::BringForward, b, {a, c, b, d}},
        {&TFelder::SendBackward, b, {a, b, c, d}},       {&TFelder::BringToFront, a, {b, c, d, a}},
        {&TFelder::SendToBack, d, {d, b, c, a}},
    };
    for (const Case& k : cases) {
        const std::vector<TFeldBasis*> before = Order();
        D.View.Invalidated.clear();
        (List().*k.op)(k.field);
        EXPECT_EQ(Order(), k.expected);
        EXPECT_EQ(D.View.Invalidated.empty(), before == k.expected) << "repaints exactly when the order changes";
    }
    EXPECT_EQ(List().IndexOf(&absent), -1);
    EXPECT_EQ(List().IndexOf(nullptr), -1);
    // Next and previous wrap around; a stranger starts at the ends.
    EXPECT_EQ(List().GetNext(a), d);
    // The order is now d, b, c, a. A field not in the list gets the first field as its next and
    // the last as its previous, so callers need no separate check for it.
    EXPECT_EQ(List().GetNext(&absent), d);
    EXPECT_EQ(List().GetPrev(d), a);
    EXPECT_EQ(List().GetPrev(&absent), a);
    EXPECT_EQ(List().GetPrev(b), d);
}

TEST_F(Felder, ClicksCycleThroughStackedFields)
{
    TFeldBasis* bottom = D.Add(ftFlaeche, 100, 100, 200, 200);
    TFeldBasis* middle = D.Add(ftFlaeche, 150, 150, 200, 200);
    TFeldBasis* top = D.Add(ftFlaeche, 120, 120, 100, 100);
    D.Add(ftFlaeche, 600, 400, 50, 50);
    const TLayoutBereich* area = D.Area();
    // Three clicks on a point under all three, then around again.
    TFeldBasis* current = nullptr;
    // Each call passes the last answer back in as the current field. The search goes on with the
    // next field below it that contains the point and wraps from the bottom to the top.
    const TFeldBasis* expected[] = {top, middle, bottom, top, middle};
    for (const TFeldBasis* e : expected) {
        current = List().FieldAt(180, 180, current, area);
        EXPECT_EQ(current, e);
    }
    // A current field away from the point restarts from the top.
    EXPECT_EQ(List().FieldAt(180, 180, List().GetItem(3), area), top);
    // Under two only; beside all; another area.
    EXPECT_EQ(List().FieldAt(320, 320, nullptr, area), middle);
    // (320, 320) lies in the middle field alone, which reaches to 350; the bottom one ends at 300
    // and the top one at 220. The search finds no other field and comes back to the one it started
    // from.
    EXPECT_EQ(List().FieldAt(320, 320, middle, area), middle) << "the current field alone answers itself";
    EXPECT_EQ(List().FieldAt(900, 50, nullptr, area), nullptr);
    TestDocument other(1000, 600, true);
    EXPECT_EQ(List().FieldAt(180, 180, nullptr, other.Area(1)), nullptr);
}

TEST_F(Felder, RemovalAndAreas)
{
    TestDocument two(1000, 600, true);
    TFeldBasis* a = two.Add(ftFlaeche, 10, 10, 50, 50, 0);
    TFeldBasis* b = two.Add(ftFlaeche, 10, 10, 50, 50, 1);
    two.Add(ftFlaeche, 100, 10, 50, 50, 1);
    TFelder& list = two.Doc.Felder();
    EXPECT_TRUE(list.HasFieldsInArea(1));
    EXPECT_FALSE(list.HasFieldsInArea(2));
    // Remove hands the field over with its node gone.
    auto taken = list.Remove(a);
    // The returned pointer now owns the field, so a can still be used in the checks that follow. A
    // second Remove no longer finds it and answers null.
    ASSERT_EQ(taken.get(), a);
    EXPECT_EQ(a->TreeNode(), nullptr);
    EXPECT_EQ(list.Remove(a), nullptr);
    // Remapping moves the second kind's fields to the first area.
    list.Add(std::move(taken));
    list.RemapAreas(0);
    EXPECT_EQ(b->GetArea(), two.Area(0));
    EXPECT_FALSE(list.HasFieldsInArea(1));
    // By now all three fields are in area 0: the first was there, the other two came by the
    // remapping. Deleting in this one area therefore empties both list and tree.
    list.DeleteInArea(0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(two.Tree.NodeCount(), 0);
}

// --- streaming ---------------------------------------------------------------------------------------

TEST_F(Felder, EmptyListWritesItsCount)
{
    // The count is written even when it is 0, so that there is one to read back. The length 2 is
    // given because the second byte is zero and would otherwise end the string.
    EXPECT_EQ(DocTest::Written([&](TWriter& w) { List().WriteToWriter(w); }), QByteArray("\x02\x00", 2));
    EXPECT_TRUE(SideData(List()).isEmpty());
}

TEST_F(Felder, RecordsRoundTripInOrder)
{
    // Must exist before the first Add: the cast to FakeText is valid only while ftText makes that
    // fake, and reading builds its fields through the same registry.
    const FakeKinds kinds;
    D.Add(ftFlaeche, 10, 20, 30, 40)->SetAngle(30);
    static_cast<FakeText*>(D.Add(ftText, 50, 60, 70, 80))->Value = 2;
    D.Add(ftGruppe, 0, 0, 0, 0);
    const QByteArray bytes = ListWith(List(), {});
    TFelder copy(&D.View);
    ReadList(copy, bytes);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetItem(1)->GetType(), ftText);
    EXPECT_EQ(copy.GetItem(1)->GetView(), &D.View);
    EXPECT_EQ(copy.GetItem(0)->GetDisplayAngle(), 30);
    EXPECT_EQ(ListWith(copy, {}), bytes);
    // Each field read steps the progress; reading adds no tree nodes.
    EXPECT_EQ(copy.GetItem(0)->TreeNode(), nullptr);
}

TEST_F(Felder, HostileCountsAndTags)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char16_t* error;
        int kept;
    };
    const QByteArray area = DocTest::Written([&](TWriter& w) { D.Add(ftFlaeche, 1, 2, 30, 40)->WriteToWriter(w); });
    // The last member is the number of fields in the list after the error; those read before it
    // stay. With the huge count none is kept although a whole field follows, so the count is
    // refused before the first field is read.
    const Case cases[] = {
        {"count beyond the data", TRecordBytes().Int32(0x7FFFFFFF).Bytes() + area, u"Stream-Lesefehler", 0},
        {"negative count", TRecordBytes().Int(-1).Bytes(), u"Ungültiger Eigenschaftswert", 0},
        {"count not an integer", TRecordBytes().Str(QStringLiteral("x")).Bytes(), u"Ungültiger Eigenschaftswert", 0},
        {"reserved tag after a field", TRecordBytes().Int(2).Bytes() + area + TRecordBytes().Int(0xFF0B).Bytes(),
         u"Unbekannter Feld-Typ!", 1},
        {"truncated second field", TRecordBytes().Int(2).Bytes() + area + area.left(9), u"Stream-Lesefehler", 1},
    };
    for (const Case& c : cases) {
        TFelder list;
        TReader reader(c.bytes);
        EXPECT_EQ(ReadErrorOf([&] { list.ReadFromReader(reader); }), QString::fromUtf16(c.error)) << c.what;
        EXPECT_EQ(list.GetCount(), c.kept) << c.what;
    }
}

TEST_F(Felder, OldTextFieldsInModeFourBecomeRichText)
{
    const FakeKinds kinds;
    D.Add(ftFlaeche, 0, 0, 10, 10);
    auto* text = static_cast<FakeText*>(D.Add(ftText, 100, 50, 200, 80));
    text->Value = 4;
    static_cast<FakeText*>(D.Add(ftText, 0, 0, 10, 10))->Value = 2;
    const QByteArray bytes = ListWith(List(), {});
    // The same bytes are read as three versions. Below minor version 20 a text in mode 4 becomes
    // ftMengenText, from 20 on it stays ftText. The converted field keeps the index, left edge and
    // width of the old one.
    for (int minor : {19, 20, 27}) {
        const DocTest::ReadVersions versions(ProgMajorVersion, minor);
        TFelder list;
        ReadList(list, bytes);
        ASSERT_EQ(list.GetCount(), 3);
        TFeldBasis* middle = list.GetItem(1);
        EXPECT_EQ(middle->GetType(), minor < 20 ? ftMengenText : ftText) << minor;
        EXPECT_EQ(middle->GetLeft(), 100) << "the same place";
        EXPECT_EQ(middle->GetWidth(), 200);
        EXPECT_EQ(list.GetItem(2)->GetType(), ftText) << "other modes stay";
    }
}

// --- side data ---------------------------------------------------------------------------------------

TEST_F(Felder, ObjectSideDataIsFramed)
{
    const FakeKinds kinds;
    static_cast<FakeObject*>(D.Add(ftObjekt, 0, 0, 10, 10))->Bytes = "AAA";
    D.Add(ftObjekt, 0, 0, 10, 10); // an empty container writes nothing
    D.Add(ftFlaeche, 0, 0, 10, 10);
    static_cast<FakeObject*>(D.Add(ftObjekt, 0, 0, 10, 10))->Bytes = QByteArray("C\0CC", 4);
    const QByteArray side = SideData(List());
    // Eight header bytes, then one block for each object that has data. Blocks cannot be matched
    // to objects by position alone: the second block belongs to item 3, as item 1 was empty.
    EXPECT_EQ(side, QByteArray("TWK-OLE\x01", 8) + Block("AAA") + Block(QByteArray("C\0CC", 4)));
    TFelder list;
    ReadList(list, ListWith(List(), side));
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(static_cast<FakeObject*>(list.GetItem(0))->Bytes, "AAA");
    EXPECT_TRUE(static_cast<FakeObject*>(list.GetItem(1))->Bytes.isEmpty());
    EXPECT_EQ(static_cast<FakeObject*>(list.GetItem(3))->Bytes, QByteArray("C\0CC", 4));
    // A framed length beyond the data is damage.
    TFelder damaged;
    QByteArray bad = side;
    // Byte 8 is the marker of the first block, so byte 9 is the lowest byte of its length. The
    // length goes from 3 to 127, more than the data that is left.
    bad[9] = char(0x7F);
    EXPECT_EQ(ReadErrorOf([&] { ReadList(damaged, ListWith(List(), bad)); }), QStringLiteral("Stream-Lesefehler"));
}

TEST_F(Felder, UnframedObjectSideData)
{
    const FakeKinds kinds;
    auto* first = static_cast<FakeObject*>(D.Add(ftObjekt, 0, 0, 10, 10));
    // Gives the object data so that the reader expects side data for it. What the field receives
    // is the text passed to ListWith, not this x.
    first->Bytes = "x";
    // One object expected: everything that follows is its data.
    TFelder one;
    ReadList(one, ListWith(List(), "OLE-CONTAINER-BYTES"));
    EXPECT_EQ(static_cast<FakeObject*>(one.GetItem(0))->Bytes, "OLE-CONTAINER-BYTES");
    // Two expected: they cannot be told apart, the first keeps all of it.
    static_cast<FakeObject*>(D.Add(ftObjekt, 0, 0, 10, 10))->Bytes = "y";
    TFelder two;
    ReadList(two, ListWith(List(), "ONETWO"));
    EXPECT_EQ(static_cast<FakeObject*>(two.GetItem(0))->Bytes, "ONETWO");
    EXPECT_TRUE(static_cast<FakeObject*>(two.GetItem(1))->Bytes.isEmpty());
}

TEST_F(Felder, MetafileLengths)
{
    // Builds an enhanced metafile header. The length of the whole file stands in bytes at offset
    // 48 and is the answer expected; it cannot be less than the 88 bytes of the header itself, so
    // 40 gives -1.
    auto emf = [](quint32 nBytes) {
        QByteArray b(88, '\0');
        qToLittleEndian<quint32>(1, b.data());
        qToLittleEndian<quint32>(88, b.data() + 4);
        qToLittleEndian<quint32>(0x464D4520, b.data() + 40);
        qToLittleEndian<quint32>(nBytes, b.data() + 48);
        return b;
    };
    // Here the length at offset 6 counts 16-bit words: 50 words are 100 bytes, and 9 words are 18,
    // the bare header. The placeable form puts 22 bytes in front, which makes 22 + 100 = 122.
    auto wmf = [](quint16 type, quint16 header, quint32 words) {
        QByteArray b(18, '\0');
        qToLittleEndian<quint16>(type, b.data());
        qToLittleEndian<quint16>(header, b.data() + 2);
        qToLittleEndian<quint32>(words, b.data() + 6);
        return b;
    };
    QByteArray placeable(22, '\0');
    qToLittleEndian<quint32>(0x9AC6CDD7, placeable.data());
    struct Case {
        const char* what;
        QByteArray head;
        qint64 length;
    };
    const Case cases[] = {
        {"enhanced", emf(1000), 1000},
        {"enhanced shorter than its header", emf(40), -1},
        {"plain", wmf(1, 9, 50), 100},
        {"plain on disk", wmf(2, 9, 9), 18},
        {"placeable", placeable + wmf(1, 9, 50), 122},
        {"placeable, bad header", placeable + wmf(1, 7, 50), -1},
        {"plain, bad type", wmf(3, 9, 50), -1},
        {"too short", QByteArray("\x01\x00", 2), -1},
        {"no metafile", QByteArray(64, 'z'), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetafileLengthFromHeader(c.head), c.length) << c.what;
}

TEST_F(Felder, OldGraphicsTakeTheirMetafilesFirst)
{
    const FakeKinds kinds;
    QByteArray metafile(18, '\0');
    qToLittleEndian<quint16>(1, metafile.data());
    qToLittleEndian<quint16>(9, metafile.data() + 2);
    qToLittleEndian<quint32>(20, metafile.data() + 6); // 40 bytes
    // 18 header bytes and these 22 make the 40 that the header promises, so the metafile ends
    // exactly where OBJECT starts. A wrong length would shift the bytes the object gets.
    metafile += QByteArray(22, 'w');
    // The flag says whether data for the field follows the list. The metafile comes first and its
    // header gives its length; the object has no length of its own and takes the rest.
    const QByteArray list16 =
        TRecordBytes().Int(3).Bytes() + Record16(ftGrafik, true) + Record16(ftGrafik, false) + Record16(ftObjekt, true);
    const QByteArray bytes = list16 + metafile + "OBJECT";
    {
        const DocTest::ReadVersions versions(16, 16);
        TFelder list;
        ReadList(list, bytes);
        EXPECT_EQ(static_cast<FakeGraphic*>(list.GetItem(0))->Metafile, metafile);
        EXPECT_EQ(static_cast<FakeGraphic*>(list.GetItem(1))->Taken, 1) << "without one it drops its picture";
        EXPECT_TRUE(static_cast<FakeGraphic*>(list.GetItem(1))->Metafile.isEmpty());
        EXPECT_EQ(static_cast<FakeObject*>(list.GetItem(2))->Bytes, "OBJECT");
    }
    {
        const DocTest::ReadVersions versions(16, 16);
        TFelder list;
        // Only 30 of the 40 promised bytes are there, which is a read error. Bytes that do not
        // form a metafile header at all are reported as an invalid value instead.
        EXPECT_EQ(ReadErrorOf([&] { ReadList(list, list16 + metafile.left(30)); }), QStringLiteral("Stream-Lesefehler"))
            << "a metafile cut short";
        TFelder foreign;
        EXPECT_EQ(ReadErrorOf([&] { ReadList(foreign, list16 + QByteArray(100, 'q')); }),
                  QStringLiteral("Ungültiger Eigenschaftswert"))
            << "no metafile where one should be";
    }
    // An enhanced metafile, alone in its document.
    {
        QByteArray emf(88, '\0');
        qToLittleEndian<quint32>(1, emf.data());
        qToLittleEndian<quint32>(88, emf.data() + 4);
        qToLittleEndian<quint32>(0x464D4520, emf.data() + 40);
        qToLittleEndian<quint32>(100, emf.data() + 48);
        emf += QByteArray(12, 'e');
        const DocTest::ReadVersions versions(16, 16);
        TFelder list;
        ReadList(list, TRecordBytes().Int(1).Bytes() + Record16(ftGrafik, true) + emf);
        EXPECT_EQ(static_cast<FakeGraphic*>(list.GetItem(0))->Metafile, emf);
    }
    // Later versions carry no metafiles there: the side data is the object's.
    auto* withPicture = static_cast<FakeGraphic*>(D.Add(ftGrafik, 0, 0, 10, 10));
    withPicture->Metafile = "m";
    D.Add(ftGrafik, 0, 0, 10, 10);
    static_cast<FakeObject*>(D.Add(ftObjekt, 0, 0, 10, 10))->Bytes = "o";
    TFelder list;
    ReadList(list, ListWith(List(), "OBJECT"));
    // Read with the program's own version, the graphic is not handed a metafile even though it was
    // written with a picture, so Taken stays 0.
    EXPECT_EQ(static_cast<FakeGraphic*>(list.GetItem(0))->Taken, 0);
    EXPECT_EQ(static_cast<FakeObject*>(list.GetItem(2))->Bytes, "OBJECT");
}

// --- inspector tree ----------------------------------------------------------------------------------

TEST_F(Felder, TreeGroupsFollowTheirKeys)
{
    const FakeKinds kinds;
    const KindRegistration picture(
        ftBild, [](TLayoutView* v) -> std::unique_ptr<TFeldBasis> { return std::make_unique<FakeField>(ftBild, v); });
    const KindRegistration shape(
        ftShape, [](TLayoutView* v) -> std::unique_ptr<TFeldBasis> { return std::make_unique<FakeField>(ftShape, v); });
    TFeldBasis* area = D.Add(ftFlaeche, 0, 0, 10, 10);
    TFeldBasis* text = D.Add(ftText, 0, 0, 10, 10);
    D.Add(ftGruppe, 0, 0, 10, 10);
    D.Add(ftShape, 0, 0, 10, 10);
    D.Add(ftBild, 0, 0, 10, 10);
    // The groups have a fixed order that does not depend on the order of adding: the area was
    // added first, but its group stands third.
    EXPECT_EQ(D.Tree.Captions(), (QStringList{"Texte", "Bilder", "Flächen", "Shapes", "Gruppen"}));
    EXPECT_EQ(D.Tree.Groups[2]->Image, 65);
    EXPECT_EQ(D.Tree.Groups[0]->Image, 53);
    ASSERT_EQ(D.Tree.Groups[2]->Nodes.size(), 1u);
    EXPECT_EQ(D.Tree.Groups[2]->Nodes[0]->Data, area);
    EXPECT_EQ(D.Tree.Groups[2]->Nodes[0]->Text, QStringLiteral("Position: 0,0 / 0,0"));
    // The last text field goes: its group goes; the next one makes it again in its place.
    List().RemoveFieldTreeNode(text);
    EXPECT_EQ(text->TreeNode(), nullptr);
    EXPECT_EQ(D.Tree.Captions(), (QStringList{"Bilder", "Flächen", "Shapes", "Gruppen"}));
    List().AddFieldTreeNode(text);
    EXPECT_EQ(D.Tree.Captions().front(), QStringLiteral("Texte"));
    // Rebuilding clears the tree and adds every field in list order.
    List().RebuildTree();
    EXPECT_EQ(D.Tree.Captions(), (QStringList{"Texte", "Bilder", "Flächen", "Shapes", "Gruppen"}));
    // Five fields give five nodes, so the rebuild has left none of the old ones behind.
    EXPECT_EQ(D.Tree.NodeCount(), 5);
    EXPECT_EQ(D.Tree.Updates, 0) << "update brackets are balanced";
    // Clearing the list removes every node.
    List().Clear();
    EXPECT_TRUE(D.Tree.Groups.empty());
    // Types without a group get no node.
    FakeField reserved(ftKalender);
    List().AddFieldTreeNode(&reserved);
    EXPECT_EQ(reserved.TreeNode(), nullptr);
}
