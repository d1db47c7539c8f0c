#pragma once
// The state of the main window that its commands, its mouse editing, its data-source controls
// and its view share, with the helpers that keep it: which actions are enabled, the armed field
// tool, the page size and zoom remembered for the area views and for the sheet view, the window
// caption, the current field with its hit code and cursor, the text editing modes, the cassette
// list of a database source and the cassette file in use.
//
// The document (sheet, fields, selection, undo) stays in the document object; this holds only
// what the window shows of it. The actions are QActions with the program's captions (the main
// window puts them into its menus and tool bars); enabling is recomputed by these helpers when
// something changed, never on idle. Widgets the helpers lock or enable (tool bars, group boxes,
// the inspector) are handed in as lists; the window caption and the repaint go through hooks,
// so that everything here can be driven without a main window.
//
// View states. Area views show a page of at least 210 x 140 mm that holds the label (both label
// kinds with two of them); the sheet view a page of the sheet format's size, turned when the
// sheet is shown in landscape. Without a sheet: 210 x 140 and 210 x 297 mm.
//
// Cassette list. The media of a database source sorted by prefix, number and sub-number;
// FindMedium answers where a typed prefix and number belong: the first medium at or before it
// whose successor lies after it (the successor when only it has the typed prefix).
#include "datasources/TWK_Daten.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QCursor;
class QWidget;
class TFeldBasis;
class TLayoutBereich;
class TLayoutBlatt;
class TLayoutDokument;
class TLayoutWindow;

inline const QString ApplicationTitle = QStringLiteral("Zandt's Tafelwerk Pro");
inline const QString UnnamedCaption = QStringLiteral("<Ohne Namen>");

// A remembered view: the user page in millimetres and the zoom in percent.
struct TViewState {
    double PageWidth = 210;
    double PageHeight = 140;
    int Zoom = 100;
};

// The page of the area views: at least 210 x 140 mm, enlarged to each label kind's area
// (sheet units per millimetre: unitsPerMM); 210 x 140 without a sheet or area 0.
TViewState AreaViewPage(const TLayoutBlatt* sheet, int unitsPerMM);
// The page of the sheet view: the format's sheet size, turned for a sheet shown in landscape;
// 210 x 297 mm without a sheet.
TViewState SheetViewPage(const TLayoutBlatt* sheet);
// "<program> - <format description>: <document name or <Ohne Namen>>"; the program name alone
// without a sheet.
QString MainCaption(const TLayoutBlatt* sheet, const QString& documentName);

// The cursors of the page view.
enum class TMainCursor {
    Unchanged,
    Default,
    SizeNWSE, // diagonal from top left to bottom right
    SizeNS,
    SizeNESW, // diagonal from top right to bottom left
    SizeWE,
    SizeAll,
    HandPoint, // Ctrl over the body: the next drag is locked to one axis
    Drag,      // an armed field tool
    Rotate,    // the program's cursor 98: rotating, left button down
    RotateUp,  // 99: over a rotate handle, button up
    RotatePin, // 101: the rotation centre
};
// The cursor for a hit code of the current field (SelectFieldAt and UpdateCursor).
// rotateHandles: the field shows its rotate handles; dragShown: the drag cursor of an armed
// tool is shown (hit code 0 then keeps it).
TMainCursor CursorOfHitCode(int hitCode, bool rotateHandles, bool leftDown, bool dragShown, bool fromUpdate);
// The Qt cursor of a choice (the program's cursors from the cursor table).
QCursor MainCursorShape(TMainCursor cursor);

// One medium of a database's cassette list.
struct TCassetteEntry {
    QString Prefix;
    int Number = -1;
    int SubNumber = 0;
};
// The key of a typed prefix and number text: "12" number 12 sub-number 1, "12." 12 and 0,
// "12.3" 12 and 3, text that is no number -1.
TCassetteEntry MediumKey(const QString& prefix, const QString& numberText);
// Index in the list where the key belongs; -1 for an empty list.
int FindMedium(const std::vector<TCassetteEntry>& list, const QString& prefix, const QString& numberText,
               bool ignorePrefixes);
// Navigation in the list by index (-1: the list's default record, for an empty list).
int FirstMedium(const std::vector<TCassetteEntry>& list);
int LastMedium(const std::vector<TCassetteEntry>& list);
int NextMedium(const std::vector<TCassetteEntry>& list, int index);
int PrevMedium(const std::vector<TCassetteEntry>& list, int index);

// The area dialog opened by the label command for an area of the sheet: caption "Layout: " and
// the area's name, the font choice "wie Bereich" and the button "Übernehme Bereichsschrift"
// renamed for the sheet.
void AdjustAreaDialog(QWidget& dialog, const QString& areaName);

// The new-field actions: field type and caption, in menu order.
struct TNewFieldEntry {
    int Type;
    const char16_t* Caption;
};
inline constexpr std::array<TNewFieldEntry, 15> NewFieldEntries{{
    {2, u"Neues &Textfeld"},
    {3, u"Neues &Sammelfeld"},
    {14, u"Neues T&abellenfeld"},
    {15, u"Neues Strich&codefeld"},
    {4, u"Neues &Bildfeld"},
    {10, u"Neues &Rahmenfeld"},
    {8, u"Neues &Grafikfeld"},
    {20, u"Neuer Grafiktext"},
    {21, u"Neues GHS-CLP-Feld"},
    {18, u"Neues &Mengentextfeld"},
    {6, u"Neues For&menfeld"},
    {19, u"Neues Shape"},
    {5, u"Neues &Flächenfeld"},
    {7, u"Neues &Linienfeld"},
    {9, u"Neues &Objektfeld"},
}};

// The actions of the main window that the state enables and ticks, with their captions.
class TMainActions : public QObject {
public:
    explicit TMainActions(QObject* parent = nullptr);

    QAction* Save;
    QAction* SaveAs;
    QAction* Print;
    QAction* PrintOutput;
    QAction* LabelCommand;
    QAction* SelectMode;
    QAction* Properties;
    QAction* Undo;
    QAction* MoveToLabel1;
    QAction* MoveToLabel2;
    QAction* FirstRecord;
    QAction* PrevRecord;
    QAction* NextRecord;
    QAction* LastRecord;
    QAction* TextPath;
    QAction* TextRect;
    QAction* CassetteEdit;
    QAction* CassetteDelete;
    std::array<QAction*, NewFieldEntries.size()> NewField;

    // The new-field action of a type; none for another type.
    QAction* NewFieldAction(int type) const;
};

class TMainState {
public:
    // Takes the document's areas anew after every read of its data (DocumentReplaced).
    TMainState(TLayoutDokument& document, TLayoutWindow& window, TMainActions& actions);
    ~TMainState();
    TMainState(const TMainState&) = delete;
    TMainState& operator=(const TMainState&) = delete;

    // --- tabs and the current area --------------------------------------------------------------
    // The tab list of the layout window: the areas of the sheet, then the whole sheet.
    const QStringList& TabCaptions() const { return FTabCaptions; }
    TLayoutBereich* TabArea(int index) const;
    int SelectedTab() const { return FSelectedTab; }
    TLayoutBereich* CurrentArea() const { return FCurrentArea; }
    bool SheetView() const { return FSheetViewShown; }
    // Selects the tab of the area (nothing when no tab has it); the sheet view without an area.
    void SelectAreaTab(TLayoutBereich* area);
    void SelectSheetTab();

    // --- actions ----------------------------------------------------------------------------------
    void UpdateFileActions();
    void UpdateUndoAndLabelActions();
    // The serial-print navigation while its tool bar is enabled.
    void UpdateRecordActions(bool navigationEnabled);
    void ArmFieldType(int type);
    int ArmedType() const { return FArmedType; }
    void DisarmFieldType();
    void LockForTextEditing(bool lock);
    bool LockedForTextEditing() const { return FLocked; }

    // --- view -------------------------------------------------------------------------------------
    const TViewState& AreaViewState() const { return FAreaView; }
    const TViewState& SheetViewState() const { return FSheetView; }
    void SaveViewState();
    void RestoreViewState();
    void ResetViewStates(bool resetZoom);
    void UpdateCaption();
    // The window's part of opening a document (read or not): area 0 becomes the current area
    // on the first tab (the sheet view when the sheet has no area) and the actions follow;
    // at the end of the open the views are reset with zoom 100.
    void DocumentRead();
    void DocumentOpenFinished();
    // The document's data were read anew (an undo, an open): its areas may be new objects. The
    // tabs and the current area are taken from the document again, the kind of view kept (the
    // area the document shows, the sheet view when it was shown); then OnTabsReplaced.
    void DocumentReplaced();

    // --- current field ----------------------------------------------------------------------------
    void SelectFieldAt(TFeldBasis* field, int x, int y);
    int HitCode() const { return FHitCode; }
    void SetHitCode(int code) { FHitCode = code; }
    void UpdateCursor(bool leftDown);
    TMainCursor Cursor() const { return FCursor; }
    // Shows the cursor on the page view (Unchanged keeps the one shown).
    void SetCursor(TMainCursor cursor) { ApplyCursor(cursor); }
    void ScrollToField();
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous field in list order, cyclic.
    void SelectNextField(bool forward);
    // The greyed page picture of the text editing modes: a new one of that size.
    void NewGreyPage(const QSize& size);
    const QImage& GreyPage() const { return FGreyPage; }
    // The text path or text rectangle editor was hidden: its mode ends.
    void StartTextEditing(bool textPath);
    void EndTextEditing();
    bool TextPathEditing() const { return FTextPathMode; }
    bool TextRectEditing() const { return FTextRectMode; }

    // --- cassettes --------------------------------------------------------------------------------
    std::vector<TCassetteEntry> CassetteList;
    bool IgnorePrefixesForNavigation = false;
    const QString& CassetteNumber() const { return FCassetteNumber; }
    const QString& CassetteCaption() const { return FCassetteCaption; }
    // Reads the cassette file of that name; an empty name or an unreadable file clears it.
    bool LoadCassetteFile(const QString& number);

    // --- what the main window lends -----------------------------------------------------------
    // The current document name (empty for an unnamed document).
    std::function<QString()> DocumentName;
    std::function<void(const QString& caption)> OnCaption;
    // Whether printers exist (default: the printer unit's list).
    std::function<bool()> PrintersExist;
    // The inspector's selection of one field (default: the selection of the document).
    std::function<void(TFeldBasis* field)> SelectFromTree;
    // The selection display, after the undo and label actions.
    std::function<void()> OnSelectionDisplay;
    // After the file actions: the edit actions, whose enabling of the properties wins.
    std::function<void()> OnFileActions;
    // The tab list was made anew from the document (the window rebuilds its tab bar).
    std::function<void()> OnTabsReplaced;
    // The main menu's items, the main tool bar, the group boxes and the inspector window.
    std::vector<QWidget*> TextEditLockWidgets;
    std::vector<QAction*> TextEditLockActions;
    // The position tool bar and the main tool bar.
    std::vector<QWidget*> ToolBars;

private:
    void RebuildTabs();
    void ApplyCursor(TMainCursor cursor);
    TViewState& CurrentViewState() { return SheetView() ? FSheetView : FAreaView; }

    TLayoutDokument& FDocument;
    TLayoutWindow& FWindow;
    TMainActions& FActions;
    QStringList FTabCaptions;
    std::vector<TLayoutBereich*> FTabAreas;
    int FSelectedTab = 0;
    TLayoutBereich* FCurrentArea = nullptr;
    bool FSheetViewShown = false;
    int FArmedType = 0;
    bool FLocked = false;
    TViewState FAreaView;
    TViewState FSheetView{210, 297, 100};
    int FHitCode = 0;
    TMainCursor FCursor = TMainCursor::Default;
    QImage FGreyPage;
    bool FTextPathMode = false;
    bool FTextRectMode = false;
    QString FCassetteNumber;
    QString FCassetteCaption;
};
