// The document object: construction, the save marker, document data and undo snapshots.
#include "document/LayoutDokument.h"

#include "base/TypedStream.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "drawing/MemBilder.h"

#include <QBuffer>

TLayoutDokument::TLayoutDokument(TLayoutView* view, TFieldTree* tree)
    : FPreviousSheet(GetLayoutBlatt()), FSheet((TexturesStart(), std::make_unique<TLayoutBlatt>())), FView(view),
      FFelder(view, tree)
{
    SetLayoutBlatt(FSheet.get());
    FSheet->UpdateBereiche(true);
    FSelection.SetView(view);
}

TLayoutDokument::~TLayoutDokument()
{
    // The fields go before the sheet whose areas they refer to; the tree may be gone already.
    FSelection.ForgetAll();
    FFelder.SetTree(nullptr);
    FFelder.Clear();
    if (GetLayoutBlatt() == FSheet.get())
        SetLayoutBlatt(FPreviousSheet);
}

void TLayoutDokument::SetView(TLayoutView* view)
{
    FView = view;
    FFelder.SetView(view);
    FSelection.SetView(view);
}

void TLayoutDokument::SetShownArea(TLayoutBereich* area)
{
    FShownArea = area;
    FSelection.SetShownArea(area);
}

// --- modified flag and save marker -----------------------------------------------------------------

bool TLayoutDokument::Modified() const
{
    return DocumentModified;
}

void TLayoutDokument::SetModified()
{
    DocumentModified = true;
}

void TLayoutDokument::MarkSaved()
{
    if (DocumentModified || FStateId != FSavedId) {
        // Possibly changed since the last save: a state no snapshot holds yet. (Unchanged after
        // all, an undo to the snapshot before it only asks once more whether to save.)
        FStateId = NewStateId();
        FSavedId = FStateId;
    }
    DocumentModified = false;
}

// --- document data ---------------------------------------------------------------------------------

void TLayoutDokument::WriteDocumentData(QIODevice& device) const
{
    TWriter writer(device, 1024);
    FSheet->WriteToWriter(writer);
    FFelder.WriteToWriter(writer);
    writer.FlushBuffer();
    FFelder.WriteSideData(device);
}

namespace {

// The place of an area on the sheet: 0 or 1, -1 for none (the whole sheet).
int AreaIndexOf(const TLayoutBlatt& sheet, const TLayoutBereich* area)
{
    for (int i = 0; i < 2; ++i)
        if (area && sheet.GetBereich(i) == area)
            return i;
    return -1;
}

} // namespace

void TLayoutDokument::RetakeAreas(int shownIndex)
{
    TLayoutBereich* area = nullptr;
    if (shownIndex >= 0) {
        area = FSheet->GetBereich(shownIndex);
        if (!area)
            area = FSheet->GetFirstBereich();
    }
    SetShownArea(area);
    if (OnDataReplaced)
        OnDataReplaced();
}

void TLayoutDokument::ReadDocumentData(QIODevice& device)
{
    // Taken while the old areas still live: reading may free them.
    const int shownIndex = AreaIndexOf(*FSheet, FShownArea);
    FSelection.ClearSelection();
    FSelection.SetCurrent(nullptr);
    try {
        {
            TReader reader(device, 1024);
            if (!FSheet->ReadFromReader(reader))
                throw EReadError(FSheet->LastReadError.isEmpty() ? SReadError.toString() : FSheet->LastReadError);
            FFelder.ReadFromReader(reader);
        } // the reader gives the device back right after the typed data
        FFelder.ReadSideData(device);
    } catch (...) {
        FFelder.RebuildTree();
        RetakeAreas(shownIndex);
        throw;
    }
    FFelder.RebuildTree();
    RetakeAreas(shownIndex);
}

QByteArray TLayoutDokument::DocumentSnapshot() const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    WriteDocumentData(buffer);
    return data;
}

// --- undo --------------------------------------------------------------------------------------------

void TLayoutDokument::PushUndo(const QString& action)
{
    const TPictureWaitCursor wait;
    TUndoEntry entry;
    entry.Action = action;
    entry.Snapshot = DocumentSnapshot();
    entry.WasModified = DocumentModified;
    if (!DocumentModified) {
        entry.StateId = FSavedId;
    } else {
        if (FStateId == FSavedId)
            FStateId = NewStateId(); // changed since the save without a snapshot
        entry.StateId = FStateId;
    }
    FUndo.Push(std::move(entry));
    FStateId = NewStateId();
}

void TLayoutDokument::PopUndo()
{
    if (FUndo.IsEmpty())
        return;
    const TPictureWaitCursor wait;
    const TUndoEntry& entry = FUndo.Newest();
    const TProgramVersionsScope versions;
    QByteArray snapshot = entry.Snapshot;
    QBuffer buffer(&snapshot);
    buffer.open(QIODevice::ReadOnly);
    try {
        ReadDocumentData(buffer);
    } catch (...) {
        // Whatever was read stays; the document is no longer any state known before.
        FStateId = NewStateId();
        DocumentModified = true;
        throw;
    }
    FStateId = entry.StateId;
    DocumentModified = FStateId != FSavedId;
    FUndo.DropNewest();
    EndSequence();
}

void TLayoutDokument::DropLastUndo()
{
    if (FUndo.IsEmpty())
        return;
    FStateId = FUndo.Newest().StateId;
    DocumentModified = DocumentModified || FUndo.Newest().WasModified;
    FUndo.DropNewest();
}

void TLayoutDokument::DropOldestUndo()
{
    FUndo.DropOldest();
}

void TLayoutDokument::ClearUndo()
{
    FUndo.Clear();
}
