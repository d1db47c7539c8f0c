// The layout sheet dialog's print settings: values for a new layout, loading and storing, cut
// marks and lines, the counter checks, the print date with the month pop-up, the general font,
// and the question about the fields of a second label kind with the sheet command's undo.
#include "editor/sheets/TWK_LayoutBlattDlg.h"

#include "base/Basics.h"
#include "base/MyDate.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "editor/sheets/DatumMonatDlg.h"
#include "document/FavoritenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FieldKinds.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"

#include "DocumentFakes.h"
#include "SheetDlgTestSupport.h"
#include "TestSupport.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace SheetDlgTest;

namespace {

double FixedNow = 0;
double Now()
{
    return FixedNow;
}

class PrintSettings : public CatalogueDialogTest {
protected:
    TEtikettenBlatt* sheet = nullptr;
    double (*savedNow)() = nullptr;

    void SetUp() override
    {
        CatalogueDialogTest::SetUp();
        sheet = catalogue.AddSheet(Sheet(efRechteck, 700, 370, 3, 8, 0, 5, 0, 0), OriginUser, false);
        savedNow = AutoTextNow;
        FixedNow = DateToDateTimeValue(2023, 1, 31, 12 * 3600 * 1000);
        AutoTextNow = Now;
    }
    void TearDown() override
    {
        AutoTextNow = savedNow;
        CatalogueDialogTest::TearDown();
    }
    std::unique_ptr<TDlgLayoutBlatt> Open(TLayoutDokument& doc, bool isNew)
    {
        return std::make_unique<TDlgLayoutBlatt>(doc, isNew, catalogue, favourites, false);
    }
    static QString DateText(const QDate& d)
    {
        return FormatSettings.Locale.toString(d, FormatSettings.ShortDateFormat);
    }
    static TIntInput* Int(QWidget* d, const char* name) { return Child<TIntInput>(d, name); }
};

} // namespace

TEST_F(PrintSettings, ValuesOfANewLayout)
{
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    QWidget* w = d.get();
    EXPECT_EQ(Child<QTabWidget>(w, "PCOptionen")->currentIndex(), 0);
    EXPECT_EQ(d->SheetFont().GetName(), "Arial");
    EXPECT_EQ(d->SheetFont().Size, 10);
    EXPECT_EQ(d->SheetFont().Color, 0xFF000000u);
    EXPECT_EQ(Child<TDataComboBox>(w, "CBSchriftart")->Text(), "Arial");
    EXPECT_FALSE(Child<TMyCheckBox>(w, "CBKippen")->Checked());
    EXPECT_TRUE(Child<TMyCheckBox>(w, "CBLetzteReihe")->Checked());
    EXPECT_EQ(Int(w, "IIProzent")->Value(), 15);
    EXPECT_EQ(Child<TFloatInput>(w, "FIAnschnitt")->Value(), 0);
    EXPECT_TRUE(Child<TMyRadioButton>(w, "RBDatumHeute")->Checked());
    EXPECT_FALSE(Child<TZanPanel>(w, "PnDatumVersatz")->Enabled());
    EXPECT_FALSE(Child<TZanPanel>(w, "PnDatumFest")->Enabled());
    EXPECT_EQ(Child<QDateEdit>(w, "DEDatum")->date(), QDate(2023, 1, 31));
    EXPECT_EQ(Child<TInfoLabel>(w, "LAktDatum")->Caption(), DateText(QDate(2023, 1, 31)));
    EXPECT_EQ(Child<TMyComboBox>(w, "CBInhalte")->Text(), "Gleiche Inhalte");
    EXPECT_EQ(Child<TMyComboBox>(w, "CBDrucker")->Text(), Printing::PdfPrinterName());
    EXPECT_FALSE(Child<TImgSpeedBtn>(w, "SBSchnittmarken")->Down());
    EXPECT_FALSE(Child<TImgSpeedBtn>(w, "SBSchnittlinien")->Down());
    EXPECT_FALSE(Child<TZanGroupBox>(w, "GBLinien")->Enabled());
    EXPECT_DOUBLE_EQ(Child<TFloatInput>(w, "FILinienDicke")->Value(), 0.5);
    EXPECT_EQ(Child<TZanColorBox>(w, "CBLinienFarbe")->GetARGB(), 0xFF808080u);
    for (const char* c : {"A", "B", "C", "D"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Int(w, ("IIStart" + std::string(c)).c_str())->Value(), 1);
        EXPECT_EQ(Int(w, ("IISchritt" + std::string(c)).c_str())->Value(), 0);
        EXPECT_EQ(Int(w, ("IIStand" + std::string(c)).c_str())->Value(), 1);
        TIntInput* end = Int(w, ("IIEnde" + std::string(c)).c_str());
        EXPECT_TRUE(end->Edit()->text().isEmpty());
        EXPECT_EQ(end->Value(), CounterNoEnd);
        EXPECT_TRUE(Child<TMyCheckBox>(w, ("CBSpeichern" + std::string(c)).c_str())->Checked());
    }
    EXPECT_EQ(Int(w, "IIAnzahl")->Value(), 1);
}

TEST_F(PrintSettings, LoadedAndStoredUnchanged)
{
    DocFakes::TestDocument D;
    TLayoutBlatt& s = D.Doc.Sheet();
    s.SetFormat(sheet);
    s.Rotated = true;
    s.LastRowRule = false;
    s.LastRowPercent = 30;
    s.Bleed = 25;
    s.OffsetDays = 2;
    s.OffsetWeeks = -1;
    s.OffsetMonths = 3;
    s.OffsetYears = 1;
    s.PrintKind = pkVideoEtiketten;
    s.PrinterName = "Büro (nicht angeschlossen)";
    s.CutLines = true;
    s.CutLineWidth = 12;
    s.CutLineColor = 0xFF00FF00;
    s.Counters[0] = {5, 500, 5, 20, false};
    s.Counters[1] = {100000, CounterNoEnd, -3, -7, true};
    s.Copies = 4;
    s.DateMode = pdFest;
    s.FixedDate = DateToDateTimeValue(2024, 2, 29);
    s.Font().SetName("DejaVu Serif");
    s.Font().Size = 12.5f;
    s.Font().Style = 3;
    s.Font().Color = 0xFF102030;
    const QByteArray before = D.Data();

    auto d = Open(D.Doc, false);
    QWidget* w = d.get();
    EXPECT_TRUE(Child<TMyCheckBox>(w, "CBKippen")->Checked());
    EXPECT_FALSE(Child<TZanPanel>(w, "PnLetzteReihe")->Enabled());
    EXPECT_EQ(Int(w, "IIProzent")->Value(), 30);
    EXPECT_DOUBLE_EQ(Child<TFloatInput>(w, "FIAnschnitt")->Value(), 2.5);
    EXPECT_EQ(Int(w, "IIMonate")->Value(), 3);
    EXPECT_EQ(Child<TMyComboBox>(w, "CBInhalte")->Text(), "Video-Etiketten");
    EXPECT_EQ(Child<TMyComboBox>(w, "CBDrucker")->Text(), "Büro (nicht angeschlossen)") << "kept though not installed";
    EXPECT_TRUE(Child<TImgSpeedBtn>(w, "SBSchnittlinien")->Down());
    EXPECT_TRUE(Child<TZanGroupBox>(w, "GBLinien")->Enabled());
    EXPECT_DOUBLE_EQ(Child<TFloatInput>(w, "FILinienDicke")->Value(), 1.2);
    EXPECT_TRUE(Child<TMyRadioButton>(w, "RBDatumFest")->Checked());
    EXPECT_TRUE(Child<TZanPanel>(w, "PnDatumFest")->Enabled());
    EXPECT_EQ(Child<TInfoLabel>(w, "LAktDatum")->Caption(), DateText(QDate(2024, 2, 29)));
    EXPECT_EQ(Int(w, "IIStartB")->Value(), 100000);
    EXPECT_TRUE(Int(w, "IIEndeB")->Edit()->text().isEmpty());
    EXPECT_FALSE(Child<TMyCheckBox>(w, "CBSpeichernA")->Checked());
    EXPECT_EQ(Child<TDataComboBox>(w, "CBSchriftart")->Text(), "DejaVu Serif");
    EXPECT_EQ(Child<TDataComboBox>(w, "CBSchnitt")->Text(), "Fett Kursiv");
    EXPECT_DOUBLE_EQ(Child<TFloatInput>(w, "FISchriftGroesse")->Value(), 12.5);

    // Applied as loaded, the sheet stays the same record.
    {
        Script script;
        script.Then([](QDialog& window) { Child<TImgButton>(&window, "BtnUebernehmen")->click(); });
        bool formatChanged = true;
        ASSERT_TRUE(d->Run(formatChanged));
        EXPECT_FALSE(formatChanged);
    }
    EXPECT_EQ(D.Data(), before);
    EXPECT_TRUE(D.Doc.Modified());

    // Edits reach the sheet; the rotation counts as a change of format.
    auto again = Open(D.Doc, false);
    Script script;
    script.Then([](QDialog& window) {
        Enter(Int(&window, "IIAnzahl"), 9);
        Enter(Int(&window, "IIStandA"), 12);
        Child<TMyCheckBox>(&window, "CBKippen")->SetChecked(false);
        QTest::mouseClick(Child<TImgSpeedBtn>(&window, "SBSchnittmarken"), Qt::LeftButton, {}, QPoint(4, 4));
        Child<TImgButton>(&window, "BtnUebernehmen")->click();
    });
    bool formatChanged = false;
    ASSERT_TRUE(again->Run(formatChanged));
    EXPECT_TRUE(formatChanged);
    EXPECT_EQ(s.Copies, 9);
    EXPECT_EQ(s.Counters[0].Value, 12);
    EXPECT_FALSE(s.Rotated);
    EXPECT_TRUE(s.CutMarks);
    EXPECT_FALSE(s.CutLines);
    EXPECT_EQ(AutoTextCounters[0].Current, 12) << "the counters are handed to printing";
}

TEST_F(PrintSettings, CutMarksAndCutLinesExcludeEachOther)
{
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    auto* marks = Child<TImgSpeedBtn>(d.get(), "SBSchnittmarken");
    auto* lines = Child<TImgSpeedBtn>(d.get(), "SBSchnittlinien");
    auto* group = Child<TZanGroupBox>(d.get(), "GBLinien");
    const struct {
        TImgSpeedBtn* click;
        bool marks, lines;
    } steps[] = {
        {marks, true, false}, {lines, false, true}, {lines, false, false}, {marks, true, false}, {marks, false, false}};
    for (const auto& s : steps) {
        QTest::mouseClick(s.click, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(marks->Down(), s.marks);
        EXPECT_EQ(lines->Down(), s.lines);
        EXPECT_EQ(group->Enabled(), s.marks || s.lines);
    }
}

TEST_F(PrintSettings, CounterChecks)
{
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    QWidget* w = d.get();
    const struct {
        int start, step;
        const char* end; // empty: no end
        bool warns;
    } cases[] = {
        {1, 5, "3", true},    {1, 5, "6", true},  {1, 5, "7", false},   {1, 0, "3", false},
        {1, -1, "", false},   {1, 5, "", false},  {10, -1, "5", false}, {10, -5, "5", true},
        {10, -5, "4", false}, {1, 5, "0", false}, {0, 1, "-3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "/" << c.step << "/" << c.end);
        Int(w, "IIStartB")->SetValue(c.start);
        Int(w, "IISchrittB")->SetValue(c.step);
        Int(w, "IIEndeB")->Edit()->setText(QString::fromLatin1(c.end));
        Child<QTabWidget>(w, "PCZaehler")->setCurrentIndex(3);
        Script script;
        if (c.warns)
            script.Answer(mrNo).Answer(mrYes);
        EXPECT_EQ(d->CheckCounter(1), !c.warns);
        if (!c.warns)
            continue;
        EXPECT_EQ(Child<QTabWidget>(w, "PCZaehler")->currentIndex(), 1) << "the counter's page is shown";
        EXPECT_TRUE(d->CheckCounter(1)) << "Yes accepts";
        EXPECT_EQ(script.Titles, QStringList({"Warnung!", "Warnung!"}));
        EXPECT_TRUE(
            script.Texts[0].startsWith(QStringLiteral("Bei Zähler B:\nBei einem Startwert von %1 und einer "
                                                      "Schrittweite von %2\nwird der Endwert von %3 nie erreicht")
                                           .arg(c.start)
                                           .arg(c.step)
                                           .arg(QString::fromLatin1(c.end))))
            << script.Texts[0].toStdString();
    }

    // On "&Übernehmen" a rejected counter keeps the dialog open.
    DocFakes::TestDocument E;
    E.Doc.Sheet().SetFormat(sheet);
    auto e = Open(E.Doc, false);
    Script script;
    script.Then([&](QDialog& window) {
        Int(&window, "IISchrittA")->SetValue(5);
        Int(&window, "IIEndeA")->SetValue(3);
        Child<TImgButton>(&window, "BtnUebernehmen")->click();
        QApplication::processEvents();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(Child<QTabWidget>(&window, "PCZaehler")->currentIndex(), 0);
        Child<TImgButton>(&window, "BtnVerwerfen")->click();
    });
    script.Answer(mrNo);
    bool formatChanged = false;
    EXPECT_FALSE(e->Run(formatChanged));
}

TEST_F(PrintSettings, OutOfRangeValueKeepsTheDialogOpen)
{
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(sheet);
    D.Doc.Sheet().LastRowPercent = 20;
    auto d = Open(D.Doc, false);
    Script script;
    script.Then([&](QDialog& window) {
        auto* percent = Int(&window, "IIProzent");
        percent->Edit()->setFocus();
        Type(percent, 80);
        Child<TImgButton>(&window, "BtnUebernehmen")->click();
        QApplication::processEvents();
        EXPECT_TRUE(window.isVisible()) << "the value is refused before the dialog closes";
        Child<TImgButton>(&window, "BtnVerwerfen")->click();
    });
    script.Answer(mrOk);
    bool formatChanged = false;
    EXPECT_FALSE(d->Run(formatChanged));
    EXPECT_EQ(script.Titles, QStringList({"Infos zum kompletten Etikettenblatt", "Fehlerhafter Wert!"}));
    ASSERT_EQ(script.Texts.size(), 1);
    EXPECT_TRUE(script.Texts[0].startsWith("Der eingegeben Wert muss\nzwischen 5")) << script.Texts[0].toStdString();
    EXPECT_EQ(D.Doc.Sheet().LastRowPercent, 20);
}

TEST_F(PrintSettings, PrintDateArithmetic)
{
    const struct {
        QDate from;
        int days, weeks, months, years;
        QDate expected;
    } cases[] = {
        {{2023, 1, 31}, 0, 0, 1, 0, {2023, 2, 28}},  {{2024, 1, 31}, 0, 0, 1, 0, {2024, 2, 29}},
        {{2023, 1, 30}, 1, 0, 1, 0, {2023, 2, 28}},  {{2023, 3, 31}, 0, 0, -1, 0, {2023, 2, 28}},
        {{2024, 2, 29}, 0, 0, 0, 1, {2025, 2, 28}},  {{2023, 1, 1}, 0, 2, 0, 0, {2023, 1, 15}},
        {{2023, 12, 25}, 7, 1, 2, -1, {2023, 3, 8}}, {{2023, 1, 31}, -30, -100, -24, -50, {1969, 1, 31}},
        {{9999, 12, 31}, 1, 0, 0, 0, QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(OffsetPrintDate(c.from, c.days, c.weeks, c.months, c.years), c.expected);
    }

    // The dialog shows the date of its controls, as the locale writes short dates; "now" is
    // 31 January 2023.
    const TFormatSettings saved = FormatSettings;
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    struct Restore {
        const TFormatSettings& Saved;
        ~Restore() { FormatSettings = Saved; }
    } restore{saved};
    DocFakes::TestDocument D;
    auto d = Open(D.Doc, true);
    QWidget* w = d.get();
    auto* shown = Child<TInfoLabel>(w, "LAktDatum");
    Child<TMyRadioButton>(w, "RBDatumVersatz")->click();
    EXPECT_TRUE(Child<TZanPanel>(w, "PnDatumVersatz")->Enabled());
    EXPECT_FALSE(Child<TZanPanel>(w, "PnDatumFest")->Enabled());
    Enter(Int(w, "IIMonate"), 1);
    EXPECT_EQ(shown->Caption(), "28.02.2023");
    Enter(Int(w, "IITage"), -1);
    EXPECT_EQ(shown->Caption(), DateText(QDate(2023, 2, 28)));
    Enter(Int(w, "IIJahre"), 1);
    EXPECT_EQ(shown->Caption(), DateText(QDate(2024, 2, 28))) << "30 January, then a month, then a year";
    Child<TMyRadioButton>(w, "RBDatumHeute")->click();
    EXPECT_EQ(shown->Caption(), DateText(QDate(2023, 1, 31)));
}

TEST_F(PrintSettings, MonthPopUp)
{
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(sheet);
    auto d = Open(D.Doc, false);
    QWidget* w = d.get();
    auto* picker = Child<QDateEdit>(w, "DEDatum");
    auto* shown = Child<TInfoLabel>(w, "LAktDatum");
    Child<TMyRadioButton>(w, "RBDatumFest")->click();
    {
        Script script;
        script.Then([&](QDialog& window) {
            auto* popup = qobject_cast<TDlgDatumMonat*>(&window);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->pos(), picker->mapToGlobal(QPoint(0, 0)));
            EXPECT_EQ(popup->Date(), QDate(2023, 1, 31));
            window.grab().save(TestSupport::OutputPath("dialogs/month_popup.png"));
            popup->MonthCalendar1()->setSelectedDate(QDate(2023, 5, 17));
            emit popup->MonthCalendar1()->clicked(QDate(2023, 5, 17));
        });
        EXPECT_TRUE(d->ShowMonthPopup());
    }
    EXPECT_EQ(picker->date(), QDate(2023, 5, 17));
    EXPECT_EQ(shown->Caption(), DateText(QDate(2023, 5, 17)));

    // Escape cancels, and the shown date is recomputed all the same.
    {
        const QSignalBlocker quiet(picker);
        picker->setDate(QDate(2023, 6, 1));
    }
    EXPECT_EQ(shown->Caption(), DateText(QDate(2023, 5, 17)));
    {
        Script script;
        script.Then([](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); });
        EXPECT_FALSE(d->ShowMonthPopup());
    }
    EXPECT_EQ(picker->date(), QDate(2023, 6, 1));
    EXPECT_EQ(shown->Caption(), DateText(QDate(2023, 6, 1)));

    // The fixed date is stored and shown again.
    {
        Script script;
        script.Then([](QDialog& window) { Child<TImgButton>(&window, "BtnUebernehmen")->click(); });
        bool formatChanged = false;
        ASSERT_TRUE(d->Run(formatChanged));
    }
    EXPECT_EQ(D.Doc.Sheet().DateMode, pdFest);
    auto again = Open(D.Doc, false);
    EXPECT_EQ(Child<QDateEdit>(again.get(), "DEDatum")->date(), QDate(2023, 6, 1));
    EXPECT_EQ(Child<TInfoLabel>(again.get(), "LAktDatum")->Caption(), DateText(QDate(2023, 6, 1)));
}

TEST_F(PrintSettings, GeneralFont)
{
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(sheet);
    D.Doc.Sheet().Font().SetName("Liberation Sans");
    D.Doc.Sheet().Font().Style = 2;
    auto d = Open(D.Doc, false);
    QWidget* w = d.get();
    auto* styles = Child<TDataComboBox>(w, "CBSchnitt");
    EXPECT_EQ(styles->Text(), "Kursiv");
    const struct {
        const char* family;
        const char* style;
        int fontStyle;
    } steps[] = {
        {"DejaVu Serif", "Kursiv", 2}, // offered: kept
        {"Symbola", "Standard", 0},    // no italic: the first entry, and the font follows
        {"Liberation Serif", "Standard", 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.family);
        auto* families = Child<TDataComboBox>(w, "CBSchriftart");
        const int i = families->findText(QString::fromLatin1(s.family));
        ASSERT_GE(i, 0);
        families->setCurrentIndex(i);
        emit families->activated(i);
        EXPECT_EQ(d->SheetFont().GetName(), s.family);
        EXPECT_EQ(styles->Text(), s.style);
        EXPECT_EQ(d->SheetFont().Style & 3, s.fontStyle);
    }
    // Bold italic in a family that has it.
    styles->setCurrentIndex(styles->findText("Fett Kursiv"));
    emit styles->activated(styles->currentIndex());
    EXPECT_EQ(d->SheetFont().Style & 3, 3);
    EXPECT_TRUE(Child<QLabel>(w, "PnVorschau")->font().bold());
    EXPECT_TRUE(Child<QLabel>(w, "PnVorschau")->font().italic());

    Enter(Child<TFloatInput>(w, "FISchriftGroesse"), 14.5);
    EXPECT_EQ(d->SheetFont().Size, 14.5f);

    // The colour box and the font button go through the program's dialogs.
    const TChooseColourProc savedColour = ChooseColourProc;
    const TChooseFontProc savedFont = ChooseFontProc;
    ChooseColourProc = [](QWidget*, TColor& colour, std::uint8_t& alpha) {
        colour = 0x0000FF; // red in the window system's order
        alpha = 255;
        return true;
    };
    QString caption;
    ChooseFontProc = [&](QWidget*, const QString& c, TGPFontInfo& font) {
        caption = c;
        font.SetName("DejaVu Sans Mono");
        font.Size = 20;
        font.Style = 1;
        return true;
    };
    Child<TZanColorBox>(w, "CBSchriftFarbe")->SelectColor();
    EXPECT_EQ(d->SheetFont().Color, 0xFFFF0000u);
    const QPalette preview = Child<QLabel>(w, "PnVorschau")->palette();
    EXPECT_EQ(preview.color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(preview.color(QPalette::Window), QColor(255, 255, 255)) << "a dark colour on white";
    Child<QPushButton>(w, "BtnSchrift")->click();
    ChooseColourProc = savedColour;
    ChooseFontProc = savedFont;
    EXPECT_EQ(caption, "Generelle Schrift auswählen:");
    EXPECT_EQ(Child<TDataComboBox>(w, "CBSchriftart")->Text(), "DejaVu Sans Mono");
    EXPECT_EQ(styles->Text(), "Fett");
    EXPECT_DOUBLE_EQ(Child<TFloatInput>(w, "FISchriftGroesse")->Value(), 20);
}

// ---------------------------------------------------------------------------------------------
// The fields of a second label kind

namespace {

class SecondKind : public PrintSettings {
protected:
    TEtikettenBlatt* single = nullptr;
    std::unique_ptr<DocFakes::TestDocument> D;
    TFeldBasis* first = nullptr;
    TFeldBasis* second = nullptr;

    void SetUp() override
    {
        PrintSettings::SetUp();
        single = sheet;
        favourites.Add(std::make_unique<TFavoritenBlatt>("Einzeln", single));
        MakeDocument();
    }
    // A layout of two label kinds with a field on each; the second one current and selected.
    void MakeDocument()
    {
        D.reset();
        D = std::make_unique<DocFakes::TestDocument>(1000, 600, true);
        first = D->Add(ftFlaeche, 10, 10, 100, 100, 0);
        second = D->Add(ftFlaeche, 20, 20, 100, 100, 1);
        D->Doc.Selection().Select(second, true);
        D->Doc.Selection().SetCurrent(second);
        D->Doc.MarkSaved();
    }
    void TearDown() override
    {
        D.reset();
        PrintSettings::TearDown();
    }
    // The dialog's step: the single-kind favourite, then "&Übernehmen".
    static void ChooseSingleAndApply(QDialog& window)
    {
        auto& d = static_cast<TDlgLayoutBlatt&>(window);
        d.FavouriteClicked(0);
        Child<TImgButton>(&d, "BtnUebernehmen")->click();
    }
    int AreaOf(TFeldBasis* field) const { return field->GetArea() ? field->GetArea()->Index() : -1; }
};

} // namespace

TEST_F(SecondKind, QuestionMovesDeletesOrKeepsTheDialog)
{
    const struct {
        const char* name;
        int answer;
        bool applied;
        int fields;
    } cases[] = {
        {"&Abbrechen", mrCancel, false, 2},
        {"&Verschieben zum Etikett1", mrYes, true, 2},
        {"&Löschen", mrNo, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDocument();
        auto d = Open(D->Doc, false);
        QStringList buttons;
        bool stillOpen = false;
        {
            Script script;
            script.Then([&](QDialog& window) {
                ChooseSingleAndApply(window);
                QApplication::processEvents();
                stillOpen = window.isVisible();
                if (stillOpen)
                    Child<TImgButton>(&window, "BtnVerwerfen")->click();
            });
            script.Then([&](QDialog& window) {
                for (QPushButton* b : window.findChildren<QPushButton*>())
                    buttons << b->text();
                EXPECT_EQ(window.windowTitle(), "Warnung!");
                EXPECT_TRUE(window.accessibleDescription().startsWith(
                    "Die ursprüngliche Etiketten-Art hatte zwei unterschiedliche Etiketten-Typen,\ndie nun ausgewählte "
                    "hat aber nur einen Etiketten-Typ.\n\nWas soll mit den Feldern passieren, die sich ursprünglich auf "
                    "dem\nzweiten Etiketten-Typ befanden?"));
                window.done(c.answer);
            });
            bool formatChanged = false;
            EXPECT_EQ(d->Run(formatChanged), c.applied);
            EXPECT_EQ(formatChanged, c.applied);
        }
        EXPECT_EQ(stillOpen, !c.applied);
        EXPECT_EQ(buttons, QStringList({"&Verschieben zum Etikett1", "&Löschen", "&Abbrechen"}));
        EXPECT_EQ(D->Doc.Felder().GetCount(), c.fields);
        EXPECT_EQ(d->FieldsChanged(), c.applied);
        if (c.answer == mrYes) {
            EXPECT_EQ(AreaOf(second), 0);
        }
        if (c.answer == mrNo) {
            EXPECT_EQ(D->Doc.Selection().Current(), nullptr) << "the deleted current field is forgotten";
            EXPECT_TRUE(D->Doc.Selection().IsEmpty());
        }
        if (c.applied) {
            EXPECT_EQ(&D->Doc.Sheet().Format(), single);
            EXPECT_EQ(D->Doc.Sheet().GetSecondBereich(), nullptr);
        }
    }
}

TEST_F(SecondKind, CancelledSheetCommandRestoresDeletedFields)
{
    const QByteArray before = D->Data();
    // The fields are deleted, then a counter is rejected and the dialog cancelled.
    {
        Script script;
        script.Then([&](QDialog& window) {
            Int(&window, "IISchrittC")->SetValue(5);
            Int(&window, "IIEndeC")->SetValue(3);
            ChooseSingleAndApply(window);
            QApplication::processEvents();
            EXPECT_TRUE(window.isVisible());
            Child<TImgButton>(&window, "BtnVerwerfen")->click();
        });
        script.Answer(mrNo); // "&Löschen"
        script.Answer(mrNo); // the counter: No
        bool formatChanged = false;
        EXPECT_FALSE(ExecuteSheetCommand(D->Doc, formatChanged, catalogue, favourites, false));
    }
    EXPECT_EQ(D->Doc.Felder().GetCount(), 2) << "the deleted field is back";
    EXPECT_EQ(D->Data(), before);
    EXPECT_EQ(D->Doc.UndoCount(), 0);
    EXPECT_FALSE(D->Doc.Modified());

    // Cancelled without touching the fields: the snapshot is only dropped.
    {
        Script script;
        script.Then([](QDialog& window) { Child<TImgButton>(&window, "BtnVerwerfen")->click(); });
        bool formatChanged = false;
        EXPECT_FALSE(ExecuteSheetCommand(D->Doc, formatChanged, catalogue, favourites, false));
    }
    EXPECT_EQ(D->Doc.UndoCount(), 0);
    EXPECT_EQ(D->Data(), before);

    // Applied: the snapshot stays for undo.
    {
        Script script;
        script.Then(ChooseSingleAndApply);
        script.Answer(mrYes); // "&Verschieben zum Etikett1"
        bool formatChanged = false;
        EXPECT_TRUE(ExecuteSheetCommand(D->Doc, formatChanged, catalogue, favourites, false));
        EXPECT_TRUE(formatChanged);
    }
    EXPECT_EQ(D->Doc.UndoCount(), 1);
    EXPECT_EQ(D->Doc.UndoActionName(), "Änderungen Blatt");
    D->Doc.PopUndo();
    EXPECT_EQ(D->Data(), before);
}

TEST_F(PrintSettings, Screenshots)
{
    TEtikettenBlatt* cd = catalogue.AddSheet(Sheet(efCD, 1170, 1170, 1, 2, 465, 210, 0, 150), OriginUser, false);
    favourites.Add(std::make_unique<TFavoritenBlatt>("CD-Etiketten", cd));
    favourites.Add(std::make_unique<TFavoritenBlatt>("Adressen 70 × 37", sheet));
    DocFakes::TestDocument D;
    D.Doc.Sheet().SetFormat(cd);
    auto d = Open(D.Doc, false);
    d->resize(d->sizeHint());
    d->show();
    QApplication::processEvents();
    d->grab().save(TestSupport::OutputPath("dialogs/layout_sheet.png"));
    Child<QTabWidget>(d.get(), "PCAuswahl")->setCurrentIndex(1);
    Child<QTabWidget>(d.get(), "PCOptionen")->setCurrentIndex(1);
    QApplication::processEvents();
    d->grab().save(TestSupport::OutputPath("dialogs/layout_sheet_choice.png"));
    Child<QTabWidget>(d.get(), "PCOptionen")->setCurrentIndex(2);
    QApplication::processEvents();
    d->grab().save(TestSupport::OutputPath("dialogs/layout_sheet_font.png"));
    EXPECT_EQ(d->ChosenSheet(), cd);
}
