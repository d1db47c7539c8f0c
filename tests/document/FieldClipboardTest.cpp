// The field clipboard: the bytes and the format chosen, objects left out at the top level but
// kept in groups, full pictures, pasting into the target area, and damaged or foreign data.
#include "document/LayoutDokument.h"

#include "DocumentFakes.h"
#include "RecordBytes.h"
#include "drawing/BilderBasis.h"
#include "drawing/ExtClipbrd.h"
#include "document/FeldGruppe.h"
#include "fields/FieldKinds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// The tests that need this format register it themselves, and TearDown takes it away again.
const QString Product = QStringLiteral("application/x-kmz-twk-field");

// A kind that notes whether its record was written and read with full pictures.
class PictureProbe : public FakeField {
public:
    // It passes itself off as ftBild, so FPicture below can put it in the place of the ordinary
    // picture kind.
    explicit PictureProbe(TLayoutView* v) : FakeField(ftBild, v) {}
    static std::unique_ptr<TFeldBasis> Make(TLayoutView* v) { return std::make_unique<PictureProbe>(v); }
    void WriteToWriter(TWriter& w) const override
    {
        // The global switch is noted while the record is being written, because the copy sets it
        // back before it returns and a later look would find it false.
        FullWrite = FullPictureWrite;
        FakeField::WriteToWriter(w);
    }
    void ReadFromReader(TReader& r) override
    {
        FullRead = FullPictureRead;
        FakeField::ReadFromReader(r);
    }
    // Static, because the paste creates a new object and the test has no pointer to it while it
    // reads. Each write or read replaces the noted value, so a check sees the latest one.
    static inline bool FullWrite = false;
    static inline bool FullRead = false;
};

class FieldClipboard : public ::testing::Test {
protected:
    // The clipboard belongs to the application and outlives a test, so data left by an earlier
    // test would otherwise be found here.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    // The registered format is global too. An empty name leaves no product format, which is the
    // state the other tests start from.
    void TearDown() override { RegisterProductClipFormat(QString()); }
    // The program's kinds come first, so that the fakes below take the place of theirs.
    const bool FProgramKinds = (RegisterFieldKinds(), true);
    TestDocument D{1000, 600, true};
    const FakeKinds FKinds;
    // Members are initialised in the order of declaration, so this registration comes last and
    // ftBild yields a PictureProbe. The casts to PictureProbe below rely on that order.
    const KindRegistration FPicture{ftBild, &PictureProbe::Make};

    // An absent format leaves the array empty, so the callers use isEmpty() to ask whether a
    // format is there.
    QByteArray Clip(const QString& format)
    {
        QByteArray data;
        ExtClipboard().GetFormatData(format, data);
        return data;
    }
    // Selects the fields as a user would and copies them. The first call starts a new selection
    // and the later ones add to it, so the order of the list is the order of the selection. With
    // an empty list the old selection would stay and be copied.
    void Copy(std::initializer_list<TFeldBasis*> fields)
    {
        bool first = true;
        for (TFeldBasis* f : fields) {
            D.Doc.Selection().Select(f, first);
            first = false;
        }
        D.Doc.CopySelectionToClipboard();
    }
};

} // namespace

// A stream is one 0x09 with a record for each field, then 0x08 as the end mark. The text's Value
// steers the format: with 1 the selection still goes into the common format, with 2 the whole
// selection goes into the product format, the area beside the text included.
TEST_F(FieldClipboard, FormatAndBytes)
{
    RegisterProductClipFormat(Product);
    TFeldBasis* area = D.Add(ftFlaeche, 10, 10, 50, 50);
    auto* text = static_cast<FakeText*>(D.Add(ftText, 100, 10, 50, 50));
    auto* object = static_cast<FakeObject*>(D.Add(ftObjekt, 200, 10, 50, 50));
    object->Bytes = "OBJ";
    struct Case {
        std::vector<TFeldBasis*> fields;
        int textMode;
        QString format;
        // Left empty where just the choice of format matters; the bytes are then not compared.
        QByteArray content;
    };
    const QByteArray areaRecord = DocTest::Record(*area);
    const Case cases[] = {
        {{object}, 0, CommonFieldClipFormat, QByteArray("\x08", 1)},
        {{area}, 0, CommonFieldClipFormat, "\x09" + areaRecord + "\x08"},
        {{area, object}, 0, CommonFieldClipFormat, "\x09" + areaRecord + "\x08"},
        {{text}, 1, CommonFieldClipFormat, {}},
        {{area, text}, 2, Product, {}},
    };
    for (const Case& c : cases) {
        // Without this, the data of the case before could satisfy or spoil the check for one
        // format only.
        QGuiApplication::clipboard()->clear();
        // Set in every case, but it has an effect only where the text is among the selected
        // fields.
        text->Value = c.textMode;
        bool first = true;
        for (TFeldBasis* f : c.fields) {
            D.Doc.Selection().Select(f, first);
            first = false;
        }
        D.Doc.CopySelectionToClipboard();
        const QByteArray data = Clip(c.format);
        ASSERT_FALSE(data.isEmpty()) << c.format.toStdString();
        if (!c.content.isEmpty()) {
            EXPECT_EQ(data, c.content);
        }
        EXPECT_TRUE(Clip(c.format == Product ? CommonFieldClipFormat : Product).isEmpty()) << "one format only";
    }
    EXPECT_EQ(D.Doc.UndoCount(), 0) << "copying changes nothing";
    // Without the product format everything goes in the common one.
    RegisterProductClipFormat(QString());
    QGuiApplication::clipboard()->clear();
    text->Value = 2;
    Copy({text});
    EXPECT_FALSE(Clip(CommonFieldClipFormat).isEmpty());
    // Nothing selected, nothing copied.
    QGuiApplication::clipboard()->clear();
    // An empty selection leaves the clipboard empty, without even an end mark. That differs from a
    // selected object alone, which gives the single byte 0x08.
    D.Doc.Selection().ClearSelection();
    D.Doc.CopySelectionToClipboard();
    EXPECT_TRUE(Clip(CommonFieldClipFormat).isEmpty());
}

TEST_F(FieldClipboard, PasteIntoTheTargetArea)
{
    // Both fields go into area 1, so that pasting into area 0 shows the target taking the place of
    // the area they came from.
    TFeldBasis* area = D.Add(ftFlaeche, 100, 150, 200, 100, 1);
    area->SetHAnchor(anFar);
    auto* picture = static_cast<PictureProbe*>(D.Add(ftBild, 300, 50, 80, 60, 1));
    picture->Value = 77;
    Copy({area, picture});
    EXPECT_TRUE(PictureProbe::FullWrite) << "pictures travel with their data";
    // The switch must be off again after the copy, or later records would be written with full
    // pictures as well.
    EXPECT_FALSE(FullPictureWrite);
    EXPECT_TRUE(D.Doc.PasteFromClipboard(D.Area(0)));
    EXPECT_TRUE(PictureProbe::FullRead);
    EXPECT_FALSE(FullPictureRead);
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Feld(er) aus Zwischenablage einfügen"));
    // Two originals and two copies. The copies are appended in the order copied, so they have the
    // indexes 2 and 3.
    ASSERT_EQ(D.Doc.Felder().GetCount(), 4);
    TFeldBasis* a = D.Doc.Felder().GetItem(2);
    auto* p = static_cast<PictureProbe*>(D.Doc.Felder().GetItem(3));
    EXPECT_EQ(a->GetArea(), D.Area(0));
    EXPECT_EQ(p->GetArea(), D.Area(0));
    EXPECT_EQ(a->GetHAnchor(), anFar) << "position, size and anchors as copied";
    EXPECT_EQ(a->GetX(), area->GetX());
    EXPECT_EQ(a->GetWidth(), 200);
    EXPECT_EQ(p->Value, 77);
    EXPECT_EQ(D.Doc.Selection().Fields(), (std::vector<TFeldBasis*>{a, p}));
    EXPECT_NE(p->TreeNode(), nullptr);
    EXPECT_TRUE(D.Doc.Modified());
    // Without a target the fields stay in their own area.
    D.Doc.PasteFromClipboard(nullptr);
    // The second paste added the indexes 4 and 5; 5 is the picture, which was copied from area 1.
    EXPECT_EQ(D.Doc.Felder().GetItem(5)->GetArea(), D.Area(1));
    // Undo takes a paste back.
    D.Doc.PopUndo();
    // Six fields go back to four: one undo step takes away both fields of the last paste and
    // leaves the first paste alone.
    EXPECT_EQ(D.Doc.Felder().GetCount(), 4);
}

TEST_F(FieldClipboard, ObjectsOnlyInsideGroups)
{
    auto* object = static_cast<FakeObject*>(D.Add(ftObjekt, 10, 10, 50, 50));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    object->Bytes = QByteArray("\0OLE\xFF", 5);
    auto* top = static_cast<FakeObject*>(D.Add(ftObjekt, 100, 100, 50, 50));
    top->Bytes = "TOP";
    D.Add(ftFlaeche, 200, 10, 50, 50);
    // Index 2 is the plain area added last. Grouping takes both fields out of the list, so the top
    // object and the group remain, and the pasted group gets index 2.
    auto group = TFeldGruppe::CreateFromFields({object, D.Doc.Felder().GetItem(2)}, D.Doc.Felder());
    TFeldBasis* g = D.Doc.Felder().Add(std::move(group));
    Copy({top, g});
    D.Doc.Selection().ClearSelection();
    ASSERT_TRUE(D.Doc.PasteFromClipboard(D.Area(0)));
    ASSERT_EQ(D.Doc.Felder().GetCount(), 3) << "the top-level object stays behind";
    auto* pasted = dynamic_cast<TFeldGruppe*>(D.Doc.Felder().GetItem(2));
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->MemberCount(), 2);
    EXPECT_EQ(static_cast<FakeObject*>(pasted->Member(0))->Bytes, QByteArray("\0OLE\xFF", 5));
    // An object alone: just the end mark; pasting adds nothing but can be undone.
    QGuiApplication::clipboard()->clear();
    Copy({top});
    // The clipboard holds the format, if without a field, so the paste counts as done: it returns
    // true and takes its snapshot.
    const int snapshots = D.Doc.UndoCount();
    EXPECT_TRUE(D.Doc.PasteFromClipboard(D.Area(0)));
    EXPECT_EQ(D.Doc.Felder().GetCount(), 3);
    EXPECT_EQ(D.Doc.UndoCount(), snapshots + 1);
}

TEST_F(FieldClipboard, DamagedAndForeignData)
{
    D.Doc.MarkSaved();
    // No fields on the clipboard: nothing happens.
    QGuiApplication::clipboard()->setText(QStringLiteral("Text"));
    EXPECT_FALSE(D.Doc.PasteFromClipboard(D.Area(0)));
    EXPECT_EQ(D.Doc.UndoCount(), 0);
    EXPECT_FALSE(D.Doc.Modified());
    // The product format is taken when the common one is absent.
    RegisterProductClipFormat(Product);
    TFeldBasis* area = D.Add(ftFlaeche, 10, 10, 50, 50);
    const QByteArray record = DocTest::Record(*area);
    // Written by hand, past the copy code, so that reading is checked against the byte layout
    // itself.
    ExtClipboard().SetFormatData(Product, "\x09" + record + "\x08");
    EXPECT_TRUE(D.Doc.PasteFromClipboard(D.Area(0)));
    EXPECT_EQ(D.Doc.Felder().GetCount(), 2);
    // A good field, then damage: the good one stays, selected and undoable, the document modified.
    struct Case {
        const char* what;
        QByteArray data;
        const char16_t* error;
        // The number of fields read whole before the damage, which are the ones that stay.
        int added;
    };
    TFeldGruppe deep(nullptr);
    TFeldGruppe* level = &deep;
    for (int i = 0; i < 100; ++i) {
        auto inner = std::make_unique<TFeldGruppe>(nullptr);
        // The pointer is taken before the move, since AddMember takes over the ownership and
        // leaves inner empty. Each pass goes one level down, which gives 100 groups inside the
        // outermost one.
        TFeldGruppe* next = inner.get();
        level->AddMember(std::move(inner));
        level = next;
    }
    // The first three cases put a good record before the damage and so keep one field. In the
    // nested case the failure lies inside the only top-level field, so nothing of it is added.
    const Case cases[] = {
        {"unknown tag", "\x09" + record + "\x09" + TRecordBytes().Int(0xFF0A).Bytes(), u"Unbekannter Feld-Typ!", 1},
        {"cut short", "\x09" + record + "\x09" + record.left(20), u"Stream-Lesefehler", 1},
        {"no end mark", "\x09" + record, u"Stream-Lesefehler", 1},
        {"empty", QByteArray(), u"Stream-Lesefehler", 0},
        {"groups nested too deeply", "\x09" + DocTest::Record(deep) + "\x08", u"Ungültiger Eigenschaftswert", 0},
        {"string where a tag belongs", "\x09" + TRecordBytes().Str(QStringLiteral("Feld")).Bytes(),
         u"Ungültiger Eigenschaftswert", 0},
    };
    for (const Case& c : cases) {
        D.Doc.MarkSaved();
        const int before = D.Doc.Felder().GetCount();
        const int snapshots = D.Doc.UndoCount();
        ExtClipboard().SetFormatData(CommonFieldClipFormat, c.data);
        EXPECT_EQ(ReadErrorOf([&] { D.Doc.PasteFromClipboard(D.Area(0)); }), QString::fromUtf16(c.error)) << c.what;
        EXPECT_EQ(D.Doc.Felder().GetCount(), before + c.added) << c.what;
        EXPECT_EQ(D.Doc.Selection().Count(), c.added) << c.what;
        // The snapshot is there even when no field was added, so every failed paste can be undone.
        EXPECT_EQ(D.Doc.UndoCount(), snapshots + 1) << c.what;
        EXPECT_TRUE(D.Doc.Modified()) << c.what;
        // The switch must be reset on the way out through an error as well.
        EXPECT_FALSE(FullPictureRead);
        // Also brings the document back to its former size for the next case.
        D.Doc.PopUndo();
        EXPECT_EQ(D.Doc.Felder().GetCount(), before) << c.what;
    }
}
