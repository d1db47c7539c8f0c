// The field list: factories, streaming with side data, z-order, painting, hit testing and the
// inspector tree groups.
#include "document/Felder.h"

#include "base/ProgressLine.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/FieldSideData.h"
#include "document/FieldTree.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutView.h"
#include "drawing/MemBilder.h"
#include "platform/ole/OleStream.h"

#include <QIODevice>

#include <algorithm>
#include <exception>

namespace {

// The inspector groups by type, in the order of their keys' table.
constexpr TFieldGroupInfo GroupTable[] = {
    {ftText, u"Texte", 1, 53},
    {ftSammel, u"Sammeltexte", 2, 54},
    {ftGrafikText, u"Grafiktexte", 2, 222},
    {ftCLP_GHS, u"CLP-GHS-Felder", 2, 222},
    {ftTabelle, u"Tabellen", 3, 134},
    {ftBild, u"Bilder", 4, 55},
    {ftGrafik, u"Grafiken", 5, 68},
    {ftFlaeche, u"Flächen", 6, 65},
    {ftShape, u"Shapes", 6, 197},
    {ftRahmen, u"Rahmen", 7, 81},
    {ftForm, u"Formen", 8, 66},
    {ftLinie, u"Linien", 9, 67},
    {ftObjekt, u"Objekte", 10, 69},
    {ftGruppe, u"Gruppen", 11, 120},
    {ftStrichcode, u"Strichcodes", 11, 154},
    {ftMengenText, u"Mengentexte", 11, 217},
};

[[noreturn]] void UnknownFieldType()
{
    throw EReadError(SUnknownFieldType.toString());
}

// Applies to text fields from documents of minor version below 20, and only when a replacement
// hook is set. The field itself is kept when the hook gives nothing back. Members of groups are
// converted too, as they are read through ReadFieldWithInlineData.
std::unique_ptr<TFeldBasis> ConvertOldTextField(std::unique_ptr<TFeldBasis> field)
{
    if (ReadMinorVersion < 20 && field->GetType() == ftText && ReplaceOldTextFieldProc)
        if (auto replacement = ReplaceOldTextFieldProc(*field))
            return replacement;
    return field;
}

// A field without an area counts as area -1, which no real index equals.
int AreaIndexOf(const TFeldBasis& field)
{
    return field.GetArea() ? field.GetArea()->Index() : -1;
}

// The binary block that must come next; another value is damage.
QByteArray RequiredBlock(TReader& reader)
{
    auto block = reader.ReadBinaryBlock();
    if (!block)
        throw EReadError(SInvalidPropertyValue.toString());
    return std::move(*block);
}

void ReportReadPosition(qint64 position)
{
    if (FieldReadProc)
        FieldReadProc(position);
}

// The unframed side data of older documents: the saved objects one after the other. Where an
// object's own structure tells its length the next one follows it; the rest goes to the object
// whose length cannot be told, and the objects after it stay empty.
void LoadUnframedObjects(const std::vector<TOleObjectData*>& expected, const QByteArray& rest)
{
    qsizetype at = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const QByteArrayView left = QByteArrayView(rest).sliced(at);
        // The last object is never measured; it takes whatever remains. Of 500 bytes for three
        // objects, where the first tells a length of 200 and the second none, the second gets the
        // other 300 and the third an empty array.
        const qsizetype length = i + 1 < expected.size() ? OleStream::SavedObjectLength(left) : 0;
        const qsizetype taken = length > 0 ? length : left.size();
        expected[i]->LoadOleObject(rest.mid(at, taken));
        at += taken;
    }
}

} // namespace

// Keeps the present read versions before the program's own take their place. They are globals that
// steer the version branches of reading, so the scope must end before a document's reading goes
// on.
TProgramVersionsScope::TProgramVersionsScope() : FMajor(ReadMajorVersion), FMinor(ReadMinorVersion)
{
    UseProgramReadVersions();
}

TProgramVersionsScope::~TProgramVersionsScope()
{
    ReadMajorVersion = FMajor;
    ReadMinorVersion = FMinor;
}

// --- factories ---------------------------------------------------------------------------------------

const TFieldGroupInfo* FieldGroupInfo(int type)
{
    // Type 0 and the reserved types have no entry, and GroupNode makes no node for a type without
    // one.
    for (const TFieldGroupInfo& info : GroupTable)
        if (info.Type == type)
            return &info;
    return nullptr;
}

// Never returns null: a tag of no field type and a type with no registered factory both end in the
// same exception, so the readers can use the result unchecked.
std::unique_ptr<TFeldBasis> CreateFieldByTag(int tag, TLayoutView* view)
{
    const int type = FieldTypeOfTag(tag);
    if (!type)
        UnknownFieldType();
    auto field = CreateFieldOfType(type, view);
    if (!field)
        UnknownFieldType();
    return field;
}

// Makes an empty field of the same type and view, then fills it through Assign. The copy belongs
// to no list and has no tree node; the result is null when the type has no factory.
std::unique_ptr<TFeldBasis> CloneField(const TFeldBasis& field)
{
    auto copy = CreateFieldOfType(field.GetType(), field.GetView());
    if (copy)
        copy->Assign(field);
    return copy;
}

std::unique_ptr<TFeldBasis> CloneFieldAt(const TFeldBasis* field, float dx, float dy)
{
    if (!field)
        return nullptr;
    auto copy = CloneField(*field);
    if (!copy)
        return nullptr;
    // Exactly -1 stands for half the field's size, so a field 40 wide is offset by 20.
    if (dx == -1)
        dx = field->GetWidth() / 2;
    if (dy == -1)
        dy = field->GetHeight() / 2;
    OffsetField(*copy, dx, dy);
    return copy;
}

// Positive offsets go right and down under either kind of anchor. At a far anchor the value is
// subtracted: x 50 with dx 5 becomes 45.
void OffsetField(TFeldBasis& field, float dx, float dy)
{
    if (dx != 0)
        field.SetX(field.GetX() + (field.GetHAnchor() == anFar ? -dx : dx));
    if (dy != 0)
        field.SetY(field.GetY() + (field.GetVAnchor() == anFar ? -dy : dy));
}

// Refuses a damaged count before any field is made. Comparing with the quotient avoids a product
// that could overflow, and a negative BytesLeft skips the comparison.
qint32 ReadFieldCount(TReader& reader)
{
    const qint32 count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    const qint64 left = reader.BytesLeft();
    if (left >= 0 && count > left / MinFieldRecordBytes)
        throw EReadError(SReadError.toString());
    return count;
}

// Writes no object bytes; for fields of the list these follow separately through WriteSideData.
// Group members use WriteFieldWithInlineData instead.
void WriteFieldRecord(TWriter& writer, const TFeldBasis& field)
{
    field.WriteToWriter(writer);
}

// The tag is consumed here, so each kind's ReadFromReader begins with the common record.
std::unique_ptr<TFeldBasis> ReadFieldRecord(TReader& reader, TLayoutView* view)
{
    auto field = CreateFieldByTag(reader.ReadInteger(), view);
    field->ReadFromReader(reader);
    return ConvertOldTextField(std::move(field));
}

// The bytes directly follow the member's record, where ReadFieldWithInlineData expects them when
// the record announced an object.
void WriteFieldWithInlineData(TWriter& writer, const TFeldBasis& field)
{
    field.WriteToWriter(writer);
    if (const TOleObjectData* ole = OleObjectDataOf(field); ole && ole->HasOleObject())
        writer.WriteBinary(ole->OleObjectBytes());
}

std::unique_ptr<TFeldBasis> ReadFieldWithInlineData(TReader& reader, TLayoutView* view)
{
    auto field = CreateFieldByTag(reader.ReadInteger(), view);
    field->ReadFromReader(reader);
    // The metafile is taken before the object, and TakeOldMetafile is called even when the record
    // announced none, then with an empty array.
    if (TOldMetafileData* old = OldMetafileDataOf(*field); old && ReadMinorVersion <= 16) {
        QByteArray bytes;
        if (old->MetafileInRecord())
            bytes = RequiredBlock(reader);
        old->TakeOldMetafile(bytes);
        ReportReadPosition(reader.Position());
    }
    if (TOleObjectData* ole = OleObjectDataOf(*field); ole && ole->OleObjectInRecord()) {
        ole->LoadOleObject(RequiredBlock(reader));
        ReportReadPosition(reader.Position());
    }
    // Conversion comes last, so that the hook is given a field with its side data already loaded.
    return ConvertOldTextField(std::move(field));
}

// --- the list -----------------------------------------------------------------------------------------

TFelder::TFelder(TLayoutView* view, TFieldTree* tree) : FView(view), FTree(tree)
{
}

TFelder::~TFelder()
{
    Clear();
}

// The cached group nodes belong to the previous tree and must not be used with the new one. No
// nodes are made here; RebuildTree does that.
void TFelder::SetTree(TFieldTree* tree)
{
    FTree = tree;
    ResetTreeGroupNodes();
}

TFeldBasis* TFelder::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    return FItems[size_t(index)].get();
}

int TFelder::IndexOf(const TFeldBasis* field) const
{
    if (!field)
        return -1;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == field)
            return int(i);
    return -1;
}

// The end of the list is the front of the z-order. The returned pointer stays valid while the list
// grows, because the vector moves only the owners. A tree node has to be added separately.
TFeldBasis* TFelder::Add(std::unique_ptr<TFeldBasis> field)
{
    FItems.push_back(std::move(field));
    return FItems.back().get();
}

// Goes round in a circle: after the last field comes the first, which is also the answer for a
// field not in the list.
TFeldBasis* TFelder::GetNext(const TFeldBasis* field) const
{
    if (FItems.empty())
        return nullptr;
    const int i = IndexOf(field);
    return FItems[i < 0 || i + 1 >= GetCount() ? 0 : size_t(i + 1)].get();
}

TFeldBasis* TFelder::GetPrev(const TFeldBasis* field) const
{
    if (FItems.empty())
        return nullptr;
    const int i = IndexOf(field);
    // Index 0 and the -1 of an unknown field both lead to the last field.
    return FItems[i <= 0 ? FItems.size() - 1 : size_t(i - 1)].get();
}

// --- streaming ----------------------------------------------------------------------------------------

void TFelder::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(qint64(FItems.size()));
    for (const auto& field : FItems)
        WriteFieldRecord(writer, *field);
}

// The old fields go first. If a record fails, the exception leaves the fields read up to then in
// the list.
void TFelder::ReadFromReader(TReader& reader)
{
    Clear();
    const qint32 count = ReadFieldCount(reader);
    for (qint32 i = 0; i < count; ++i) {
        ProgressLine().Step();
        Add(ReadFieldRecord(reader, FView));
    }
}

void TFelder::WriteSideData(QIODevice& device) const
{
    TWriter writer(device, 1024);
    bool marked = false;
    for (const auto& field : FItems) {
        const TOleObjectData* ole = OleObjectDataOf(*field);
        if (!ole || !ole->HasOleObject())
            continue;
        // The marker is written once, before the first object; without objects nothing is written
        // at all. The blocks carry no field number, so reading matches them to fields by list
        // order alone.
        if (!marked) {
            writer.Write(OleSideDataMarker);
            marked = true;
        }
        writer.WriteBinary(ole->OleObjectBytes());
    }
    writer.FlushBuffer();
}

void TFelder::ReadSideData(QIODevice& device)
{
    // In these versions the metafiles lie in front of the objects, in list order and without a
    // length of their own, so they must be read first.
    if (ReadMinorVersion <= 16) {
        for (const auto& field : FItems) {
            TOldMetafileData* old = OldMetafileDataOf(*field);
            if (!old)
                continue;
            QByteArray bytes;
            if (old->MetafileInRecord()) {
                // Peeking leaves the header in place, so that ReadDeviceBytes then reads it as
                // part of the metafile.
                const qint64 length = MetafileLengthFromHeader(device.peek(MetafileHeaderBytes));
                if (length < 0)
                    throw EReadError(SInvalidPropertyValue.toString());
                bytes = ReadDeviceBytes(device, length);
            }
            old->TakeOldMetafile(bytes);
            ReportReadPosition(device.pos());
        }
    }
    ReadSideObjects(device);
}

void TFelder::ReadSideObjects(QIODevice& device)
{
    std::vector<TOleObjectData*> expected;
    // The records must already have been read, since they tell which fields have an object
    // waiting.
    for (const auto& field : FItems)
        if (TOleObjectData* ole = OleObjectDataOf(*field); ole && ole->OleObjectInRecord())
            expected.push_back(ole);
    if (expected.empty())
        return;
    // Without the marker the data has the older unframed form, and everything up to the end of the
    // device belongs to it.
    if (device.peek(OleSideDataMarker.size()) != OleSideDataMarker) {
        LoadUnframedObjects(expected, device.readAll());
        ReportReadPosition(device.pos());
        return;
    }
    ReadDeviceBytes(device, OleSideDataMarker.size());
    // Made only after the marker has been read from the device directly, because a buffered reader
    // may take in more bytes than it has handed out.
    TReader reader(device, 1024);
    for (TOleObjectData* ole : expected) {
        ole->LoadOleObject(RequiredBlock(reader));
        ReportReadPosition(reader.Position());
    }
}

// --- z-order ------------------------------------------------------------------------------------------

void TFelder::SwapPlaces(int a, int b)
{
    std::swap(FItems[size_t(a)], FItems[size_t(b)]);
    FItems[size_t(a)]->Invalidate();
    FItems[size_t(b)]->Invalidate();
}

void TFelder::SendToBack(TFeldBasis* field)
{
    const int i = IndexOf(field);
    if (i <= 0)
        return;
    // Moves one field and keeps the order of the others: sending C back turns A B C D into C A B
    // D. Only the places from 0 to i change, so only those are invalidated.
    std::rotate(FItems.begin(), FItems.begin() + i, FItems.begin() + i + 1);
    for (int k = 0; k <= i; ++k)
        FItems[size_t(k)]->Invalidate();
}

void TFelder::BringToFront(TFeldBasis* field)
{
    const int i = IndexOf(field);
    if (i < 0 || i == GetCount() - 1)
        return;
    // The reverse rotation: bringing B to the front turns A B C D into A C D B.
    std::rotate(FItems.begin() + i, FItems.begin() + i + 1, FItems.end());
    for (int k = i; k < GetCount(); ++k)
        FItems[size_t(k)]->Invalidate();
}

void TFelder::SendBackward(TFeldBasis* field)
{
    const int i = IndexOf(field);
    if (i > 0)
        SwapPlaces(i, i - 1);
}

void TFelder::BringForward(TFeldBasis* field)
{
    const int i = IndexOf(field);
    if (i >= 0 && i < GetCount() - 1)
        SwapPlaces(i, i + 1);
}

// --- removal ------------------------------------------------------------------------------------------

std::unique_ptr<TFeldBasis> TFelder::Remove(TFeldBasis* field)
{
    // Hands the ownership to the caller; ignoring the result deletes the field. A field that is
    // not in the list gives null and changes nothing.
    const int i = IndexOf(field);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TFeldBasis> taken = std::move(FItems[size_t(i)]);
    FItems.erase(FItems.begin() + i);
    RemoveFieldTreeNode(taken.get());
    return taken;
}

void TFelder::Clear()
{
    // The flag is raised for the whole clearing and restored when the scope ends. All nodes go
    // first, while every field still exists.
    const TValueScope<bool> clearing(ClearingFields, true);
    for (const auto& field : FItems)
        RemoveFieldTreeNode(field.get());
    // Freed from the top down, each taken out before it goes.
    while (!FItems.empty())
        FItems.pop_back();
}

void TFelder::DeleteInArea(int areaIndex)
{
    // Runs downwards so that erasing an entry does not shift those still to be looked at.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (AreaIndexOf(*FItems[size_t(i)]) != areaIndex)
            continue;
        RemoveFieldTreeNode(FItems[size_t(i)].get());
        FItems.erase(FItems.begin() + i);
    }
}

bool TFelder::HasFieldsInArea(int areaIndex) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& f) { return AreaIndexOf(*f) == areaIndex; });
}

void TFelder::RemapAreas(int n)
{
    const TLayoutBlatt* sheet = GetLayoutBlatt();
    // Without a sheet or without a target area nothing is moved.
    TLayoutBereich* target = sheet ? sheet->GetArea(0, n) : nullptr;
    if (!target)
        return;
    for (const auto& field : FItems) {
        // With n = 1, fields of areas 2 and 3 go to the target, while those of 0 and 1 stay, as do
        // fields without an area.
        if (AreaIndexOf(*field) > n) {
            field->SetArea(target);
            field->UpdateTreeNode();
        }
    }
}

// --- painting and hit testing -------------------------------------------------------------------------

void TFelder::Paint(TGPGraphics& graphics, const TLayoutBereich* area,
                    const std::function<bool(TFeldBasis& field)>& shown)
{
    // Set once, so that all fields of this pass are painted in the same mode.
    FieldDraftPaint = DraftActive();
    for (const auto& field : FItems) {
        // An empty filter function lets every field of the area through.
        if (field->GetArea() != area || (shown && !shown(*field)))
            continue;
        // Names the field being painted for as long as its Paint runs. An exception clears it as
        // well before it is passed on, so it never outlasts the pass.
        FPainting = field.get();
        try {
            field->Paint(graphics);
        } catch (...) {
            FPainting = nullptr;
            throw;
        }
    }
    FPainting = nullptr;
}

void TFelder::PaintSelectionMarks(QPainter& canvas, const TLayoutBereich* area) const
{
    for (const auto& field : FItems)
        if (field->IsSelected() && field->GetArea() == area)
            field->DrawSelectionMarks(canvas);
}

TFeldBasis* TFelder::FieldAt(int x, int y, const TFeldBasis* current, const TLayoutBereich* area) const
{
    const int top = GetCount() - 1;
    // The current field counts only when it lies under the point and is in the list; otherwise the
    // topmost hit is taken.
    const int c = current && current->ContainsPoint(x, y, area) ? IndexOf(current) : -1;
    if (c >= 0) {
        // Repeated clicks go down through overlapping fields. With fields 0 to 4 all under the
        // point, current 3 gives 2, and current 0 wraps round to 4. The second loop includes the
        // current field itself, so a field lying alone is found again.
        for (int i = c - 1; i >= 0; --i)
            if (FItems[size_t(i)]->ContainsPoint(x, y, area))
                return FItems[size_t(i)].get();
        for (int i = top; i >= c; --i)
            if (FItems[size_t(i)]->ContainsPoint(x, y, area))
                return FItems[size_t(i)].get();
        return nullptr;
    }
    for (int i = top; i >= 0; --i)
        if (FItems[size_t(i)]->ContainsPoint(x, y, area))
            return FItems[size_t(i)].get();
    return nullptr;
}

void TFelder::ResetAllTextCaches()
{
    for (const auto& field : FItems)
        field->ResetTextCache();
}

void TFelder::ResetDataTextCaches()
{
    for (const auto& field : FItems)
        if (field->GetType() == ftText && field->UsesData())
            field->ResetTextCache();
}

void TFelder::PrepareSave()
{
    for (const auto& field : FItems)
        field->PrepareSave();
}

// --- inspector tree -----------------------------------------------------------------------------------

TFieldTreeGroup* TFelder::GroupNode(int type)
{
    // Group nodes are made on first use and kept by type. A type without an entry, or a list
    // without a tree, gives null.
    const TFieldGroupInfo* info = FieldGroupInfo(type);
    if (!info || !FTree)
        return nullptr;
    if (TFieldTreeGroup* group = FGroups[size_t(type)])
        return group;
    // Before the first group whose key is greater: equal keys keep the order of creation.
    size_t position = 0;
    // FGroupOrder mirrors the order of the groups in the tree, so a position in it is also the
    // insert position. With keys 1, 2 and 3 present, a further group of key 2 goes to position 2.
    // Only types with an entry get into FGroupOrder, so the lookup is not null here.
    while (position < FGroupOrder.size() && FieldGroupInfo(FGroupOrder[position])->OrderKey <= info->OrderKey)
        ++position;
    TFieldTreeGroup* group = FTree->InsertGroup(int(position), QString::fromUtf16(info->Caption), info->ImageIndex);
    FGroups[size_t(type)] = group;
    FGroupOrder.insert(FGroupOrder.begin() + qsizetype(position), type);
    return group;
}

void TFelder::AddFieldTreeNode(TFeldBasis* field)
{
    // A field that already has a node is left alone, so repeated calls add no second one.
    if (!field || field->TreeNode())
        return;
    TFieldTreeGroup* group = GroupNode(field->GetType());
    if (!group)
        return;
    TFeldTreeNode* node = group->AddFieldNode();
    // The node is attached before UpdateTreeNode, which works through the field and needs to find
    // it there.
    field->SetTreeNode(node);
    field->UpdateTreeNode();
    if (field->IsSelected())
        node->SetSelected(true);
}

void TFelder::RemoveFieldTreeNode(TFeldBasis* field)
{
    TFeldTreeNode* node = field ? field->TreeNode() : nullptr;
    if (!FTree || !node || !FTree->HasNodes())
        return;
    // Detached before the deletion, so the field keeps no pointer to a node that is gone, even if
    // the tree throws.
    field->SetTreeNode(nullptr);
    const int type = field->GetType();
    try {
        FTree->DeleteFieldNode(node);
        TFieldTreeGroup* group = type >= 0 && type < int(FGroups.size()) ? FGroups[size_t(type)] : nullptr;
        // A group that lost its last field disappears. It is taken out of both caches before it is
        // deleted, and GroupNode makes a new one when it is needed again.
        if (group && group->ChildCount() == 0) {
            FGroups[size_t(type)] = nullptr;
            FGroupOrder.erase(std::remove(FGroupOrder.begin(), FGroupOrder.end(), type), FGroupOrder.end());
            FTree->DeleteGroup(group);
        }
    } catch (const std::exception&) {
        // A tree that fails to delete a node leaves the list as it is.
    }
}

void TFelder::RebuildTree()
{
    // The cached groups and the fields' node pointers must be forgotten before the nodes are added
    // again, because AddFieldTreeNode skips a field that still has one. This happens even without
    // a tree.
    ResetTreeGroupNodes();
    for (const auto& field : FItems)
        field->SetTreeNode(nullptr);
    if (!FTree)
        return;
    FTree->BeginUpdate();
    FTree->Clear();
    for (const auto& field : FItems)
        AddFieldTreeNode(field.get());
    FTree->EndUpdate();
}

// Both caches are emptied together, since GroupNode takes a position from one and the node from
// the other.
void TFelder::ResetTreeGroupNodes()
{
    FGroups.fill(nullptr);
    FGroupOrder.clear();
}
