// The print dialog: modes, numbers, record range, cut options, counters and the counts.
#include "editor/print/TWK_DruckenDlg.h"

#include "base/GermanNumbers.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/ZanColorBox.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutBlatt.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "text/AutoText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

int PrintSameContentLabels = 1;

std::function<bool(QWidget*, QStringList&)> TDlgDrucken::ChooseCassettes;
std::function<void(QWidget*)> TDlgDrucken::SerialOptions;
std::function<void(TDlgDrucken&)> TDlgDrucken::OnShow;

namespace {

const char* const CounterNames[] = {"Zähler A", "Zähler B", "Zähler C", "Zähler D"};

TIntInput* NewIntInput(QWidget* parent, int min, int max)
{
    auto* input = new TIntInput(parent);
    input->SetMin(min);
    input->SetMax(max);
    return input;
}

// A caption and its control side by side.
QHBoxLayout* Labelled(const QString& caption, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    // The inputs and the colour box have their size from construction, not a size hint.
    if (!control->sizeHint().isValid())
        control->setMinimumSize(control->size());
    row->addWidget(control);
    row->addStretch();
    return row;
}

// The one decimal of the sheet count, in the program's German number format.
QString OneDecimal(double value)
{
    return GermanNumbers::Format(value, 1);
}

// The serial-print source's filtered record count (0 without a source).
int FilteredRecords()
{
    return SeriendruckInfo ? SeriendruckInfo->GetFilteredCount() : 0;
}

} // namespace

TPrintCounts ComputePrintCounts(int labels, int copies, int usablePerSheet)
{
    TPrintCounts counts;
    counts.OkEnabled = labels > 0;
    counts.Total = labels > 0 ? labels * std::max(copies, 1) : 0;
    counts.LabelText = QString::number(counts.Total);
    if (labels > 0 && usablePerSheet > 0) {
        counts.Sheets = counts.Total / usablePerSheet + (counts.Total % usablePerSheet != 0 ? 1 : 0);
        counts.SheetText = OneDecimal(double(counts.Total) / usablePerSheet);
    } else {
        counts.SheetText = QStringLiteral("0");
    }
    return counts;
}

int AddSheetOfLabels(int count, int usablePerSheet)
{
    if (usablePerSheet <= 0)
        return count;
    return (count / usablePerSheet + 1) * usablePerSheet;
}

QStringList CounterWarningLines(int counter, int start, int step, int end)
{
    return {QStringLiteral("Bei %1:").arg(QString::fromUtf8(CounterNames[counter])),
            QStringLiteral("Bei einem Startwert von %1 und einer Schrittweite von %2").arg(start).arg(step),
            QStringLiteral("wird der Endwert von %1 nie erreicht, d.h. der Zähler").arg(end),
            QStringLiteral("bleibt auf dem Startwert stehen."),
            QString(),
            QStringLiteral("Wollen Sie trotzdem drucken?")};
}

// --- building ---------------------------------------------------------------------------------

TDlgDrucken::TDlgDrucken(TLayoutBlatt& sheet, bool serialAvailable, bool dataPageActive, bool videoPossible,
                         QWidget* parent)
    : QDialog(parent), FSheet(sheet)
{
    setWindowTitle(QStringLiteral("Drucken ..."));
    AskContinue = [this](const QStringList& lines) {
        TExtDialog question(this);
        question.SetTitle(QStringLiteral("Warnung!"));
        question.SetDialogType(mtWarning);
        question.SetInfo(lines);
        question.SetBtnSystem({mbYes, mbNo});
        question.SetBtnDefault(2);
        return question.Execute() == mrYes;
    };

    auto* layout = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Der Druck erfolgt auf: ")));
    FPrinterName = new QLabel(this);
    printerRow->addWidget(FPrinterName, 1);
    auto* printerButton = new QPushButton(QStringLiteral("Drucker ..."), this);
    connect(printerButton, &QPushButton::clicked, this, [this] { ChangePrinter(); });
    printerRow->addWidget(printerButton);
    layout->addLayout(printerRow);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildModes(serialAvailable, videoPossible));
    left->addWidget(BuildOptions());
    body->addLayout(left);
    auto* counters = new QGridLayout;
    for (int i = 0; i < 4; ++i)
        counters->addWidget(BuildCounter(i), i / 2, i % 2);
    counters->addWidget(new QLabel(QStringLiteral("* Ein leeres Endwertfeld bedeutet keine Begrenzung.")), 2, 0, 1, 2);
    body->addLayout(counters);
    layout->addLayout(body);

    auto* countRow = new QHBoxLayout;
    FLabelCount = new QLabel(this);
    FSheetCount = new QLabel(this);
    countRow->addWidget(new QLabel(QStringLiteral("Es werden ")));
    countRow->addWidget(FLabelCount);
    countRow->addWidget(new QLabel(QStringLiteral("Etiketten bedruckt, diese entspricht (ca.) ")));
    countRow->addWidget(FSheetCount);
    countRow->addWidget(new QLabel(QStringLiteral("Blättern.")));
    countRow->addStretch();
    layout->addLayout(countRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FOk->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("Abbruch"), this);
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    SetHelpContext(this, 5010);
    connect(help, &QPushButton::clicked, this, [] { ApplicationHelpContext(5010); });
    connect(FOk, &QPushButton::clicked, this, &TDlgDrucken::accept);
    connect(FCancel, &QPushButton::clicked, this, &TDlgDrucken::reject);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    for (TIntInput* input : {FLabels, FCopies, FFrom, FTo})
        input->SetCancelButton(FCancel);
    FWidth->SetCancelButton(FCancel);

    LoadValues(dataPageActive, serialAvailable, videoPossible);
}

TDlgDrucken::~TDlgDrucken() = default;

QWidget* TDlgDrucken::BuildModes(bool serialAvailable, bool videoPossible)
{
    auto* box = new QGroupBox(this);
    auto* layout = new QVBoxLayout(box);

    FSame = new QRadioButton(QStringLiteral("Gleicher Inhalt:"), box);
    FSamePanel = new QWidget(box);
    auto* same = new QHBoxLayout(FSamePanel);
    FLabels = NewIntInput(FSamePanel, 1, 1000000);
    WireRangeError(FLabels);
    FAddSheet = new QToolButton(FSamePanel);
    FAddSheet->setText(QStringLiteral("+"));
    FAddSheet->setToolTip(QStringLiteral("Erhöht den Wert auf bzw. um\ndie Anzahl der Etiketten pro Blatt "));
    same->addWidget(new QLabel(QStringLiteral("Anzahl der gewünschten Etiketten:")));
    same->addWidget(FLabels);
    same->addWidget(FAddSheet);
    connect(FAddSheet, &QToolButton::clicked, this, [this] {
        FLabels->SetValue(AddSheetOfLabels(FLabels->Value(), FSheet.GetUsableLabelCount()));
        UpdateCounts();
    });
    connect(FLabels, &TCustomInput::OnChangeValue, this, [this] { UpdateCounts(); });

    FSerial = new QRadioButton(QStringLiteral("Seriendruck:"), box);
    FSerial->setEnabled(serialAvailable);
    FSerialPanel = new QWidget(box);
    auto* serial = new QVBoxLayout(FSerialPanel);
    FAllRecords = new QRadioButton(QStringLiteral("Alle (gefilterten) Datensätze verwenden"), FSerialPanel);
    FRange =
        new QRadioButton(QStringLiteral("Nur die folgenden, ggf. gefil-\nterten Datensätze verwenden:"), FSerialPanel);
    FRangePanel = new QWidget(FSerialPanel);
    auto* range = new QHBoxLayout(FRangePanel);
    FFrom = NewIntInput(FRangePanel, 0, 0);
    FTo = NewIntInput(FRangePanel, 0, 0);
    FFrom->SetAutoRange(true);
    FTo->SetAutoRange(true);
    range->addLayout(Labelled(QStringLiteral("Von:"), FFrom));
    range->addLayout(Labelled(QStringLiteral("bis:"), FTo));
    FOptions = new QPushButton(QStringLiteral("Optionen ..."), FSerialPanel);
    FOptions->setEnabled(bool(SerialOptions));
    serial->addWidget(FAllRecords);
    serial->addWidget(FRange);
    serial->addWidget(FRangePanel);
    serial->addWidget(FOptions, 0, Qt::AlignRight);
    connect(FAllRecords, &QRadioButton::toggled, this, [this] {
        EnablePanels();
        UpdateCounts();
    });
    connect(FFrom, &TCustomInput::OnChangeValue, this, [this] { FromChanged(); });
    connect(FTo, &TCustomInput::OnChangeValue, this, [this] { ToChanged(); });
    connect(FOptions, &QPushButton::clicked, this, [this] { ShowSerialOptions(); });

    FVideo = new QRadioButton(QStringLiteral("Video-Etiketten:"), box);
    FVideo->setEnabled(videoPossible);
    FVideoPanel = new QWidget(box);
    auto* video = new QVBoxLayout(FVideoPanel);
    video->addWidget(new QLabel(QStringLiteral("Die Daten der folgende Kassetten werden ausgedruckt:")));
    FCassetteList = new QListWidget(FVideoPanel);
    FChooseCassettes = new QPushButton(QStringLiteral("Kassetten auswählen  ..."), FVideoPanel);
    FChooseCassettes->setEnabled(bool(ChooseCassettes));
    video->addWidget(FCassetteList);
    video->addWidget(FChooseCassettes, 0, Qt::AlignRight);
    connect(FChooseCassettes, &QPushButton::clicked, this, [this] { ChooseCassetteList(); });

    for (QRadioButton* radio : {FSame, FSerial, FVideo})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            EnablePanels();
            UpdateCounts();
        });
    layout->addWidget(FSame);
    layout->addWidget(FSamePanel);
    layout->addWidget(FSerial);
    layout->addWidget(FSerialPanel);
    layout->addWidget(FVideo);
    layout->addWidget(FVideoPanel);
    return box;
}

QWidget* TDlgDrucken::BuildOptions()
{
    auto* box = new QGroupBox(QStringLiteral("Druckoptionen:"), this);
    auto* layout = new QVBoxLayout(box);
    FCopies = NewIntInput(box, 1, 1000);
    WireRangeError(FCopies);
    connect(FCopies, &TCustomInput::OnChangeValue, this, [this] { UpdateCounts(); });
    layout->addLayout(Labelled(QStringLiteral("Angegebene Anzahl von inhaltsgleichen Etiketten: "), FCopies));

    auto* cuts = new QHBoxLayout;
    FCutMarks = new QToolButton(box);
    FCutLines = new QToolButton(box);
    for (QToolButton* button : {FCutMarks, FCutLines}) {
        button->setCheckable(true);
        connect(button, &QToolButton::toggled, this, [this, button](bool down) { CutButtonToggled(button, down); });
    }
    // The captions beside the buttons toggle them too.
    auto* marksCaption = new QPushButton(QStringLiteral("Schnittmarken"), box);
    auto* linesCaption = new QPushButton(QStringLiteral("Schnittlinien"), box);
    for (QPushButton* caption : {marksCaption, linesCaption})
        caption->setFlat(true);
    connect(marksCaption, &QPushButton::clicked, FCutMarks, &QToolButton::toggle);
    connect(linesCaption, &QPushButton::clicked, FCutLines, &QToolButton::toggle);
    cuts->addWidget(FCutMarks);
    cuts->addWidget(marksCaption);
    cuts->addWidget(FCutLines);
    cuts->addWidget(linesCaption);
    cuts->addStretch();
    layout->addLayout(cuts);

    FLinePanel = new QGroupBox(QStringLiteral("Linien:"), box);
    auto* lines = new QHBoxLayout(FLinePanel);
    FWidth = new TFloatInput(FLinePanel);
    FWidth->SetMin(0.1);
    FWidth->SetMax(2.0);
    FWidth->SetIncrement(0.1);
    FWidth->SetPrecision(1);
    FWidth->OnRangeError = [this](QObject*, const QString& minValue, const QString& maxValue, const QString&) {
        RangeError(minValue, maxValue);
    };
    FColor = new TZanColorBox(FLinePanel);
    FColor->OnBtnClick = [this](QObject*, TColor& color, std::uint8_t& alpha, bool& changed) {
        // The colour dialog without the transparent choice.
        const QColor chosen = QColorDialog::getColor(QColor::fromRgba(FColor->GetARGB()), this);
        if (!chosen.isValid())
            return;
        color = TColor(RGBToColor(chosen.red(), chosen.green(), chosen.blue()));
        alpha = 255;
        changed = true;
    };
    lines->addLayout(Labelled(QStringLiteral("Dicke:"), FWidth));
    lines->addWidget(new QLabel(QStringLiteral("mm")));
    lines->addLayout(Labelled(QStringLiteral("Farbe:"), FColor));
    layout->addWidget(FLinePanel);
    return box;
}

QWidget* TDlgDrucken::BuildCounter(int counter)
{
    const QString title = QString::fromUtf8(CounterNames[counter]) + QStringLiteral(" (aktuelle Werte):");
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    TCounterParts& parts = FCounters[size_t(counter)];
    parts.Start = NewIntInput(box, 0, 100000);
    parts.End = NewIntInput(box, -100000, 100000);
    parts.End->SetBlankAllowed(true);
    parts.End->SetBlankIsMaxInt(true);
    parts.End->SetThousands(true);
    parts.Step = NewIntInput(box, -1000, 1000);
    parts.Current = NewIntInput(box, -100000, 100000);
    const QString captions[] = {QStringLiteral("Startwert:"), QStringLiteral("Endwert*:"),
                                QStringLiteral("Schrittweite:"), QStringLiteral("akt. Stand:")};
    TIntInput* inputs[] = {parts.Start, parts.End, parts.Step, parts.Current};
    for (int i = 0; i < 4; ++i) {
        WireRangeError(inputs[i]);
        grid->addWidget(new QLabel(captions[i]), i, 0);
        grid->addWidget(inputs[i], i, 1);
    }
    parts.SetToStart = new QPushButton(QStringLiteral("Aktuellen Stand auf\nStartwert setzen"), box);
    connect(parts.SetToStart, &QPushButton::clicked, this, [&parts] { parts.Current->SetValue(parts.Start->Value()); });
    grid->addWidget(parts.SetToStart, 4, 0, 1, 2);
    parts.Keep = new QCheckBox(QStringLiteral("Aktuellen Zählerstand nach Druck speichern."), box);
    grid->addWidget(parts.Keep, 5, 0, 1, 2);
    return box;
}

void TDlgDrucken::WireRangeError(TIntInput* input)
{
    input->OnRangeError = [this](QObject*, const QString& minValue, const QString& maxValue, const QString&) {
        RangeError(minValue, maxValue);
    };
}

void TDlgDrucken::RangeError(const QString& minValue, const QString& maxValue)
{
    ExtMessage(this, QStringLiteral("Fehlerhafter Wert!"), mtError,
               {QStringLiteral("Der eingegeben Wert muss"),
                QStringLiteral("zwischen %1 und %2 liegen!").arg(minValue, maxValue)});
}

// --- values -----------------------------------------------------------------------------------

void TDlgDrucken::LoadValues(bool dataPageActive, bool serialAvailable, bool videoPossible)
{
    FPrinterName->setText(HasCurrentPrinter() ? Printer().GetPrinterName() : QString());
    FSheet.CountLabels();
    FLabels->SetValue(PrintSameContentLabels);
    FCassettes = PrintSettings.Cassettes;

    auto rebuildRecords = [] {
        if (SeriendruckInfo)
            SeriendruckInfo->BuildRecordList();
    };
    int mode = pkGleicheInhalte;
    if (FSheet.PrintKind == pkSeriendruck) {
        if (serialAvailable) {
            rebuildRecords();
            mode = pkSeriendruck;
        } else if (dataPageActive && videoPossible) {
            mode = pkVideoEtiketten;
        }
    } else if (FSheet.PrintKind == pkVideoEtiketten) {
        if (videoPossible) {
            mode = pkVideoEtiketten;
        } else if (serialAvailable) {
            rebuildRecords();
            mode = pkSeriendruck;
        }
    }
    FAllRecords->setChecked(true);
    SetupRecordRange();
    FFrom->SetValue(FFrom->Min());
    FTo->SetValue(FTo->Max());
    SetupRecordRange(); // the hints of the values just set

    for (size_t i = 0; i < 4; ++i) {
        const TAutoTextCounter& c = AutoTextCounters[i];
        FCounters[i].Start->SetValue(c.Start);
        if (c.End == AutoTextNoEnd)
            FCounters[i].End->SetText(QString());
        else
            FCounters[i].End->SetValue(c.End);
        FCounters[i].Step->SetValue(c.Step);
        FCounters[i].Current->SetValue(c.Current);
        FCounters[i].Keep->setChecked(c.Keep);
    }
    FCutMarks->setChecked(FSheet.CutMarks);
    FCutLines->setChecked(FSheet.CutLines && !FSheet.CutMarks);
    FWidth->SetValue(std::clamp(double(FSheet.CutLineWidth) / 10, 0.1, 2.0));
    FColor->SetARGB(FSheet.CutLineColor);
    FCopies->SetValue(std::clamp(int(FSheet.Copies), 1, 1000));

    SetMode(mode);
    FillCassetteList();
    EnablePanels();
    UpdateCounts();
}

void TDlgDrucken::StoreValues()
{
    PrintSameContentLabels = FLabels->Value();
    PrintSettings.Copies = FCopies->Value();
    PrintSettings.Mode = Mode();
    if (FAllRecords->isChecked()) {
        PrintSettings.FirstRecord = 0;
        PrintSettings.LastRecord = FilteredRecords() - 1;
    } else {
        PrintSettings.FirstRecord = FFrom->Value() - 1;
        PrintSettings.LastRecord = FTo->Value() - 1;
    }
    PrintSettings.LabelCount = PrintSameContentLabels;
    PrintSettings.Cassettes = FCassettes;
    PrintSettings.CutMarks = FCutMarks->isChecked();
    PrintSettings.CutLines = FCutLines->isChecked();
    PrintSettings.LineWidth = float(FWidth->Value() * 10);
    PrintSettings.LineColor = FColor->GetARGB();
    for (size_t i = 0; i < 4; ++i) {
        TAutoTextCounter& c = AutoTextCounters[i];
        c.Start = FCounters[i].Start->Value();
        c.End = FCounters[i].End->Value();
        c.Step = FCounters[i].Step->Value();
        c.Current = FCounters[i].Current->Value();
        c.Keep = FCounters[i].Keep->isChecked();
    }
}

int TDlgDrucken::Mode() const
{
    if (FSerial->isChecked())
        return pkSeriendruck;
    if (FVideo->isChecked())
        return pkVideoEtiketten;
    return pkGleicheInhalte;
}

void TDlgDrucken::SetMode(int mode)
{
    (mode == pkSeriendruck ? FSerial : mode == pkVideoEtiketten ? FVideo : FSame)->setChecked(true);
    EnablePanels();
    UpdateCounts();
}

TIntInput* TDlgDrucken::CounterInput(int counter, int part) const
{
    const TCounterParts& parts = FCounters[size_t(counter)];
    TIntInput* inputs[] = {parts.Start, parts.End, parts.Step, parts.Current};
    return inputs[part];
}

QWidget* TDlgDrucken::CounterStartButton(int counter) const
{
    return FCounters[size_t(counter)].SetToStart;
}

void TDlgDrucken::EnablePanels()
{
    FSamePanel->setEnabled(FSame->isChecked());
    FSerialPanel->setEnabled(FSerial->isChecked());
    FVideoPanel->setEnabled(FVideo->isChecked());
    FRangePanel->setEnabled(FSerial->isChecked() && FRange->isChecked());
}

int TDlgDrucken::LabelsOfMode() const
{
    switch (Mode()) {
    case pkSeriendruck: return FAllRecords->isChecked() ? FilteredRecords() : FTo->Value() - FFrom->Value() + 1;
    case pkVideoEtiketten: return int(FCassettes.size());
    default: return FLabels->Value();
    }
}

void TDlgDrucken::UpdateCounts()
{
    if (!FLabelCount)
        return;
    const TPrintCounts counts = ComputePrintCounts(LabelsOfMode(), FCopies->Value(), FSheet.GetUsableLabelCount());
    FOk->setEnabled(counts.OkEnabled);
    FLabelCount->setText(counts.LabelText);
    FSheetCount->setText(counts.SheetText);
}

void TDlgDrucken::SetupRecordRange()
{
    const int records = FilteredRecords();
    for (TIntInput* input : {FFrom, FTo}) {
        input->SetMax(records);
        input->SetMin(records > 0 ? 1 : 0);
    }
    FFrom->setToolTip(SeriendruckInfo ? SeriendruckInfo->GetRecordSummary(FFrom->Value() - 1) : QString());
    FTo->setToolTip(SeriendruckInfo ? SeriendruckInfo->GetRecordSummary(FTo->Value() - 1) : QString());
}

void TDlgDrucken::FromChanged()
{
    if (FTo->Value() < FFrom->Value())
        FTo->SetValue(FFrom->Value());
    SetupRecordRange();
    UpdateCounts();
}

void TDlgDrucken::ToChanged()
{
    if (FFrom->Value() > FTo->Value())
        FFrom->SetValue(FTo->Value());
    SetupRecordRange();
    UpdateCounts();
}

void TDlgDrucken::CutButtonToggled(QToolButton* button, bool down)
{
    if (down) {
        QToolButton* other = button == FCutMarks ? FCutLines : FCutMarks;
        other->setChecked(false);
    }
    FLinePanel->setEnabled(FCutMarks->isChecked() || FCutLines->isChecked());
}

void TDlgDrucken::FillCassetteList()
{
    FCassetteList->clear();
    for (const QString& identifier : FCassettes)
        FCassetteList->addItem(CassetteIdentifierCaption(identifier));
}

void TDlgDrucken::ChooseCassetteList()
{
    if (!ChooseCassettes)
        return;
    QStringList chosen = FCassettes;
    if (!ChooseCassettes(this, chosen))
        return;
    FCassettes = chosen;
    FillCassetteList();
    UpdateCounts();
}

void TDlgDrucken::ShowSerialOptions()
{
    if (!SerialOptions)
        return;
    SerialOptions(this);
    if (SeriendruckInfo)
        SeriendruckInfo->BuildRecordList();
    SetupRecordRange();
    FillCassetteList();
    UpdateCounts();
}

void TDlgDrucken::ChangePrinter()
{
    TZanPrinterSetup setup;
    if (!setup.Execute(this))
        return;
    if (HasCurrentPrinter()) {
        Printer().SetOrientation(FSheet.PrintLandscape());
        FPrinterName->setText(Printer().GetPrinterName());
    }
    FSheet.CountLabels();
    UpdateCounts();
}

// --- closing ----------------------------------------------------------------------------------

bool TDlgDrucken::CheckCounters()
{
    for (int i = 0; i < 4; ++i) {
        const TCounterParts& parts = FCounters[size_t(i)];
        const int start = parts.Start->Value(), step = parts.Step->Value(), end = parts.End->Value();
        if (!CounterStepPassesEnd(start, step, end))
            continue;
        if (!AskContinue(CounterWarningLines(i, start, step, end))) {
            parts.End->Edit()->setFocus();
            return false;
        }
    }
    return true;
}

void TDlgDrucken::accept()
{
    if (!FOk->isEnabled() || !CheckCounters())
        return;
    StoreValues();
    QDialog::accept();
}

bool TDlgDrucken::Execute(TLayoutBlatt& sheet, bool serialAvailable, bool dataPageActive, bool videoPossible,
                          QWidget* parent)
{
    TDlgDrucken dialog(sheet, serialAvailable, dataPageActive, videoPossible, parent);
    if (OnShow)
        OnShow(dialog);
    return dialog.exec() == QDialog::Accepted;
}
