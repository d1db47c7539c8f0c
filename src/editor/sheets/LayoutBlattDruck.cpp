// The layout sheet dialog's lower half: cut marks and lines, printer, label contents, bleed,
// rotation, last-row rule, print date with the month pop-up, general font, copies and counters;
// their values for a new layout, loading and storing, and the counter checks.
#include "editor/sheets/TWK_LayoutBlattDlg.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/MyDate.h"
#include "base/Zentral.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "editor/sheets/DatumMonatDlg.h"
#include "editor/sheets/GapCaption.h"
#include "editor/sheets/SheetDlgTools.h"
#include "document/LayoutBlatt.h"
#include "drawing/FontLists.h"
#include "editor/print/ZanPrinters.h"
#include "platform/vcl/Classes.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const CounterNames[4] = {"Zähler A", "Zähler B", "Zähler C", "Zähler D"};

QDate Today()
{
    int year = 0, month = 0, day = 0, msec = 0;
    if (DateTimeValueToDate(AutoTextNow(), year, month, day, msec))
        return QDate(year, month, day);
    return QDate::currentDate();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building

QWidget* TDlgLayoutBlatt::BuildPrintGroup()
{
    auto* group = new TZanGroupBox(QStringLiteral("Druckausgabe:"), this);
    auto* layout = new QVBoxLayout(group);
    auto* cuts = new QHBoxLayout;
    FSBSchnittmarken = new TImgSpeedBtn(group);
    FSBSchnittlinien = new TImgSpeedBtn(group);
    const std::pair<TImgSpeedBtn*, const char*> toggles[] = {{FSBSchnittmarken, "Schnittmarken"},
                                                             {FSBSchnittlinien, "Schnittlinien"}};
    for (const auto& [button, caption] : toggles) {
        button->setObjectName(QStringLiteral("SB") + QLatin1String(caption));
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->SetCaption(QLatin1String(caption));
        button->SetAutoSize(true);
        connect(button, &TCustomSpeedBtn::OnClick, this, [this, button = button] { CutToggled(button); });
        cuts->addWidget(button);
    }
    cuts->addStretch(1);
    layout->addLayout(cuts);

    FGBLinien = new TZanGroupBox(QStringLiteral("Linien:"), group);
    FGBLinien->setObjectName(QStringLiteral("GBLinien"));
    auto* lines = new QHBoxLayout(FGBLinien);
    FILinienDicke = NewFloatInput(this, "FILinienDicke", 0.1, 2.0, 0.1, 1);
    lines->addWidget(new TGapCaption(QStringLiteral("Dicke:                    mm"), FILinienDicke, FGBLinien));
    lines->addWidget(new QLabel(QStringLiteral("Farbe:"), FGBLinien));
    FCBLinienFarbe = new TZanColorBox(FGBLinien);
    FCBLinienFarbe->setObjectName(QStringLiteral("CBLinienFarbe"));
    FCBLinienFarbe->setFixedSize(60, 22);
    FCBLinienFarbe->OnBtnClick = [this](QObject* box, TColor& c, std::uint8_t& a, bool& changed) {
        ChooseColour(box, c, a, changed);
    };
    lines->addWidget(FCBLinienFarbe);
    layout->addWidget(FGBLinien);

    layout->addWidget(new QLabel(QStringLiteral("Bevorzugter Drucker:"), group));
    FCBDrucker = new TMyComboBox(group);
    FCBDrucker->setObjectName(QStringLiteral("CBDrucker"));
    FCBDrucker->SetStyle(csDropDownList);
    layout->addWidget(FCBDrucker);
    layout->addWidget(new QLabel(QStringLiteral("Etiketteninhalte:"), group));
    FCBInhalte = new TMyComboBox(group);
    FCBInhalte->setObjectName(QStringLiteral("CBInhalte"));
    FCBInhalte->SetStyle(csDropDownList);
    FCBInhalte->addItems(
        {QStringLiteral("Gleiche Inhalte"), QStringLiteral("Seriendruck"), QStringLiteral("Video-Etiketten")});
    layout->addWidget(FCBInhalte);
    layout->addStretch(1);
    return group;
}

QWidget* TDlgLayoutBlatt::BuildOptionPages()
{
    FPCOptionen = new QTabWidget(this);
    FPCOptionen->setObjectName(QStringLiteral("PCOptionen"));
    FPCOptionen->addTab(BuildOptionsPage(), QStringLiteral("Optionen"));
    FPCOptionen->addTab(BuildDatePage(), QStringLiteral("Druckdatum"));
    FPCOptionen->addTab(BuildFontPage(), QStringLiteral("Generelle Schrift"));
    return FPCOptionen;
}

QWidget* TDlgLayoutBlatt::BuildOptionsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(page);
    auto* bleed = new QGridLayout;
    bleed->addWidget(
        new QLabel(QStringLiteral("Falls es der Platz zum Blattrand bzw. zum Nachbaretikett\r\nzulässt, die "
                                  "Etikettenfüllung maximal um den folgenden\r\nWert auf jeder Etikettenseite "
                                  "über den Etikettenrand hinaus")
                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                   page),
        0, 0, 1, 3);
    FIAnschnitt = NewFloatInput(this, "FIAnschnitt", 0, 10, 1, 1);
    bleed->addWidget(FIAnschnitt, 1, 0);
    bleed->addWidget(new QLabel(QStringLiteral("mm"), page), 1, 1);
    bleed->addWidget(new QLabel(QStringLiteral("drucken:"), page), 1, 2);
    layout->addLayout(bleed);
    FCBKippen = new TMyCheckBox(QStringLiteral("Etikettenblatt um 90° kippen."), page);
    FCBKippen->setObjectName(QStringLiteral("CBKippen"));
    layout->addWidget(FCBKippen);
    FCBLetzteReihe = new TMyCheckBox(QStringLiteral("Die letzte Etikettenreihe nicht verwenden,"), page);
    FCBLetzteReihe->setObjectName(QStringLiteral("CBLetzteReihe"));
    connect(FCBLetzteReihe, &TMyCheckBox::OnClick, this,
            [this] { FPnLetzteReihe->SetEnabled(FCBLetzteReihe->Checked()); });
    layout->addWidget(FCBLetzteReihe);
    FPnLetzteReihe = new TZanPanel(page);
    FPnLetzteReihe->setObjectName(QStringLiteral("PnLetzteReihe"));
    FPnLetzteReihe->SetBevelOuter(bvNone);
    auto* rule = new QVBoxLayout(FPnLetzteReihe);
    rule->setContentsMargins(16, 0, 0, 0);
    FIIProzent = NewIntInput(FPnLetzteReihe, "IIProzent", 5, 75);
    rule->addWidget(new TGapCaption(QStringLiteral("wenn mehr als                 % der Etikettenhöhe"), FIIProzent,
                                    FPnLetzteReihe));
    rule->addWidget(new QLabel(QStringLiteral("im unbedruckbaren Bereich des Blattes liegt."), FPnLetzteReihe));
    layout->addWidget(FPnLetzteReihe);
    layout->addStretch(1);
    return page;
}

QWidget* TDlgLayoutBlatt::BuildDatePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Druckdatum"));
    auto* layout = new QVBoxLayout(page);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("Aktueller Wert:"), page));
    FLAktDatum = new TInfoLabel(page);
    FLAktDatum->setObjectName(QStringLiteral("LAktDatum"));
    FLAktDatum->SetAutoSize(false);
    FLAktDatum->setFixedSize(110, 19);
    current->addWidget(FLAktDatum);
    current->addStretch(1);
    layout->addLayout(current);

    FRBDatumHeute = new TMyRadioButton(QStringLiteral("Wie Tagesdatum"), page);
    FRBDatumVersatz = new TMyRadioButton(QStringLiteral("Tagesdatum verändert um folgende Werte:"), page);
    FRBDatumFest = new TMyRadioButton(QStringLiteral("Entspricht dem folgenden Datum:"), page);
    FRBDatumHeute->setObjectName(QStringLiteral("RBDatumHeute"));
    FRBDatumVersatz->setObjectName(QStringLiteral("RBDatumVersatz"));
    FRBDatumFest->setObjectName(QStringLiteral("RBDatumFest"));
    for (TMyRadioButton* b : {FRBDatumHeute, FRBDatumVersatz, FRBDatumFest})
        connect(b, &TMyRadioButton::OnClick, this, [this] { DateModeChosen(); });
    layout->addWidget(FRBDatumHeute);
    layout->addWidget(FRBDatumVersatz);

    FPnDatumVersatz = new TZanPanel(page);
    FPnDatumVersatz->setObjectName(QStringLiteral("PnDatumVersatz"));
    FPnDatumVersatz->SetBevelOuter(bvNone);
    auto* offsets = new QGridLayout(FPnDatumVersatz);
    offsets->setContentsMargins(16, 0, 0, 0);
    const struct {
        const char* caption;
        const char* name;
        int limit;
    } ranges[4] = {
        {"Tage:", "IITage", 30}, {"Wochen:", "IIWochen", 100}, {"Monate:", "IIMonate", 24}, {"Jahre:", "IIJahre", 50}};
    for (int i = 0; i < 4; ++i) {
        TIntInput* input = NewIntInput(FPnDatumVersatz, ranges[i].name, -ranges[i].limit, ranges[i].limit);
        connect(input, &TCustomInput::OnChangeValue, this, [this] { ShowPrintDate(); });
        offsets->addWidget(new QLabel(QString::fromUtf8(ranges[i].caption), FPnDatumVersatz), i / 2, (i % 2) * 2);
        offsets->addWidget(input, i / 2, (i % 2) * 2 + 1);
        FOffsets[size_t(i)] = input;
    }
    layout->addWidget(FPnDatumVersatz);
    layout->addWidget(FRBDatumFest);

    FPnDatumFest = new TZanPanel(page);
    FPnDatumFest->setObjectName(QStringLiteral("PnDatumFest"));
    FPnDatumFest->SetBevelOuter(bvNone);
    auto* fixed = new QHBoxLayout(FPnDatumFest);
    fixed->setContentsMargins(16, 0, 0, 0);
    FDEDatum = new QDateEdit(FPnDatumFest);
    FDEDatum->setObjectName(QStringLiteral("DEDatum"));
    FDEDatum->setCalendarPopup(false);
    FDEDatum->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    FDEDatum->setDisplayFormat(FormatSettings.ShortDateFormat);
    connect(FDEDatum, &QDateEdit::dateChanged, this, [this] { ShowPrintDate(); });
    auto* month = new TImgSpeedBtn(FPnDatumFest);
    month->setObjectName(QStringLiteral("SBMonat"));
    month->SetFlat(true);
    month->SetCaption(QStringLiteral("..."));
    month->SetAutoSize(true);
    connect(month, &TCustomSpeedBtn::OnClick, this, [this] { ShowMonthPopup(); });
    fixed->addWidget(FDEDatum);
    fixed->addWidget(month);
    fixed->addStretch(1);
    layout->addWidget(FPnDatumFest);
    layout->addStretch(1);
    return page;
}

QWidget* TDlgLayoutBlatt::BuildFontPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Schrift"));
    auto* grid = new QGridLayout(page);
    FCBSchriftart = new TDataComboBox(page);
    FCBSchriftart->setObjectName(QStringLiteral("CBSchriftart"));
    FCBSchriftart->SetStyle(csOwnerDrawFixed);
    FCBSchriftart->SetItemHeight(16);
    FCBSchriftart->setMaxVisibleItems(12);
    for (const QString& family : GetFontList())
        FCBSchriftart->AddItem(family);
    connect(FCBSchriftart, &TMyComboBox::OnSelect, this, [this] { FamilyChanged(); });
    FCBSchnitt = new TDataComboBox(page);
    FCBSchnitt->setObjectName(QStringLiteral("CBSchnitt"));
    FCBSchnitt->SetStyle(csOwnerDrawFixed);
    FCBSchnitt->SetItemHeight(16);
    connect(FCBSchnitt, &TMyComboBox::OnSelect, this, [this] { StyleChanged(); });
    FISchriftGroesse = NewFloatInput(this, "FISchriftGroesse", 4, 72, 1, 1);
    connect(FISchriftGroesse, &TCustomInput::OnChangeValue, this, [this] {
        FSheetFont->Size = float(FISchriftGroesse->Value());
        UpdatePreviewFont();
    });
    FCBSchriftFarbe = new TZanColorBox(page);
    FCBSchriftFarbe->setObjectName(QStringLiteral("CBSchriftFarbe"));
    FCBSchriftFarbe->setFixedSize(60, 22);
    FCBSchriftFarbe->OnBtnClick = [this](QObject* box, TColor& c, std::uint8_t& a, bool& changed) {
        ChooseColour(box, c, a, changed);
    };
    connect(FCBSchriftFarbe, &TZanColorBox::OnChanged, this, [this] { ColourChanged(); });
    auto* fontButton = NewSheetButton(page, "BtnSchrift", QString(), bkFont);
    fontButton->setMinimumWidth(30);
    connect(fontButton, &QPushButton::clicked, this, [this] { ChooseFont(); });
    FPnVorschau = new QLabel(QStringLiteral("AaBbCc ÄäÖöÜüß 01234"), page);
    FPnVorschau->setObjectName(QStringLiteral("PnVorschau"));
    FPnVorschau->setAlignment(Qt::AlignCenter);
    FPnVorschau->setAutoFillBackground(true);
    FPnVorschau->setFrameShape(QFrame::Panel);
    FPnVorschau->setFrameShadow(QFrame::Sunken);
    FPnVorschau->setMinimumHeight(48);

    grid->addWidget(new QLabel(QStringLiteral("Schriftart:"), page), 0, 0);
    grid->addWidget(FCBSchriftart, 0, 1, 1, 3);
    grid->addWidget(fontButton, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Schnitt:"), page), 1, 0);
    grid->addWidget(FCBSchnitt, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Größe:"), page), 1, 2);
    grid->addWidget(FISchriftGroesse, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Farbe:"), page), 2, 0);
    grid->addWidget(FCBSchriftFarbe, 2, 1);
    grid->addWidget(FPnVorschau, 3, 0, 1, 5);
    return page;
}

QWidget* TDlgLayoutBlatt::BuildCounterPages()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("Anzahl inhaltsgleicher Etiketten:"), box));
    FIIAnzahl = NewIntInput(box, "IIAnzahl", 1, 100);
    copies->addWidget(FIIAnzahl);
    layout->addLayout(copies);

    FPCZaehler = new QTabWidget(box);
    FPCZaehler->setObjectName(QStringLiteral("PCZaehler"));
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(FPCZaehler);
        auto* grid = new QGridLayout(page);
        const QString suffix = QChar(QLatin1Char(char('A' + i)));
        TCounterControls& c = FCounters[size_t(i)];
        c.Start = NewIntInput(page, "IIStart", 0, 100000);
        c.Step = NewIntInput(page, "IISchritt", -1000, 1000);
        c.End = NewIntInput(page, "IIEnde", -100000, 100000);
        c.Value = NewIntInput(page, "IIStand", -100000, 100000);
        for (TIntInput* input : {c.Start, c.Step, c.End, c.Value})
            input->setObjectName(input->objectName() + suffix);
        c.Start->SetThousands(true);
        c.End->SetThousands(true);
        c.End->SetBlankAllowed(true);
        c.End->SetBlankIsMaxInt(true);
        c.Keep = new TMyCheckBox(QStringLiteral("Aktuellen Zählerstand nach Druck speichern."), page);
        c.Keep->setObjectName(QStringLiteral("CBSpeichern") + suffix);
        c.Keep->SetChecked(true);
        grid->addWidget(new QLabel(QStringLiteral("Startwert:"), page), 0, 0);
        grid->addWidget(c.Start, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Schrittweite:"), page), 1, 0);
        grid->addWidget(c.Step, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Endwert:"), page), 2, 0);
        grid->addWidget(c.End, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Leeres Endwertfeld = keine Begrenzung."), page), 3, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Akt. Stand:"), page), 4, 0);
        grid->addWidget(c.Value, 4, 1);
        grid->addWidget(c.Keep, 5, 0, 1, 2);
        FPCZaehler->addTab(page, QString::fromUtf8(CounterNames[i]));
    }
    layout->addWidget(FPCZaehler);
    return box;
}

// ---------------------------------------------------------------------------------------------
// Values for a new layout, loading and storing

void TDlgLayoutBlatt::SetNewLayoutSettings()
{
    QStringList printers;
    QString current;
    try {
        printers = Printer().GetPrinters();
        current = Printer().GetPrinterName();
    } catch (const std::exception&) {
        // Without a printer the list stays empty.
    }
    printers.sort(Qt::CaseInsensitive);
    FCBDrucker->addItems(printers);
    FCBDrucker->SetText(current);

    FPCOptionen->setCurrentIndex(0);
    FSheetFont->SetDefault();
    FSheetFont->SetName(QStringLiteral("Arial"));
    FSheetFont->Size = 10;
    FSheetFont->Style = 0;
    FSheetFont->Color = 0xFF000000;
    FCBKippen->SetChecked(false);
    FCBLetzteReihe->SetChecked(true);
    FIIProzent->SetValue(15);
    FPnLetzteReihe->SetEnabled(true);
    FIAnschnitt->SetValue(0);
    FDEDatum->setDate(Today());
    FRBDatumHeute->SetChecked(true);
    FPnDatumVersatz->SetEnabled(false);
    FPnDatumFest->SetEnabled(false);
    for (TIntInput* input : FOffsets)
        input->SetValue(0);
    FCBInhalte->SetItemIndex(pkGleicheInhalte);
    FSBSchnittmarken->SetDown(false);
    FSBSchnittlinien->SetDown(false);
    FILinienDicke->SetValue(0.5);
    FCBLinienFarbe->SetARGB(0xFF808080);
    for (TCounterControls& c : FCounters) {
        c.Start->SetValue(1);
        c.End->SetValue(CounterNoEnd);
        c.Step->SetValue(0);
        c.Value->SetValue(1);
    }
    FIIAnzahl->SetValue(1);
    FGBLinien->SetEnabled(false);
    ShowPrintDate();
}

void TDlgLayoutBlatt::LoadSettings()
{
    const TLayoutBlatt& s = FSheet;
    QStringList printers;
    try {
        printers = Printer().GetPrinters();
    } catch (const std::exception&) {
    }
    // A preferred printer that is not installed now is kept.
    if (!s.PrinterName.isEmpty() && !printers.contains(s.PrinterName))
        printers << s.PrinterName;
    printers.sort(Qt::CaseInsensitive);
    FCBDrucker->addItems(printers);
    FCBDrucker->SetText(s.PrinterName);

    FSheetFont->Assign(s.Font());
    FCBKippen->SetChecked(s.Rotated);
    FCBLetzteReihe->SetChecked(s.LastRowRule);
    FIIProzent->SetValue(int(std::lround(s.LastRowPercent)));
    FPnLetzteReihe->SetEnabled(s.LastRowRule);
    FIAnschnitt->SetValue(s.Bleed / 10);
    const int offsets[4] = {s.OffsetDays, s.OffsetWeeks, s.OffsetMonths, s.OffsetYears};
    for (size_t i = 0; i < 4; ++i)
        FOffsets[i]->SetValue(offsets[i]);
    FCBInhalte->SetItemIndex(std::clamp(s.PrintKind, 0, 2));
    FSBSchnittmarken->SetDown(s.CutMarks);
    FSBSchnittlinien->SetDown(s.CutLines && !s.CutMarks);
    FILinienDicke->SetValue(s.CutLineWidth / 10);
    FCBLinienFarbe->SetARGB(s.CutLineColor);
    for (size_t i = 0; i < 4; ++i) {
        const TLayoutCounter& k = s.Counters[i];
        TCounterControls& c = FCounters[i];
        c.Start->SetValue(k.Start);
        c.End->SetValue(k.End);
        c.Step->SetValue(k.Step);
        c.Value->SetValue(k.Value);
        c.Keep->SetChecked(k.Keep);
    }
    FIIAnzahl->SetValue(s.Copies);
    (s.DateMode == pdVersatz ? FRBDatumVersatz : s.DateMode == pdFest ? FRBDatumFest : FRBDatumHeute)->SetChecked(true);
    int year = 0, month = 0, day = 0, msec = 0;
    FDEDatum->setDate(DateTimeValueToDate(s.FixedDate, year, month, day, msec) ? QDate(year, month, day) : Today());
    FPnDatumVersatz->SetEnabled(s.DateMode == pdVersatz);
    FPnDatumFest->SetEnabled(s.DateMode == pdFest);
    FGBLinien->SetEnabled(FSBSchnittmarken->Down() || FSBSchnittlinien->Down());
    ShowPrintDate();
}

void TDlgLayoutBlatt::ShowFontControls()
{
    FLoading = true;
    // A face the system knows by another name ("Arial") is offered under its own name.
    SelectFaceName(*FCBSchriftart, FSheetFont->GetName());
    FamilyChanged();
    UpdatePreviewFont();
    SelectStyle(FSheetFont->Style);
    FISchriftGroesse->SetValue(FSheetFont->Size);
    FCBSchriftFarbe->SetARGB(FSheetFont->Color);
    FLoading = false;
    UpdatePreviewFont();
}

void TDlgLayoutBlatt::StoreSettings()
{
    TLayoutBlatt& s = FSheet;
    s.Font().Assign(*FSheetFont);
    s.Rotated = FCBKippen->Checked();
    s.LastRowRule = FCBLetzteReihe->Checked();
    s.LastRowPercent = float(FIIProzent->Value());
    s.Bleed = float(FIAnschnitt->Value() * 10);
    s.OffsetDays = FOffsets[0]->Value();
    s.OffsetWeeks = FOffsets[1]->Value();
    s.OffsetMonths = FOffsets[2]->Value();
    s.OffsetYears = FOffsets[3]->Value();
    s.PrintKind = std::max(0, FCBInhalte->ItemIndex());
    s.PrinterName = FCBDrucker->Text();
    s.CutMarks = FSBSchnittmarken->Down();
    s.CutLines = FSBSchnittlinien->Down();
    s.CutLineWidth = float(FILinienDicke->Value() * 10);
    s.CutLineColor = FCBLinienFarbe->GetARGB();
    s.DateMode = FRBDatumVersatz->Checked() ? pdVersatz : FRBDatumFest->Checked() ? pdFest : pdJetzt;
    const QDate fixed = FDEDatum->date();
    s.FixedDate = DateToDateTimeValue(fixed.year(), fixed.month(), fixed.day());
    for (size_t i = 0; i < 4; ++i) {
        TLayoutCounter& k = s.Counters[i];
        const TCounterControls& c = FCounters[i];
        k.Start = c.Start->Value();
        k.End = c.End->Value();
        k.Step = c.Step->Value();
        k.Value = c.Value->Value();
        k.Keep = c.Keep->Checked();
    }
    s.Copies = FIIAnzahl->Value();
}

// ---------------------------------------------------------------------------------------------
// Reactions

void TDlgLayoutBlatt::CutToggled(TImgSpeedBtn*)
{
    FGBLinien->SetEnabled(FSBSchnittmarken->Down() || FSBSchnittlinien->Down());
}

void TDlgLayoutBlatt::DateModeChosen()
{
    FPnDatumVersatz->SetEnabled(FRBDatumVersatz->Checked());
    FPnDatumFest->SetEnabled(FRBDatumFest->Checked());
    ShowPrintDate();
}

QDate TDlgLayoutBlatt::PrintDate() const
{
    if (FRBDatumFest->Checked())
        return FDEDatum->date();
    const QDate today = Today();
    if (!FRBDatumVersatz->Checked())
        return today;
    const QDate date =
        OffsetPrintDate(today, FOffsets[0]->Value(), FOffsets[1]->Value(), FOffsets[2]->Value(), FOffsets[3]->Value());
    return date.isValid() ? date : today;
}

void TDlgLayoutBlatt::ShowPrintDate()
{
    FLAktDatum->SetCaption(FormatSettings.Locale.toString(PrintDate(), FormatSettings.ShortDateFormat));
}

bool TDlgLayoutBlatt::ShowMonthPopup()
{
    // The date input is the pop-up's opener: F1 in it shows the help of this dialog.
    TDlgDatumMonat popup(FDEDatum);
    popup.move(FDEDatum->mapToGlobal(QPoint(0, 0)));
    popup.SetDate(FDEDatum->date());
    const bool chosen = ShowModalForm(popup) == mrOk;
    if (chosen)
        FDEDatum->setDate(popup.Date());
    // The picker's change runs in both cases.
    ShowPrintDate();
    return chosen;
}

int TDlgLayoutBlatt::GetSelectedStyle() const
{
    const int index = FCBSchnitt->ItemIndex();
    if (index < 0)
        return 0;
    return int(FCBSchnitt->ItemObject(index)) & 3;
}

bool TDlgLayoutBlatt::SelectStyle(int style)
{
    const int wanted = style & 3;
    auto indexOf = [this](int s) {
        for (int i = 0; i < FCBSchnitt->ItemCount(); ++i)
            if ((int(FCBSchnitt->ItemObject(i)) & 3) == s)
                return i;
        return -1;
    };
    int index = indexOf(wanted & 1);
    const int full = indexOf(wanted);
    if (full > 0)
        index = full;
    bool fellBack = false;
    if (index < 0) {
        index = 0;
        fellBack = true;
    }
    FCBSchnitt->SetItemIndex(FCBSchnitt->ItemCount() > 0 ? index : -1);
    // A style the family lacks falls back as well: the entry chosen is not the style wanted.
    return fellBack || GetSelectedStyle() != wanted;
}

void TDlgLayoutBlatt::FamilyChanged()
{
    const int kept = GetSelectedStyle();
    const QString name = FCBSchriftart->Text();
    if (!name.isEmpty())
        FSheetFont->SetName(name);
    TStringList styles;
    ListFontStyles(FSheetFont->GetName(), styles);
    FCBSchnitt->ClearItems();
    for (int i = 0; i < styles.Count(); ++i)
        FCBSchnitt->AddItem(styles.Get(i), qintptr(reinterpret_cast<std::intptr_t>(styles.GetObject(i))));
    if (!FLoading) {
        int style = kept;
        if (SelectStyle(kept))
            style = GetSelectedStyle();
        FSheetFont->SetBold(style & 1);
        FSheetFont->SetItalic(style & 2);
    }
    UpdatePreviewFont();
}

void TDlgLayoutBlatt::StyleChanged()
{
    if (FLoading)
        return;
    const int style = GetSelectedStyle();
    FSheetFont->SetBold(style & 1);
    FSheetFont->SetItalic(style & 2);
    UpdatePreviewFont();
}

void TDlgLayoutBlatt::ColourChanged()
{
    FSheetFont->Color = FCBSchriftFarbe->GetARGB();
    UpdatePreviewFont();
}

void TDlgLayoutBlatt::UpdatePreviewFont()
{
    QFont font;
    TColor colour = 0;
    FSheetFont->AssignToFont(font, colour);
    FPnVorschau->setFont(font);
    QPalette palette = FPnVorschau->palette();
    palette.setColor(QPalette::WindowText, QColorOf(colour));
    FPnVorschau->setPalette(palette);
    SetContrastBackground(FPnVorschau);
}

void TDlgLayoutBlatt::ChooseFont()
{
    if (ChooseFontProc && ChooseFontProc(this, QStringLiteral("Generelle Schrift auswählen:"), *FSheetFont))
        ShowFontControls();
}

void TDlgLayoutBlatt::ChooseColour(QObject*, TColor& colour, std::uint8_t& alpha, bool& changed)
{
    changed = ChooseColourProc && ChooseColourProc(this, colour, alpha);
}

// ---------------------------------------------------------------------------------------------
// Counter checks

bool TDlgLayoutBlatt::CheckCounter(int i)
{
    const TCounterControls& c = FCounters.at(size_t(i));
    const qint64 start = c.Start->Value();
    const qint64 step = c.Step->Value();
    const qint64 end = c.End->Value();
    // No end at all is checked first: an empty end never warns, whatever the step.
    if (end == CounterNoEnd || step == 0 || end == 0)
        return true;
    if ((step > 0 && end > start + step) || (step < 0 && end < start + step))
        return true;
    TExtDialog dialog(this);
    dialog.SetTitle(QStringLiteral("Warnung!"));
    dialog.SetDialogType(mtWarning);
    dialog.SetInfo({QStringLiteral("Bei %s:"),
                    QStringLiteral("Bei einem Startwert von %d und einer Schrittweite von %d"),
                    QStringLiteral("wird der Endwert von %d nie erreicht, d.h. der Zähler"),
                    QStringLiteral("bleibt auf dem Startwert stehen."), QString(),
                    QStringLiteral("Wollen Sie die Einstellungen trotzdem übernehmen?")});
    dialog.SetBtnSystem({mbYes, mbNo});
    dialog.SetBtnDefault(2);
    if (dialog.ExecuteFmt({QString::fromUtf8(CounterNames[i]), int(start), int(step), int(end)}) == mrYes)
        return true;
    FPCZaehler->setCurrentIndex(i);
    c.End->Edit()->setFocus();
    return false;
}
