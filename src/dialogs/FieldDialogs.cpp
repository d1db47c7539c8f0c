// The list of the field kinds' property dialogs. A new dialog adds one line to Makers.
#include "dialogs/FieldDialogs.h"

#include "dialogs/common/FieldDialog.h"
#include "dialogs/area/DlgBereichLayout.h"
#include "dialogs/area/DlgFeldFlaeche.h"
#include "dialogs/graphic/DlgFeldGrafik.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/line/DlgFeldLinie.h"
#include "dialogs/object/DlgFeldObjekt.h"
#include "dialogs/picture/DlgFeldBild.h"
#include "dialogs/picture/DlgBilder.h"
#include "document/FeldTypes.h"
#include "drawing/BildInfo.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldBild.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct TMakerRow {
    int Type;
    TFieldDialogEntry::TMaker Maker;
};

std::vector<TMakerRow> Makers()
{
    return {
        {ftLinie, [] { return new TDlgFeldLinie; }},
        {ftBild, [] { return new TDlgFeldBild; }},
        {ftRahmen, [] { return new TDlgFeldRahmen; }},
        {ftFlaeche, [] { return new TDlgFeldFlaeche; }},
        {ftGrafik, [] { return new TDlgFeldGrafik; }},
        {ftObjekt, [] { return new TDlgFeldObjekt; }},

    };
}

std::array<std::unique_ptr<TFieldDialogEntry>, FieldTypeCount>& Entries()
{
    static std::array<std::unique_ptr<TFieldDialogEntry>, FieldTypeCount> entries;
    return entries;
}

} // namespace

void RegisterFieldDialogs()
{
    for (TMakerRow& row : Makers()) {
        auto& entry = Entries()[std::size_t(row.Type)];
        if (!entry)
            entry = std::make_unique<TFieldDialogEntry>(std::move(row.Maker));
        RegisterFieldPropertyDialog(row.Type, entry.get());
    }
    PictureDialogHook = [](TFeldBasis& field) {
        auto& pictureField = static_cast<TFeldBild&>(field);
        if (!TDlgBilder::Execute(pictureField.Picture(), true))
            return false;
        pictureField.UpdateTreeNode();
        return true;
    };
    LabelDialogHook = [](TLayoutBereich& area, QWidget*) {
        return TDlgBereichLayout::Execute(area, TDlgBereichLayout::MainWindowCaptions);
    };
}

void UnregisterFieldDialogs()
{
    LabelDialogHook = nullptr;
    PictureDialogHook = nullptr;
    TDlgBilder::FreeInstance();
    TDlgBereichLayout::FreeInstance();
    TDlgFuellung::FreeInstance();
    TFrmPatternFill::FreeInstance();
    for (int type = 0; type < FieldTypeCount; ++type) {
        auto& entry = Entries()[std::size_t(type)];
        if (!entry)
            continue;
        if (FieldPropertyDialog(type) == entry.get())
            RegisterFieldPropertyDialog(type, nullptr);
        entry.reset();
    }
}

TFieldDialogEntry* FieldDialogEntry(int type)
{
    return type >= 0 && type < FieldTypeCount ? Entries()[std::size_t(type)].get() : nullptr;
}
