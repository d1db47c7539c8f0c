// Every field kind the program registers survives the document's own paths byte for byte: saving
// and reading the document data, an undo snapshot, the edit buffer and the field clipboard, at
// the top level and inside a group. The kinds are taken from the registry, so that each kind
// that joins the program is covered without a change here.
#include "fields/FieldKinds.h"

#include "DocumentFakes.h"
#include "document/FeldGruppe.h"
#include "document/LayoutDokument.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

std::vector<int> LandedKinds()
{
    RegisterFieldKinds();
    std::vector<int> types;
    for (int type = 0; type < FieldTypeCount; ++type)
        if (FieldKindFactory(type))
            types.push_back(type);
    return types;
}

// One field of every landed kind, each somewhat different, and a group holding one of each.
void FillDocument(TestDocument& d)
{
    float x = 20;
    std::vector<TFeldBasis*> members;
    for (int type : LandedKinds()) {
        TFeldBasis* f = d.Add(type, x, 40 + x / 4, 60, 45);
        if (f->IsRotatable())
            f->SetAngle(30);
        f->SetLocked(type % 2 == 0);
        x += 70;
        if (type != ftGruppe)
            members.push_back(d.Add(type, x, 300, 50, 40));
        x += 10;
    }
    TFelder& list = d.Doc.Felder();
    list.Add(TFeldGruppe::CreateFromFields(members, list));
    TFeldBasis* anchored = d.Add(LandedKinds().back(), 0, 0, 80, 30);
    anchored->SetHAnchor(anFar);
    anchored->SetVAnchor(anCentre);
    list.RebuildTree();
}

std::vector<QByteArray> Records(const TFelder& list)
{
    std::vector<QByteArray> records;
    for (int i = 0; i < list.GetCount(); ++i)
        records.push_back(DocTest::Record(*list.GetItem(i)));
    return records;
}

} // namespace

TEST(FieldKindsRoundTrip, EveryLandedKind)
{
    const std::vector<int> kinds = LandedKinds();
    ASSERT_GE(kinds.size(), 2u) << "the group and the area field at least";
    TestDocument source(2000, 800);
    FillDocument(source);
    const QByteArray data = source.Data();
    const std::vector<QByteArray> records = Records(source.Doc.Felder());

    // Saved and read into another document.
    {
        TestDocument target(2000, 800);
        QByteArray copy = data;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        target.Doc.ReadDocumentData(buffer);
        EXPECT_EQ(buffer.pos(), data.size()) << "read to the end";
        EXPECT_EQ(target.Data(), data);
        EXPECT_EQ(target.Tree.NodeCount(), source.Doc.Felder().GetCount());
    }
    // An undo snapshot.
    source.Doc.PushUndo(QStringLiteral("Alles löschen"));
    source.Doc.Felder().Clear();
    source.Doc.PopUndo();
    EXPECT_EQ(source.Data(), data);

    // The edit buffer: copies pasted without a target lie in the same place.
    TFelder& list = source.Doc.Felder();
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i)
        source.Doc.Selection().Select(list.GetItem(i), i == 0);
    source.Doc.CopySelectionToBuffer();
    source.Doc.PasteFromBuffer(nullptr);
    ASSERT_EQ(list.GetCount(), 2 * count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(DocTest::Record(*list.GetItem(count + i)), records[size_t(i)]) << i;
    source.Doc.PopUndo();
    EXPECT_EQ(source.Data(), data);

    // The clipboard, into another document.
    QGuiApplication::clipboard()->clear();
    for (int i = 0; i < count; ++i)
        source.Doc.Selection().Select(list.GetItem(i), i == 0);
    source.Doc.CopySelectionToClipboard();
    TestDocument target(2000, 800);
    ASSERT_TRUE(target.Doc.PasteFromClipboard(nullptr));
    EXPECT_EQ(Records(target.Doc.Felder()), records);
}
