// Label sheet formats: records of every version, order, label positions, regions, bleed, texts.
#include "document/EtikettenInfos.h"

#include "base/TypedStream.h"
#include "drawing/Region.h"

#include "TestSupport.h"

namespace {

// Sets the record version for one test and puts the current one back afterwards.
struct VersionScope {
    // The version is a global that the reading code consults, so the object has to stay alive
    // across the whole read. Naming it matters: an unnamed temporary would be destroyed at the end
    // of its own statement.
    explicit VersionScope(int v) { SheetFormatVersion = v; }
    // This puts back the current version, not the one found on entry. Scopes therefore must not be
    // nested: when an inner one ends, the rest of the outer block runs with the current version.
    ~VersionScope() { SheetFormatVersion = CurrentSheetFormatVersion; }
};

QByteArray Bytes(const TEtikettenBlatt& sheet)
{
    TWriter w;
    sheet.WriteToWriter(w);
    return w.TakeData();
}

std::unique_ptr<TEtikettenBlatt> ReadSheet(const QByteArray& bytes, int version)
{
    // Declared first so that it outlives the read and is undone on return, even if ReadFromReader
    // throws.
    VersionScope v(version);
    auto sheet = std::make_unique<TEtikettenBlatt>();
    TReader r(bytes);
    sheet->ReadFromReader(r);
    // A field that is skipped or read twice shifts the end position, so this check catches layout
    // errors that the field comparisons might not show. It does not abort, and the caller still
    // gets the sheet to compare.
    EXPECT_EQ(r.Position(), bytes.size()) << "the record is read to its end";
    return sheet;
}

void ExpectSameInfo(const TEtikettenInfo& a, const TEtikettenInfo& b)
{
    // Each field is compared directly instead of through Compare, because Compare ignores some
    // fields depending on the shape type. Exact equality is right even for values such as 25.4f:
    // widening a float to an 80-bit extended and narrowing it again loses nothing.
    EXPECT_EQ(a.Breite, b.Breite);
    EXPECT_EQ(a.Hoehe, b.Hoehe);
    EXPECT_EQ(a.RandLinks, b.RandLinks);
    EXPECT_EQ(a.RandOben, b.RandOben);
    EXPECT_EQ(a.Spalten, b.Spalten);
    EXPECT_EQ(a.SpAbst, b.SpAbst);
    EXPECT_EQ(a.Reihen, b.Reihen);
    EXPECT_EQ(a.ReiAbst, b.ReiAbst);
    EXPECT_EQ(a.Reserviert, b.Reserviert);
    EXPECT_EQ(a.InnenKreis, b.InnenKreis);
    EXPECT_EQ(a.GriffLoch, b.GriffLoch);
    EXPECT_EQ(a.Versatz, b.Versatz);
    EXPECT_EQ(a.VersRandL, b.VersRandL);
    EXPECT_EQ(a.VersRandO, b.VersRandO);
    EXPECT_EQ(a.VersWeniger, b.VersWeniger);
}

// A sheet of two rectangle kinds with every field set apart from its default.
std::unique_ptr<TEtikettenBlatt> TwoKindSheet()
{
    auto s = std::make_unique<TEtikettenBlatt>();
    s->PapierArt = paFrei;
    s->BlattHoehe = 2000;
    s->BlattBreite = 1500;
    s->Querformat = 1;
    // This has to come before Etikett2 is touched below. The second kind exists only while the
    // shape type has two kinds, whereas Etikett1 is there from the start.
    s->SetShapeType(efRechteck2);
    TEtikettenInfo& a = *s->Etikett1;
    a.Breite = 633.5f;
    a.Hoehe = 381.25f;
    a.RandLinks = 72.5f;
    a.RandOben = 151;
    a.Spalten = 3;
    a.SpAbst = 25.4f;
    a.Reihen = 4;
    a.ReiAbst = 1.5f;
    a.Reserviert = true;
    a.InnenKreis = 222;
    a.GriffLoch = 333;
    a.Versatz = vaReihen;
    a.VersRandL = -12.25f;
    a.VersRandO = 77;
    a.VersWeniger = false;
    // Only four fields of the second kind are set; the others keep their defaults. The 9 rows
    // differ from the default 7, and later tests use them to recognise this kind after a read or a
    // copy.
    TEtikettenInfo& b = *s->Etikett2;
    b.Breite = 100;
    b.Hoehe = 50;
    b.Spalten = 1;
    b.Reihen = 9;
    return s;
}

// Test-only writer of the geometry of versions 2 and 3 (integers) and below 2 (short).
void WriteOldInfo(TWriter& w, const TEtikettenInfo& i, int version)
{
    // Old records hold whole numbers, so fractions are rounded away here. A test that compares the
    // result with its source must therefore use whole values, as OldRecordVersions does.
    w.WriteInteger(std::lround(i.Hoehe));
    w.WriteInteger(std::lround(i.Breite));
    w.WriteInteger(std::lround(i.RandOben));
    w.WriteInteger(std::lround(i.RandLinks));
    w.WriteInteger(i.Spalten);
    w.WriteInteger(std::lround(i.SpAbst));
    w.WriteInteger(i.Reihen);
    w.WriteInteger(std::lround(i.ReiAbst));
    w.WriteBoolean(i.Reserviert);
    // A record below version 2 ends with Reserviert. Anything written after it would be left
    // unread and fail the position check in ReadSheet.
    if (version < 2)
        return;
    w.WriteInteger(std::lround(i.InnenKreis));
    w.WriteInteger(std::lround(i.GriffLoch));
    w.WriteInteger(i.Versatz);
    w.WriteInteger(std::lround(i.VersRandL));
    w.WriteInteger(std::lround(i.VersRandO));
    w.WriteBoolean(i.VersWeniger);
}

QByteArray OldSheetBytes(int version, int paper, int height, int width, int landscape, int form,
                         const TEtikettenInfo& kind1)
{
    TWriter w;
    // Versions below 3 carry two integers and two strings ahead of the sheet data. Their contents
    // are not compared anywhere; the reader only has to get past them, or paper, height and all
    // that follows would be read from the wrong place.
    if (version < 3) {
        w.WriteInteger(7);
        w.WriteInteger(-1);
        w.WriteString(u"Name");
        w.WriteString(u"Größe");
    }
    w.WriteInteger(paper);
    w.WriteInteger(height);
    w.WriteInteger(width);
    w.WriteInteger(landscape);
    w.WriteInteger(form);
    // Only one kind is written, so the form passed in must be a shape with a single kind. With a
    // two-kind shape the reader would look for a second geometry that is not there.
    WriteOldInfo(w, kind1, version);
    return w.TakeData();
}

} // namespace

TEST(EtikettenInfo, DefaultGeometryRecordBytes)
{
    // The default geometry as written: height before width, top before left, floats as
    // 80-bit extended values.
    const QByteArray record = QByteArray::fromHex("05 00000000000000cd0740"  // Hoehe 410
                                                  "05 0000000000004083 0940" // Breite 1050
                                                  "05 00000000000000c80440"  // RandOben 50
                                                  "05 00000000000000000000"  // RandLinks 0
                                                  "02 02"                    // Spalten 2
                                                  "05 00000000000000000000"  // SpAbst 0
                                                  "02 07"                    // Reihen 7
                                                  "05 00000000000000000000"  // ReiAbst 0
                                                  "08"                       // Reserviert False
                                                  "05 00000000000000cd0740"  // InnenKreis 410
                                                  "05 00000000000000960840"  // GriffLoch 600
                                                  "02 00"                    // Versatz 0
                                                  "05 00000000000000000000"  // VersRandL 0
                                                  "05 00000000000000000000"  // VersRandO 0
                                                  "09");                     // VersWeniger True
    TWriter w;
    TEtikettenInfo().WriteToWriter(w);
    // Both sides are compared as hex text so that a failure prints readable digits at the place
    // where they differ.
    EXPECT_EQ(w.TakeData().toHex(), record.toHex());

    TEtikettenInfo read;
    // Width and height are moved off their defaults first, so the comparison below can succeed
    // only if the read really sets them.
    read.Breite = read.Hoehe = 1;
    TReader r(record);
    read.ReadFromReader(r);
    ExpectSameInfo(read, TEtikettenInfo());
}

TEST(EtikettenBlatt, RecordRoundTripVersion4)
{
    const auto sheet = TwoKindSheet();
    const QByteArray bytes = Bytes(*sheet);
    // The integers have a tag byte followed by the value, low byte first: the height 2000 is
    // 0x07D0 and appears as 03 d0 07, while small numbers take the shorter form with tag 02 and a
    // single byte.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("0200"
                                                     "03d007"
                                                     "03dc05"
                                                     "0201"
                                                     "0201")))
        << "paper, height, width, landscape and shape come first";
    const auto read = ReadSheet(bytes, 4);
    EXPECT_EQ(read->PapierArt, paFrei);
    EXPECT_EQ(read->BlattHoehe, 2000);
    EXPECT_EQ(read->BlattBreite, 1500);
    EXPECT_EQ(read->Querformat, 1);
    EXPECT_EQ(read->Form, efRechteck2);
    ExpectSameInfo(*read->Etikett1, *sheet->Etikett1);
    // ASSERT leaves the test here if the second kind is missing; the next line would otherwise
    // dereference a null pointer.
    ASSERT_TRUE(read->Etikett2);
    ExpectSameInfo(*read->Etikett2, *sheet->Etikett2);

    // Continuous paper is written as -1.
    TEtikettenBlatt endless;
    endless.PapierArt = paEndlos;
    // The single byte ff is signed. It has to come back as -1 and not as 255, which the read on
    // the next line confirms.
    EXPECT_EQ(Bytes(endless).left(2), QByteArray::fromHex("02ff"));
    EXPECT_EQ(ReadSheet(Bytes(endless), 4)->PapierArt, paEndlos);
}

TEST(EtikettenBlatt, OldRecordVersions)
{
    // All sizes are whole numbers because WriteOldInfo rounds them, and they differ from the
    // defaults so that a field the reader misses shows up.
    TEtikettenInfo old;
    old.Breite = 700;
    old.Hoehe = 360;
    old.RandLinks = 5;
    old.RandOben = 45;
    old.Spalten = 3;
    old.SpAbst = 2;
    old.Reihen = 8;
    old.ReiAbst = 1;
    old.InnenKreis = 150;
    old.GriffLoch = 250;
    old.Versatz = vaSpalten;
    old.VersRandL = 350;
    old.VersRandO = 225;
    old.VersWeniger = false;

    // Both versions store the same integer geometry. They differ only in the four leading values,
    // which OldSheetBytes writes for version 2 but not for version 3.
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        const auto read = ReadSheet(OldSheetBytes(version, paA5, 2100, 1480, 0, efRund, old), version);
        EXPECT_EQ(read->PapierArt, paA5);
        EXPECT_EQ(read->Form, efRund);
        ExpectSameInfo(*read->Etikett1, old);
    }

    // Version 1 stops after Reserviert: the rest keeps the defaults (41 mm, 60 mm, no stagger).
    const auto read = ReadSheet(OldSheetBytes(1, paA4, 2970, 2100, 0, efCD, old), 1);
    EXPECT_EQ(read->Etikett1->Breite, 700);
    EXPECT_EQ(read->Etikett1->Reihen, 8);
    // The source geometry holds 150 and 250 for these two fields, but a version 1 record does not
    // contain them. Finding 410 and 600 shows that the reader leaves the defaults alone instead of
    // reading past the end.
    EXPECT_EQ(read->Etikett1->InnenKreis, 410);
    EXPECT_EQ(read->Etikett1->GriffLoch, 600);
    EXPECT_EQ(read->Etikett1->Versatz, vaKeinVersatz);
    EXPECT_EQ(read->Etikett1->VersRandL, 0);
    EXPECT_EQ(read->Etikett1->VersRandO, 0);
    EXPECT_TRUE(read->Etikett1->VersWeniger);
}

TEST(EtikettenBlatt, SecondKindFollowsTheShapeType)
{
    auto sheet = TwoKindSheet();
    // The value 999 marks the old second kind. After the change of shape the default 1050 must
    // stand here, which proves that a fresh kind was made and the old one not carried over.
    sheet->Etikett2->Breite = 999;
    sheet->SetShapeType(efAbgerundet2);
    ASSERT_TRUE(sheet->Etikett2);
    EXPECT_EQ(sheet->Etikett2->Breite, 1050) << "a change between 1 and 3 resets the second kind";

    sheet->SetShapeType(efRechteck);
    EXPECT_FALSE(sheet->Etikett2);
    TEtikettenBlatt plain;
    plain.Assign(*sheet);
    // Equal sizes show that the assigned sheet has no second kind either; a second geometry would
    // make one record longer than the other.
    EXPECT_EQ(Bytes(*sheet).size(), Bytes(plain).size());
    EXPECT_FALSE(ReadSheet(Bytes(*sheet), 4)->Etikett2) << "the dropped kind is not written";

    // Reading a one-kind record into a two-kind sheet drops its second kind, and back.
    auto target = TwoKindSheet();
    {
        VersionScope v(4);
        TReader r(Bytes(plain));
        target->ReadFromReader(r);
    }
    EXPECT_FALSE(target->Etikett2);
    {
        VersionScope v(4);
        TReader r(Bytes(*TwoKindSheet()));
        target->ReadFromReader(r);
    }
    ASSERT_TRUE(target->Etikett2);
    // TwoKindSheet sets 9 rows while the default is 7, so this value can only have come from the
    // record.
    EXPECT_EQ(target->Etikett2->Reihen, 9);

    // Assign copies everything but the origin, the second kind included.
    TEtikettenBlatt copy;
    copy.Herkunft = 1;
    copy.Assign(*TwoKindSheet());
    EXPECT_EQ(copy.Herkunft, 1);
    ASSERT_TRUE(copy.Etikett2);
    EXPECT_EQ(copy.Etikett2->Reihen, 9);
    // The second argument becomes the origin of the copy: the source has 1 and the duplicate gets
    // 0. SameFormat still holds afterwards, so the origin plays no part in the comparison.
    auto dup = TEtikettenBlatt::CreateCopy(&copy, 0);
    EXPECT_EQ(dup->Herkunft, 0);
    EXPECT_TRUE(dup->SameFormat(copy));
    // Copying from null is allowed and yields a sheet that compares equal to a default one.
    EXPECT_EQ(TEtikettenBlatt::CreateCopy(nullptr, 1)->Compare(TEtikettenBlatt()), 0);
}

TEST(EtikettenBlatt, DamagedRecordsAreRefused)
{
    // An intact record, used for the last case, which drops its final three bytes so that the
    // stream ends inside the second kind.
    const QByteArray good = Bytes(*TwoKindSheet());
    struct Case {
        const char* name;
        std::function<void(TWriter&)> write;
    };
    // The head is written as plain integers instead of through a sheet object, so that values
    // which a sheet should never hold can be put into a record.
    auto sheetHead = [](TWriter& w, int paper, int height, int width, int landscape, int form) {
        w.WriteInteger(paper);
        w.WriteInteger(height);
        w.WriteInteger(width);
        w.WriteInteger(landscape);
        w.WriteInteger(form);
    };
    auto info = [](TWriter& w, int columns, int rows) {
        TEtikettenInfo i;
        i.Spalten = columns;
        i.Reihen = rows;
        i.WriteToWriter(w);
    };
    // The values before the damaged one are valid in each case, so the reader gets as far as the
    // bad value instead of stopping early for another reason.
    const Case cases[] = {
        {"shape 8",
         [&](TWriter& w) {
             // Shape types run from 0 to 7, which makes 8 the first number past the table.
             sheetHead(w, 1, 2970, 2100, 0, 8);
             info(w, 2, 7);
         }},
        {"paper 3",
         [&](TWriter& w) {
             sheetHead(w, 3, 2970, 2100, 0, 0);
             info(w, 2, 7);
         }},
        {"landscape 2",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 2, 0);
             info(w, 2, 7);
         }},
        {"negative height",
         [&](TWriter& w) {
             // Paper 0 is the custom size, the one kind of paper for which height and width count
             // in the comparison.
             sheetHead(w, 0, -1, 2100, 0, 0);
             info(w, 2, 7);
         }},
        {"100000 columns",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 0);
             info(w, 100000, 7);
         }},
        {"negative rows",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 0);
             info(w, 2, -3);
         }},
        {"too many labels",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 0);
             // Here the product is the point: 400 columns by 400 rows make 160,000 labels, a total
             // that neither number shows by itself.
             info(w, 400, 400);
         }},
        {"infinite width",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 0);
             // Height precedes width in the record, so 410 fills the height and the infinity lands
             // in the width.
             w.WriteFloat(410);
             w.WriteFloat(std::numeric_limits<double>::infinity());
         }},
        {"NaN margin",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 0);
             w.WriteFloat(410);
             w.WriteFloat(1050);
             // The third value is the top margin. NaN compares false with everything, so a check
             // of the form "below minimum or above maximum" would let it through; it needs a test
             // of its own.
             w.WriteFloat(std::nan(""));
         }},
        {"width 1e30",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 0);
             w.WriteFloat(410);
             // This number is finite both as a double and as a float, so a test for infinity does
             // not catch it; only a limit on the size does.
             w.WriteFloat(1e30);
         }},
        {"stagger 3",
         [&](TWriter& w) {
             sheetHead(w, 1, 2970, 2100, 0, 4);
             TEtikettenInfo i;
             i.Versatz = 3;
             i.WriteToWriter(w);
         }},
        {"cut short", [&](TWriter& w) { w.Write(good.left(good.size() - 3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWriter w;
        c.write(w);
        const QByteArray bytes = w.TakeData();
        // The target starts with values that differ from those in most of the records, so traces
        // of a failed read would be visible.
        auto sheet = TwoKindSheet();
        VersionScope v(4);
        TReader r(bytes);
        // The reader may take nothing over before the whole record has been checked. In "negative
        // rows", for example, shape 0 and 2 columns are read before the bad -3. Storing them
        // directly would change the shape, drop the second kind and turn 3 columns into 2.
        EXPECT_THROW(sheet->ReadFromReader(r), EReadError);
        // The sheet keeps what it held.
        EXPECT_EQ(sheet->Form, efRechteck2);
        EXPECT_EQ(sheet->Etikett1->Spalten, 3);
        ASSERT_TRUE(sheet->Etikett2);
    }
}

TEST(EtikettenBlatt, CompareAndSortOrder)
{
    auto make = [](int paper, int height, int width, int form) {
        auto s = std::make_unique<TEtikettenBlatt>();
        s->PapierArt = std::int8_t(paper);
        s->BlattHoehe = height;
        s->BlattBreite = width;
        s->SetShapeType(std::uint8_t(form));
        return s;
    };
    // Continuous paper sorts first; custom sizes by height, then width; paper kinds before shape.
    const auto endless = make(paEndlos, 9999, 9999, 5);
    // Height decides before width: this sheet is the widest of the three custom ones with 3000,
    // yet sorts first because 1000 is less than 2000. The other two share the height 2000, so 1000
    // comes before 1100.
    const auto custom1 = make(paFrei, 1000, 3000, 0);
    const auto custom2 = make(paFrei, 2000, 1000, 0);
    const auto custom3 = make(paFrei, 2000, 1100, 0);
    const auto a4 = make(paA4, 1, 1, 0);
    const auto a4round = make(paA4, 1, 1, 4);
    const auto a5 = make(paA5, 1, 1, 0);
    // The array is in the expected ascending order. The continuous sheet has the largest
    // dimensions and shape 5, so it would not come first if size or shape were looked at before
    // paper.
    const TEtikettenBlatt* order[] = {endless.get(), custom1.get(), custom2.get(), custom3.get(),
                                      a4.get(),      a4round.get(), a5.get()};
    for (size_t i = 0; i < std::size(order); ++i) {
        for (size_t j = 0; j < std::size(order); ++j) {
            // All 49 pairs are compared, in both directions and with themselves. The sign must
            // agree with the positions in the array, and zero is allowed only for a sheet against
            // itself, as sorting requires.
            const int c = order[i]->Compare(*order[j]);
            EXPECT_EQ(c < 0, i < j) << i << " vs " << j;
            EXPECT_EQ(c == 0, i == j) << i << " vs " << j;
        }
    }
    // Sheet sizes only count for custom paper.
    EXPECT_EQ(make(paA4, 1, 1, 0)->Compare(*make(paA4, 2970, 2100, 0)), 0);

    // The second kind takes no part.
    auto t1 = TwoKindSheet(), t2 = TwoKindSheet();
    t2->Etikett2->Breite = 1;
    EXPECT_TRUE(t1->SameFormat(*t2));

    // Geometry fields in their order, and by shape type.
    struct FieldCase {
        const char* name;
        std::function<void(TEtikettenInfo&)> change;
        // The shape types under which Compare has to notice the change; under the others it must
        // return 0.
        std::vector<int> shapesThatSee;
    };
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    // The width changes by only 0.001. Floats near 1050 lie about 0.00012 apart, so the change
    // survives the addition, and Compare has to see it without any tolerance.
    const FieldCase fields[] = {
        {"Breite", [](TEtikettenInfo& i) { i.Breite += 0.001f; }, all},
        {"Hoehe", [](TEtikettenInfo& i) { i.Hoehe += 1; }, all},
        {"Spalten", [](TEtikettenInfo& i) { i.Spalten += 1; }, all},
        {"Reihen", [](TEtikettenInfo& i) { i.Reihen += 1; }, all},
        {"SpAbst", [](TEtikettenInfo& i) { i.SpAbst += 1; }, all},
        {"ReiAbst", [](TEtikettenInfo& i) { i.ReiAbst += 1; }, all},
        {"RandLinks", [](TEtikettenInfo& i) { i.RandLinks += 1; }, all},
        {"RandOben", [](TEtikettenInfo& i) { i.RandOben += 1; }, all},
        {"Reserviert", [](TEtikettenInfo& i) { i.Reserviert = true; }, all},
        {"GriffLoch", [](TEtikettenInfo& i) { i.GriffLoch += 1; }, {7}},
        {"InnenKreis", [](TEtikettenInfo& i) { i.InnenKreis += 1; }, {6}},
        {"Versatz", [](TEtikettenInfo& i) { i.Versatz = 1; }, {4, 5, 6}},
        {"VersRandL", [](TEtikettenInfo& i) { i.VersRandL += 1; }, {4, 5, 6}},
        {"VersRandO", [](TEtikettenInfo& i) { i.VersRandO += 1; }, {4, 5, 6}},
        {"VersWeniger", [](TEtikettenInfo& i) { i.VersWeniger = false; }, {4, 5, 6}},
    };
    for (const FieldCase& f : fields) {
        for (int shape : all) {
            // A new pair is made for each shape because the change functions add to the current
            // value and would otherwise accumulate.
            TEtikettenInfo base, changed;
            f.change(changed);
            const bool sees = std::find(f.shapesThatSee.begin(), f.shapesThatSee.end(), shape) != f.shapesThatSee.end();
            EXPECT_EQ(base.Compare(changed, shape) != 0, sees) << f.name << " shape " << shape;
            if (sees) {
                // Swapping the operands must give exactly the negated number, not merely the
                // opposite sign.
                EXPECT_EQ(base.Compare(changed, shape), -changed.Compare(base, shape));
            }
        }
    }
    // The first difference decides: a wider label sorts after, whatever its height.
    TEtikettenInfo narrowTall, wideLow;
    narrowTall.Hoehe = 900;
    // The width 1051 exceeds the default 1050 by one, while the other label is far taller, 900
    // against 410. Height must not be reached, since width already differs.
    wideLow.Breite = 1051;
    EXPECT_LT(narrowTall.Compare(wideLow, 0), 0);
}

TEST(EtikettenInfo, LabelPositions)
{
    TEtikettenInfo plain; // 2 × 7 of 105 × 41 mm from 5 mm
    plain.SpAbst = 10;
    plain.ReiAbst = 5;
    auto p = plain.LabelPositions(efRechteck);
    ASSERT_EQ(p.size(), 14u);
    EXPECT_EQ(p[0], (TLabelPos{1, 1, 0, 50}));
    // Labels are listed row by row, with column and row counted from 1. The step to the right is
    // width plus gap, 1050 + 10 = 1060; the step down is 410 + 5, so row 2 starts at 50 + 415 =
    // 465.
    EXPECT_EQ(p[1], (TLabelPos{2, 1, 1060, 50}));
    EXPECT_EQ(p[2], (TLabelPos{1, 2, 0, 465}));
    EXPECT_EQ(p[13], (TLabelPos{2, 7, 1060, 50 + 6 * 415}));
    plain.Versatz = vaSpalten;
    EXPECT_EQ(plain.LabelCount(efRechteck), 14) << "rectangles are never staggered";
    EXPECT_EQ(plain.LabelCount(efOrdnerruecken), 14);

    // Every second column offset, one fewer: 3 rows give 3 + 2 + 3 + 2 labels.
    TEtikettenInfo cols;
    cols.Breite = cols.Hoehe = 400;
    cols.Spalten = 4;
    cols.Reihen = 3;
    cols.SpAbst = 100; // between two columns of one group
    cols.ReiAbst = 20;
    cols.RandLinks = 10;
    cols.RandOben = 30;
    cols.Versatz = vaSpalten;
    // The offset margins are measured from the sheet edge and are not added to the normal margins:
    // column 2 starts at 260 and 240, not at 270 and 270.
    cols.VersRandL = 260;
    cols.VersRandO = 240;
    cols.VersWeniger = true;
    // Columns 1 and 3 form one group, 400 + 100 = 500 apart, at 10 and 510; columns 2 and 4 stand
    // at 260 and 760. The offset columns lack their third label, so row 3 lists only columns 1 and
    // 3, and the result has 10 entries.
    const auto c = cols.LabelPositions(efRund);
    const std::vector<TLabelPos> expectedCols = {
        {1, 1, 10, 30},   {2, 1, 260, 240}, {3, 1, 510, 30},  {4, 1, 760, 240}, {1, 2, 10, 450},
        {2, 2, 260, 660}, {3, 2, 510, 450}, {4, 2, 760, 660}, {1, 3, 10, 870},  {3, 3, 510, 870},
    };
    EXPECT_EQ(c, expectedCols);
    cols.VersWeniger = false;
    EXPECT_EQ(cols.LabelCount(efOval), 12);

    // Every second row offset: 4 × 4 with one fewer gives 4 + 3 + 4 + 3.
    TEtikettenInfo rows;
    rows.Breite = rows.Hoehe = 300;
    rows.Spalten = 4;
    rows.Reihen = 4;
    rows.SpAbst = 20;
    // With staggered rows this gap lies between two rows of the same group: row 3 starts at 300 +
    // 200 = 500. Row 2 gets its own position from VersRandO, 250, and row 4 follows it at 750.
    rows.ReiAbst = 200;
    rows.RandLinks = 0;
    rows.RandOben = 0;
    rows.Versatz = vaReihen;
    rows.VersRandL = 160;
    rows.VersRandO = 250;
    const auto r = rows.LabelPositions(efCD);
    // The index does not map to a row by simple division, because the offset rows are shorter: row
    // 2 covers entries 4 to 6, and row 3 begins at entry 7.
    ASSERT_EQ(r.size(), 14u);
    EXPECT_EQ(r[3], (TLabelPos{4, 1, 960, 0}));
    EXPECT_EQ(r[4], (TLabelPos{1, 2, 160, 250}));
    EXPECT_EQ(r[6], (TLabelPos{3, 2, 800, 250}));
    EXPECT_EQ(r[7], (TLabelPos{1, 3, 0, 500}));
    EXPECT_EQ(r[13], (TLabelPos{3, 4, 800, 750}));

    // Rotated sheet: (pageHeight - y - h, x) with width and height exchanged.
    EXPECT_EQ(RotateLabelRect(TGPRectF{100, 200, 300, 400}, 2970), (TGPRectF{2370, 100, 400, 300}));
    // The positions in p were taken before the stagger was set on this geometry. The label at y 50
    // with height 410 ends up at x = 2970 - 50 - 410 = 2510.
    const TGPRectF firstRotated = RotateLabelRect(plain.LabelRectAt(p[0].X, p[0].Y), 2970);
    EXPECT_EQ(firstRotated, (TGPRectF{2970 - 50 - 410, 0, 410, 1050})) << "the first row lies at the right";
    // The block spans only the gaps between labels, none after the last: 7 rows have 6 gaps,
    // giving 2870 + 30 = 2900. The stagger set above leaves it unchanged.
    EXPECT_EQ(plain.GetBlockRect(), (TGPRectF{0, 50, 2 * 1050 + 10, 7 * 410 + 6 * 5}));
}

TEST(EtikettenBlatt, KindRegions)
{
    TEtikettenBlatt one;
    TGPRectF r1, r2;
    one.GetKindRects(false, r1, r2);
    EXPECT_EQ(r1, (TGPRectF{0, 0, 2100, 2970}));
    EXPECT_EQ(r2, TGPRectF{});
    one.GetKindRects(true, r1, r2);
    EXPECT_EQ(r1, (TGPRectF{0, 0, 2970, 2100})) << "landscape on screen";
    // The flag exchanges the sides while Querformat is 0, but with 1 the sheet comes out as 2100
    // by 2970 again.
    one.Querformat = 1;
    one.GetKindRects(true, r1, r2);
    EXPECT_EQ(r1, (TGPRectF{0, 0, 2100, 2970}));

    auto two = [](float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
        auto s = std::make_unique<TEtikettenBlatt>();
        s->SetShapeType(efRechteck2);
        // One label per kind makes the block of a kind identical to its label, so the expected
        // split can be worked out from the arguments alone. The tuples hold pointers, so the
        // assignments reach the sheet itself.
        for (auto [info, x, y, w, h] :
             {std::tuple{s->Etikett1.get(), x1, y1, w1, h1}, std::tuple{s->Etikett2.get(), x2, y2, w2, h2}}) {
            info->RandLinks = x;
            info->RandOben = y;
            info->Breite = w;
            info->Hoehe = h;
            info->Spalten = 1;
            info->Reihen = 1;
        }
        return s;
    };
    struct Case {
        const char* name;
        std::unique_ptr<TEtikettenBlatt> sheet;
        TGPRectF kind1, kind2;
    };
    // The split runs through the middle of the free strip between the blocks. In the first case
    // kind 1 ends at 100 + 900 = 1000 and kind 2 starts at 1100, so the border is 1050. If the
    // blocks overlap in both directions there is no strip, and kind 1 gets the whole sheet.
    Case cases[] = {
        {"kind 2 right", two(100, 100, 900, 2000, 1100, 200, 800, 1000), {0, 0, 1050, 2970}, {1050, 0, 1050, 2970}},
        {"kind 2 below", two(100, 100, 1900, 1000, 100, 1300, 500, 500), {0, 0, 2100, 1200}, {0, 1200, 2100, 1770}},
        {"kind 2 left", two(1200, 100, 800, 800, 100, 300, 900, 900), {1100, 0, 1000, 2970}, {0, 0, 1100, 2970}},
        {"kind 2 above", two(100, 2000, 800, 800, 100, 100, 900, 1500), {0, 1800, 2100, 1170}, {0, 0, 2100, 1800}},
        {"overlapping", two(100, 100, 1000, 1000, 500, 500, 1000, 1000), {0, 0, 2100, 2970}, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.sheet->GetKindRects(false, r1, r2);
        EXPECT_EQ(r1, c.kind1);
        EXPECT_EQ(r2, c.kind2);
    }
    // The regions are these parts in whole units; the empty second part contains nothing.
    const auto region1 = cases[0].sheet->GetKind1Region(false);
    const auto region2 = cases[0].sheet->GetKind2Region(false);
    // Left and top edges belong to a region, right and bottom edges do not. The point at 1050
    // therefore lies in the second kind alone, and no point on the border counts twice.
    EXPECT_TRUE(TRegion::ContainsPoint(region1.get(), 1049, 100));
    EXPECT_FALSE(TRegion::ContainsPoint(region1.get(), 1050, 100));
    EXPECT_TRUE(TRegion::ContainsPoint(region2.get(), 1050, 2969));
    EXPECT_FALSE(TRegion::ContainsPoint(TEtikettenBlatt().GetKind2Region(false).get(), 0, 0));
    // The x value 2969 lies inside only because the sides are exchanged; unrotated, the sheet is
    // just 2100 wide.
    EXPECT_TRUE(TRegion::ContainsPoint(TEtikettenBlatt().GetKind1Region(true).get(), 2969, 0));

    // On a rotated sheet the split follows the labels: kind 2 to the right becomes kind 2 below.
    cases[0].sheet->GetKindRects(true, r1, r2);
    EXPECT_EQ(r1, (TGPRectF{0, 0, 2970, 1050}));
    EXPECT_EQ(r2, (TGPRectF{0, 1050, 2970, 1050}));
}

TEST(EtikettenInfo, BleedRects)
{
    // Bleed 2 mm, column gap 3 mm, row gap 0: a label of a middle column in the first row.
    TEtikettenInfo info;
    info.Breite = 600;
    info.Hoehe = 400;
    info.Spalten = 3;
    info.Reihen = 5;
    info.SpAbst = 30;
    info.ReiAbst = 0;
    info.RandLinks = 50;
    info.RandOben = 10;
    const TGPRectF sheet{0, 0, 2100, 2970};
    const TGPRectF label{50 + 630, 10, 600, 400};
    TGPRectF grown, ext;
    // The grown rectangle adds the full 20 on each side and may leave the sheet, hence -10 at the
    // top. The extended one is limited per side: towards a neighbour to half the gap, here 15 of
    // 30, and at the outside to the sheet edge.
    ComputeBleedRects(info, 2, 1, 20, false, sheet, label, grown, ext);
    EXPECT_EQ(grown, (TGPRectF{660, -10, 640, 440}));
    EXPECT_EQ(ext.X, 680 - 15) << "1.5 mm into the gap on the left";
    EXPECT_EQ(ext.X + ext.Width, 1280 + 15) << "and on the right";
    EXPECT_EQ(ext.Y, 0) << "2 mm above, limited to the sheet";
    EXPECT_EQ(ext.Y + ext.Height, 410) << "nothing below: no row gap";

    // Last column of the last row: outer right and bottom by the whole bleed.
    ComputeBleedRects(info, 3, 5, 20, false, sheet, TGPRectF{1310, 1610, 600, 400}, grown, ext);
    // On the left and above there are neighbours, so 15 and 0 are added; on the right and below
    // the full 20. The right edge is 1295 + 635 = 1930, which is the label's 1910 plus 20.
    EXPECT_EQ(ext, (TGPRectF{1310 - 15, 1610, 620 + 15, 420}));

    // No bleed: both stay the label.
    ComputeBleedRects(info, 2, 1, 0, false, sheet, label, grown, ext);
    EXPECT_EQ(grown, label);
    EXPECT_EQ(ext, label);

    // Rotated: column 1 is outer at the top, row 1 at the right; column gaps lie vertically.
    const TGPRectF rotated{1000, 50, 400, 600};
    ComputeBleedRects(info, 1, 1, 20, true, TGPRectF{0, 0, 2970, 2100}, rotated, grown, ext);
    // The next row lies to the left with no gap, so x stays at 1000, and the outer right side
    // gains 20. The top gains 20, from 50 to 30; below, towards column 2, half of the gap of 30 is
    // added.
    EXPECT_EQ(ext, (TGPRectF{1000, 30, 420, 620 + 15}));
}

TEST(EtikettenBlatt, Texts)
{
    TEtikettenBlatt s;
    EXPECT_EQ(s.GetDescription(), "DIN A4: Rechteck: 105,0 × 41,0 mm");
    s.Etikett1->Breite = 300;
    s.Etikett1->Hoehe = 212.4f;
    s.SetShapeType(efRechteck2);
    s.Etikett2->Breite = 999;
    // Sizes are held in tenths of a millimetre and shown with one decimal and a comma: 212.4 is
    // 21.24 mm and appears as 21,2. The second kind was created by SetShapeType and still has its
    // default height of 410.
    EXPECT_EQ(s.GetDescription(), "DIN A4: Rechteck: 30,0 × 21,2 mm + 99,9 × 41,0 mm");
    s.SetShapeType(efAbgerundet);
    s.PapierArt = paA5;
    EXPECT_EQ(s.GetDescription(), "DIN A5: Abger. Rechteck: 30,0 × 21,2 mm");
    s.SetShapeType(efRund);
    s.PapierArt = paEndlos;
    // Circular shapes show the width as their diameter; the height of 212.4 does not appear.
    EXPECT_EQ(s.GetDescription(), "Endlos: Kreisförmig: Ø 30,0 mm");
    s.SetShapeType(efCD);
    s.PapierArt = paFrei;
    s.BlattBreite = 1234;
    s.BlattHoehe = 15004;
    // Custom paper is named by its size in whole millimetres, width first: 1234 becomes 123 and
    // 15004 becomes 1500.
    EXPECT_EQ(s.GetDescription(), "123 × 1500: CD/DVD: Ø 30,0 mm");
    s.SetShapeType(efOval);
    EXPECT_EQ(s.GetDescription().section(": ", 1), "Oval: 30,0 × 21,2 mm");
    s.SetShapeType(efOrdnerruecken);
    EXPECT_EQ(s.GetDescription().section(": ", 1), "Ordner: 30,0 × 21,2 mm");
    EXPECT_EQ(TEtikettenBlatt::DescriptionOf(nullptr), "???");

    EXPECT_EQ(s.GetFormatText(), "Sonder-Hochformat: ");
    s.Querformat = 1;
    s.PapierArt = paA4;
    EXPECT_EQ(s.GetFormatText(), "DIN A4-Querformat: ");
    s.PapierArt = paEndlos;
    EXPECT_EQ(s.GetFormatText(), "Querformat: ");
    // This text puts the height first, unlike the custom size in GetDescription.
    EXPECT_EQ(TEtikettenBlatt().GetSheetSizeText(), "297 × 210 mm");
    EXPECT_EQ(s.GetShapeName(), "Etiketten für Orderrücken");

    const auto all = SheetShapeList(true);
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[1].Name, "rechteckige Form, zwei Etikettenarten");
    const auto one = SheetShapeList(false);
    ASSERT_EQ(one.size(), 6u);
    // Without the two-kind shapes the list closes up, so entry 1 is now the rounded shape. Callers
    // must use the Type of an entry and not its index.
    EXPECT_EQ(one[1].Type, efAbgerundet);
    EXPECT_EQ(one[1].Name, "abgerundete Form, alle Etiketten gleich");
}

TEST(EtikettenInfo, FactsPerShapeType)
{
    // Every shape type with its groups, its names and the start of its description; types
    // outside the table belong to no group and have no names.
    struct ShapeCase {
        int type;
        // The groups are independent facts: the oval may be staggered without being a circle, and
        // a rounded shape can have one or two kinds.
        bool twoKinds, rounded, circle, staggered;
        const char* longName;
        const char* shortName;
        const char* description; // of a 30 × 21,2 mm label (second kind 99,9 × 41 mm)
    };
    const ShapeCase cases[] = {
        {efRechteck, false, false, false, false, "rechteckige Form, alle Etiketten gleich",
         "rechteckige Form, alle gleich", "Rechteck: 30,0 × 21,2 mm"},
        {efRechteck2, true, false, false, false, "rechteckige Form, zwei Etikettenarten",
         "rechteckige Form, zwei Arten", "Rechteck: 30,0 × 21,2 mm + 99,9 × 41,0 mm"},
        {efAbgerundet, false, true, false, false, "abgerundete Form, alle Etiketten gleich",
         "abgerundete Form, alle gleich", "Abger. Rechteck: 30,0 × 21,2 mm"},
        {efAbgerundet2, true, true, false, false, "abgerundete Form, zwei Etikettenarten",
         "abgerundete Form, zwei Arten", "Abger. Rechteck: 30,0 × 21,2 mm + 99,9 × 41,0 mm"},
        {efRund, false, false, true, true, "runde Form", "runde Form", "Kreisförmig: Ø 30,0 mm"},
        {efOval, false, false, false, true, "ovale Form", "ovale Form", "Oval: 30,0 × 21,2 mm"},
        {efCD, false, false, true, true, "CD-Etiketten", "CD-Etiketten", "CD/DVD: Ø 30,0 mm"},
        {efOrdnerruecken, false, false, false, false, "Etiketten für Orderrücken", "Etiketten für Orderrücken",
         "Ordner: 30,0 × 21,2 mm"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ShapeHasTwoKinds(c.type), c.twoKinds);
        EXPECT_EQ(ShapeIsRounded(c.type), c.rounded);
        EXPECT_EQ(ShapeIsCircle(c.type), c.circle);
        EXPECT_EQ(ShapeMayBeStaggered(c.type), c.staggered);
        EXPECT_EQ(ShapeLongName(c.type), QString::fromUtf8(c.longName));
        EXPECT_EQ(ShapeShortName(c.type), QString::fromUtf8(c.shortName));

        TEtikettenBlatt sheet;
        sheet.SetShapeType(std::uint8_t(c.type));
        EXPECT_EQ(sheet.HasTwoLabelKinds(), c.twoKinds);
        EXPECT_EQ(bool(sheet.Etikett2), c.twoKinds);
        sheet.Etikett1->Breite = 300;
        sheet.Etikett1->Hoehe = 212.4f;
        if (sheet.Etikett2)
            sheet.Etikett2->Breite = 999;
        // The paper prefix is that of the default sheet, which is A4, so the table holds only the
        // part that depends on the shape.
        EXPECT_EQ(sheet.GetDescription(), QStringLiteral("DIN A4: ") + QString::fromUtf8(c.description));
        EXPECT_EQ(sheet.GetShapeName(), QString::fromUtf8(c.shortName));
    }
    // One value below the table, the first one past it, and 255, the largest that the 8-bit
    // argument of SetShapeType can carry.
    for (int type : {-1, efLast + 1, 255}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(ShapeHasTwoKinds(type) || ShapeIsRounded(type) || ShapeIsCircle(type)
                     || ShapeMayBeStaggered(type));
        EXPECT_TRUE(ShapeLongName(type).isEmpty());
        EXPECT_TRUE(ShapeShortName(type).isEmpty());
        // An unknown type compares the common geometry only and lays labels out in a plain grid.
        TEtikettenInfo base, changed;
        // These three fields count only for particular shapes, so with an unknown type none of
        // them may make a difference.
        changed.GriffLoch += 1;
        changed.InnenKreis += 1;
        changed.Versatz = vaSpalten;
        EXPECT_EQ(base.Compare(changed, type), 0);
        EXPECT_EQ(changed.LabelCount(type), changed.Spalten * changed.Reihen);
    }
}
