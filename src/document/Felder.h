#pragma once
// TFelder, the list of a document's top-level fields, and the factories of fields by file tag.
//
// The list's order is the z-order: index 0 is painted first and lies at the bottom, the last
// field lies on top. The list owns its fields. It makes them by file tag through the registry
// of kinds (document/FeldTypes.h), so that a kind that joins the program needs no change here;
// writes and reads them with the side data of object fields after the typed data
// (document/FieldSideData.h); paints the fields of one area; finds the field under a point,
// cycling through stacked fields on repeated clicks; changes the z-order; and keeps the field
// inspector tree (document/FieldTree.h) in step: one group node per type in use, ordered by the
// types' order keys, with one node per field.
//
// Reading is safe on untrusted input: the field count is checked against the bytes that remain
// (every field record takes at least MinFieldRecordBytes) and nothing is reserved from it; an
// unknown or reserved tag raises "Unbekannter Feld-Typ!"; the fields read before an error stay
// in the list. Reading adds no tree nodes: callers rebuild the tree.
#include "document/FeldTypes.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class TFeldBasis;
class TFieldTree;
class TFieldTreeGroup;
class TGPGraphics;
class TLayoutBereich;
class TLayoutView;
class TReader;
class TWriter;

inline constexpr QStringView SUnknownFieldType = u"Unbekannter Feld-Typ!";

// The fewest bytes a field record can take: its tag (a 32-bit integer value, 5 bytes) and the
// shortest common record (16 bytes: the layout before minor version 8 with 8-bit values).
constexpr qint64 MinFieldRecordBytes = 21;

// A new empty field of the kind of the file tag, with no area, at (0, 0), on the view. A tag of
// no field type, of a reserved type or of a kind that this program lacks raises the read error
// "Unbekannter Feld-Typ!".
std::unique_ptr<TFeldBasis> CreateFieldByTag(int tag, TLayoutView* view);
// A new field of the same kind made by the kind's maker, then copied with its Assign (in the
// same area); none for a type without a kind.
std::unique_ptr<TFeldBasis> CloneField(const TFeldBasis& field);
// CloneField moved by (dx, dy) on the sheet: right and down for positive values whatever the
// anchors. An offset of exactly -1 stands for half the width (dx) or half the height (dy),
// which puts the copy's corner at the source's centre. None for none.
std::unique_ptr<TFeldBasis> CloneFieldAt(const TFeldBasis* field, float dx, float dy);

// Moves the field by (dx, dy) on the sheet: right and down for positive values whatever its
// anchors (x of a field anchored at the far margin grows to the left, y upwards).
void OffsetField(TFeldBasis& field, float dx, float dy);

// A count of field records: negative raises the invalid value error, more than the bytes that
// remain can hold the read error.
qint32 ReadFieldCount(TReader& reader);

// One field as the list stores it: the Integer tag, then the field's record. Reading makes the
// field by tag on the view and applies the conversion of old text fields.
void WriteFieldRecord(TWriter& writer, const TFeldBasis& field);
std::unique_ptr<TFeldBasis> ReadFieldRecord(TReader& reader, TLayoutView* view);
// The same with the field's outside data inline, as groups and the edit buffer keep fields: an
// object field's object follows as a binary block, and when reading records of minor version 16
// or less a graphic field's metafile too.
void WriteFieldWithInlineData(TWriter& writer, const TFeldBasis& field);
std::unique_ptr<TFeldBasis> ReadFieldWithInlineData(TReader& reader, TLayoutView* view);

// Sets a variable for the lifetime of the guard and puts the old value back.
template <class T>
class TValueScope {
public:
    TValueScope(T& variable, T value) : FVariable(variable), FOld(variable) { variable = value; }
    ~TValueScope() { FVariable = FOld; }
    TValueScope(const TValueScope&) = delete;
    TValueScope& operator=(const TValueScope&) = delete;

private:
    T& FVariable;
    T FOld;
};

// The versions being read are the program's own while the guard lives (for data this program
// wrote: undo snapshots, the edit buffer, the field clipboard).
class TProgramVersionsScope {
public:
    TProgramVersionsScope();
    ~TProgramVersionsScope();
    TProgramVersionsScope(const TProgramVersionsScope&) = delete;
    TProgramVersionsScope& operator=(const TProgramVersionsScope&) = delete;

private:
    int FMajor, FMinor;
};

// The inspector's group of a field type: its caption, order key and image; none for a type
// without a group.
struct TFieldGroupInfo {
    int Type;
    const char16_t* Caption;
    int OrderKey;
    int ImageIndex;
};
const TFieldGroupInfo* FieldGroupInfo(int type);

class TFelder {
public:
    explicit TFelder(TLayoutView* view = nullptr, TFieldTree* tree = nullptr);
    // Clears the list.
    ~TFelder();
    TFelder(const TFelder&) = delete;
    TFelder& operator=(const TFelder&) = delete;

    TLayoutView* View() const { return FView; }
    void SetView(TLayoutView* view) { FView = view; }
    TFieldTree* Tree() const { return FTree; }
    // A new tree: the group node references of the old one are forgotten.
    void SetTree(TFieldTree* tree);

    int GetCount() const { return int(FItems.size()); }
    TFeldBasis* GetItem(int index) const;
    // -1 for none or a field that is not in the list.
    int IndexOf(const TFeldBasis* field) const;
    // Appends the field on top; answers it.
    TFeldBasis* Add(std::unique_ptr<TFeldBasis> field);
    // The next field in list order (the first after the last, and for a field not in the list);
    // the previous one likewise (the last before the first).
    TFeldBasis* GetNext(const TFeldBasis* field) const;
    TFeldBasis* GetPrev(const TFeldBasis* field) const;

    // Integer count, then each field's tag and record in list order.
    void WriteToWriter(TWriter& writer) const;
    // Clears the list, then reads the count and the fields. Each field steps the progress line.
    void ReadFromReader(TReader& reader);
    // Directly on the device after the typed data: the framed objects of object fields.
    void WriteSideData(QIODevice& device) const;
    // Directly from the device after the typed data (the reader released): the metafiles of
    // graphic fields for minor versions of 16 or less, then the objects of object fields.
    void ReadSideData(QIODevice& device);

    // Z-order; each invalidates the fields whose place changes. Nothing for a field not in the
    // list or already in place.
    void SendToBack(TFeldBasis* field);
    void BringToFront(TFeldBasis* field);
    void SendBackward(TFeldBasis* field);
    void BringForward(TFeldBasis* field);

    // Takes the field out of the list and removes its tree node; the caller owns it. None when
    // it is not in the list.
    std::unique_ptr<TFeldBasis> Remove(TFeldBasis* field);
    // Removes every tree node and frees every field (ClearingFields is on meanwhile).
    void Clear();
    // Frees the fields of the area with that index, from the top down, with their nodes.
    void DeleteInArea(int areaIndex);
    bool HasFieldsInArea(int areaIndex) const;
    // Moves every field of an area above index n to area n of the sheet's first page.
    void RemapAreas(int n);

    // Paints the fields of the area in list order with the draft flag set from the view state.
    // shown, when given, is asked first for each field of the area; one it answers false for is
    // passed over (a view that paints part of its picture passes over what does not reach it).
    void Paint(TGPGraphics& graphics, const TLayoutBereich* area,
               const std::function<bool(TFeldBasis& field)>& shown = {});
    // The selection marks of the selected fields of the area, in list order.
    void PaintSelectionMarks(QPainter& canvas, const TLayoutBereich* area) const;
    // The field whose Paint runs now (none outside Paint).
    TFeldBasis* PaintingField() const { return FPainting; }
    // The field under the point in the area. When the current field lies under it too, the
    // search starts below the current field and wraps around, so that repeated clicks cycle
    // through stacked fields.
    TFeldBasis* FieldAt(int x, int y, const TFeldBasis* current, const TLayoutBereich* area) const;

    void ResetAllTextCaches();
    // The text caches of the text fields that show data (they change with the current record).
    void ResetDataTextCaches();
    void PrepareSave();

    // The field's node under the group node of its type (made when missing); nothing for a
    // type without a group or without a tree.
    void AddFieldTreeNode(TFeldBasis* field);
    // Deletes the field's node, and its group node when that became empty.
    void RemoveFieldTreeNode(TFeldBasis* field);
    // Clears the tree and adds a node for every field in list order.
    void RebuildTree();
    void ResetTreeGroupNodes();

private:
    void ReadSideObjects(QIODevice& device);
    TFieldTreeGroup* GroupNode(int type);
    void SwapPlaces(int a, int b);

    TLayoutView* FView;
    TFieldTree* FTree;
    std::vector<std::unique_ptr<TFeldBasis>> FItems;
    TFeldBasis* FPainting = nullptr;
    // The group nodes by type, and the types of the existing group nodes in tree order.
    std::array<TFieldTreeGroup*, FieldTypeCount> FGroups{};
    std::vector<int> FGroupOrder;
};
