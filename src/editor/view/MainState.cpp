// The state of the main window: actions, armed tool, view states, caption, current field and
// cursor, text editing modes and cassettes.
#include "editor/view/MainState.h"

#include "base/Cursors.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/ScrollBar95.h"
#include "editor/print/ZanPrinters.h"
#include "platform/vcl/Classes.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <cmath>

// --- pure helpers ---------------------------------------------------------------------------------

TViewState AreaViewPage(const TLayoutBlatt* sheet, int unitsPerMM)
{
    TViewState page{210, 140, 100};
    const TLayoutBereich* first = sheet ? sheet->GetFirstBereich() : nullptr;
    if (!first || unitsPerMM <= 0)
        return page;
    const TLayoutBereich* second = sheet->Format().Etikett2 ? sheet->GetSecondBereich() : nullptr;
    for (const TLayoutBereich* area : {first, second}) {
        if (!area)
            continue;
        page.PageWidth = std::max(page.PageWidth, double(area->GetWidth()) / unitsPerMM);
        page.PageHeight = std::max(page.PageHeight, double(area->GetHeight()) / unitsPerMM);
    }
    return page;
}

TViewState SheetViewPage(const TLayoutBlatt* sheet)
{
    if (!sheet)
        return {210, 297, 100};
    // The format holds the sheet size in tenths of a millimetre.
    const double width = sheet->Format().BlattBreite / 10.0;
    const double height = sheet->Format().BlattHoehe / 10.0;
    return sheet->IsLandscape() ? TViewState{height, width, 100} : TViewState{width, height, 100};
}

QString MainCaption(const TLayoutBlatt* sheet, const QString& documentName)
{
    if (!sheet)
        return ApplicationTitle;
    return ApplicationTitle + QStringLiteral(" - ") + sheet->Format().GetDescription() + QStringLiteral(": ")
        + (documentName.isEmpty() ? UnnamedCaption : documentName);
}

TMainCursor CursorOfHitCode(int hitCode, bool rotateHandles, bool leftDown, bool dragShown, bool fromUpdate)
{
    if (hitCode == 0)
        return fromUpdate && dragShown ? TMainCursor::Unchanged : TMainCursor::Default;
    if (fromUpdate && rotateHandles) {
        if (hitCode == 5)
            return TMainCursor::SizeAll;
        if (hitCode == hcRotate)
            return TMainCursor::RotatePin;
        return leftDown ? TMainCursor::Rotate : TMainCursor::RotateUp;
    }
    switch (hitCode) {
    case 1:
    case 9: return TMainCursor::SizeNWSE;
    case 2:
    case 8: return TMainCursor::SizeNS;
    case 3:
    case 7: return TMainCursor::SizeNESW;
    case 4:
    case 6: return TMainCursor::SizeWE;
    case 5: return TMainCursor::SizeAll;
    case hcRotate: return fromUpdate ? TMainCursor::RotatePin : TMainCursor::Unchanged;
    default: return TMainCursor::Unchanged;
    }
}

QCursor MainCursorShape(TMainCursor cursor)
{
    switch (cursor) {
    case TMainCursor::SizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case TMainCursor::SizeNS: return QCursor(Qt::SizeVerCursor);
    case TMainCursor::SizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case TMainCursor::SizeWE: return QCursor(Qt::SizeHorCursor);
    case TMainCursor::SizeAll: return QCursor(Qt::SizeAllCursor);
    case TMainCursor::HandPoint: return QCursor(Qt::PointingHandCursor);
    case TMainCursor::Drag: return QCursor(Qt::DragMoveCursor);
    case TMainCursor::Rotate: return ScreenCursor(98);
    case TMainCursor::RotateUp: return ScreenCursor(99);
    case TMainCursor::RotatePin: return ScreenCursor(101);
    case TMainCursor::Unchanged:
    case TMainCursor::Default: break;
    }
    return QCursor(Qt::ArrowCursor);
}

// --- cassette list --------------------------------------------------------------------------------

namespace {

// A whole number of the text, or -1.
int NumberOf(const QString& text, int none)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : none;
}

int CompareMedia(const TCassetteEntry& a, const TCassetteEntry& b, bool ignorePrefixes)
{
    if (!ignorePrefixes) {
        const int byPrefix = QString::localeAwareCompare(a.Prefix, b.Prefix);
        if (byPrefix != 0)
            return byPrefix;
    }
    if (a.Number != b.Number)
        return a.Number < b.Number ? -1 : 1;
    if (a.SubNumber != b.SubNumber)
        return a.SubNumber < b.SubNumber ? -1 : 1;
    return 0;
}

bool SamePrefix(const TCassetteEntry& a, const TCassetteEntry& b)
{
    return QString::localeAwareCompare(a.Prefix, b.Prefix) == 0;
}

} // namespace

TCassetteEntry MediumKey(const QString& prefix, const QString& numberText)
{
    const qsizetype dot = numberText.indexOf(u'.');
    if (dot < 0)
        return {prefix, NumberOf(numberText, -1), 1};
    return {prefix, NumberOf(numberText.left(dot), -1), NumberOf(numberText.mid(dot + 1), 0)};
}

int FindMedium(const std::vector<TCassetteEntry>& list, const QString& prefix, const QString& numberText,
               bool ignorePrefixes)
{
    if (list.empty())
        return -1;
    const TCassetteEntry key = MediumKey(prefix, numberText);
    if (list.size() == 1 || CompareMedia(key, list.front(), ignorePrefixes) < 0)
        return 0;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (CompareMedia(list[i], key, ignorePrefixes) > 0 || CompareMedia(list[i + 1], key, ignorePrefixes) <= 0)
            continue;
        if (!ignorePrefixes && !SamePrefix(list[i], key) && SamePrefix(list[i + 1], key))
            return int(i + 1);
        return int(i);
    }
    return int(list.size()) - 1;
}

int FirstMedium(const std::vector<TCassetteEntry>& list)
{
    return list.empty() ? -1 : 0;
}

int LastMedium(const std::vector<TCassetteEntry>& list)
{
    return int(list.size()) - 1;
}

int NextMedium(const std::vector<TCassetteEntry>& list, int index)
{
    if (index < 0 || index + 1 >= int(list.size()))
        return index;
    return index + 1;
}

int PrevMedium(const std::vector<TCassetteEntry>& list, int index)
{
    if (index <= 0 || index >= int(list.size()))
        return index;
    return index - 1;
}

// --- area dialog -----------------------------------------------------------------------------------

void AdjustAreaDialog(QWidget& dialog, const QString& areaName)
{
    dialog.setWindowTitle(QStringLiteral("Layout: ") + areaName);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("wie Bereich"))
            button->setText(QStringLiteral("wie Blatt"));
        else if (button->text() == QStringLiteral("Übernehme Bereichsschrift"))
            button->setText(QStringLiteral("Übernehme Blattschrift"));
    }
}

// --- actions ------------------------------------------------------------------------------------------

TMainActions::TMainActions(QObject* parent) : QObject(parent)
{
    auto make = [this](const QString& caption, bool checkable = false) {
        auto* action = new QAction(caption, this);
        action->setCheckable(checkable);
        return action;
    };
    Save = make(QStringLiteral("&Speichern"));
    SaveAs = make(QStringLiteral("Speichern &unter ..."));
    Print = make(QStringLiteral("&Drucken"));
    PrintOutput = make(QStringLiteral("&Druckausgabe"));
    LabelCommand = make(QStringLiteral("&Aktuelles Etikett"));
    LabelCommand->setStatusTip(QStringLiteral("Eigenschaften des aktuellen Etiketts"));
    SelectMode = make(QStringLiteral("&Auswahlmodus"), true);
    SelectMode->setChecked(true);
    Properties = make(QStringLiteral("&Eigenschaften"));
    Undo = make(QStringLiteral("&Rückgängig"));
    MoveToLabel1 = make(QStringLiteral("zum Etikett &1 verschieben"));
    MoveToLabel2 = make(QStringLiteral("zum Etikett &2 verschieben"));
    FirstRecord = make(QStringLiteral("&Erster Datensatz"));
    PrevRecord = make(QStringLiteral("&Vorheriger Datensatz"));
    NextRecord = make(QStringLiteral("&Nächster Datensatz"));
    LastRecord = make(QStringLiteral("&Letzter Datensatz"));
    TextPath = make(QStringLiteral("Textpfad bearbeiten"), true);
    TextRect = make(QStringLiteral("Text-Rechteck bearbeiten"), true);
    CassetteEdit = make(QStringLiteral("&Bearbeiten ..."));
    CassetteDelete = make(QStringLiteral("&Löschen"));
    for (std::size_t i = 0; i < NewFieldEntries.size(); ++i) {
        NewField[i] = make(QString::fromUtf16(NewFieldEntries[i].Caption), true);
        NewField[i]->setData(NewFieldEntries[i].Type);
    }
}

QAction* TMainActions::NewFieldAction(int type) const
{
    for (std::size_t i = 0; i < NewFieldEntries.size(); ++i)
        if (NewFieldEntries[i].Type == type)
            return NewField[i];
    return nullptr;
}

// --- the state --------------------------------------------------------------------------------------

TMainState::TMainState(TLayoutDokument& document, TLayoutWindow& window, TMainActions& actions)
    : FDocument(document), FWindow(window), FActions(actions)
{
    PrintersExist = [] {
        try {
            return !Printer().GetPrinters().isEmpty();
        } catch (const std::exception&) {
            return false;
        }
    };
    SelectFromTree = [this](TFeldBasis* field) {
        FDocument.Selection().Select(field, true);
        FDocument.Selection().SetCurrent(field);
    };
    FDocument.OnDataReplaced = [this] { DocumentReplaced(); };
}

TMainState::~TMainState()
{
    FDocument.OnDataReplaced = nullptr;
}

void TMainState::RebuildTabs()
{
    TStringList list;
    FDocument.Sheet().FillBereichList(list);
    FTabCaptions.clear();
    FTabAreas.clear();
    for (int i = 0; i < list.Count(); ++i) {
        FTabCaptions << list.Get(i);
        FTabAreas.push_back(static_cast<TLayoutBereich*>(list.GetObject(i)));
    }
    FSelectedTab = std::clamp(FSelectedTab, 0, std::max(0, int(FTabAreas.size()) - 1));
}

TLayoutBereich* TMainState::TabArea(int index) const
{
    return index >= 0 && index < int(FTabAreas.size()) ? FTabAreas[std::size_t(index)] : nullptr;
}

void TMainState::SelectAreaTab(TLayoutBereich* area)
{
    const auto it = std::find(FTabAreas.begin(), FTabAreas.end(), area);
    if (it == FTabAreas.end())
        return;
    FSelectedTab = int(it - FTabAreas.begin());
    FCurrentArea = area;
    FSheetViewShown = area == nullptr;
    FDocument.SetShownArea(area);
    RestoreViewState();
    UpdateFileActions();
}

void TMainState::SelectSheetTab()
{
    SelectAreaTab(nullptr);
}

void TMainState::UpdateFileActions()
{
    RebuildTabs();
    const bool hasArea = FDocument.Sheet().GetFirstBereich() != nullptr;
    FActions.Save->setEnabled(hasArea);
    FActions.SaveAs->setEnabled(hasArea);
    const bool printable = hasArea && PrintersExist && PrintersExist();
    FActions.Print->setEnabled(printable);
    FActions.PrintOutput->setEnabled(printable);
    const bool editable = hasArea && !SheetView();
    // A kind that this build cannot make offers no tool.
    for (QAction* action : FActions.NewField)
        action->setEnabled(editable && FieldKindFactory(action->data().toInt()) != nullptr);
    FActions.LabelCommand->setEnabled(editable);
    FActions.SelectMode->setEnabled(editable);
    FActions.Properties->setEnabled(editable);
    if (OnFileActions)
        OnFileActions();
}

void TMainState::UpdateUndoAndLabelActions()
{
    FActions.Undo->setEnabled(FDocument.UndoCount() > 0);
    const TFeldBasis* current = FDocument.Selection().Current();
    const TLayoutBlatt& sheet = FDocument.Sheet();
    if (current && !SheetView()) {
        FActions.MoveToLabel1->setEnabled(current->GetArea() != sheet.GetBereich(0));
        FActions.MoveToLabel2->setEnabled(current->GetArea() != sheet.GetBereich(1) && sheet.Format().Etikett2);
    } else {
        FActions.MoveToLabel1->setEnabled(false);
        FActions.MoveToLabel2->setEnabled(false);
    }
    if (OnSelectionDisplay)
        OnSelectionDisplay();
}

void TMainState::UpdateRecordActions(bool navigationEnabled)
{
    const TSeriendruckInfo* source = SeriendruckInfo;
    const bool first = !source || source->IsFirst();
    const bool last = !source || source->IsLast();
    FActions.FirstRecord->setEnabled(navigationEnabled && !first);
    FActions.PrevRecord->setEnabled(navigationEnabled && !first);
    FActions.NextRecord->setEnabled(navigationEnabled && !last);
    FActions.LastRecord->setEnabled(navigationEnabled && !last);
}

void TMainState::ArmFieldType(int type)
{
    FArmedType = type;
    ApplyCursor(TMainCursor::Drag);
    FActions.SelectMode->setChecked(false);
    for (std::size_t i = 0; i < NewFieldEntries.size(); ++i)
        FActions.NewField[i]->setChecked(NewFieldEntries[i].Type == type);
}

void TMainState::DisarmFieldType()
{
    FArmedType = 0;
    ApplyCursor(TMainCursor::Default);
    FActions.SelectMode->setChecked(true);
    for (QAction* action : FActions.NewField)
        action->setChecked(false);
}

void TMainState::LockForTextEditing(bool lock)
{
    FLocked = lock;
    for (QWidget* widget : TextEditLockWidgets)
        widget->setEnabled(!lock);
    for (QAction* action : TextEditLockActions)
        action->setEnabled(!lock);
}

// --- view ---------------------------------------------------------------------------------------------

void TMainState::SaveViewState()
{
    TViewState& state = CurrentViewState();
    state.PageWidth = FWindow.UserWidth();
    state.PageHeight = FWindow.UserHeight();
    state.Zoom = FWindow.Zoom();
}

void TMainState::RestoreViewState()
{
    const TViewState& state = CurrentViewState();
    FWindow.SetUserPage(int(std::nearbyint(state.PageHeight)), int(std::nearbyint(state.PageWidth)),
                        FWindow.UserBorderX(), FWindow.UserBorderY());
    FWindow.SetZoom(state.Zoom);
}

void TMainState::ResetViewStates(bool resetZoom)
{
    const TLayoutBlatt* sheet = &FDocument.Sheet();
    const int areaZoom = FAreaView.Zoom;
    const int sheetZoom = FSheetView.Zoom;
    FAreaView = AreaViewPage(sheet, FWindow.UnitsPerMM());
    FSheetView = SheetViewPage(sheet);
    if (!resetZoom) {
        FAreaView.Zoom = areaZoom;
        FSheetView.Zoom = sheetZoom;
    }
    UpdateCaption();
    for (QWidget* bar : ToolBars)
        bar->setEnabled(true);
    UpdateUndoAndLabelActions();
    FActions.LabelCommand->setText(QStringLiteral("&Aktuelles Etikett"));
    FActions.LabelCommand->setStatusTip(QStringLiteral("Eigenschaften des aktuellen Etiketts"));
    sheet->InitCounters();
    RestoreViewState();
    FWindow.InvalidatePage();
}

void TMainState::DocumentRead()
{
    RebuildTabs();
    FSelectedTab = 0;
    SelectAreaTab(TabArea(0));
    UpdateFileActions();
}

void TMainState::DocumentReplaced()
{
    const bool sheetView = FSheetViewShown;
    RebuildTabs();
    TLayoutBereich* area = sheetView ? nullptr : FDocument.ShownArea();
    const auto it = std::find(FTabAreas.begin(), FTabAreas.end(), area);
    FSelectedTab = it != FTabAreas.end() ? int(it - FTabAreas.begin()) : 0;
    FCurrentArea = TabArea(FSelectedTab);
    FSheetViewShown = FCurrentArea == nullptr;
    FDocument.SetShownArea(FCurrentArea);
    UpdateFileActions();
    if (OnTabsReplaced)
        OnTabsReplaced();
}

void TMainState::DocumentOpenFinished()
{
    ResetViewStates(true);
    UpdateUndoAndLabelActions();
}

void TMainState::UpdateCaption()
{
    if (OnCaption)
        OnCaption(MainCaption(&FDocument.Sheet(), DocumentName ? DocumentName() : QString()));
}

// --- current field ------------------------------------------------------------------------------------

void TMainState::ApplyCursor(TMainCursor cursor)
{
    if (cursor == TMainCursor::Unchanged)
        return;
    FCursor = cursor;
    FWindow.PageView()->setCursor(MainCursorShape(cursor));
}

void TMainState::SelectFieldAt(TFeldBasis* field, int x, int y)
{
    TFieldSelection& selection = FDocument.Selection();
    if (TFeldBasis* old = selection.Current()) {
        old->SetSelected(false);
        old->Deselect();
    }
    // The only selected field, marked and its tree node shown selected.
    selection.Select(field, true);
    selection.SetCurrent(field);
    if (!field)
        return;
    FHitCode = field->HitTest(x, y);
    ApplyCursor(CursorOfHitCode(FHitCode, false, false, false, false));
}

void TMainState::UpdateCursor(bool leftDown)
{
    const TFeldBasis* current = FDocument.Selection().Current();
    const bool rotateHandles = current && current->RotateMode();
    ApplyCursor(CursorOfHitCode(FHitCode, rotateHandles, leftDown, FCursor == TMainCursor::Drag, true));
}

void TMainState::ScrollToField()
{
    const TFeldBasis* current = FDocument.Selection().Current();
    if (!current)
        return;
    const QRect pixels = FWindow.PageView()->SheetToPixelSize(current->GetDrawRect());
    TScrollBar95* horz = FWindow.HorzScrollBar();
    TScrollBar95* vert = FWindow.VertScrollBar();
    // The centre of the field in the middle of the visible part of the page.
    horz->Scroll(scEndScroll, (pixels.left() + pixels.left() + pixels.width() - horz->PageSize()) / 2);
    vert->Scroll(scEndScroll, (pixels.top() + pixels.top() + pixels.height() - vert->PageSize()) / 2);
}

void TMainState::SelectNextField(bool forward)
{
    const TFelder& fields = FDocument.Felder();
    const TFeldBasis* current = FDocument.Selection().Current();
    if (!current || fields.GetCount() == 0)
        return;
    TFeldBasis* next = forward ? fields.GetNext(current) : fields.GetPrev(current);
    if (next && SelectFromTree)
        SelectFromTree(next);
}

void TMainState::NewGreyPage(const QSize& size)
{
    FGreyPage = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    FGreyPage.fill(Qt::transparent);
}

void TMainState::StartTextEditing(bool textPath)
{
    FTextPathMode = textPath;
    FTextRectMode = !textPath;
    (textPath ? FActions.TextPath : FActions.TextRect)->setChecked(true);
    LockForTextEditing(true);
}

void TMainState::EndTextEditing()
{
    FActions.TextPath->setChecked(false);
    FActions.TextRect->setChecked(false);
    FTextPathMode = false;
    FTextRectMode = false;
    FGreyPage = QImage();
    LockForTextEditing(false);
    if (TFeldBasis* current = FDocument.Selection().Current())
        current->ResetTextCache();
    FWindow.InvalidatePage();
}

// --- cassettes ----------------------------------------------------------------------------------------

bool TMainState::LoadCassetteFile(const QString& number)
{
    const bool loaded = !number.isEmpty() && ReadCassetteFile(number);
    if (loaded) {
        FCassetteNumber = number;
        const TMediumInfo& medium = MediumData.Medium;
        FCassetteCaption = JoinIfNotEmpty(medium.Praefix, medium.Trenner, medium.Nummer);
    } else {
        MediumData = TMediumData{};
        FCassetteNumber.clear();
        FCassetteCaption.clear();
    }
    FActions.CassetteEdit->setEnabled(loaded);
    FActions.CassetteDelete->setEnabled(loaded);
    FWindow.InvalidatePage();
    return loaded;
}
