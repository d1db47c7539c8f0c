#pragma once
// Fakes for the tests of the field list, the group, undo, the edit commands and the clipboard: an
// inspector tree, and small field kinds of the types whose real kinds carry outside data or take
// part in conversions (object, graphic, text, rich text), registered for the lifetime of a guard.
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/FieldSideData.h"
#include "document/FieldTree.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "document/LayoutView.h"
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "RecordBytes.h"

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace DocFakes {

// The message of the read error the call raises; empty when it raises none.
inline QString ReadErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EReadError& e) {
        return e.Message();
    }
    return QString();
}

class FakeTree;

class FakeGroup : public TFieldTreeGroup {
public:
    FakeGroup(QString caption, int image) : Caption(std::move(caption)), Image(image) {}
    TFeldTreeNode* AddFieldNode() override
    {
        Nodes.push_back(std::make_unique<FieldTest::FakeTreeNode>());
        return Nodes.back().get();
    }
    int ChildCount() const override { return int(Nodes.size()); }
    QString Caption;
    int Image;
    std::vector<std::unique_ptr<FieldTest::FakeTreeNode>> Nodes;
};

class FakeTree : public TFieldTree {
public:
    TFieldTreeGroup* InsertGroup(int position, const QString& caption, int imageIndex) override
    {
        auto group = std::make_unique<FakeGroup>(caption, imageIndex);
        FakeGroup* raw = group.get();
        Groups.insert(Groups.begin() + position, std::move(group));
        return raw;
    }
    void DeleteFieldNode(TFeldTreeNode* node) override
    {
        for (auto& g : Groups)
            g->Nodes.erase(
                std::remove_if(g->Nodes.begin(), g->Nodes.end(), [&](const auto& n) { return n.get() == node; }),
                g->Nodes.end());
    }
    void DeleteGroup(TFieldTreeGroup* group) override
    {
        Groups.erase(std::remove_if(Groups.begin(), Groups.end(), [&](const auto& g) { return g.get() == group; }),
                     Groups.end());
    }
    void Clear() override { Groups.clear(); }
    bool HasNodes() const override { return !Groups.empty(); }
    void BeginUpdate() override { ++Updates; }
    void EndUpdate() override { --Updates; }

    QStringList Captions() const
    {
        QStringList list;
        for (const auto& g : Groups)
            list << g->Caption;
        return list;
    }
    int NodeCount() const
    {
        int n = 0;
        for (const auto& g : Groups)
            n += g->ChildCount();
        return n;
    }
    std::vector<std::unique_ptr<FakeGroup>> Groups;
    int Updates = 0;
};

// Registers a maker for a type and puts the previous one back at the end.
class KindRegistration {
public:
    KindRegistration(int type, TFieldFactory factory) : FType(type), FPrevious(FieldKindFactory(type))
    {
        RegisterFieldKind(type, factory);
    }
    ~KindRegistration() { RegisterFieldKind(FType, FPrevious); }
    KindRegistration(const KindRegistration&) = delete;
    KindRegistration& operator=(const KindRegistration&) = delete;

private:
    int FType;
    TFieldFactory FPrevious;
};

// A plain kind of the given type: the common record and one Integer of its own.
class FakeField : public TFeldBasis {
public:
    explicit FakeField(std::uint8_t type, TLayoutView* view = nullptr) : TFeldBasis(nullptr, TGPPointF{}, view)
    {
        SetType(type);
    }
    void WriteToWriter(TWriter& w) const override
    {
        w.WriteInteger(FieldTagOfType(GetType()));
        TFeldBasis::WriteToWriter(w);
        w.WriteInteger(Value);
    }
    void ReadFromReader(TReader& r) override
    {
        TFeldBasis::ReadFromReader(r);
        Value = r.ReadInteger();
    }
    void Assign(const TFeldBasis& source) override
    {
        TFeldBasis::Assign(source);
        if (const auto* f = dynamic_cast<const FakeField*>(&source))
            Value = f->Value;
    }
    int Value = 0;
};

// Text field: mode and whether it shows data.
class FakeText : public FakeField {
public:
    explicit FakeText(TLayoutView* view = nullptr) : FakeField(ftText, view) {}
    static std::unique_ptr<TFeldBasis> Make(TLayoutView* view) { return std::make_unique<FakeText>(view); }
    bool UsesData() const override { return Value == 2; }
    void ResetTextCache() override { ++CacheResets; }
    int CacheResets = 0;
};

// Rich text field, made from text fields of mode 4 in old documents.
class FakeRichText : public FakeField {
public:
    explicit FakeRichText(TLayoutView* view = nullptr) : FakeField(ftMengenText, view) {}
    static std::unique_ptr<TFeldBasis> Make(TLayoutView* view) { return std::make_unique<FakeRichText>(view); }
    static std::unique_ptr<TFeldBasis> FromOldText(TFeldBasis& field)
    {
        auto* text = dynamic_cast<FakeText*>(&field);
        if (!text || text->Value != 4)
            return nullptr;
        auto rich = std::make_unique<FakeRichText>(field.GetView());
        rich->TFeldBasis::Assign(field);
        rich->Value = 40;
        return rich;
    }
};

// Object field: opaque object bytes, "has object" in its record.
class FakeObject : public TFeldBasis, public TOleObjectData {
public:
    explicit FakeObject(TLayoutView* view = nullptr) : TFeldBasis(nullptr, TGPPointF{}, view) { SetType(ftObjekt); }
    static std::unique_ptr<TFeldBasis> Make(TLayoutView* view) { return std::make_unique<FakeObject>(view); }
    void WriteToWriter(TWriter& w) const override
    {
        w.WriteInteger(FieldTagOfType(ftObjekt));
        TFeldBasis::WriteToWriter(w);
        w.WriteBoolean(HasOleObject());
    }
    void ReadFromReader(TReader& r) override
    {
        TFeldBasis::ReadFromReader(r);
        InRecord = r.ReadBoolean();
        Bytes.clear();
    }
    void Assign(const TFeldBasis& source) override
    {
        TFeldBasis::Assign(source);
        if (const auto* f = dynamic_cast<const FakeObject*>(&source))
            Bytes = f->Bytes;
    }
    bool HasOleObject() const override { return !Bytes.isEmpty(); }
    bool OleObjectInRecord() const override { return InRecord; }
    QByteArray OleObjectBytes() const override { return Bytes; }
    void LoadOleObject(const QByteArray& bytes) override { Bytes = bytes; }
    QByteArray Bytes;
    bool InRecord = false;
};

// Graphic field of old documents: "has metafile" in its record, the metafile taken afterwards.
class FakeGraphic : public TFeldBasis, public TOldMetafileData {
public:
    explicit FakeGraphic(TLayoutView* view = nullptr) : TFeldBasis(nullptr, TGPPointF{}, view) { SetType(ftGrafik); }
    static std::unique_ptr<TFeldBasis> Make(TLayoutView* view) { return std::make_unique<FakeGraphic>(view); }
    void WriteToWriter(TWriter& w) const override
    {
        w.WriteInteger(FieldTagOfType(ftGrafik));
        TFeldBasis::WriteToWriter(w);
        w.WriteBoolean(!Metafile.isEmpty());
    }
    void ReadFromReader(TReader& r) override
    {
        TFeldBasis::ReadFromReader(r);
        InRecord = r.ReadBoolean();
    }
    bool MetafileInRecord() const override { return InRecord; }
    void TakeOldMetafile(const QByteArray& bytes) override
    {
        Metafile = bytes;
        ++Taken;
    }
    QByteArray Metafile;
    bool InRecord = false;
    int Taken = 0;
};

// The fake kinds of text, rich text, object and graphic fields with the conversion of old text
// fields, for the lifetime of the guard.
class FakeKinds {
public:
    FakeKinds() : FPreviousReplace(ReplaceOldTextFieldProc) { ReplaceOldTextFieldProc = &FakeRichText::FromOldText; }
    ~FakeKinds() { ReplaceOldTextFieldProc = FPreviousReplace; }
    FakeKinds(const FakeKinds&) = delete;
    FakeKinds& operator=(const FakeKinds&) = delete;

private:
    KindRegistration FText{ftText, &FakeText::Make};
    KindRegistration FRich{ftMengenText, &FakeRichText::Make};
    KindRegistration FObject{ftObjekt, &FakeObject::Make};
    KindRegistration FGraphic{ftGrafik, &FakeGraphic::Make};
    std::unique_ptr<TFeldBasis> (*FPreviousReplace)(TFeldBasis&);
};

// A fake kind's record as a document of minor version 16 holds it: the common record without
// shadow and lock, then the kind's Boolean.
inline QByteArray Record16(int type, bool flag)
{
    return TRecordBytes()
        .Int(FieldTagOfType(type))
        .Int(-1)
        .Float(0)
        .Float(0)
        .Float(10)
        .Float(10)
        .Bool(false)
        .Bool(false)
        .Int(0)
        .Int(0)
        .Float(0)
        .Bool(true)
        .Bool(flag)
        .Bytes();
}

// A field of the kind placed in the area.
template <class T>
T* Place(T* field, TLayoutBereich* area, float left, float top, float width, float height)
{
    field->SetArea(area);
    field->SetLeft(left);
    field->SetTop(top);
    field->SetWidth(width);
    field->SetHeight(height);
    return field;
}

// A document on a fake view and tree, with a sheet of one label kind (or two) of the given size,
// margins of 30 in its areas, the catalogue in a private folder and the program's versions being
// read; the modified flag starts clear.
class TestDocument {
public:
    explicit TestDocument(float width = 1000, float height = 600, bool twoKinds = false)
        : FVersions(ProgMajorVersion, ProgMinorVersion), FPreviousFolder(EtikettenPool().Folder())
    {
        EtikettenPool().SetFolder(FDir.path());
        if (CommonFieldClipFormat.isEmpty())
            CommonFieldClipFormat = QStringLiteral("application/x-kmz-zrw-field");
        if (twoKinds)
            FFormat.SetShapeType(efRechteck2);
        FFormat.Etikett1->Breite = width;
        FFormat.Etikett1->Hoehe = height;
        if (FFormat.Etikett2) {
            FFormat.Etikett2->Breite = width;
            FFormat.Etikett2->Hoehe = height;
        }
        Doc.Sheet().SetFormat(&FFormat);
        Doc.Sheet().UpdateBereiche(true);
        for (int i = 0; i < 2; ++i)
            if (TLayoutBereich* a = Doc.Sheet().GetBereich(i))
                a->MarginLeft = a->MarginRight = a->MarginTop = a->MarginBottom = 30;
        Doc.SetShownArea(Area());
        Doc.MarkSaved();
    }
    ~TestDocument() { EtikettenPool().SetFolder(FPreviousFolder); }
    TestDocument(const TestDocument&) = delete;
    TestDocument& operator=(const TestDocument&) = delete;

    TLayoutBereich* Area(int i = 0) const { return Doc.Sheet().GetBereich(i); }
    // A new field of the kind made by its maker, placed and added with a tree node.
    TFeldBasis* Add(int type, float left, float top, float width, float height, int area = 0)
    {
        auto field = CreateFieldOfType(type, Doc.View());
        TFeldBasis* f = Place(field.get(), Area(area), left, top, width, height);
        Doc.Felder().Add(std::move(field));
        Doc.Felder().AddFieldTreeNode(f);
        return f;
    }
    QByteArray Data() const { return Doc.DocumentSnapshot(); }

private:
    QTemporaryDir FDir;
    DocTest::ReadVersions FVersions;
    QString FPreviousFolder;
    TEtikettenBlatt FFormat;

public:
    FieldTest::FakeView View{400, 300, 0.4};
    FakeTree Tree;
    TLayoutDokument Doc{&View, &Tree};
};

} // namespace DocFakes
