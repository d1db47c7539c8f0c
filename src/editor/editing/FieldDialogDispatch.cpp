// Opening the property dialog of the current field with its undo snapshot and the clean-up of a
// cancel.
#include "editor/editing/FieldDialogDispatch.h"

#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"

#include <array>

namespace {

constexpr std::array<TPropertyDialogInfo, 15> DialogTable{{
    {ftText, u"Änderung Text-Feld", false},
    {ftSammel, u"Änderung Sammel-Feld", false},
    {ftBild, u"Änderung Bildfeld", false},
    {ftFlaeche, u"Änderung Fläche", true},
    {ftForm, u"Änderung Form", true},
    {ftLinie, u"Änderung Linie", true},
    {ftGrafik, u"Änderung Grafik-Feld", true},
    {ftObjekt, u"Änderung Objekt-Feld", true},
    {ftRahmen, u"Änderung Rahmen-Feld", false},
    {ftTabelle, u"Änderung Tabellen-Feld", false},
    {ftStrichcode, u"Änderung Strichcode-Feld", false},
    {ftMengenText, u"Änderung Mengentextfeld", false},
    {ftShape, u"Änderung Shapefeld", false},
    {ftGrafikText, u"Änderung Grafiktext", false},
    {ftCLP_GHS, u"Änderung GHS-CLP-Feld", false},
}};

std::array<TFieldPropertyDialog*, FieldTypeCount>& Dialogs()
{
    static std::array<TFieldPropertyDialog*, FieldTypeCount> dialogs{};
    return dialogs;
}

} // namespace

void RegisterFieldPropertyDialog(int type, TFieldPropertyDialog* dialog)
{
    if (IsFieldType(type))
        Dialogs()[std::size_t(type)] = dialog;
}

TFieldPropertyDialog* FieldPropertyDialog(int type)
{
    return IsFieldType(type) ? Dialogs()[std::size_t(type)] : nullptr;
}

const TPropertyDialogInfo* PropertyDialogInfo(int type)
{
    for (const TPropertyDialogInfo& info : DialogTable)
        if (info.Type == type)
            return &info;
    return nullptr;
}

QStringList PageMenuCaptions(const QStringList& captions)
{
    QString used = QStringLiteral("e");
    QStringList result;
    for (const QString& caption : captions) {
        QString entry = caption;
        const int marked = caption.indexOf(u'&');
        if (marked >= 0 && marked + 1 < caption.size() && caption[marked + 1] != u'&') {
            used += caption[marked + 1].toLower();
        } else {
            for (int i = 0; i < caption.size(); ++i) {
                const QChar key = caption[i].toLower();
                if (key.isLetterOrNumber() && !used.contains(key)) {
                    used += key;
                    entry.insert(i, u'&');
                    break;
                }
            }
        }
        result.append(entry);
    }
    return result;
}

TFieldDialogDispatch::TFieldDialogDispatch(TLayoutDokument& document, TLayoutView* view)
    : FDocument(document), FView(view)
{
}

TFieldDialogDispatch::TOutcome TFieldDialogDispatch::EditCurrentField(int page)
{
    const TFeldBasis* current = FDocument.Selection().Current();
    return current ? EditFieldProperties(current->GetType(), page) : NoDialog;
}

std::function<bool(TFeldBasis& field)> PictureDialogHook;

TFieldDialogDispatch::TOutcome TFieldDialogDispatch::EditCurrentPicture()
{
    TFeldBasis* field = FDocument.Selection().Current();
    const TPropertyDialogInfo* info = PropertyDialogInfo(ftBild);
    if (!field || field->GetType() != ftBild || !PictureDialogHook || !info)
        return NoDialog;
    if (OnDefaultCursor)
        OnDefaultCursor();
    FDocument.PushUndo(QString::fromUtf16(info->UndoName));
    const bool accepted = PictureDialogHook(*field);
    if (accepted) {
        FDocument.SetModified();
        if (OnAccepted)
            OnAccepted();
    } else {
        FDocument.DropLastUndo();
    }
    if (OnRepaint)
        OnRepaint();
    return accepted ? Accepted : Cancelled;
}

QStringList TFieldDialogDispatch::CurrentPageCaptions() const
{
    const TFeldBasis* current = FDocument.Selection().Current();
    TFieldPropertyDialog* dialog = current ? FieldPropertyDialog(current->GetType()) : nullptr;
    return dialog ? dialog->PageCaptionsFor(*current) : QStringList();
}

TFieldDialogDispatch::TOutcome TFieldDialogDispatch::EditFieldProperties(int type, int page)
{
    TFeldBasis* field = FDocument.Selection().Current();
    const TPropertyDialogInfo* info = PropertyDialogInfo(type);
    TFieldPropertyDialog* dialog = FieldPropertyDialog(type);
    if (!field || field->GetType() != type || !info || !dialog)
        return NoDialog;
    if (OnDefaultCursor)
        OnDefaultCursor();
    if (info->SnapshotWhenNew || !field->IsNewField())
        FDocument.PushUndo(QString::fromUtf16(info->UndoName));
    dialog->SetDocument(&FDocument);
    bool accepted = false;
    try {
        accepted = dialog->Execute(*field, FView, page);
    } catch (...) {
        dialog->SetDocument(nullptr);
        throw;
    }
    dialog->SetDocument(nullptr);
    // Cancelled after "Zuweisen": the field keeps what was assigned, and so does the snapshot.
    const bool assigned = !accepted && dialog->AssignedInRun();
    if (accepted || assigned) {
        field->ClearNewField();
        if (assigned)
            FDocument.SetModified();
        if (OnAccepted)
            OnAccepted();
    } else {
        FDocument.DropLastUndo();
        if (field->IsNewField()) {
            // The field was placed for this dialog and never accepted: it goes again.
            FDocument.DeleteSelection();
            if (OnFieldDeleted)
                OnFieldDeleted();
        }
    }
    if (type == ftText && OnTextFieldDone)
        OnTextFieldDone();
    if (OnRepaint)
        OnRepaint();
    return accepted ? Accepted : assigned ? Assigned : Cancelled;
}
