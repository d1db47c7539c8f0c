// Every field kind the program registers survives the document's own paths byte for byte: saving
// and reading the document data, an undo snapshot, the edit buffer and the field clipboard, at
// the top level and inside a group. The kinds are taken from the registry, so that each kind
// that joins the program is covered without a change here; kinds with data of their own (a
// metafile, an embedded object, a text) get some, so that it travels too.
#include "fields/FieldKinds.h"

#include "CompoundFileBytes.h"
#include "DocumentFakes.h"
#include "MetafileBytes.h"
#include "document/FeldGruppe.h"
#include "document/LayoutDokument.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldMengenText.h"
#include "fields/FeldObjekt.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "fields/FeldShape.h"
#include "shapes/GdiPExtPolygons.h"
#include "fields/FeldText.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "datasources/TWK_Zentral.h"
#include "platform/codepage/CodePage.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "text/TextInfo.h"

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

// Gives a field of a kind with data of its own some of it (different for each call).
void GiveContent(TFeldBasis& field)
{
    static int serial = 0;
    ++serial;
    if (auto* graphic = dynamic_cast<TFeldGrafik*>(&field)) {
        using namespace MetafileBytes;
        graphic->SetData(Wmf(WmfRecord(0x041B, {serial, serial * 2, 0, 0})));
        graphic->Name = QStringLiteral("logo%1.wmf").arg(serial);
    } else if (auto* object = dynamic_cast<TFeldObjekt*>(&field)) {
        object->LoadOleObject(CompoundFileBytes::CompoundFile(serial % 3 + 1, char('a' + serial % 26)));
    } else if (auto* text = dynamic_cast<TFeldText*>(&field)) {
        text->SetText(QStringLiteral("Zeile %1\rzwei").arg(serial));
        text->SetMode(std::uint8_t(serial % 4));
        text->SetDataCode(0xF201 + serial);
        text->SetDataText(QStringLiteral("»Titel« %1").arg(serial));
        text->RecordingsListed = serial;
        text->LineColor = 0xFF000000u + quint32(serial);
    } else if (auto* shape = dynamic_cast<TFeldShape*>(&field)) {
        shape->SetText(QStringLiteral("Form %1").arg(serial));
        shape->SetShapeKind(20 + serial % 5);
        shape->Shape().SetEqualValues(serial % 2 == 0);
        shape->Shape().SetValue2(float(10 + serial));
        shape->SecondOutlineOn = serial % 2 == 1;
        shape->SecondOutlineFlag = serial % 3 != 0;
        shape->SecondLine().Width = float(serial);
        shape->SecondFill().SetSolidColor(0xFF000000u + quint32(serial));
    } else if (auto* code = dynamic_cast<TFeldStrichcode*>(&field)) {
        code->CodeText = QStringLiteral("»Artikel« %1").arg(serial);
        code->BarcodeKind = std::uint8_t(serial % 15);
        code->AddOnText = QStringLiteral("%1").arg(serial % 100, 2, 10, QChar('0'));
        code->MarginH = float(serial);
        code->BarColour = 0xFF000000u + quint32(serial);
        code->BarcodeFont().Size = float(8 + serial % 5);
    } else if (auto* graphicText = dynamic_cast<TFeldGrafikText*>(&field)) {
        graphicText->SetGraphicText(QStringLiteral("Grafik %1").arg(serial));
        graphicText->SetCharHeight(float(100 + serial));
        graphicText->TextLayout().Mode = TTextMode(serial % 7);
        graphicText->SetRotateChars(serial % 2 == 0);
        graphicText->AddRotation(float(serial));
        graphicText->AddOffset({float(serial), -1});
    } else if (auto* rich = dynamic_cast<TFeldMengenText*>(&field)) {
        rich->SetRTF(QStringLiteral("{\\rtf1\\ansi Text %1\\par}").arg(serial));
        rich->SetVertAlignment(serial % 3);
        rich->SetInnerMargin(float(serial));
    } else if (auto* collection = dynamic_cast<TFeldSammel*>(&field)) {
        collection->AddItem(FindDataIDByCode(0xF201), serial % 5, QStringLiteral("auto: "), 2,
                            QString(QChar(CodePage::Cp1252ToUnicode(std::uint8_t(0x81 + serial % 3)))), serial);
        collection->RecordingLimit = serial;
        collection->FrameMode = std::uint8_t(serial % 4);
        collection->Fill().SetSolidColor(0xFF000000u + quint32(serial));
    } else if (auto* table = dynamic_cast<TTWK_FeldTabelle*>(&field)) {
        table->AddColumn();
        table->Column(1).DataCode = 0xF201 + serial;
        table->Column(0).Title = QStringLiteral("Spalte %1").arg(serial);
        table->SetContentRowCount(2);
        table->SetContent(1, 1, QStringLiteral("Inhalt %1").arg(serial));
        table->RowLimit = serial;
        table->CellEffect = serial % 6;
    }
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
        GiveContent(*f);
        x += 70;
        if (type != ftGruppe) {
            members.push_back(d.Add(type, x, 300, 50, 40));
            GiveContent(*members.back());
        }
        x += 10;
    }
    TFelder& list = d.Doc.Felder();
    list.Add(TFeldGruppe::CreateFromFields(members, list));
    TFeldBasis* anchored = d.Add(LandedKinds().back(), 0, 0, 80, 30);
    GiveContent(*anchored);
    anchored->SetHAnchor(anFar);
    anchored->SetVAnchor(anCentre);
    list.RebuildTree();
}

// The records of the list's fields; without the top-level object fields when asked (the
// clipboard does not carry embedded objects, only groups take theirs along).
std::vector<QByteArray> Records(const TFelder& list, bool withObjects = true)
{
    std::vector<QByteArray> records;
    for (int i = 0; i < list.GetCount(); ++i)
        if (withObjects || list.GetItem(i)->GetType() != ftObjekt)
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
    EXPECT_EQ(Records(target.Doc.Felder()), Records(source.Doc.Felder(), false));
}
