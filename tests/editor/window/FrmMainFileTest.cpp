// The file commands of a real main window, offscreen: the save question of a new layout, save as
// with the caption and the recent files, recent items (a missing file reported and removed),
// printing to the built-in PDF printer with counters written back, the printer drop-down after a
// failing print, the printer setup, and pictures pasted from the clipboard.
#include "editor/window/FrmMain.h"

#include "TestSupport.h"
#include "ToolOutput.h"
#include "base/DataFolders.h"
#include "base/ExtDlg.h"
#include "base/ModalForm.h"
#include "base/Optionen.h"
#include "controls/CustomInput.h"
#include "document/Felder.h"
#include "document/LayoutBasis.h"
#include "document/LayoutDokument.h"
#include "editor/window/FrmMainFile.h"
#include "editor/view/MainState.h"
#include "editor/print/PrintEngine.h"
#include "editor/view/Preview.h"
#include "editor/print/PrinterInfo.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldBild.h"
#include "drawing/Fuellungen.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"
#include "platform/printing/PrintBackend.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace Printing;

const QString BrokenPrinter = QStringLiteral("Etikettendrucker");

// The system's printers without CUPS (the PDF printer alone), and in front of them a label printer
// that reports its settings and metrics but refuses every job.
class WithBrokenPrinter final : public TPrintBackend {
public:
    WithBrokenPrinter() : FInner(CreateSystemPrintBackend(false)) {}
    QStringList PrinterNames() override { return QStringList{BrokenPrinter} + FInner->PrinterNames(); }
    QString DefaultPrinterName() override { return FInner->DefaultPrinterName(); }
    bool ReadDeviceMode(const QString& printer, TDeviceMode& mode) override
    {
        if (printer != BrokenPrinter)
            return FInner->ReadDeviceMode(printer, mode);
        mode = TDeviceMode();
        mode.Fields = DmOrientation | DmPaperSize | DmCopies;
        return true;
    }
    bool ApplyDeviceMode(const QString& printer, TDeviceMode& mode) override
    {
        return printer == BrokenPrinter || FInner->ApplyDeviceMode(printer, mode);
    }
    bool ReadMetrics(const QString& printer, const TDeviceMode& mode, TPrinterMetrics& m) override
    {
        if (printer != BrokenPrinter)
            return FInner->ReadMetrics(printer, mode, m);
        return FInner->ReadMetrics(PdfPrinterName(), mode, m);
    }
    std::unique_ptr<TPrintJob> StartJob(const QString& printer, const TDeviceMode& mode, const QString& title) override
    {
        return printer == BrokenPrinter ? nullptr : FInner->StartJob(printer, mode, title);
    }

private:
    std::unique_ptr<TPrintBackend> FInner;
};

// Answers the program's message windows with a modal result while it lives; the last title goes
// to title.
struct AnswerMessages {
    explicit AnswerMessages(QString* title, int result = mrCancel)
    {
        SetModalHook([=](QDialog& window) {
            if (title)
                *title = window.windowTitle();
            window.done(result);
        });
    }
    ~AnswerMessages() { SetModalHook(nullptr); }
};

// The print dialog prints labels of the same content; the start dialog starts at the first label.
struct PrintDialogsAnswer {
    explicit PrintDialogsAnswer(int labels, bool keepCounterA = false)
    {
        TDlgDrucken::OnShow = [=](TDlgDrucken& dialog) {
            dialog.SetMode(pkGleicheInhalte);
            dialog.LabelsInput()->SetValue(labels);
            dialog.CounterKeep(0)->setChecked(keepCounterA);
            dialog.CounterInput(0, 2)->SetValue(1); // step
            dialog.UpdateCounts();
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        };
        TDlgDruckStart::OnShow = [](TDlgDruckStart& dialog) { QTimer::singleShot(0, &dialog, &QDialog::accept); };
    }
    ~PrintDialogsAnswer()
    {
        TDlgDrucken::OnShow = nullptr;
        TDlgDruckStart::OnShow = nullptr;
        PrintSameContentLabels = 1;
        PrintSettings = TPrintSettings();
    }
};

class FileCommands : public ::testing::Test {
protected:
    FileCommands()
    {
        RegisterFieldKinds();
        FOldLayouts = LayoutsFolder;
        LayoutsFolder = Dir.path() + QStringLiteral("/Layouts/");
        QDir().mkpath(LayoutsFolder);
        FOldHistory = HistoryList;
        HistoryList.clear();
        FOldBackup = OptBackupFile;
        OptBackupFile = true;
        FOldPdfFolder = PdfOutputFolderSetting();
        QDir().mkpath(Dir.path() + QStringLiteral("/pdf"));
        SetPdfOutputFolder(Dir.path() + QStringLiteral("/pdf"));
        SetPrinterBackend(std::make_unique<WithBrokenPrinter>());
        FOldPrinterPage = PreviewPrinterPageProc;
        PreviewPrinterPageProc = nullptr;
        Window = std::make_unique<TFrmMain>(QStringList{});
        Window->NewLayout();
        Window->show();
        QApplication::processEvents();
    }
    ~FileCommands() override
    {
        Window.reset();
        SheetDialogHook = nullptr;
        PreviewPrinterPageProc = FOldPrinterPage;
        FreePrinter();
        SetPdfOutputFolder(FOldPdfFolder);
        LayoutsFolder = FOldLayouts;
        HistoryList = FOldHistory;
        OptBackupFile = FOldBackup;
    }

    TLayoutDokument& Doc() { return Window->Document(); }
    TLayoutBereich* Area() { return Window->State().CurrentArea(); }
    // A red area field in the current area; the document is then modified.
    TFeldBasis* AddField(float x = 100)
    {
        auto field = std::make_unique<TFeldFlaeche>(Area(), TGPPointF{x, 100}, Doc().View());
        field->SetBoundsLeft(x);
        field->SetBoundsTop(100);
        field->SetBoundsWidth(300);
        field->SetBoundsHeight(200);
        field->Fill().SetSolidColor(0xFFFF0000);
        TFeldBasis* added = Doc().Felder().Add(std::move(field));
        Doc().SetModified();
        return added;
    }
    // Saves the document under a name in the layouts folder, without the save dialog.
    void SaveAs(const QString& name)
    {
        Window->File().SetDocumentPath(LayoutsFolder + name);
        ASSERT_TRUE(Window->CommandSave(false));
    }
    QAction* HistoryItem(int tag)
    {
        for (QAction* item : Window->FileParts().HistoryMenu->actions())
            if (item->data().toInt() == tag)
                return item;
        return nullptr;
    }
    QStringList PrinterMenuTexts()
    {
        QStringList texts;
        for (QAction* a : Window->FileParts().PrinterMenu->actions())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return texts;
    }
    // The entry of the file menu with that caption.
    QAction* FileAction(const QString& caption)
    {
        for (QAction* a : Window->FileParts().FileMenu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    int PrinterIndexOf(const QString& name) { return int(Printer().GetPrinters().indexOf(name)); }

    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Window;
    QString FOldLayouts;
    QStringList FOldHistory;
    bool FOldBackup = false;
    QString FOldPdfFolder;
    bool (*FOldPrinterPage)(TPrinterPageInfo&) = nullptr;
};

} // namespace

TEST_F(FileCommands, NewAsksToSaveAModifiedDocumentAndOnlyTheSheetDialogsOkEmptiesIt)
{
    const struct {
        int saveAnswer;
        bool sheetOk;
        bool dialogShown;
        bool emptied;
    } cases[] = {
        {mrCancel, true, false, false},
        {mrNo, false, true, false},
        {mrNo, true, true, true},
    };
    for (const auto& c : cases) {
        Window->NewLayout();
        AddField();
        Doc().PushUndo(QStringLiteral("Neue Fläche"));
        Window->File().SetDocumentPath(LayoutsFolder + QStringLiteral("Alt"));
        int dialogs = 0;
        SheetDialogHook = [&](TLayoutDokument& document, bool isNew, bool& formatChanged, QWidget*) {
            ++dialogs;
            EXPECT_TRUE(isNew);
            formatChanged = true;
            if (c.sheetOk) {
                document.Sheet().SetDefaults();
                document.Sheet().UpdateBereiche(true);
            }
            return c.sheetOk;
        };
        QString title;
        {
            AnswerMessages answer(&title, c.saveAnswer);
            Window->CommandNew();
        }
        EXPECT_EQ(title, "Änderungen speichern?") << c.saveAnswer;
        EXPECT_EQ(dialogs, c.dialogShown ? 1 : 0) << c.saveAnswer;
        if (c.emptied) {
            EXPECT_EQ(Doc().Felder().GetCount(), 0);
            EXPECT_EQ(Doc().UndoCount(), 0);
            EXPECT_FALSE(Doc().Modified());
            EXPECT_TRUE(Window->File().DocumentName().isEmpty());
            EXPECT_TRUE(Window->windowTitle().contains(UnnamedCaption)) << Window->windowTitle().toStdString();
            EXPECT_NE(Area(), nullptr);
        } else {
            EXPECT_EQ(Doc().Felder().GetCount(), 1) << c.saveAnswer;
            EXPECT_EQ(Doc().UndoCount(), 1) << c.saveAnswer;
            EXPECT_EQ(Window->File().DocumentName(), "Alt") << c.saveAnswer;
            EXPECT_EQ(Doc().Felder().GetItem(0)->GetArea(), Area()) << "the field keeps its label";
        }
    }
}

TEST_F(FileCommands, NewSerialPrintLayoutWithoutSourceOffersToChooseOne)
{
    const struct {
        int answer;
        int chosen, created;
    } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}};
    for (const auto& c : cases) {
        TFrmMainFileParts& parts = Window->FileParts();
        int chosen = 0, created = 0, pages = 0;
        QString asked;
        QStringList buttons;
        parts.ChooseExistingSource = [&] { ++chosen; };
        parts.NewSource = [&] { ++created; };
        parts.ShowSerialPage = [&] { ++pages; };
        parts.Ask = [&](const QString& title, const QStringList&, const QStringList& b) {
            asked = title;
            buttons = b;
            return c.answer;
        };
        SheetDialogHook = [](TLayoutDokument& document, bool, bool&, QWidget*) {
            document.Sheet().SetDefaults();
            document.Sheet().UpdateBereiche(true);
            document.Sheet().PrintKind = pkSeriendruck;
            return true;
        };
        Window->CommandNew();
        EXPECT_EQ(asked, "Seriendruck-Datenquelle?");
        EXPECT_EQ(buttons, (QStringList{"Vorhandene Datenquelle", "Neue Datenquelle", "Im Moment nicht"}));
        EXPECT_EQ(chosen, c.chosen) << c.answer;
        EXPECT_EQ(created, c.created) << c.answer;
        EXPECT_EQ(pages, 1) << "the serial-print page is shown in every case";
        EXPECT_FALSE(Doc().Modified());
    }
}

TEST_F(FileCommands, SaveAsWritesTheFileSetsTheCaptionAndFillsTheRecentFiles)
{
    AddField();
    const QString file = LayoutsFolder + QStringLiteral("Versand.twl");
    QTimer::singleShot(0, [file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Speichern unter ...");
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_FALSE(Window->FileParts().OpenButton->menu()) << "no recent files: a plain button";
    QAction* saveAs = FileAction("Speichern &unter ...");
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();

    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(Doc().Modified());
    EXPECT_EQ(Window->File().DocumentName(), "Versand");
    EXPECT_TRUE(Window->windowTitle().endsWith(": Versand")) << Window->windowTitle().toStdString();
    EXPECT_EQ(HistoryList, QStringList{"Versand"});
    ASSERT_NE(HistoryItem(1), nullptr);
    EXPECT_TRUE(HistoryItem(1)->isVisible());
    EXPECT_EQ(HistoryItem(1)->text(), "&1 Versand");
    EXPECT_FALSE(HistoryItem(2)->isVisible());
    EXPECT_EQ(Window->FileParts().OpenButton->menu(), Window->FileParts().HistoryMenu);
}

TEST_F(FileCommands, RecentItemsOpenTheirDocumentAndAMissingFileIsReportedAndRemoved)
{
    AddField();
    SaveAs(QStringLiteral("Eins"));
    AddField(500);
    SaveAs(QStringLiteral("Zwei"));
    ASSERT_EQ(HistoryList, (QStringList{"Zwei", "Eins"}));
    Window->NewLayout();

    ASSERT_NE(HistoryItem(2), nullptr);
    EXPECT_EQ(HistoryItem(2)->text(), "&2 Eins");
    HistoryItem(2)->trigger();
    EXPECT_EQ(Window->File().DocumentName(), "Eins");
    EXPECT_EQ(Doc().Felder().GetCount(), 1);

    // The second document is gone: the message names it, the list forgets it, "Eins" stays open.
    ASSERT_TRUE(QFile::remove(LayoutsFolder + QStringLiteral("Zwei.twl")));
    QString title;
    {
        AnswerMessages answer(&title);
        Window->CommandOpenRecent(1);
    }
    EXPECT_EQ(title, "Datei nicht gefunden!");
    EXPECT_EQ(HistoryList, QStringList{"Eins"});
    EXPECT_EQ(HistoryItem(1)->text(), "&1 Eins");
    EXPECT_FALSE(HistoryItem(2)->isVisible());
    EXPECT_EQ(Window->File().DocumentName(), "Eins");
    EXPECT_EQ(Doc().Felder().GetCount(), 1);

    // An item beyond the list hides itself.
    HistoryItem(3)->setVisible(true);
    Window->CommandOpenRecent(3);
    EXPECT_FALSE(HistoryItem(3)->isVisible());
    EXPECT_EQ(Window->File().DocumentName(), "Eins");
}

TEST_F(FileCommands, RecentDocumentOutsideTheLayoutsFolderKeepsTheDotInItsName)
{
    const QString folder = Dir.path() + QStringLiteral("/Andere");
    ASSERT_TRUE(QDir().mkpath(folder));
    AddField();
    Window->File().SetDocumentPath(folder + QStringLiteral("/Lager.2024"));
    ASSERT_TRUE(Window->CommandSave(false));
    ASSERT_TRUE(QFileInfo(folder + QStringLiteral("/Lager.2024.twl")).isFile());
    ASSERT_EQ(HistoryList, QStringList{folder + QStringLiteral("/Lager.2024")});
    Window->NewLayout();

    QString message;
    {
        AnswerMessages answer(&message);
        Window->CommandOpenRecent(1);
    }
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(Window->File().DocumentName(), "Lager.2024");
    EXPECT_EQ(Doc().Felder().GetCount(), 1);
    EXPECT_EQ(HistoryList.size(), 1) << "the entry stays";
}

TEST_F(FileCommands, PrintToThePdfPrinterGivesThePagesAndSavesTheKeptCounter)
{
    ASSERT_TRUE(TestSupport::ToolFound("pdfinfo"));
    Printer().SetPrinterIndex(PrinterIndexOf(PdfPrinterName()));
    Window->RebuildPrinterMenu();
    ASSERT_TRUE(Window->FileParts().PrinterSetup->isEnabled());
    AddField();
    SaveAs(QStringLiteral("Zaehler"));
    Doc().Sheet().CountLabels();
    const int perSheet = Doc().Sheet().GetUsableLabelCount();
    ASSERT_GT(perSheet, 0);
    const int start = Doc().Sheet().GetCounterValue(0);
    const QDateTime savedBefore = QFileInfo(LayoutsFolder + QStringLiteral("Zaehler.twl")).lastModified();

    PrintDialogsAnswer answer(perSheet + 1, true);
    Window->State().UpdateFileActions();
    ASSERT_TRUE(FileAction("&Drucken")->isEnabled());
    FileAction("&Drucken")->trigger();

    const QString pdf = LastPdfFile();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_TRUE(TestSupport::ToolOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")))
        << "one label on a second sheet";
    EXPECT_EQ(Doc().Sheet().GetCounterValue(0), start + perSheet + 1) << "counter A advanced once a label and kept";
    EXPECT_FALSE(Doc().Modified()) << "the document was saved with the counter";
    EXPECT_GE(QFileInfo(LayoutsFolder + QStringLiteral("Zaehler.twl")).lastModified(), savedBefore);
    EXPECT_TRUE(QFileInfo(LayoutsFolder + QStringLiteral("Zaehler.twbak")).isFile()) << "saved a second time";
}

TEST_F(FileCommands, PrinterDropDownListsTheOtherPrinterAndAFailedPrintSelectsThePreviousAgain)
{
    const int pdfPrinter = PrinterIndexOf(PdfPrinterName());
    const int broken = PrinterIndexOf(BrokenPrinter);
    Printer().SetPrinterIndex(pdfPrinter);
    Window->RebuildPrinterMenu();
    EXPECT_EQ(PrinterMenuTexts(), (QStringList{"Drucken auf " + BrokenPrinter, "|", "Drucker &einrichten..."}));
    EXPECT_EQ(FileAction("&Drucken")->statusTip(), PdfPrinterName()) << "the print command names its printer";

    PrintDialogsAnswer answer(1);
    AddField();
    EXPECT_THROW(Window->CommandPrintOn(broken), EPrinter);
    EXPECT_EQ(Printer().GetPrinterIndex(), pdfPrinter);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(PrinterMenuTexts().first(), "Drucken auf " + BrokenPrinter);

    // The other way round: printing once on the PDF printer from the label printer.
    Printer().SetPrinterIndex(broken);
    Window->RebuildPrinterMenu();
    EXPECT_EQ(PrinterMenuTexts().first(), "Drucken auf " + PdfPrinterName());
    const QString before = LastPdfFile();
    Window->CommandPrintOn(pdfPrinter);
    EXPECT_NE(LastPdfFile(), before);
    EXPECT_TRUE(QFileInfo(LastPdfFile()).isFile());
    EXPECT_EQ(Printer().GetPrinterIndex(), broken);
}

TEST_F(FileCommands, PrinterSetupTakesTheChosenPrinterAndRebuildsTheDropDown)
{
    const int pdfPrinter = PrinterIndexOf(PdfPrinterName());
    const int broken = PrinterIndexOf(BrokenPrinter);
    Printer().SetPrinterIndex(pdfPrinter);
    bool shown = false;
    Window->FileParts().OnPrinterSetupShown = [&](QDialog& dialog) {
        shown = true;
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
        ASSERT_FALSE(boxes.isEmpty());
        boxes.first()->setCurrentIndex(broken); // the printer
        EXPECT_NE(dialog.findChild<QComboBox*>(QStringLiteral("Papierzufuhr")), nullptr);
        EXPECT_NE(dialog.findChild<QComboBox*>(QStringLiteral("Druckqualitaet")), nullptr);
        QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    Window->FileParts().PrinterSetup->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Printer().GetPrinterIndex(), broken);
    EXPECT_EQ(PrinterMenuTexts().first(), "Drucken auf " + PdfPrinterName());
    EXPECT_EQ(Printer().GetOrientation(), Doc().Sheet().PrintLandscape()) << "turned to the sheet";
}

TEST_F(FileCommands, PrinterChosenInThePrinterInfoStaysCurrentForTheDropDown)
{
    const int pdfPrinter = PrinterIndexOf(PdfPrinterName());
    const int broken = PrinterIndexOf(BrokenPrinter);
    Printer().SetPrinterIndex(pdfPrinter);
    Window->RebuildPrinterMenu();
    ASSERT_TRUE(Window->FileParts().PrinterInfo->isEnabled());
    TDlgPrinterInfo::OnShow = [&](TDlgPrinterInfo& dialog) {
        dialog.PrinterList()->setCurrentIndex(broken);
        emit dialog.PrinterList()->activated(broken);
        QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    const auto reset = qScopeGuard([] { TDlgPrinterInfo::OnShow = nullptr; });
    Window->FileParts().PrinterInfo->trigger();
    EXPECT_EQ(Printer().GetPrinterIndex(), broken);
    EXPECT_EQ(PrinterMenuTexts().first(), "Drucken auf " + PdfPrinterName());
}

TEST_F(FileCommands, PastedBitmapBecomesAPictureFieldAtTheAreaMargins)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    QImage bitmap(200, 100, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    clipboard->setImage(bitmap);
    const auto restore = qScopeGuard([clipboard] { clipboard->clear(); });

    Window->CommandPastePicture();
    ASSERT_EQ(Doc().Felder().GetCount(), 1);
    auto* field = dynamic_cast<TFeldBild*>(Doc().Felder().GetItem(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetContentText(), "(über Zwischenablage)");
    EXPECT_FLOAT_EQ(field->GetWidth(), 500);
    EXPECT_FLOAT_EQ(field->GetHeight(), 500);
    EXPECT_FLOAT_EQ(field->GetX(), Area()->MarginLeft);
    EXPECT_FLOAT_EQ(field->GetY(), Area()->MarginTop);
    const TGPRectF shown = field->PictureRect();
    EXPECT_NEAR(shown.Width / shown.Height, 2.0, 0.01) << "the picture keeps its 200 x 100 shape";
    EXPECT_EQ(Doc().UndoActionName(), "Neues Bildfeld (aus Zwischenablage)");
    EXPECT_EQ(Doc().UndoCount(), 1);
    EXPECT_EQ(Doc().Selection().Current(), field);
    EXPECT_TRUE(field->IsSelected());
    EXPECT_EQ(Window->State().HitCode(), hcBottomRight);
    EXPECT_TRUE(Doc().Modified());

    // Text alone on the clipboard pastes nothing.
    clipboard->setText(QStringLiteral("kein Bild"));
    Window->CommandPastePicture();
    EXPECT_EQ(Doc().Felder().GetCount(), 1);
}

TEST_F(FileCommands, PastedPictureFilesArePlacedInARowAndOthersAreIgnored)
{
    QList<QUrl> urls;
    for (const char* name : {"a.png", "b.png", "notiz.txt"}) {
        const QString path = Dir.path() + QLatin1Char('/') + QLatin1String(name);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::green);
        if (path.endsWith(".png"))
            ASSERT_TRUE(picture.save(path));
        else
            QFile(path).open(QIODevice::WriteOnly);
        urls << QUrl::fromLocalFile(path);
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    const auto restore = qScopeGuard([clipboard] { clipboard->clear(); });

    Window->CommandPastePicture();
    ASSERT_EQ(Doc().Felder().GetCount(), 2);
    // The files come in the program's order of a file list (the last one first); the second
    // field would cross the right margin of the 105 mm label, so it starts a row 3 mm lower.
    const TFeldBasis* first = Doc().Felder().GetItem(0);
    const TFeldBasis* second = Doc().Felder().GetItem(1);
    EXPECT_EQ(first->GetContentText(), "b.png");
    EXPECT_EQ(second->GetContentText(), "a.png");
    ASSERT_LT(Area()->GetWidth(), Area()->MarginLeft + 2 * 500 + 10 + Area()->MarginRight);
    EXPECT_FLOAT_EQ(first->GetX(), Area()->MarginLeft);
    EXPECT_FLOAT_EQ(second->GetX(), Area()->MarginLeft);
    EXPECT_FLOAT_EQ(first->GetY(), Area()->MarginTop);
    EXPECT_FLOAT_EQ(second->GetY(), Area()->MarginTop) << "a row lower would cross the bottom margin: back to the top";
    EXPECT_EQ(Doc().UndoCount(), 2) << "one snapshot a field";
    EXPECT_EQ(Doc().Selection().Current(), second);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(first->IsSelected());
}

// Closing with a save that fails (its temporary file cannot be written): the failure is shown
// with its reason, not as an error of the program, and the window stays open with the modified
// document; by the close box and by "Beenden" alike.
TEST_F(FileCommands, ClosingWithAFailedSaveKeepsTheWindowAndTheDocument)
{
    AddField();
    Window->File().SetDocumentPath(LayoutsFolder + QStringLiteral("Gesperrt"));
    ASSERT_TRUE(QDir().mkpath(LayoutsFolder + QStringLiteral("Gesperrt.~twl")));
    const int fields = Doc().Felder().GetCount();
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "Beenden");
        QStringList titles;
        SetModalHook([&](QDialog& window) {
            titles << window.windowTitle();
            window.done(mrYes);
        });
        if (closeBox)
            Window->close();
        else
            FileAction(QStringLiteral("&Beenden"))->trigger();
        SetModalHook(nullptr);
        QApplication::processEvents();
        EXPECT_EQ(titles, (QStringList{"Änderungen speichern?", "Fehler beim Speichern!"}));
        EXPECT_TRUE(Window->isVisible());
        EXPECT_TRUE(Doc().Modified());
        EXPECT_EQ(Doc().Felder().GetCount(), fields);
        EXPECT_FALSE(QFile::exists(LayoutsFolder + QStringLiteral("Gesperrt.twl")));
    }
}
