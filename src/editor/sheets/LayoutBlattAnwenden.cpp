// The layout sheet dialog: new and changed formats, the favourites' menu, the checks before the
// dialog closes, the apply step, and the entry functions.
#include "editor/sheets/TWK_LayoutBlattDlg.h"

#include "base/ExtDlg.h"
#include "base/Zentral.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "editor/sheets/EtikettenLayoutDlg.h"
#include "document/FavoritenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"

#include <QListWidget>

namespace {

// The answers of the question about the second label kind.
enum : int { KindMove = mrYes, KindDelete = mrNo };

int AskFieldsOfSecondKind(QWidget* owner)
{
    TExtDialog dialog(owner);
    dialog.SetTitle(QStringLiteral("Warnung!"));
    dialog.SetDialogType(mtWarning);
    dialog.SetInfo({QStringLiteral("Die ursprüngliche Etiketten-Art hatte zwei unterschiedliche Etiketten-Typen,"),
                    QStringLiteral("die nun ausgewählte hat aber nur einen Etiketten-Typ."), QString(),
                    QStringLiteral("Was soll mit den Feldern passieren, die sich ursprünglich auf dem"),
                    QStringLiteral("zweiten Etiketten-Typ befanden?")});
    // Closing the window or Escape answers "&Abbrechen", never one of the actions.
    TExtDlgButton move{QStringLiteral("&Verschieben zum Etikett1")};
    move.ModalResult = KindMove;
    TExtDlgButton remove{QStringLiteral("&Löschen")};
    remove.ModalResult = KindDelete;
    TExtDlgButton cancel{QStringLiteral("&Abbrechen")};
    cancel.ModalResult = mrCancel;
    dialog.SetDlgButtons({move, remove, cancel});
    dialog.SetBtnSystem({});
    return dialog.Execute();
}

// "… gibt es bereits!": OK asks for another name.
bool AskAnotherName(QWidget* owner, const QString& name)
{
    return ExtMessage(owner, QStringLiteral("Zu Favoriten hinzufügen ..."), mtWarning,
                      {QStringLiteral("Ein Etiketten-Favorit mit dem Namen"),
                       QLatin1Char('"') + name + QLatin1Char('"'), QStringLiteral("gibt es bereits!"), QString(),
                       QStringLiteral("Geben Sie bitte einen anderen Namen an.")},
                      {mbOK, mbCancel})
        == mrOk;
}

} // namespace

void TDlgLayoutBlatt::ReportError(const std::exception& error)
{
    ShowApplicationError(error);
}

// ---------------------------------------------------------------------------------------------
// Favourites' menu

void TDlgLayoutBlatt::RenameFavourite()
{
    TFavoritenBlatt* favourite = FChosenFavourite;
    if (!favourite)
        return;
    QString name = favourite->Name;
    for (;;) {
        if (!ExtInputQuery(QStringLiteral("Favorit umbenennen:"),
                           QStringLiteral("Namen des Favoriten-Etiketts ändern:"), name, 255, 220))
            return;
        const QString text = name.trimmed();
        if (text.isEmpty())
            continue;
        if (text == favourite->Name)
            return;
        TFavoritenBlatt* holder = FFavourites.FindByName(text);
        if (holder && holder != favourite) {
            if (AskAnotherName(this, text))
                continue;
            return;
        }
        try {
            favourite->SetName(text);
        } catch (const std::exception& error) {
            ReportError(error);
        }
        FillFavourites();
        return;
    }
}

void TDlgLayoutBlatt::RemoveFavourite()
{
    TFavoritenBlatt* favourite = FChosenFavourite;
    if (!favourite)
        return;
    TExtDialog dialog(this);
    dialog.SetTitle(QStringLiteral("Favorit entfernen?"));
    dialog.SetDialogType(mtConfirmation);
    dialog.SetInfo({QStringLiteral("Soll das Favoriten-Etikett \"") + favourite->Name + QLatin1Char('"'),
                    QStringLiteral("wirklich aus der Liste der Favoriten entfernt werden`?")});
    dialog.SetBtnSystem({mbYes, mbNo});
    dialog.SetBtnDefault(2);
    if (dialog.Execute() != mrYes)
        return;
    FChosenFavourite = nullptr;
    try {
        FFavourites.Remove(favourite);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    FillFavourites();
}

// ---------------------------------------------------------------------------------------------
// New and changed formats

void TDlgLayoutBlatt::NewLayout()
{
    const std::uint8_t copyOrigin = FMaintenance ? OriginStandard : OriginUser;
    std::unique_ptr<TEtikettenBlatt> sheet;
    if (FChosenSheet
        && ExtMessage(this, QStringLiteral("Neues Layout ..."), mtConfirmation,
                      {QStringLiteral("Sollen die Angaben des im Moment angezeigten Etikettenblatt als "),
                       QStringLiteral("Vorgabewerte für das neue Etiketten-Layout verwendet werden?")},
                      {mbYes, mbNo})
            == mrYes) {
        sheet = TEtikettenBlatt::CreateCopy(FChosenSheet, copyOrigin);
    } else {
        sheet = TEtikettenBlatt::CreateCopy(nullptr, OriginUser);
        sheet->SetShapeType(std::uint8_t(std::clamp(FCBEtikettenTyp->currentIndex(), 0, int(efLast))));
    }
    if (!ExecuteSheetEditor(*sheet, true, FMaintenance, this))
        return;
    const std::uint8_t origin = sheet->Herkunft;
    TEtikettenBlatt* added = FCatalogue.AddSheet(std::move(sheet), origin, false);
    try {
        FCatalogue.Save(origin);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    if (FMaintenance)
        FillAllSheets();
    ChooseSheet(added, nullptr);
}

void TDlgLayoutBlatt::ChangeLayout()
{
    TEtikettenBlatt* sheet = FChosenSheet;
    if (!sheet || (sheet->Herkunft == OriginStandard && !FMaintenance))
        return;
    const std::uint8_t before = sheet->Herkunft;
    if (!ExecuteSheetEditor(*sheet, false, FMaintenance, this))
        return;
    try {
        // A sheet that changed its origin leaves the other file too.
        if (before != sheet->Herkunft)
            FCatalogue.Save(before);
        FCatalogue.Save(sheet->Herkunft);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    FCatalogue.SheetChanged();
    if (FMaintenance)
        FillAllSheets();
    ChooseSheet(sheet, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TDlgLayoutBlatt::CheckBeforeClose()
{
    if (!NumInputCommit(focusWidget()) || !FChosenSheet)
        return false;
    if (!FIsNew && FSheet.Format().HasTwoLabelKinds() && !FChosenSheet->HasTwoLabelKinds()
        && FDocument.Felder().HasFieldsInArea(1)) {
        switch (AskFieldsOfSecondKind(this)) {
        case KindMove:
            FDocument.Felder().RemapAreas(0);
            FFieldsChanged = true;
            break;
        case KindDelete:
            FDocument.Selection().ClearSelection();
            FDocument.DeleteFieldsInArea(1);
            FFieldsChanged = true;
            break;
        default: return false;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (!CheckCounter(i))
            return false;
    return true;
}

void TDlgLayoutBlatt::Accept()
{
    if (CheckBeforeClose())
        done(mrYes);
}

bool TDlgLayoutBlatt::Run(bool& formatChanged)
{
    formatChanged = false;
    if (ShowModalForm(*this) != mrYes || !FChosenSheet)
        return false;
    Apply(formatChanged);
    return true;
}

void TDlgLayoutBlatt::OfferFavourite()
{
    QString name = FChosenSheet->GetDescription();
    for (;;) {
        if (!ExtInputQueryEx(QStringLiteral("Zu Favoriten hinzufügen?"),
                             QStringLiteral("Das ausgewählte Etikettenlayout mit angegeben Namen\rzu den Favoriten "
                                            "hinzufügen:"),
                             name, 255, 220, true))
            return;
        const QString text = name.trimmed();
        if (text.isEmpty())
            continue;
        if (FFavourites.FindByName(text)) {
            if (AskAnotherName(this, text))
                continue;
            return;
        }
        FFavourites.Add(std::make_unique<TFavoritenBlatt>(text, FChosenSheet));
        return;
    }
}

void TDlgLayoutBlatt::Apply(bool& formatChanged)
{
    if (FIsNew)
        FSheet.SetDefaults();
    formatChanged = !FChosenSheet->SameFormat(FSheet.Format());
    try {
        if (FChosenFavourite)
            FFavourites.MoveToFront(FChosenFavourite);
        else if (FIsNew || formatChanged)
            OfferFavourite();
    } catch (const std::exception& error) {
        // The favourites could not be written; the sheet is set up all the same.
        ReportError(error);
    }
    formatChanged = formatChanged || FCBKippen->Checked() != FSheet.Rotated;
    FSheet.SetFormat(FChosenSheet);
    StoreSettings();
    if (FIsNew || formatChanged)
        FSheet.UpdateBereiche(FIsNew);
    FSheet.InitCounters();
    FDocument.SetModified();
}

// ---------------------------------------------------------------------------------------------
// Entry functions

bool ExecuteLayoutSheetDialog(TLayoutDokument& document, bool isNew, bool& formatChanged, QWidget* parent)
{
    TDlgLayoutBlatt dialog(document, isNew, EtikettenPool(), FavoritenPool(), IsMaintenanceMode(), parent);
    return dialog.Run(formatChanged);
}

bool ExecuteSheetCommand(TLayoutDokument& document, bool& formatChanged, QWidget* parent)
{
    return ExecuteSheetCommand(document, formatChanged, EtikettenPool(), FavoritenPool(), IsMaintenanceMode(), parent);
}

bool ExecuteSheetCommand(TLayoutDokument& document, bool& formatChanged, TEtikettenPool& catalogue,
                         TFavoritenPool& favourites, bool maintenance, QWidget* parent)
{
    formatChanged = false;
    document.PushUndo(QStringLiteral("Änderungen Blatt"));
    TDlgLayoutBlatt dialog(document, false, catalogue, favourites, maintenance, parent);
    if (dialog.Run(formatChanged))
        return true;
    try {
        if (dialog.FieldsChanged())
            document.PopUndo();
        else
            document.DropLastUndo();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
    return false;
}
