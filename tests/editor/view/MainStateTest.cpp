// The main window's state: page sizes of the views, the caption, FindMedium and the cassette
// list, cursors by hit code, action enabling and arming, the view states per kind of view,
// Ctrl+Tab, ScrollToField, the text editing lock and loading a cassette file.
#include "NoPrinterPage.h"
#include "editor/view/MainState.h"

#include "DocumentFakes.h"
#include "base/DataFolders.h"
#include "drawing/GPTextures.h"
#include "document/LayoutDokument.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/Preview.h"
#include "editor/view/ScrollBar95.h"
#include "datasources/TWK_Seriendruck.h"
#include "fields/FieldKinds.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// A sheet of one format for the page rules.
struct TSheetOf {
    bool FPools = (TexturesStart(), true); // the sheet's fills need the pools first
    TEtikettenBlatt Format;
    TLayoutBlatt Sheet;
    TSheetOf(float width, float height, bool twoKinds = false, float width2 = 0, float height2 = 0)
    {
        if (twoKinds) {
            Format.SetShapeType(efRechteck2);
            Format.Etikett2->Breite = width2;
            Format.Etikett2->Hoehe = height2;
        }
        Format.Etikett1->Breite = width;
        Format.Etikett1->Hoehe = height;
        Sheet.SetFormat(&Format);
        Sheet.UpdateBereiche(true);
    }
    ~TSheetOf() { Sheet.SetFormat(nullptr); }
};

std::vector<TCassetteEntry> Media(std::initializer_list<TCassetteEntry> list)
{
    return list;
}

} // namespace

TEST(MainStatePages, AreaAndSheetViewPages)
{
    const struct {
        const char* what;
        float w1, h1;
        bool two;
        float w2, h2;
        double width, height;
    } areaCases[] = {
        {"50 x 30 mm", 500, 300, false, 0, 0, 210, 140},
        {"250 x 100 mm", 2500, 1000, false, 0, 0, 250, 140},
        {"tall label", 800, 2000, false, 0, 0, 210, 200},
        {"the second kind enlarges", 500, 300, true, 1600, 1800, 210, 180},
        {"the larger of both", 2300, 300, true, 900, 1500, 230, 150},
    };
    for (const auto& c : areaCases) {
        TSheetOf s(c.w1, c.h1, c.two, c.w2, c.h2);
        const TViewState page = AreaViewPage(&s.Sheet, 10);
        EXPECT_DOUBLE_EQ(page.PageWidth, c.width) << c.what;
        EXPECT_DOUBLE_EQ(page.PageHeight, c.height) << c.what;
    }
    EXPECT_DOUBLE_EQ(AreaViewPage(nullptr, 10).PageWidth, 210);
    EXPECT_DOUBLE_EQ(AreaViewPage(nullptr, 10).PageHeight, 140);

    const struct {
        const char* what;
        bool landscape, rotated;
        double width, height;
    } sheetCases[] = {
        {"portrait", false, false, 210, 297},
        {"landscape format", true, false, 297, 210},
        {"turned portrait", false, true, 297, 210},
        {"turned landscape", true, true, 210, 297},
    };
    for (const auto& c : sheetCases) {
        TSheetOf s(500, 300);
        s.Format.BlattBreite = 2100;
        s.Format.BlattHoehe = 2970;
        s.Format.Querformat = c.landscape;
        s.Sheet.Rotated = c.rotated;
        const TViewState page = SheetViewPage(&s.Sheet);
        EXPECT_DOUBLE_EQ(page.PageWidth, c.width) << c.what;
        EXPECT_DOUBLE_EQ(page.PageHeight, c.height) << c.what;
    }
    EXPECT_DOUBLE_EQ(SheetViewPage(nullptr).PageWidth, 210);
    EXPECT_DOUBLE_EQ(SheetViewPage(nullptr).PageHeight, 297);
}

TEST(MainStatePages, Caption)
{
    TSheetOf s(500, 300);
    const QString description = s.Format.GetDescription();
    EXPECT_EQ(MainCaption(&s.Sheet, "Preise"), "Zandt's Tafelwerk Pro - " + description + ": Preise");
    EXPECT_EQ(MainCaption(&s.Sheet, QString()), "Zandt's Tafelwerk Pro - " + description + ": <Ohne Namen>");
    EXPECT_EQ(MainCaption(nullptr, "Preise"), "Zandt's Tafelwerk Pro");
}

TEST(MainStateCassettes, MediumKeys)
{
    const struct {
        const char* text;
        int number, sub;
    } cases[] = {
        {"12", 12, 1}, {"12.", 12, 0}, {"12.3", 12, 3}, {"x", -1, 1}, {".4", -1, 4}, {"x.y", -1, 0}, {"", -1, 1},
    };
    for (const auto& c : cases) {
        const TCassetteEntry key = MediumKey("A", c.text);
        EXPECT_EQ(key.Number, c.number) << c.text;
        EXPECT_EQ(key.SubNumber, c.sub) << c.text;
        EXPECT_EQ(key.Prefix, "A");
    }
}

TEST(MainStateCassettes, FindMedium)
{
    const auto abc = Media({{"A", 1, 1}, {"A", 5, 1}, {"B", 7, 1}});
    const struct {
        const char* what;
        std::vector<TCassetteEntry> list;
        QString prefix, number;
        bool ignore;
        int index;
    } cases[] = {
        {"prefix of the successor", abc, "B", "6", false, 2},
        {"prefixes ignored", abc, "B", "6", true, 1},
        {"exact hit", abc, "A", "5", false, 1},
        {"between two of one prefix", abc, "A", "3", false, 0},
        {"before the first", abc, "A", "0", false, 0},
        {"after all", abc, "C", "1", false, 2},
        {"sub-numbers", Media({{"A", 5, 1}, {"A", 5, 3}, {"A", 6, 1}}), "A", "5.2", false, 0},
        {"sub-number 0 sorts first", Media({{"A", 4, 1}, {"A", 5, 1}, {"A", 6, 1}}), "A", "5.", false, 0},
        {"one medium", Media({{"Z", 99, 1}}), "A", "1", false, 0},
        {"empty list", {}, "A", "1", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindMedium(c.list, c.prefix, c.number, c.ignore), c.index) << c.what;

    EXPECT_EQ(FirstMedium(abc), 0);
    EXPECT_EQ(LastMedium(abc), 2);
    EXPECT_EQ(NextMedium(abc, 1), 2);
    EXPECT_EQ(NextMedium(abc, 2), 2) << "the last stays";
    EXPECT_EQ(PrevMedium(abc, 1), 0);
    EXPECT_EQ(PrevMedium(abc, 0), 0) << "the first stays";
    EXPECT_EQ(FirstMedium({}), -1);
    EXPECT_EQ(LastMedium({}), -1);
    EXPECT_EQ(NextMedium({}, -1), -1);
}

TEST(MainStateCursors, ByHitCode)
{
    using C = TMainCursor;
    const struct {
        int code;
        bool rotate, down, drag, update;
        C cursor;
    } cases[] = {
        {0, false, false, false, false, C::Default},
        {1, false, false, false, false, C::SizeNWSE},
        {9, false, false, false, false, C::SizeNWSE},
        {2, false, false, false, false, C::SizeNS},
        {8, false, false, false, false, C::SizeNS},
        {3, false, false, false, false, C::SizeNESW},
        {7, false, false, false, false, C::SizeNESW},
        {4, false, false, false, false, C::SizeWE},
        {6, false, false, false, false, C::SizeWE},
        {5, false, false, false, false, C::SizeAll},
        {10, false, false, false, false, C::Unchanged},
        {11, false, false, false, false, C::Unchanged},
        // UpdateCursor: 10 is the rotation centre; 0 keeps an armed tool's drag cursor.
        {10, false, false, false, true, C::RotatePin},
        {0, false, false, true, true, C::Unchanged},
        {0, false, false, false, true, C::Default},
        {4, false, true, false, true, C::SizeWE},
        // With the rotate handles shown.
        {5, true, false, false, true, C::SizeAll},
        {10, true, true, false, true, C::RotatePin},
        {3, true, true, false, true, C::Rotate},
        {3, true, false, false, true, C::RotateUp},
        {0, true, false, true, true, C::Unchanged},
        {0, true, false, false, true, C::Default},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorOfHitCode(c.code, c.rotate, c.down, c.drag, c.update), c.cursor)
            << "code " << c.code << " rotate " << c.rotate << " down " << c.down << " drag " << c.drag;
}

TEST(MainStateDialogs, AreaDialogTextsNameTheSheet)
{
    QDialog dialog;
    auto* choice = new QRadioButton(QStringLiteral("wie Bereich"), &dialog);
    auto* button = new QPushButton(QStringLiteral("Übernehme Bereichsschrift"), &dialog);
    auto* other = new QPushButton(QStringLiteral("OK"), &dialog);
    AdjustAreaDialog(dialog, QStringLiteral("Etikett 1"));
    EXPECT_EQ(dialog.windowTitle(), "Layout: Etikett 1");
    EXPECT_EQ(choice->text(), "wie Blatt");
    EXPECT_EQ(button->text(), "Übernehme Blattschrift");
    EXPECT_EQ(other->text(), "OK");
}

// --- the state on a document and a layout window -------------------------------------------------

namespace {

class MainState : public ::testing::Test {
protected:
    explicit MainState(bool twoKinds = false) : T(500, 300, twoKinds)
    {
        RegisterFieldKinds();
        Window.SetUnitsPerMM(10);
        Window.resize(600, 400);
        Window.show();
        T.Doc.SetView(&Window);
        State.PrintersExist = [this] { return Printers; };
        State.DocumentName = [this] { return Name; };
        State.OnCaption = [this](const QString& caption) { Caption = caption; };
        State.UpdateFileActions();
        State.SelectAreaTab(T.Area());
    }
    ~MainState() override { T.Doc.SetView(nullptr); }

    TNoPrinterPage FNoPrinterPage;
    TestDocument T;
    TLayoutWindow Window;
    TMainActions Actions;
    TMainState State{T.Doc, Window, Actions};
    bool Printers = true;
    QString Name, Caption;
};

class MainStateTwoKinds : public MainState {
protected:
    MainStateTwoKinds() : MainState(true) {}
};

} // namespace

TEST_F(MainState, FileActionsFollowTheSheetTheViewAndThePrinters)
{
    ASSERT_EQ(State.TabCaptions().size(), 2);
    EXPECT_EQ(State.TabCaptions().last(), "Komplettes Blatt");
    EXPECT_EQ(State.TabArea(0), T.Area());
    EXPECT_EQ(State.TabArea(1), nullptr);
    EXPECT_FALSE(State.SheetView());
    for (QAction* a : {Actions.Save, Actions.SaveAs, Actions.Print, Actions.PrintOutput, Actions.LabelCommand,
                       Actions.SelectMode, Actions.Properties, Actions.NewField[0], Actions.NewField[14]})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    State.SelectSheetTab();
    EXPECT_TRUE(State.SheetView());
    EXPECT_EQ(State.SelectedTab(), 1);
    EXPECT_TRUE(Actions.Save->isEnabled());
    EXPECT_TRUE(Actions.Print->isEnabled());
    for (QAction* a : {Actions.LabelCommand, Actions.SelectMode, Actions.Properties, Actions.NewField[3]})
        EXPECT_FALSE(a->isEnabled()) << "sheet view: " << a->text().toStdString();

    Printers = false;
    State.SelectAreaTab(T.Area());
    EXPECT_FALSE(Actions.Print->isEnabled());
    EXPECT_FALSE(Actions.PrintOutput->isEnabled());
    EXPECT_TRUE(Actions.Properties->isEnabled());
    // A tab no area has: nothing changes.
    State.SelectAreaTab(reinterpret_cast<TLayoutBereich*>(&Window));
    EXPECT_EQ(State.CurrentArea(), T.Area());
}

TEST_F(MainStateTwoKinds, UndoAndMoveToLabelActions)
{
    State.UpdateUndoAndLabelActions();
    EXPECT_FALSE(Actions.Undo->isEnabled()) << "an empty undo stack";
    TFeldBasis* inFirst = T.Add(ftFlaeche, 10, 10, 50, 50, 0);
    TFeldBasis* inSecond = T.Add(ftFlaeche, 10, 10, 50, 50, 1);
    T.Doc.PushUndo("Test");
    int displays = 0;
    State.OnSelectionDisplay = [&] { ++displays; };

    const struct {
        const char* what;
        TFeldBasis* current;
        bool sheetView;
        bool to1, to2;
    } cases[] = {
        {"field in label 2", inSecond, false, true, false},
        {"field in label 1", inFirst, false, false, true},
        {"no current field", nullptr, false, false, false},
        {"sheet view", inSecond, true, false, false},
    };
    for (const auto& c : cases) {
        T.Doc.Selection().SetCurrent(c.current);
        if (c.sheetView)
            State.SelectSheetTab();
        else
            State.SelectAreaTab(T.Area());
        State.UpdateUndoAndLabelActions();
        EXPECT_TRUE(Actions.Undo->isEnabled()) << c.what;
        EXPECT_EQ(Actions.MoveToLabel1->isEnabled(), c.to1) << c.what;
        EXPECT_EQ(Actions.MoveToLabel2->isEnabled(), c.to2) << c.what;
    }
    EXPECT_EQ(displays, 4);
    EXPECT_EQ(State.TabCaptions().size(), 3) << "two labels and the whole sheet";
}

TEST_F(MainState, OneLabelKindNeverMovesToLabelTwo)
{
    T.Doc.Selection().SetCurrent(T.Add(ftFlaeche, 10, 10, 50, 50));
    T.Doc.PushUndo("Test");
    State.UpdateUndoAndLabelActions();
    EXPECT_TRUE(Actions.Undo->isEnabled());
    T.Doc.ClearUndo();
    State.UpdateUndoAndLabelActions();
    EXPECT_FALSE(Actions.MoveToLabel1->isEnabled());
    EXPECT_FALSE(Actions.MoveToLabel2->isEnabled());
    EXPECT_FALSE(Actions.Undo->isEnabled());
}

TEST_F(MainState, ArmingTicksExactlyTheArmedTool)
{
    State.ArmFieldType(ftFlaeche);
    EXPECT_EQ(State.ArmedType(), ftFlaeche);
    EXPECT_FALSE(Actions.SelectMode->isChecked());
    EXPECT_EQ(State.Cursor(), TMainCursor::Drag);
    for (std::size_t i = 0; i < NewFieldEntries.size(); ++i)
        EXPECT_EQ(Actions.NewField[i]->isChecked(), NewFieldEntries[i].Type == ftFlaeche)
            << Actions.NewField[i]->text().toStdString();
    EXPECT_EQ(Actions.NewFieldAction(ftFlaeche)->text(), "Neues &Flächenfeld");
    EXPECT_EQ(Actions.NewFieldAction(ftGruppe), nullptr);
    State.ArmFieldType(ftCLP_GHS);
    EXPECT_FALSE(Actions.NewFieldAction(ftFlaeche)->isChecked());
    EXPECT_TRUE(Actions.NewFieldAction(ftCLP_GHS)->isChecked());
    // Over no field the drag cursor stays while the tool is armed.
    State.SetHitCode(0);
    State.UpdateCursor(false);
    EXPECT_EQ(State.Cursor(), TMainCursor::Drag);
    State.DisarmFieldType();
    EXPECT_TRUE(Actions.SelectMode->isChecked());
    EXPECT_EQ(State.Cursor(), TMainCursor::Default);
}

TEST_F(MainState, ViewStatesPerKindOfView)
{
    Name = "Preise";
    State.ResetViewStates(true);
    EXPECT_EQ(Caption, "Zandt's Tafelwerk Pro - " + T.Doc.Sheet().Format().GetDescription() + ": Preise");
    EXPECT_EQ(Window.UserWidth(), 210);
    EXPECT_EQ(Window.UserHeight(), 140);
    EXPECT_EQ(Window.Zoom(), 100);
    // The zoom of the area view is remembered while the sheet view shows its own page.
    Window.SetZoom(150);
    State.SaveViewState();
    State.SelectSheetTab();
    EXPECT_EQ(Window.UserWidth(), std::lround(SheetViewPage(&T.Doc.Sheet()).PageWidth));
    EXPECT_EQ(Window.UserHeight(), std::lround(SheetViewPage(&T.Doc.Sheet()).PageHeight));
    EXPECT_EQ(Window.Zoom(), 100);
    State.SelectAreaTab(T.Area());
    EXPECT_EQ(Window.Zoom(), 150);
    EXPECT_EQ(Window.UserWidth(), 210);
    // Without reset the zooms stay; with it they become 100.
    State.ResetViewStates(false);
    EXPECT_EQ(State.AreaViewState().Zoom, 150);
    EXPECT_EQ(Window.Zoom(), 150);
    State.ResetViewStates(true);
    EXPECT_EQ(State.AreaViewState().Zoom, 100);
    EXPECT_EQ(Window.Zoom(), 100);
    Name.clear();
    State.UpdateCaption();
    EXPECT_TRUE(Caption.endsWith(": <Ohne Namen>"));
}

TEST_F(MainState, CtrlTabWrapsAroundTheList)
{
    TFeldBasis* a = T.Add(ftFlaeche, 10, 10, 50, 50);
    TFeldBasis* b = T.Add(ftFlaeche, 100, 10, 50, 50);
    TFeldBasis* c = T.Add(ftFlaeche, 200, 10, 50, 50);
    std::vector<TFeldBasis*> picked;
    State.SelectFromTree = [&](TFeldBasis* f) {
        picked.push_back(f);
        T.Doc.Selection().Select(f, true);
        T.Doc.Selection().SetCurrent(f);
    };
    T.Doc.Selection().SetCurrent(c);
    State.SelectNextField(true);
    State.SelectNextField(true);
    State.SelectNextField(false);
    State.SelectNextField(false);
    State.SelectNextField(false);
    EXPECT_EQ(picked, (std::vector<TFeldBasis*>{a, b, a, c, b}));
    EXPECT_EQ(T.Doc.Selection().Count(), 1);
}

TEST_F(MainState, SelectFieldAtMakesItTheOnlyCurrentField)
{
    TFeldBasis* a = T.Add(ftFlaeche, 10, 10, 100, 60);
    TFeldBasis* b = T.Add(ftFlaeche, 200, 100, 100, 60);
    T.Doc.Selection().Select(a, true);
    T.Doc.Selection().SetCurrent(a);
    State.SelectFieldAt(b, 250, 130);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(T.Doc.Selection().Current(), b);
    EXPECT_EQ(T.Doc.Selection().Count(), 1);
    EXPECT_EQ(State.HitCode(), 5) << "inside the field: moving";
    EXPECT_EQ(State.Cursor(), TMainCursor::SizeAll);
    EXPECT_EQ(Window.PageView()->cursor().shape(), Qt::SizeAllCursor);
    State.SelectFieldAt(b, 5000, 5000);
    EXPECT_EQ(State.HitCode(), 0);
    EXPECT_EQ(State.Cursor(), TMainCursor::Default);
}

TEST_F(MainState, ScrollToFieldCentresTheField)
{
    State.ResetViewStates(true);
    Window.SetZoom(400);
    TFeldBasis* f = T.Add(ftFlaeche, 400, 250, 60, 40);
    T.Doc.Selection().SetCurrent(f);
    State.ScrollToField();
    TPreview* view = Window.PageView();
    const QRect field = view->SheetToPixelSize(f->GetDrawRect());
    const QPoint centre = field.center() - QPoint(view->ScrollX(), view->ScrollY());
    // The field's centre lies in the middle of the visible page (within a pixel of rounding).
    const TScrollBar95* horz = Window.HorzScrollBar();
    const TScrollBar95* vert = Window.VertScrollBar();
    ASSERT_GT(horz->PageSize(), 0);
    EXPECT_EQ(view->ScrollX(), horz->Position());
    EXPECT_EQ(view->ScrollY(), vert->Position());
    ASSERT_GT(horz->Position(), 0) << "the view moved";
    ASSERT_LT(horz->Position(), horz->LastPosition()) << "not held by the end of the range";
    ASSERT_GT(vert->Position(), 0);
    ASSERT_LT(vert->Position(), vert->LastPosition());
    EXPECT_NEAR(centre.x(), horz->PageSize() / 2, 2);
    EXPECT_NEAR(centre.y(), vert->PageSize() / 2, 2);
}

TEST_F(MainState, TextEditingLocksAndEnds)
{
    QWidget toolbar, inspector;
    QAction menuItem(QStringLiteral("&Datei"));
    State.TextEditLockWidgets = {&toolbar, &inspector};
    State.TextEditLockActions = {&menuItem};
    State.StartTextEditing(true);
    State.NewGreyPage(QSize(40, 30));
    EXPECT_TRUE(State.TextPathEditing());
    EXPECT_TRUE(Actions.TextPath->isChecked());
    EXPECT_FALSE(toolbar.isEnabled());
    EXPECT_FALSE(inspector.isEnabled());
    EXPECT_FALSE(menuItem.isEnabled());
    EXPECT_TRUE(State.LockedForTextEditing());
    EXPECT_EQ(State.GreyPage().size(), QSize(40, 30));
    EXPECT_EQ(State.GreyPage().format(), QImage::Format_ARGB32);
    State.EndTextEditing();
    EXPECT_FALSE(State.TextPathEditing());
    EXPECT_FALSE(Actions.TextPath->isChecked());
    EXPECT_TRUE(toolbar.isEnabled());
    EXPECT_TRUE(menuItem.isEnabled());
    EXPECT_TRUE(State.GreyPage().isNull());
    State.StartTextEditing(false);
    EXPECT_TRUE(State.TextRectEditing());
    EXPECT_FALSE(State.TextPathEditing());
    EXPECT_TRUE(Actions.TextRect->isChecked());
    State.EndTextEditing();
}

TEST_F(MainState, LoadingACassetteFile)
{
    QTemporaryDir dir;
    const QString oldFolder = CassetteFolder;
    CassetteFolder = dir.path() + QStringLiteral("/");
    MediumData = TMediumData{};
    MediumData.Medium.Praefix = QStringLiteral("VHS");
    MediumData.Medium.Trenner = QStringLiteral("-");
    MediumData.Medium.Nummer = QStringLiteral("0042");
    MediumData.Medium.Titel = QStringLiteral("Urlaub");
    WriteCassetteFile();
    const QString name = CassetteFileNameOf(QStringLiteral("VHS"), QStringLiteral("0042"));
    MediumData = TMediumData{};

    EXPECT_TRUE(State.LoadCassetteFile(name));
    EXPECT_EQ(State.CassetteNumber(), name);
    EXPECT_EQ(State.CassetteCaption(), "VHS-0042");
    EXPECT_EQ(MediumData.Medium.Titel, "Urlaub");
    EXPECT_TRUE(Actions.CassetteEdit->isEnabled());
    EXPECT_TRUE(Actions.CassetteDelete->isEnabled());

    for (const QString& missing : {QStringLiteral("K_VHS0043.hwd"), QString()}) {
        EXPECT_FALSE(State.LoadCassetteFile(missing));
        EXPECT_TRUE(State.CassetteNumber().isEmpty());
        EXPECT_TRUE(State.CassetteCaption().isEmpty());
        EXPECT_TRUE(MediumData.Medium.Titel.isEmpty()) << "the cassette data are cleared";
        EXPECT_FALSE(Actions.CassetteEdit->isEnabled());
        EXPECT_FALSE(Actions.CassetteDelete->isEnabled());
    }
    CassetteFolder = oldFolder;
}

TEST_F(MainState, RecordNavigationFollowsThePosition)
{
    QTemporaryDir dir;
    TWK_SeriendruckStart();
    SeriendruckInfo->InitTextSource({"Name"});
    SeriendruckInfo->SourceKind = skOtherText;
    SeriendruckInfo->SourceFile = dir.path() + QStringLiteral("/namen.txt");
    {
        QFile f(SeriendruckInfo->SourceFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name\r\nAnna\r\nBert\r\nCarla\r\n");
    }
    ASSERT_TRUE(SeriendruckInfo->LoadData());
    const struct {
        bool enabled;
        int position;
        bool back, forward;
    } cases[] = {{true, 0, false, true}, {true, 1, true, true}, {true, 2, true, false}, {false, 1, false, false}};
    for (const auto& c : cases) {
        SeriendruckInfo->SetCurrentPos(c.position);
        State.UpdateRecordActions(c.enabled);
        EXPECT_EQ(Actions.FirstRecord->isEnabled(), c.back) << c.position;
        EXPECT_EQ(Actions.PrevRecord->isEnabled(), c.back) << c.position;
        EXPECT_EQ(Actions.NextRecord->isEnabled(), c.forward) << c.position;
        EXPECT_EQ(Actions.LastRecord->isEnabled(), c.forward) << c.position;
    }
    TWK_SeriendruckEnd();
    State.UpdateRecordActions(true);
    EXPECT_FALSE(Actions.NextRecord->isEnabled()) << "no data source";
}

TEST_F(MainState, AfterAnOpenTheFirstLabelShowsAtFullSize)
{
    State.SelectSheetTab();
    Window.SetZoom(300);
    State.SaveViewState();
    State.DocumentRead();
    EXPECT_EQ(State.SelectedTab(), 0);
    EXPECT_EQ(State.CurrentArea(), T.Area());
    EXPECT_FALSE(State.SheetView());
    EXPECT_TRUE(Actions.Properties->isEnabled());
    State.DocumentOpenFinished();
    EXPECT_EQ(Window.Zoom(), 100);
    EXPECT_EQ(Window.UserWidth(), 210);
    EXPECT_EQ(Window.UserHeight(), 140);
    State.SelectSheetTab();
    EXPECT_EQ(Window.Zoom(), 100) << "the sheet view's zoom was reset too";
}
