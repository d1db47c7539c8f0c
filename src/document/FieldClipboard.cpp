// The field clipboard of the document object: copied fields as records under the common or the
// product format.
#include "document/LayoutDokument.h"

#include "base/FrmStatus.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/FeldBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/BilderBasis.h"
#include "drawing/ExtClipbrd.h"

#include <algorithm>

namespace {

// Holds the single product format name behind a reference, so registering writes the same string
// that copying and pasting read. It is empty until RegisterProductClipFormat runs, and both
// clipboard methods test for that.
QString& ProductClipFormat()
{
    static QString format;
    return format;
}

// The status window while fields are copied; hidden on every way out.
class TCopyStatus {
public:
    explicit TCopyStatus(int steps)
    {
        if (FrmStatus)
            FrmStatus->ShowProgress(QStringLiteral("Kopieren in Zwischenablage ..."), steps);
    }
    ~TCopyStatus()
    {
        if (FrmStatus)
            FrmStatus->HideStatus(true);
    }
    TCopyStatus(const TCopyStatus&) = delete;
    TCopyStatus& operator=(const TCopyStatus&) = delete;
};

} // namespace

void RegisterProductClipFormat(const QString& mimeType)
{
    ProductClipFormat() = mimeType;
}

QString RegisteredProductClipFormat()
{
    return ProductClipFormat();
}

void TLayoutDokument::CopySelectionToClipboard()
{
    if (FSelection.IsEmpty())
        return;
    const std::vector<TFeldBasis*>& fields = FSelection.Fields();
    // One data field is enough to move the whole selection to the product format; without a
    // registered product format even such a selection goes out under the common one.
    const bool usesData = std::any_of(fields.begin(), fields.end(), [](const TFeldBasis* f) { return f->UsesData(); });
    const QString format = usesData && !ProductClipFormat().isEmpty() ? ProductClipFormat() : CommonFieldClipFormat;
    if (format.isEmpty())
        return; // the formats are set up at the program's start
    int steps = 0;
    for (const TFeldBasis* f : fields)
        steps += f->GetFieldCount();
    const TCopyStatus status(steps);
    const TValueScope<bool> full(FullPictureWrite, true);
    TWriter writer;
    for (const TFeldBasis* f : fields) {
        if (f->GetType() == ftObjekt)
            continue; // the objects themselves do not travel
        // A true goes before each record and a false after the last, so two fields A and B give
        // true, A, true, B, false. The paste loop relies on this, as no count is written.
        writer.WriteBoolean(true);
        WriteFieldRecord(writer, *f);
    }
    writer.WriteBoolean(false);
    ExtClipboard().SetFormatData(format, writer.TakeData());
}

bool TLayoutDokument::PasteFromClipboard(TLayoutBereich* target)
{
    QByteArray data;
    const QString product = ProductClipFormat();
    // The common format is tried first, the product format only when that yields nothing. Failing
    // here leaves selection, undo and document untouched.
    if ((CommonFieldClipFormat.isEmpty() || !ExtClipboard().GetFormatData(CommonFieldClipFormat, data))
        && (product.isEmpty() || !ExtClipboard().GetFormatData(product, data)))
        return false;
    TReader reader(data);
    const TValueScope<bool> full(FullPictureRead, true);
    const TProgramVersionsScope versions;
    FSelection.ClearSelection();
    // Must come before the first AddField, so that the undo step starts from the document without
    // the pasted fields.
    PushUndo(QStringLiteral("Feld(er) aus Zwischenablage einfügen"));
    try {
        while (reader.ReadBoolean()) {
            auto field = ReadFieldRecord(reader, FView);
            // A given target overrides the area that came with the record.
            if (target)
                field->SetArea(target);
            else if (!field->GetArea())
                field->SetArea(FSheet->GetFirstBereich()); // copied from an area this sheet lacks
            FSelection.Select(AddField(std::move(field)), false);
        }
    } catch (...) {
        // Fields added before a read error stay in the document, so it must count as modified
        // before the exception travels on.
        SetModified();
        throw;
    }
    SetModified();
    return true;
}
