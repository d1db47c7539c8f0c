// The list of the field kinds' property dialogs. A new dialog adds one line to Makers.
#include "dialogs/FieldDialogs.h"

#include "controls/AutoTextDlg.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/area/DlgBereichLayout.h"
#include "dialogs/area/DlgFeldFlaeche.h"
#include "dialogs/graphic/DlgFeldGrafik.h"
#include "dialogs/graphictext/DlgFeldGrafikText.h"
#include "dialogs/graphictext/GraphicFontCharsDlg.h"
#include "dialogs/graphictext/GraphicsFontsVerwDlg.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/line/DlgFeldLinie.h"
#include "dialogs/object/DlgFeldObjekt.h"
#include "dialogs/picture/DlgFeldBild.h"
#include "dialogs/picture/DlgBilder.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "dialogs/barcode/DlgFeldStrichcode.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/ghs/DlgFeldCLP_GHS.h"
#include "dialogs/shape/FeldShapeDlg.h"
#include "dialogs/form/FeldFormDlg.h"
#include "dialogs/text/FeldMengenTextDlg.h"
#include "dialogs/text/DlgFeldText.h"
#include "dialogs/text/EditTextPathFrm.h"
#include "dialogs/text/EditTextRectFrm.h"
#include "dialogs/text/RichEditFontDlg.h"
#include "dialogs/tables/DlgFeldSammel.h"
#include "dialogs/tables/DlgFeldTabelle.h"
#include "document/FeldTypes.h"
#include "drawing/BildInfo.h"
#include "editor/editing/TextEditTools.h"
#include "editor/start/MainStart.h"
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
        {ftText, [] { return new TDlgFeldText; }},
        {ftRahmen, [] { return new TDlgFeldRahmen; }},
        {ftFlaeche, [] { return new TDlgFeldFlaeche; }},
        {ftGrafik, [] { return new TDlgFeldGrafik; }},
        {ftObjekt, [] { return new TDlgFeldObjekt; }},
        {ftStrichcode, [] { return new TDlgFeldStrichcode; }},
        {ftCLP_GHS, [] { return new TDlgFeldCLP_GHS; }},
        {ftShape, [] { return new TDlgFeldShape; }},
        {ftForm, [] { return new TDlgFeldForm; }},
        {ftMengenText, [] { return new TDlgFeldMengenText; }},
        {ftSammel, [] { return new TDlgFeldSammel; }},
        {ftTabelle, [] { return new TDlgFeldTabelle; }},
        {ftGrafikText, [] { return new TDlgFeldGrafikText; }},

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
    GraphicFontsDialogHook = [](QWidget* owner) { TDlgGraphicsFontVerw::Execute(owner); };
    LabelDialogHook = [](TLayoutBereich& area, QWidget*) {
        return TDlgBereichLayout::Execute(area, TDlgBereichLayout::MainWindowCaptions);
    };
    TDlgFeldMengenText::FontDialog = [](TCustomRichEdit2& editor) { return TDlgRichEditFont::ExecuteRichEdit(editor); };
    // The tool windows of the text path and text rectangle modes.
    TTextEditTools& tools = TextEditToolHooks();
    tools.Show = [](bool textPath, TFeldBasis& field, const TTextEditToolHost& host) {
        if (textPath)
            TFrmEditTextPath::Instance().StartEdit(field, host);
        else
            TFrmEditTextRect::Instance().StartEdit(field, host);
    };
    tools.Accept = [] {
        if (TFrmEditTextPath::HasInstance())
            TFrmEditTextPath::Instance().Accept();
        if (TFrmEditTextRect::HasInstance())
            TFrmEditTextRect::Instance().Accept();
    };
    tools.PathModes = [](bool& add, bool& remove) {
        const bool shown = TFrmEditTextPath::HasInstance() && TFrmEditTextPath::Instance().Editing();
        add = shown && TFrmEditTextPath::Instance().AddMode();
        remove = shown && TFrmEditTextPath::Instance().DeleteMode();
    };
    tools.PathPressed = [] {
        if (TFrmEditTextPath::HasInstance())
            TFrmEditTextPath::Instance().PathPressed();
    };
}

void UnregisterFieldDialogs()
{
    LabelDialogHook = nullptr;
    GraphicFontsDialogHook = nullptr;
    TDlgGraphicsFontVerw::FreeInstance();
    TDlgGraphicsFontChars::FreeInstance();
    PictureDialogHook = nullptr;
    TDlgBilder::FreeInstance();
    TDlgSonderzeichen::FreeInstance();
    TDlgFeldMengenText::FontDialog = nullptr;
    TextEditToolHooks() = {};
    TFrmEditTextPath::FreeInstance();
    TFrmEditTextRect::FreeInstance();
    TDlgRichEditFont::FreeInstance();
    TDlgAutoText::FreeInstance();
    TDlgBereichLayout::FreeInstance();
    TDlgCLP_GHS_Saetze::FreeInstance();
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

void ApplyShapeAuthoringSwitch(const QStringList& params)
{
    TDlgFeldShape::ShapeAuthoringMode = ParseStartCommandLine(params).ShapeAuthoring;
}

TFieldDialogEntry* FieldDialogEntry(int type)
{
    return type >= 0 && type < FieldTypeCount ? Entries()[std::size_t(type)].get() : nullptr;
}
