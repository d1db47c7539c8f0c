// The layout sheet dialog's lower half: cut marks and lines, printer, label contents, bleed,
// rotation, last-row rule, print date with the month pop-up, general font, copies and counters;
// their values for a new layout, loading and storing, and the counter checks.
#include "dialogs/TWK_LayoutBlattDlg.h"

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
#include "dialogs/DatumMonatDlg.h"
#include "dialogs/GapCaption.h"
#include "dialogs/SheetDlgTools.h"
#include "document/LayoutBlatt.h"
#include "drawing/FontLists.h"
#include "editor/ZanPrinters.h"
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
    SBSchnittmarken = new TImgSpeedBtn(group);
    SBSchnittlinien = new TImgSpeedBtn(group);
    const std::pair<TImgSpeedBtn*, const char*> toggles[] = {{SBSchnittmarken, "Schnittmarken"},
                                                            {SBSchnittlinien, "Schnittlinien"}};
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

    GBLinien = new TZanGroupBox(QStringLiteral("Linien:"), group);
    GBLinien->setObjectName(QStringLiteral("GBLinien"));
    auto* lines = new QHBoxLayout(GBLinien);
    FILinienDicke = NewFloatInput(this, "FILinienDicke", 0.1, 2.0, 0.1, 1);
    lines->addWidget(new TGapCaption(QStringLiteral("Dicke:                    mm"), FILinienDicke, GBLinien));
    lines->addWidget(new QLabel(QStringLiteral("Farbe:"), GBLinien));
    CBLinienFarbe = new TZanColorBox(GBLinien);
    CBLinienFarbe->setObjectName(QStringLiteral("CBLinienFarbe"));
    CBLinienFarbe->setFixedSize(60, 22);
    CBLinienFarbe->OnBtnClick = [this](QObject* box, TColor& c, std::uint8_t& a, bool& changed) {
        ChooseColour(box, c, a, changed);
    };
    lines->addWidget(CBLinienFarbe);
    layout->addWidget(GBLinien);

    layout->addWidget(new QLabel(QStringLiteral("Bevorzugter Drucker:"), group));
    CBDrucker = new TMyComboBox(group);
    CBDrucker->setObjectName(QStringLiteral("CBDrucker"));
    CBDrucker->SetStyle(csDropDownList);
    layout->addWidget(CBDrucker);
    layout->addWidget(new QLabel(QStringLiteral("Etiketteninhalte:"), group));
    CBInhalte = new TMyComboBox(group);
    CBInhalte->setObjectName(QStringLiteral("CBInhalte"));
    CBInhalte->SetStyle(csDropDownList);
    CBInhalte->addItems({QStringLiteral("Gleiche Inhalte"), QStringLiteral("Seriendruck"), QStringLiteral("Video-Etiketten")});
    layout->addWidget(CBInhalte);
    layout->addStretch(1);
    return group;
}

QWidget* TDlgLayoutBlatt::BuildOptionPages()
{
    PCOptionen = new QTabWidget(this);
    PCOptionen->setObjectName(QStringLiteral("PCOptionen"));
    PCOptionen->addTab(BuildOptionsPage(), QStringLiteral("Optionen"));
    PCOptionen->addTab(BuildDatePage(), QStringLiteral("Druckdatum"));
    PCOptionen->addTab(BuildFontPage(), QStringLiteral("Generelle Schrift"));
    return PCOptionen;
}

QWidget* TDlgLayoutBlatt::BuildOptionsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(page);
    auto* bleed = new QGridLayout;
    bleed->addWidget(new QLabel(QStringLiteral("Falls es der Platz zum Blattrand bzw. zum Nachbaretikett\r\nzulässt, die "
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
    CBKippen = new TMyCheckBox(QStringLiteral("Etikettenblatt um 90° kippen."), page);
    CBKippen->setObjectName(QStringLiteral("CBKippen"));
    layout->addWidget(CBKippen);
    CBLetzteReihe = new TMyCheckBox(QStringLiteral("Die letzte Etikettenreihe nicht verwenden,"), page);
    CBLetzteReihe->setObjectName(QStringLiteral("CBLetzteReihe"));
    connect(CBLetzteReihe, &TMyCheckBox::OnClick, this, [this] { PnLetzteReihe->SetEnabled(CBLetzteReihe->Checked()); });
    layout->addWidget(CBLetzteReihe);
    PnLetzteReihe = new TZanPanel(page);
    PnLetzteReihe->setObjectName(QStringLiteral("PnLetzteReihe"));
    PnLetzteReihe->SetBevelOuter(bvNone);
    auto* rule = new QVBoxLayout(PnLetzteReihe);
    rule->setContentsMargins(16, 0, 0, 0);
    IIProzent = NewIntInput(PnLetzteReihe, "IIProzent", 5, 75);
    rule->addWidget(new TGapCaption(QStringLiteral("wenn mehr als                 % der Etikettenhöhe"), IIProzent,
                                    PnLetzteReihe));
    rule->addWidget(new QLabel(QStringLiteral("im unbedruckbaren Bereich des Blattes liegt."), PnLetzteReihe));
    layout->addWidget(PnLetzteReihe);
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
    LAktDatum = new TInfoLabel(page);
    LAktDatum->setObjectName(QStringLiteral("LAktDatum"));
    LAktDatum->SetAutoSize(false);
    LAktDatum->setFixedSize(110, 19);
    current->addWidget(LAktDatum);
    current->addStretch(1);
    layout->addLayout(current);

    RBDatumHeute = new TMyRadioButton(QStringLiteral("Wie Tagesdatum"), page);
    RBDatumVersatz = new TMyRadioButton(QStringLiteral("Tagesdatum verändert um folgende Werte:"), page);
    RBDatumFest = new TMyRadioButton(QStringLiteral("Entspricht dem folgenden Datum:"), page);
    RBDatumHeute->setObjectName(QStringLiteral("RBDatumHeute"));
    RBDatumVersatz->setObjectName(QStringLiteral("RBDatumVersatz"));
    RBDatumFest->setObjectName(QStringLiteral("RBDatumFest"));
    for (TMyRadioButton* b : {RBDatumHeute, RBDatumVersatz, RBDatumFest})
        connect(b, &TMyRadioButton::OnClick, this, [this] { DateModeChosen(); });
    layout->addWidget(RBDatumHeute);
    layout->addWidget(RBDatumVersatz);

    PnDatumVersatz = new TZanPanel(page);
    PnDatumVersatz->setObjectName(QStringLiteral("PnDatumVersatz"));
    PnDatumVersatz->SetBevelOuter(bvNone);
    auto* offsets = new QGridLayout(PnDatumVersatz);
    offsets->setContentsMargins(16, 0, 0, 0);
    const struct {
        const char* caption;
        const char* name;
        int limit;
    } ranges[4] = {{"Tage:", "IITage", 30}, {"Wochen:", "IIWochen", 100}, {"Monate:", "IIMonate", 24}, {"Jahre:", "IIJahre", 50}};
    for (int i = 0; i < 4; ++i) {
        TIntInput* input = NewIntInput(PnDatumVersatz, ranges[i].name, -ranges[i].limit, ranges[i].limit);
        connect(input, &TCustomInput::OnChangeValue, this, [this] { ShowPrintDate(); });
        offsets->addWidget(new QLabel(QString::fromUtf8(ranges[i].caption), PnDatumVersatz), i / 2, (i % 2) * 2);
        offsets->addWidget(input, i / 2, (i % 2) * 2 + 1);
        FOffsets[size_t(i)] = input;
    }
    layout->addWidget(PnDatumVersatz);
    layout->addWidget(RBDatumFest);

    PnDatumFest = new TZanPanel(page);
    PnDatumFest->setObjectName(QStringLiteral("PnDatumFest"));
    PnDatumFest->SetBevelOuter(bvNone);
    auto* fixed = new QHBoxLayout(PnDatumFest);
    fixed->setContentsMargins(16, 0, 0, 0);
    DEDatum = new QDateEdit(PnDatumFest);
    DEDatum->setObjectName(QStringLiteral("DEDatum"));
    DEDatum->setCalendarPopup(false);
    DEDatum->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    DEDatum->setDisplayFormat(FormatSettings.ShortDateFormat);
    connect(DEDatum, &QDateEdit::dateChanged, this, [this] { ShowPrintDate(); });
    auto* month = new TImgSpeedBtn(PnDatumFest);
    month->setObjectName(QStringLiteral("SBMonat"));
    month->SetFlat(true);
    month->SetCaption(QStringLiteral("..."));
    month->SetAutoSize(true);
    connect(month, &TCustomSpeedBtn::OnClick, this, [this] { ShowMonthPopup(); });
    fixed->addWidget(DEDatum);
    fixed->addWidget(month);
    fixed->addStretch(1);
    layout->addWidget(PnDatumFest);
    layout->addStretch(1);
    return page;
}

QWidget* TDlgLayoutBlatt::BuildFontPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Schrift"));
    auto* grid = new QGridLayout(page);
    CBSchriftart = new TDataComboBox(page);
    CBSchriftart->setObjectName(QStringLiteral("CBSchriftart"));
    CBSchriftart->SetStyle(csOwnerDrawFixed);
    CBSchriftart->SetItemHeight(16);
    CBSchriftart->setMaxVisibleItems(12);
    for (const QString& family : GetFontList())
        CBSchriftart->AddItem(family);
    connect(CBSchriftart, &TMyComboBox::OnSelect, this, [this] { FamilyChanged(); });
    CBSchnitt = new TDataComboBox(page);
    CBSchnitt->setObjectName(QStringLiteral("CBSchnitt"));
    CBSchnitt->SetStyle(csOwnerDrawFixed);
    CBSchnitt->SetItemHeight(16);
    connect(CBSchnitt, &TMyComboBox::OnSelect, this, [this] { StyleChanged(); });
    FISchriftGroesse = NewFloatInput(this, "FISchriftGroesse", 4, 72, 1, 1);
    connect(FISchriftGroesse, &TCustomInput::OnChangeValue, this, [this] {
        FSheetFont->Size = float(FISchriftGroesse->Value());
        UpdatePreviewFont();
    });
    CBSchriftFarbe = new TZanColorBox(page);
    CBSchriftFarbe->setObjectName(QStringLiteral("CBSchriftFarbe"));
    CBSchriftFarbe->setFixedSize(60, 22);
    CBSchriftFarbe->OnBtnClick = [this](QObject* box, TColor& c, std::uint8_t& a, bool& changed) {
        ChooseColour(box, c, a, changed);
    };
    connect(CBSchriftFarbe, &TZanColorBox::OnChanged, this, [this] { ColourChanged(); });
    auto* fontButton = NewSheetButton(page, "BtnSchrift", QString(), bkFont);
    fontButton->setMinimumWidth(30);
    connect(fontButton, &QPushButton::clicked, this, [this] { ChooseFont(); });
    PnVorschau = new QLabel(QStringLiteral("AaBbCc ÄäÖöÜüß 01234"), page);
    PnVorschau->setObjectName(QStringLiteral("PnVorschau"));
    PnVorschau->setAlignment(Qt::AlignCenter);
    PnVorschau->setAutoFillBackground(true);
    PnVorschau->setFrameShape(QFrame::Panel);
    PnVorschau->setFrameShadow(QFrame::Sunken);
    PnVorschau->setMinimumHeight(48);

    grid->addWidget(new QLabel(QStringLiteral("Schriftart:"), page), 0, 0);
    grid->addWidget(CBSchriftart, 0, 1, 1, 3);
    grid->addWidget(fontButton, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Schnitt:"), page), 1, 0);
    grid->addWidget(CBSchnitt, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Größe:"), page), 1, 2);
    grid->addWidget(FISchriftGroesse, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Farbe:"), page), 2, 0);
    grid->addWidget(CBSchriftFarbe, 2, 1);
    grid->addWidget(PnVorschau, 3, 0, 1, 5);
    return page;
}

QWidget* TDlgLayoutBlatt::BuildCounterPages()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("Anzahl inhaltsgleicher Etiketten:"), box));
    IIAnzahl = NewIntInput(box, "IIAnzahl", 1, 100);
    copies->addWidget(IIAnzahl);
    layout->addLayout(copies);

    PCZaehler = new QTabWidget(box);
    PCZaehler->setObjectName(QStringLiteral("PCZaehler"));
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(PCZaehler);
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
        PCZaehler->addTab(page, QString::fromUtf8(CounterNames[i]));
    }
    layout->addWidget(PCZaehler);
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
    CBDrucker->addItems(printers);
    CBDrucker->SetText(current);

    PCOptionen->setCurrentIndex(0);
    FSheetFont->SetDefault();
    FSheetFont->SetName(QStringLiteral("Arial"));
    FSheetFont->Size = 10;
    FSheetFont->Style = 0;
    FSheetFont->Color = 0xFF000000;
    CBKippen->SetChecked(false);
    CBLetzteReihe->SetChecked(true);
    IIProzent->SetValue(15);
    PnLetzteReihe->SetEnabled(true);
    FIAnschnitt->SetValue(0);
    DEDatum->setDate(Today());
    RBDatumHeute->SetChecked(true);
    PnDatumVersatz->SetEnabled(false);
    PnDatumFest->SetEnabled(false);
    for (TIntInput* input : FOffsets)
        input->SetValue(0);
    CBInhalte->SetItemIndex(pkGleicheInhalte);
    SBSchnittmarken->SetDown(false);
    SBSchnittlinien->SetDown(false);
    FILinienDicke->SetValue(0.5);
    CBLinienFarbe->SetARGB(0xFF808080);
    for (TCounterControls& c : FCounters) {
        c.Start->SetValue(1);
        c.End->SetValue(CounterNoEnd);
        c.Step->SetValue(0);
        c.Value->SetValue(1);
    }
    IIAnzahl->SetValue(1);
    GBLinien->SetEnabled(false);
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
    CBDrucker->addItems(printers);
    CBDrucker->SetText(s.PrinterName);

    FSheetFont->Assign(s.Font());
    CBKippen->SetChecked(s.Rotated);
    CBLetzteReihe->SetChecked(s.LastRowRule);
    IIProzent->SetValue(int(std::lround(s.LastRowPercent)));
    PnLetzteReihe->SetEnabled(s.LastRowRule);
    FIAnschnitt->SetValue(s.Bleed / 10);
    const int offsets[4] = {s.OffsetDays, s.OffsetWeeks, s.OffsetMonths, s.OffsetYears};
    for (size_t i = 0; i < 4; ++i)
        FOffsets[i]->SetValue(offsets[i]);
    CBInhalte->SetItemIndex(std::clamp(s.PrintKind, 0, 2));
    SBSchnittmarken->SetDown(s.CutMarks);
    SBSchnittlinien->SetDown(s.CutLines && !s.CutMarks);
    FILinienDicke->SetValue(s.CutLineWidth / 10);
    CBLinienFarbe->SetARGB(s.CutLineColor);
    for (size_t i = 0; i < 4; ++i) {
        const TLayoutCounter& k = s.Counters[i];
        TCounterControls& c = FCounters[i];
        c.Start->SetValue(k.Start);
        c.End->SetValue(k.End);
        c.Step->SetValue(k.Step);
        c.Value->SetValue(k.Value);
        c.Keep->SetChecked(k.Keep);
    }
    IIAnzahl->SetValue(s.Copies);
    (s.DateMode == pdVersatz ? RBDatumVersatz : s.DateMode == pdFest ? RBDatumFest : RBDatumHeute)->SetChecked(true);
    int year = 0, month = 0, day = 0, msec = 0;
    DEDatum->setDate(DateTimeValueToDate(s.FixedDate, year, month, day, msec) ? QDate(year, month, day) : Today());
    PnDatumVersatz->SetEnabled(s.DateMode == pdVersatz);
    PnDatumFest->SetEnabled(s.DateMode == pdFest);
    GBLinien->SetEnabled(SBSchnittmarken->Down() || SBSchnittlinien->Down());
    ShowPrintDate();
}

void TDlgLayoutBlatt::ShowFontControls()
{
    FLoading = true;
    // A face the system knows by another name ("Arial") is offered under its own name.
    const QString name = FSheetFont->GetName();
    if (!name.isEmpty() && CBSchriftart->findText(name) < 0) {
        int at = 0;
        while (at < CBSchriftart->ItemCount() && QString::compare(CBSchriftart->ItemString(at), name, Qt::CaseInsensitive) < 0)
            ++at;
        CBSchriftart->InsertItem(at, name);
    }
    CBSchriftart->SetText(name);
    FamilyChanged();
    UpdatePreviewFont();
    SelectStyle(FSheetFont->Style);
    FISchriftGroesse->SetValue(FSheetFont->Size);
    CBSchriftFarbe->SetARGB(FSheetFont->Color);
    FLoading = false;
    UpdatePreviewFont();
}

void TDlgLayoutBlatt::StoreSettings()
{
    TLayoutBlatt& s = FSheet;
    s.Font().Assign(*FSheetFont);
    s.Rotated = CBKippen->Checked();
    s.LastRowRule = CBLetzteReihe->Checked();
    s.LastRowPercent = float(IIProzent->Value());
    s.Bleed = float(FIAnschnitt->Value() * 10);
    s.OffsetDays = FOffsets[0]->Value();
    s.OffsetWeeks = FOffsets[1]->Value();
    s.OffsetMonths = FOffsets[2]->Value();
    s.OffsetYears = FOffsets[3]->Value();
    s.PrintKind = std::max(0, CBInhalte->ItemIndex());
    s.PrinterName = CBDrucker->Text();
    s.CutMarks = SBSchnittmarken->Down();
    s.CutLines = SBSchnittlinien->Down();
    s.CutLineWidth = float(FILinienDicke->Value() * 10);
    s.CutLineColor = CBLinienFarbe->GetARGB();
    s.DateMode = RBDatumVersatz->Checked() ? pdVersatz : RBDatumFest->Checked() ? pdFest : pdJetzt;
    const QDate fixed = DEDatum->date();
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
    s.Copies = IIAnzahl->Value();
}

// ---------------------------------------------------------------------------------------------
// Reactions

void TDlgLayoutBlatt::CutToggled(TImgSpeedBtn*)
{
    GBLinien->SetEnabled(SBSchnittmarken->Down() || SBSchnittlinien->Down());
}

void TDlgLayoutBlatt::DateModeChosen()
{
    PnDatumVersatz->SetEnabled(RBDatumVersatz->Checked());
    PnDatumFest->SetEnabled(RBDatumFest->Checked());
    ShowPrintDate();
}

QDate TDlgLayoutBlatt::PrintDate() const
{
    if (RBDatumFest->Checked())
        return DEDatum->date();
    const QDate today = Today();
    if (!RBDatumVersatz->Checked())
        return today;
    const QDate date =
        OffsetPrintDate(today, FOffsets[0]->Value(), FOffsets[1]->Value(), FOffsets[2]->Value(), FOffsets[3]->Value());
    return date.isValid() ? date : today;
}

void TDlgLayoutBlatt::ShowPrintDate()
{
    LAktDatum->SetCaption(FormatSettings.Locale.toString(PrintDate(), FormatSettings.ShortDateFormat));
}

bool TDlgLayoutBlatt::ShowMonthPopup()
{
    TDlgDatumMonat popup;
    popup.move(DEDatum->mapToGlobal(QPoint(0, 0)));
    popup.SetDate(DEDatum->date());
    const bool chosen = ShowModalForm(popup) == mrOk;
    if (chosen)
        DEDatum->setDate(popup.Date());
    // The picker's change runs in both cases.
    ShowPrintDate();
    return chosen;
}

int TDlgLayoutBlatt::GetSelectedStyle() const
{
    const int index = CBSchnitt->ItemIndex();
    if (index < 0)
        return 0;
    return int(CBSchnitt->ItemObject(index)) & 3;
}

bool TDlgLayoutBlatt::SelectStyle(int style)
{
    const int wanted = style & 3;
    auto indexOf = [this](int s) {
        for (int i = 0; i < CBSchnitt->ItemCount(); ++i)
            if ((int(CBSchnitt->ItemObject(i)) & 3) == s)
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
    CBSchnitt->SetItemIndex(CBSchnitt->ItemCount() > 0 ? index : -1);
    // A style the family lacks falls back as well: the entry chosen is not the style wanted.
    return fellBack || GetSelectedStyle() != wanted;
}

void TDlgLayoutBlatt::FamilyChanged()
{
    const int kept = GetSelectedStyle();
    const QString name = CBSchriftart->Text();
    if (!name.isEmpty())
        FSheetFont->SetName(name);
    TStringList styles;
    ListFontStyles(FSheetFont->GetName(), styles);
    CBSchnitt->ClearItems();
    for (int i = 0; i < styles.Count(); ++i)
        CBSchnitt->AddItem(styles.Get(i), qintptr(reinterpret_cast<std::intptr_t>(styles.GetObject(i))));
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
    FSheetFont->Color = CBSchriftFarbe->GetARGB();
    UpdatePreviewFont();
}

void TDlgLayoutBlatt::UpdatePreviewFont()
{
    QFont font;
    TColor colour = 0;
    FSheetFont->AssignToFont(font, colour);
    PnVorschau->setFont(font);
    QPalette palette = PnVorschau->palette();
    palette.setColor(QPalette::WindowText, QColorOf(colour));
    PnVorschau->setPalette(palette);
    SetContrastBackground(PnVorschau);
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
    dialog.SetInfo({QStringLiteral("Bei %s:"), QStringLiteral("Bei einem Startwert von %d und einer Schrittweite von %d"),
                    QStringLiteral("wird der Endwert von %d nie erreicht, d.h. der Zähler"),
                    QStringLiteral("bleibt auf dem Startwert stehen."), QString(),
                    QStringLiteral("Wollen Sie die Einstellungen trotzdem übernehmen?")});
    dialog.SetBtnSystem({mbYes, mbNo});
    dialog.SetBtnDefault(2);
    if (dialog.ExecuteFmt({QString::fromUtf8(CounterNames[i]), int(start), int(step), int(end)}) == mrYes)
        return true;
    PCZaehler->setCurrentIndex(i);
    c.End->Edit()->setFocus();
    return false;
}
