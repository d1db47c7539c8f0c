// The print dialog (counts, the add-a-sheet button, the record range, the counter question, what
// OK stores), the start dialog (numbering, hits, colours, the single label) and the printer
// information (texts of the device data, both orientations of the PDF printer).
#include "editor/print/PrinterInfo.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"

#include "DocTestSupport.h"
#include "TestSupport.h"
#include "base/Basics.h"
#include "controls/CustomInput.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "platform/printing/PrintBackend.h"
#include "text/AutoText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using DocTest::FakePrinter;

namespace {

struct CountCase {
    int Labels, Copies, Usable;
    const char* LabelText;
    const char* SheetText;
    int Sheets;
    bool Ok;
};

TEST(PrintCounts, TotalsSheetsAndOkTable)
{
    const CountCase cases[] = {
        {10, 2, 4, "20", "5,0", 5, true},  // the example of the dialog
        {10, 1, 4, "10", "2,5", 3, true},  // a started sheet counts
        {24, 1, 24, "24", "1,0", 1, true}, // exactly one sheet
        {0, 3, 4, "0", "0", 0, false},     // nothing to print: OK off
        {5, 1, 0, "5", "0", 0, true},      // no usable label: no division by zero
        {-2, 1, 4, "0", "0", 0, false},    // a reversed range
    };
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    for (const CountCase& c : cases) {
        const TPrintCounts counts = ComputePrintCounts(c.Labels, c.Copies, c.Usable);
        EXPECT_EQ(counts.LabelText, QString::fromLatin1(c.LabelText)) << c.Labels << " x " << c.Copies;
        EXPECT_EQ(counts.SheetText, QString::fromLatin1(c.SheetText)) << c.Labels << " x " << c.Copies;
        EXPECT_EQ(counts.Sheets, c.Sheets) << c.Labels << " x " << c.Copies;
        EXPECT_EQ(counts.OkEnabled, c.Ok) << c.Labels << " x " << c.Copies;
    }
}

TEST(PrintCounts, AddASheetTable)
{
    const int cases[][3] = {{10, 4, 12}, {12, 4, 16}, {1, 24, 24}, {0, 4, 4}, {7, 0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(AddSheetOfLabels(c[0], c[1]), c[2]) << c[0] << " at " << c[1] << " a sheet";
}

TEST(PrintCounts, CounterQuestionText)
{
    EXPECT_EQ(CounterWarningLines(1, 1, 2, 2),
              QStringList({"Bei Zähler B:", "Bei einem Startwert von 1 und einer Schrittweite von 2",
                           "wird der Endwert von 2 nie erreicht, d.h. der Zähler", "bleibt auf dem Startwert stehen.",
                           "", "Wollen Sie trotzdem drucken?"}));
}

// A sheet of 2 x 2 labels of 100 x 100 mm (4 usable), a serial-print source of eight records.
class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
        Format.PapierArt = paFrei;
        TEtikettenInfo& e = *Format.Etikett1;
        e.Breite = 1000;
        e.Hoehe = 1000;
        e.Spalten = 2;
        e.Reihen = 2;
        e.RandLinks = 50;
        e.RandOben = 50;
        Sheet.SetFormat(&Format);
        Sheet.UpdateBereiche(true);
        TWK_SeriendruckStart();
        SeriendruckInfo->InitTextSource({"Name"});
        SeriendruckInfo->NamesInFirstLine = false;
        SeriendruckInfo->LoadRecords(QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
        AutoTextCounters = {};
        for (auto& c : AutoTextCounters)
            c = {1, 1, AutoTextNoEnd, 1, false};
        PrintSettings = TPrintSettings();
        PrintSameContentLabels = 1;
    }
    void TearDown() override
    {
        Sheet.SetFormat(nullptr);
        TWK_SeriendruckEnd();
        AutoTextCounters = {};
        PrintSettings = TPrintSettings();
        PrintSameContentLabels = 1;
    }
    // Moves the input to the value as the user's editing would.
    static void Enter(TIntInput* input, int value)
    {
        input->SetValue(value);
        emit input->OnChangeValue();
    }

    bool FPools = (TexturesStart(), true);
    FakePrinter Printer{0};
    TEtikettenBlatt Format;
    TLayoutBlatt Sheet;
};

TEST_F(PrintDialog, CountsOfCopiesOfSameContentLabels)
{
    PrintSameContentLabels = 10;
    Sheet.Copies = 2;
    TDlgDrucken dialog(Sheet, true, false, false);
    EXPECT_EQ(dialog.Mode(), pkGleicheInhalte);
    EXPECT_EQ(dialog.LabelsInput()->Value(), 10);
    EXPECT_EQ(dialog.CopiesInput()->Value(), 2);
    EXPECT_EQ(dialog.LabelCountLabel()->text(), "20");
    EXPECT_EQ(dialog.SheetCountLabel()->text(), "5,0");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.show();
    for (QWidget* input : {static_cast<QWidget*>(dialog.CopiesInput()), static_cast<QWidget*>(dialog.FromInput()),
                           static_cast<QWidget*>(dialog.WidthInput())})
        EXPECT_GE(input->width(), 40) << "every input gets its room in the layout";
}

TEST_F(PrintDialog, AddSheetButtonRaisesToTheNextWholeSheet)
{
    PrintSameContentLabels = 10;
    TDlgDrucken dialog(Sheet, false, false, false);
    QTest::mouseClick(dialog.AddSheetButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.LabelsInput()->Value(), 12);
    QTest::mouseClick(dialog.AddSheetButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.LabelsInput()->Value(), 16);
    EXPECT_EQ(dialog.LabelCountLabel()->text(), "16");
}

TEST_F(PrintDialog, SerialSheetPreselectsAllFilteredRecords)
{
    Sheet.PrintKind = pkSeriendruck;
    TDlgDrucken dialog(Sheet, true, false, false);
    EXPECT_EQ(dialog.Mode(), pkSeriendruck);
    EXPECT_TRUE(dialog.AllRecordsRadio()->isChecked());
    EXPECT_EQ(dialog.FromInput()->Min(), 1);
    EXPECT_EQ(dialog.ToInput()->Max(), 8);
    EXPECT_EQ(dialog.LabelCountLabel()->text(), "8");
    EXPECT_EQ(dialog.SheetCountLabel()->text(), "2,0");
    EXPECT_EQ(dialog.FromInput()->toolTip(), SeriendruckInfo->GetRecordSummary(0)) << "the record's summary as hint";
    EXPECT_FALSE(dialog.FromInput()->toolTip().isEmpty());
    EXPECT_FALSE(dialog.FromInput()->parentWidget()->isEnabled()) << "the range panel waits for its radio";
}

TEST_F(PrintDialog, NoRecordsGiveAnEmptyRangeAndNoOk)
{
    SeriendruckInfo->ClearRecords();
    Sheet.PrintKind = pkSeriendruck;
    TDlgDrucken dialog(Sheet, true, false, false);
    EXPECT_EQ(dialog.Mode(), pkSeriendruck);
    EXPECT_EQ(dialog.FromInput()->Min(), 0);
    EXPECT_EQ(dialog.FromInput()->Max(), 0);
    EXPECT_EQ(dialog.ToInput()->Min(), 0);
    EXPECT_EQ(dialog.ToInput()->Max(), 0);
    EXPECT_EQ(dialog.LabelCountLabel()->text(), "0");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialog, ModePreselectionFallsBackToWhatIsAvailable)
{
    struct Case {
        int Kind;
        bool Serial, DataPage, Video;
        int Mode;
    } const cases[] = {
        {pkGleicheInhalte, true, true, true, pkGleicheInhalte},
        {pkSeriendruck, true, false, true, pkSeriendruck},
        {pkSeriendruck, false, true, true, pkVideoEtiketten},
        {pkSeriendruck, false, false, true, pkGleicheInhalte},
        {pkVideoEtiketten, true, false, true, pkVideoEtiketten},
        {pkVideoEtiketten, true, false, false, pkSeriendruck},
        {pkVideoEtiketten, false, false, false, pkGleicheInhalte},
    };
    for (const Case& c : cases) {
        Sheet.PrintKind = c.Kind;
        TDlgDrucken dialog(Sheet, c.Serial, c.DataPage, c.Video);
        EXPECT_EQ(dialog.Mode(), c.Mode) << "kind " << c.Kind << " serial " << c.Serial << " page " << c.DataPage
                                         << " video " << c.Video;
    }
}

TEST_F(PrintDialog, FromAndToFollowEachOther)
{
    Sheet.PrintKind = pkSeriendruck;
    TDlgDrucken dialog(Sheet, true, false, false);
    dialog.RangeRadio()->setChecked(true);
    EXPECT_TRUE(dialog.FromInput()->parentWidget()->isEnabled());
    Enter(dialog.ToInput(), 3);
    Enter(dialog.FromInput(), 5);
    EXPECT_EQ(dialog.ToInput()->Value(), 5) << "bis follows a larger Von";
    EXPECT_EQ(dialog.LabelCountLabel()->text(), "1");
    Enter(dialog.ToInput(), 2);
    EXPECT_EQ(dialog.FromInput()->Value(), 2) << "Von follows a smaller bis";
    Enter(dialog.ToInput(), 6);
    EXPECT_EQ(dialog.LabelCountLabel()->text(), "5");
    EXPECT_EQ(dialog.ToInput()->toolTip(), SeriendruckInfo->GetRecordSummary(5));
}

TEST_F(PrintDialog, OkStoresTheSettingsAndCounters)
{
    Sheet.PrintKind = pkSeriendruck;
    TDlgDrucken dialog(Sheet, true, false, false);
    dialog.RangeRadio()->setChecked(true);
    Enter(dialog.ToInput(), 5);
    Enter(dialog.FromInput(), 3);
    dialog.CopiesInput()->SetValue(3);
    QTest::mouseClick(dialog.CutLinesButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.CutMarksButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.CutLinesButton()->isChecked()) << "marks and lines exclude each other";
    dialog.WidthInput()->SetValue(0.8);
    dialog.CounterInput(2, 0)->SetValue(7);
    dialog.CounterInput(2, 1)->SetValue(20);
    dialog.CounterInput(2, 2)->SetValue(2);
    dialog.CounterInput(2, 3)->SetValue(9);
    dialog.CounterKeep(2)->setChecked(true);
    int questions = 0;
    dialog.AskContinue = [&](const QStringList&) { return ++questions, true; };
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(PrintSettings.Mode, pkSeriendruck);
    EXPECT_EQ(PrintSettings.FirstRecord, 2);
    EXPECT_EQ(PrintSettings.LastRecord, 4);
    EXPECT_EQ(PrintSettings.Copies, 3);
    EXPECT_TRUE(PrintSettings.CutMarks);
    EXPECT_FALSE(PrintSettings.CutLines);
    EXPECT_FLOAT_EQ(PrintSettings.LineWidth, 8);
    EXPECT_EQ(AutoTextCounters[2].Start, 7);
    EXPECT_EQ(AutoTextCounters[2].End, 20);
    EXPECT_EQ(AutoTextCounters[2].Step, 2);
    EXPECT_EQ(AutoTextCounters[2].Current, 9);
    EXPECT_TRUE(AutoTextCounters[2].Keep);
    EXPECT_EQ(AutoTextCounters[0].End, AutoTextNoEnd) << "an empty end field is no end";
}

TEST_F(PrintDialog, CounterCheckTable)
{
    struct Case {
        int Start, Step;
        int End; // AutoTextNoEnd: empty field
        bool Asked;
    } const cases[] = {
        {1, 1, 2, false},              // reaches its end
        {1, 2, 2, true},               // passes it at once
        {1, 1, 1, true},               // the first step is already past the end
        {5, -1, AutoTextNoEnd, false}, // no end, falling
        {5, -2, 4, true},              // falling past the end
        {5, -1, 4, false},             // falling onto the end
        {3, 0, 1, false},              // a fixed counter
        {3, 5, 0, false},              // end 0
    };
    for (const Case& c : cases) {
        TDlgDrucken dialog(Sheet, false, false, false);
        dialog.CounterInput(1, 0)->SetValue(c.Start);
        dialog.CounterInput(1, 2)->SetValue(c.Step);
        if (c.End == AutoTextNoEnd)
            dialog.CounterInput(1, 1)->SetText(QString());
        else
            dialog.CounterInput(1, 1)->SetValue(c.End);
        QStringList asked;
        dialog.AskContinue = [&](const QStringList& lines) { return asked = lines, false; };
        dialog.accept();
        EXPECT_EQ(!asked.isEmpty(), c.Asked) << c.Start << " step " << c.Step << " end " << c.End;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.Asked) << "No keeps the dialog open";
        if (c.Asked)
            EXPECT_EQ(asked.first(), "Bei Zähler B:");
    }
}

TEST_F(PrintDialog, YesToTheCounterQuestionPrintsAnyway)
{
    TDlgDrucken dialog(Sheet, false, false, false);
    for (int i = 0; i < 4; ++i) {
        dialog.CounterInput(i, 2)->SetValue(2);
        dialog.CounterInput(i, 1)->SetValue(2);
    }
    int questions = 0;
    dialog.AskContinue = [&](const QStringList&) { return ++questions, true; };
    dialog.accept();
    EXPECT_EQ(questions, 4) << "each counter in turn";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialog, ButtonSetsCurrentValueToStart)
{
    AutoTextCounters[3] = {42, 5, AutoTextNoEnd, 1, false};
    TDlgDrucken dialog(Sheet, false, false, false);
    EXPECT_EQ(dialog.CounterInput(3, 3)->Value(), 42);
    QTest::mouseClick(dialog.CounterStartButton(3), Qt::LeftButton);
    EXPECT_EQ(dialog.CounterInput(3, 3)->Value(), 5);
}

TEST_F(PrintDialog, CancelStoresNothing)
{
    PrintSameContentLabels = 3;
    TDlgDrucken dialog(Sheet, false, false, false);
    dialog.LabelsInput()->SetValue(99);
    dialog.CounterInput(0, 3)->SetValue(77);
    dialog.reject();
    EXPECT_EQ(PrintSameContentLabels, 3);
    EXPECT_EQ(AutoTextCounters[0].Current, 1);
}

// --- the start dialog -------------------------------------------------------------------------

TEST(PrintStartDialog, LabelsAreNumberedInPrintOrderAtWholeMillimetres)
{
    TEtikettenBlatt format;
    TEtikettenInfo& e = *format.Etikett1;
    e.Breite = 1000;
    e.Hoehe = 404;
    e.Spalten = 2;
    e.Reihen = 7;
    e.RandLinks = 46;
    e.RandOben = 55;
    std::vector<TStartLabelRegion> kind1, kind2;
    BuildStartLabelRegions(format, kind1, kind2);
    ASSERT_EQ(kind1.size(), 14u);
    EXPECT_TRUE(kind2.empty());
    EXPECT_EQ(kind1[0].Number, 1);
    EXPECT_EQ(kind1[13].Number, 14);
    // Row 2, column 1 is number 3: x 4.6 → 5, y 5.5 + 40.4 = 45.9 → 46; 100 x 40.4 less a pixel.
    EXPECT_EQ(kind1[2].Bounds, QRectF(5, 46, 99, 39));
    EXPECT_EQ(kind1[1].Bounds.left(), 105) << "number 2 is the second column of the first row";
}

TEST(PrintStartDialog, SecondKindHasItsOwnNumbers)
{
    TEtikettenBlatt format;
    format.Form = efRechteck2;
    format.Etikett2 = std::make_unique<TEtikettenInfo>();
    format.Etikett1->Spalten = 1;
    format.Etikett1->Reihen = 3;
    format.Etikett2->Spalten = 2;
    format.Etikett2->Reihen = 2;
    format.Etikett2->Breite = 400;
    format.Etikett2->Hoehe = 300;
    format.Etikett2->RandOben = 1500;
    std::vector<TStartLabelRegion> kind1, kind2;
    BuildStartLabelRegions(format, kind1, kind2);
    ASSERT_EQ(kind1.size(), 3u);
    ASSERT_EQ(kind2.size(), 4u);
    EXPECT_EQ(kind2[0].Number, 1);
    EXPECT_EQ(kind2[3].Number, 4);
    EXPECT_LT(kind2[0].Bounds.left(), kind2[1].Bounds.left()) << "row-major";
}

TEST(PrintStartDialog, RoundLabelsAreEllipses)
{
    TEtikettenBlatt format;
    format.Form = efRund;
    format.Etikett1->Breite = 400;
    format.Etikett1->Hoehe = 400;
    std::vector<TStartLabelRegion> kind1, kind2;
    BuildStartLabelRegions(format, kind1, kind2);
    ASSERT_FALSE(kind1.empty());
    const QRectF b = kind1[0].Bounds;
    EXPECT_TRUE(kind1[0].Shape.contains(b.center()));
    EXPECT_FALSE(kind1[0].Shape.contains(b.topLeft() + QPointF(1, 1))) << "the corner lies outside the circle";
}

TEST(PrintStartDialog, ClickChoosesDoubleClickCloses)
{
    TEtikettenBlatt format;
    format.Etikett1->Spalten = 2;
    format.Etikett1->Reihen = 7;
    TDlgDruckStart dialog(format, 0);
    dialog.resize(400, 500);
    dialog.show();
    TStartSheetView* view = dialog.View();
    const QPoint origin = view->SheetOrigin();
    const QPoint third = origin + view->Kind1()[2].Bounds.center().toPoint();
    EXPECT_EQ(view->IndexAt(third), 2);
    EXPECT_EQ(view->IndexAt(origin + QPoint(-2, -2)), -1);
    QTest::mouseClick(view, Qt::LeftButton, {}, third);
    EXPECT_EQ(dialog.Chosen(), 2);

    const QImage shot = view->grab().toImage();
    const QPoint first = origin + view->Kind1()[0].Bounds.topLeft().toPoint() + QPoint(3, 3);
    const QPoint last = origin + view->Kind1()[13].Bounds.topLeft().toPoint() + QPoint(3, 3);
    const QPoint chosen = origin + view->Kind1()[2].Bounds.topLeft().toPoint() + QPoint(3, 3);
    EXPECT_EQ(QColor(shot.pixel(first)), QColor(192, 192, 192)) << "before the start: silver";
    EXPECT_EQ(QColor(shot.pixel(chosen)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(last)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(origin + QPoint(1, 1))), QColor(128, 128, 128)) << "the sheet is grey";

    QTest::mouseDClick(view, Qt::LeftButton, {}, origin + view->Kind1()[5].Bounds.center().toPoint());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 5);
}

TEST(PrintStartDialog, ExecuteGivesTheChosenPosition)
{
    TEtikettenBlatt format;
    int shown = 0;
    TDlgDruckStart::OnShow = [&](TDlgDruckStart& dialog) {
        ++shown;
        dialog.View()->SetChosen(4);
        QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    int start = -1;
    EXPECT_TRUE(TDlgDruckStart::Execute(format, start));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(shown, 1);

    format.Etikett1->Spalten = 1;
    format.Etikett1->Reihen = 1;
    start = -1;
    EXPECT_TRUE(TDlgDruckStart::Execute(format, start));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(shown, 1) << "a single label needs no choice";
    TDlgDruckStart::OnShow = nullptr;
}

TEST(PrintStartDialog, LandscapeFormatIsDrawnAcross)
{
    TEtikettenBlatt format;
    format.Querformat = 1;
    TStartSheetView view(format, 0);
    EXPECT_EQ(view.SheetSize(), QSize(297, 210));
}

// --- printer information ----------------------------------------------------------------------

TEST(PrinterInformation, TextsOfTheDeviceData)
{
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    Printing::TPrinterMetrics m;
    m.DpiX = 600;
    m.DpiY = 300;
    m.PhysWidth = 4960;  // 209.97 mm
    m.PhysHeight = 3508; // 297.01 mm
    m.HorzRes = 4800;    // 203.2 mm
    m.VertRes = 3400;    // 287.87 mm
    m.OffsetX = 96;      // 4.064 mm
    m.OffsetY = 60;      // 5.08 mm
    const TPrinterInfoTexts t = PrinterInfoTexts(m);
    EXPECT_EQ(t.SheetWidth, "210 mm");
    EXPECT_EQ(t.SheetHeight, "297 mm");
    EXPECT_EQ(t.PrintableWidth, "203 mm");
    EXPECT_EQ(t.PrintableHeight, "288 mm");
    EXPECT_EQ(t.ResolutionX, "600 DPI / 23,62 Px/mm");
    EXPECT_EQ(t.ResolutionY, "300 DPI / 11,81 Px/mm");
    EXPECT_EQ(t.Left, " 4,06 mm");
    EXPECT_EQ(t.Top, " 5,08 mm");
    EXPECT_EQ(t.Bottom, " 4,06 mm"); // 297.01 - 5.08 - 287.87
    EXPECT_EQ(t.Right, " 2,71 mm");  // 209.97 - 4.06 - 203.2
}

TEST(PrinterInformation, TechnologyNames)
{
    const char* const names[] = {"Plotter",          "Raster-Anzeige", "Raster-Drucker", "Raster-Camera",
                                 "Character Stream", "Metafile",       "Display File"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PrinterTechnologyName(i), QString::fromLatin1(names[i]));
    EXPECT_TRUE(PrinterTechnologyName(7).isEmpty());
    EXPECT_TRUE(PrinterTechnologyName(-1).isEmpty());
}

TEST(PrinterInformation, BothOrientationsOfThePdfPrinterAndTheOrientationPutBack)
{
    QTemporaryDir dir;
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TPrinter& printer = Printer();
    printer.SetOrientation(true);
    {
        TDlgPrinterInfo dialog;
        EXPECT_EQ(dialog.PrinterList()->currentText(), printer.GetPrinterName());
        EXPECT_FALSE(dialog.Technology()->text().isEmpty());
        EXPECT_TRUE(dialog.Rotation()->text().endsWith(QChar(0xB0)));
        const TPrinterInfoTexts& portrait = dialog.Shown(0);
        const TPrinterInfoTexts& landscape = dialog.Shown(1);
        EXPECT_EQ(portrait.SheetWidth, landscape.SheetHeight);
        EXPECT_EQ(portrait.SheetHeight, landscape.SheetWidth);
        EXPECT_NE(portrait.SheetWidth, portrait.SheetHeight);
    }
    EXPECT_TRUE(printer.GetOrientation()) << "landscape again after the dialog";
    FreePrinter();
}

} // namespace
