/*
 * Builds a five-tab dialog that composes an AutoText placeholder such as "{#A}" or "{!hh;mm}" and
 * shows an expanded preview of it. The controls' change signals run into Changed, which refreshes
 * the enabled states and then lets Compose build the text from the tab in front. FLoading mutes
 * that path while code sets controls itself. The caption of the format field holds the result:
 * Compose writes it, and Execute hands it to the caller on acceptance. One dialog instance is kept
 * between calls, so Execute resets it and presets it from the caller's text before each showing.
 */
#include "controls/AutoTextDlg.h"

#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "text/AutoText.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// Owns the kept dialog. It is empty until Instance is first called and again after FreeInstance.
std::unique_ptr<TDlgAutoText> KeptDialog;

// Indexed by tab position, so the order must match the addTab calls in the constructor. Both the
// context of each page and the help button read it.
constexpr int PageHelpContexts[5] = {112, 113, 114, 115, 122};

// The items of the combo boxes.
const QStringList DateValueItems = {QString(), QStringLiteral("Tag"), QStringLiteral("Monat"), QStringLiteral("Jahr")};
// Separators are looked up by text and not by index, so their order is free. The bracketed entries
// and "(ohne)" must stay spelled exactly as SeparatorText compares them, or they would be written
// literally into the placeholder.
const QStringList DateSeparatorItems = {QStringLiteral("."),     QStringLiteral("-"),     QStringLiteral("/"),
                                        QStringLiteral("|"),     QStringLiteral("[Std]"), QStringLiteral("[Lz]"),
                                        QStringLiteral("(ohne)")};
const QStringList TimeSeparatorItems = {QStringLiteral(":"),    QStringLiteral("/"),     QStringLiteral("\\"),
                                        QStringLiteral("|"),    QStringLiteral("-"),     QStringLiteral("[Std]"),
                                        QStringLiteral("[Lz]"), QStringLiteral("(ohne)")};
// The position carries the meaning here: ComposeWeek takes index 1 as the week and 2 as the year,
// and Reset selects by the same numbers. The empty entry at 0 leaves that part out.
const QStringList WeekValueItems = {QString(), QStringLiteral("Woche"), QStringLiteral("Jahr")};
// There is no "[Std]" entry, which is why ComposeWeek can pass an empty standard to SeparatorText.
const QStringList WeekSeparatorItems = {QStringLiteral("/"), QStringLiteral("|"), QStringLiteral("-"),
                                        QStringLiteral("[Lz]"), QStringLiteral("(ohne)")};

// Items are added in list order, so a combo's ItemIndex equals the position in the string list;
// the Compose methods rely on that. The parent owns the box.
TMyComboBox* NewCombo(QWidget* parent, const QStringList& items, const QRect& geometry)
{
    auto* box = new TMyComboBox(parent);
    box->SetStyle(csDropDownList);
    for (const QString& item : items)
        box->AddItem(item);
    box->setGeometry(geometry);
    return box;
}

QLabel* NewLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// The separator a date, time or week separator item writes.
QString SeparatorText(const QString& item, const QString& standard)
{
    // The standard differs by caller: "\" for dates, ";" for times. With "[Std]" a date therefore
    // becomes "T\M\JJ" and a time "hh;mm".
    if (item == QLatin1String("[Std]"))
        return standard;
    if (item == QLatin1String("[Lz]"))
        return QStringLiteral(" ");
    if (item == QLatin1String("(ohne)"))
        return QString();
    return item;
}

} // namespace

// An offset as written after a unit: nothing for 0, else the sign and the digits.
QString AutoTextOffset(int value)
{
    // A zero shift must leave no trace, so that an unshifted day is written "T" and not "T+0".
    if (value == 0)
        return QString();
    // QString::number writes no plus sign, so the sign is put in front by hand and the digits come
    // from the absolute value: 3 gives "+3", -5 gives "-5".
    return (value > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(std::abs(value));
}

TDlgAutoText::TDlgAutoText(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("AutoText einfügen ..."));
    SetHelpContext(this, 111);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(388, 408);

    // Tab order is a contract: CurrentPage casts the tab index to TPage, and PageHelpContexts is
    // indexed by it. Moving or inserting a tab means changing both as well.
    FPages = new QTabWidget(this);
    FPages->setGeometry(6, 6, 376, 272);
    FPages->addTab(BuildCounterPage(), QStringLiteral("Zähler"));
    FPages->addTab(BuildDatePage(), QStringLiteral("Datum"));
    FPages->addTab(BuildTimePage(), QStringLiteral("Uhrzeit"));
    FPages->addTab(BuildWeekPage(), QStringLiteral("Kalenderwoche"));
    FPages->addTab(BuildRandomPage(), QStringLiteral("Zufallszahl"));
    for (int i = 0; i < 5; ++i)
        SetHelpContext(FPages->widget(i), PageHelpContexts[i]);
    // Connected only after the tabs are in place, because adding the first tab already emits
    // currentChanged. Changed would then reach the format and preview fields before they are
    // created below.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { Changed(); });

    NewLabel(this, QStringLiteral("Format:"), QRect(10, 290, 70, 20));
    FTxtFormat = new TInfoLabel(this);
    FTxtFormat->setGeometry(82, 288, 298, 22);
    NewLabel(this, QStringLiteral("Vorschau:"), QRect(10, 318, 70, 20));
    FTxtVorschau = new TInfoLabel(this);
    FTxtVorschau->setGeometry(82, 316, 298, 22);

    // The modal results decide what Execute does: mrYes accepts the text, mrNo leaves the caller's
    // text alone. The help button carries mrNone, as its work is done by the click handler.
    FBtnOK = new TImgButton(this);
    FBtnOK->SetKind(bkOK);
    FBtnOK->setText(QStringLiteral("&Übernehmen"));
    FBtnOK->SetModalResult(mrYes);
    FBtnOK->setGeometry(10, 368, 118, 30);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->SetKind(bkCancel);
    FBtnCancel->setText(QStringLiteral("&Verwerfen"));
    FBtnCancel->SetModalResult(mrNo);
    FBtnCancel->setGeometry(135, 368, 118, 30);
    FBtnHelp = new TImgButton(this);
    FBtnHelp->SetKind(bkHelp);
    FBtnHelp->setText(QStringLiteral("Hilfe"));
    FBtnHelp->SetModalResult(mrNone);
    FBtnHelp->setGeometry(260, 368, 118, 30);
    // The tab index is read at the moment of the click, so the help shown belongs to the page in
    // front.
    connect(FBtnHelp, &QPushButton::clicked, this,
            [this] { ApplicationHelpContext(PageHelpContexts[FPages->currentIndex()]); });

    // Shared by the number inputs of all pages. It can be created after them because their
    // handlers look at the pointer only when a range error occurs. The two %s take the minimum and
    // the maximum, in that order.
    FMsgRangeError = std::make_unique<TExtDialog>(this);
    FMsgRangeError->SetDialogType(mtInformation);
    FMsgRangeError->SetAlignment(TDlgAlignment::taCenter);
    FMsgRangeError->SetTitle(QStringLiteral("Fehlerhafter Wert!"));
    FMsgRangeError->SetInfo({QStringLiteral("Der eingegeben Wert muss"), QStringLiteral("zwischen %s und %s liegen!")});
    // Must come last: Reset touches controls of every page, and UpdateEnabling at its end needs
    // the panels and the seconds label.
    Reset();
}

// Defined here, where ExtDlg.h is included, since deleting the dialog held by FMsgRangeError needs
// its complete type.
TDlgAutoText::~TDlgAutoText() = default;

// Creates the dialog on first use and returns the same object afterwards. The static initialiser
// registers the clean-up routine just once, however often this branch is entered.
TDlgAutoText& TDlgAutoText::Instance()
{
    if (!KeptDialog) {
        // The kept dialog is a widget: it must go with the application object, not after it among
        // the static objects, whatever way the program ends.
        static const bool freedWithTheApplication = (qAddPostRoutine(&TDlgAutoText::FreeInstance), true);
        (void)freedWithTheApplication;
        KeptDialog = std::make_unique<TDlgAutoText>();
    }
    return *KeptDialog;
}

// Runs as a post routine while the application object is being destroyed. Resetting an empty
// pointer does nothing, so it may also be called when no dialog exists.
void TDlgAutoText::FreeInstance()
{
    KeptDialog.reset();
}

// The text is both input and output: it presets the controls and is replaced only when the dialog
// ends with mrYes. Any other result returns false and leaves it unchanged.
bool TDlgAutoText::Execute(QString& text)
{
    TDlgAutoText& dialog = Instance();
    // The kept dialog still holds the choices of its last use. Reset has to run before Preset,
    // otherwise it would wipe out what Preset has just read from the text.
    dialog.Reset();
    dialog.Preset(text);
    if (ShowModalForm(dialog) != mrYes)
        return false;
    text = dialog.Format();
    return true;
}

// Makes a number input with an inclusive range, wired to the shared range message and to Changed.
// The signal is connected after the limits are set, so setting them cannot start a Compose while
// the pages are still being built.
TIntInput* TDlgAutoText::NewInput(QWidget* parent, int min, int max, const QRect& geometry)
{
    auto* input = new TIntInput(parent);
    input->SetMin(min);
    input->SetMax(max);
    input->setGeometry(geometry);
    input->OnRangeError = [this](QObject*, const QString& minValue, const QString& maxValue, const QString&) {
        FMsgRangeError->ExecuteFmt({minValue, maxValue});
    };
    connect(input, &TCustomInput::OnChangeValue, this, [this] { Changed(); });
    return input;
}

// --- pages -----------------------------------------------------------------------------------------

QWidget* TDlgAutoText::BuildCounterPage()
{
    // Created without a parent, like the other pages; addTab in the constructor hands it to the
    // tab widget, which then owns it.
    auto* page = new QWidget;
    static const char* const counters[4] = {"Zähler A", "Zähler B", "Zähler C", "Zähler D"};
    // Qt makes radio buttons exclusive among siblings. A container of their own keeps the counter
    // choice independent of the value choice in the group box beside it.
    auto* counterGroup = new QWidget(page);
    counterGroup->setGeometry(8, 8, 120, 100);
    for (int i = 0; i < 4; ++i) {
        FRBZaehler[size_t(i)] = new TMyRadioButton(QString::fromUtf8(counters[i]), counterGroup);
        FRBZaehler[size_t(i)]->setGeometry(4, 4 + 22 * i, 110, 20);
        connect(FRBZaehler[size_t(i)], &TMyRadioButton::OnClick, this, [this] { Changed(); });
    }
    auto* valueGroup = new QGroupBox(QStringLiteral("Angezeigter Wert:"), page);
    valueGroup->setGeometry(140, 8, 220, 96);
    FRBAktStand = new TMyRadioButton(QStringLiteral("Aktueller Stand"), valueGroup);
    FRBAktStand->setGeometry(10, 20, 200, 20);
    FRBStartwert = new TMyRadioButton(QStringLiteral("Startwert"), valueGroup);
    FRBStartwert->setGeometry(10, 44, 200, 20);
    FRBEndwert = new TMyRadioButton(QStringLiteral("Endwert"), valueGroup);
    FRBEndwert->setGeometry(10, 68, 200, 20);
    for (TMyRadioButton* radio : {FRBAktStand, FRBStartwert, FRBEndwert})
        connect(radio, &TMyRadioButton::OnClick, this, [this] { Changed(); });
    // The run of spaces in the caption leaves room for the input at x 140 to 184. The input must
    // be created after this box: later siblings lie on top, and the check box spans the whole
    // width.
    FCBZaehler = new TMyCheckBox(QStringLiteral("Die Zahl hat mind.                Stellen, ggf. mit Vornullen"), page);
    FCBZaehler->setGeometry(8, 124, 352, 22);
    // The input stands in the gap of the caption.
    FIIZaehler = NewInput(page, 2, 9, QRect(140, 124, 44, 22));
    FCBOffset = new TMyCheckBox(QStringLiteral("Die Zahl wird um den folgenden Wert verändert:"), page);
    FCBOffset->setGeometry(8, 160, 290, 22);
    FIIOffset = NewInput(page, -1000, 1000, QRect(300, 160, 62, 22));
    for (TMyCheckBox* box : {FCBZaehler, FCBOffset})
        connect(box, &TMyCheckBox::OnClick, this, [this] { Changed(); });
    return page;
}

QWidget* TDlgAutoText::BuildDatePage()
{
    auto* page = new QWidget;
    // The item order matters: ComposeDate takes index 1 as the print date and anything else as
    // today's date.
    FRGDatumQuelle = new TMyRadioGroup(page);
    FRGDatumQuelle->setTitle(QStringLiteral("Datumsquelle:"));
    FRGDatumQuelle->SetColumns(2);
    FRGDatumQuelle->SetItems({QStringLiteral("Tagesdatum"), QStringLiteral("Druckdatum")});
    FRGDatumQuelle->setGeometry(8, 4, 352, 44);
    connect(FRGDatumQuelle, &TMyRadioGroup::OnClick, this, [this] { Changed(); });
    FRBDatumStandard = new TMyRadioButton(QStringLiteral("Standard-Datumsformat"), page);
    FRBDatumStandard->setGeometry(8, 52, 158, 20);
    FRBDatumFormat = new TMyRadioButton(QStringLiteral("Datumsformat wie angegeben:"), page);
    FRBDatumFormat->setGeometry(166, 52, 196, 20);
    for (TMyRadioButton* radio : {FRBDatumStandard, FRBDatumFormat})
        connect(radio, &TMyRadioButton::OnClick, this, [this] { Changed(); });

    FPnDatumFormat = new TZanPanel(page);
    FPnDatumFormat->SetBevelOuter(bvLowered);
    FPnDatumFormat->setGeometry(8, 74, 352, 166);
    const int widths[5] = {70, 60, 70, 60, 70};
    int x = 4;
    // Lays out value, separator, value, separator, value. Even i fills FDateValues[i / 2], odd i
    // FDateSeparators[i / 2]. With the gap of 3 the boxes start at x 4, 77, 140, 213 and 276, and
    // the last ends at 346, inside the panel's 352.
    for (int i = 0; i < 5; ++i) {
        const QRect r(x, 4, widths[i], 24);
        if (i % 2 == 0)
            FDateValues[size_t(i / 2)] = NewCombo(FPnDatumFormat, DateValueItems, r);
        else
            FDateSeparators[size_t(i / 2)] = NewCombo(FPnDatumFormat, DateSeparatorItems, r);
        x += widths[i] + 3;
    }
    for (TMyComboBox* box : {FDateValues[0], FDateSeparators[0], FDateValues[1], FDateSeparators[1], FDateValues[2]})
        connect(box, &TMyComboBox::OnChange, this, [this] { Changed(); });
    // ComposeDate and the click handler below address these by position: 0 is the day, 1 to 3 the
    // month forms, 4 the year.
    static const char* const boxes[5] = {"Tag immer 2-stellig", "Monat immer 2-stellig", "Monatsname - kurz",
                                         "Monatsname - lang", "Jahr immer 4-stellig"};
    for (int i = 0; i < 5; ++i) {
        FDateBoxes[size_t(i)] = new TMyCheckBox(QString::fromUtf8(boxes[i]), FPnDatumFormat);
        FDateBoxes[size_t(i)]->setGeometry(6, 34 + 22 * i, 170, 20);
        connect(FDateBoxes[size_t(i)], &TMyCheckBox::OnClick, this, [this, i] {
            // The three month boxes exclude each other.
            if (!FLoading && i >= 1 && i <= 3 && FDateBoxes[size_t(i)]->Checked()) {
                // FLoading keeps clicks raised by unticking the other boxes from composing a
                // half-changed state; the Changed call below then composes once. The test of
                // !FLoading above matters too: without it, a box ticked during a Reset would clear
                // the flag too early. Unticking a month box leaves all three off, which gives the
                // plain "M".
                FLoading = true;
                for (int other = 1; other <= 3; ++other)
                    if (other != i)
                        FDateBoxes[size_t(other)]->SetChecked(false);
                FLoading = false;
            }
            Changed();
        });
    }
    auto* shift = new QGroupBox(QStringLiteral("Datum verschieben um..."), FPnDatumFormat);
    shift->setGeometry(186, 34, 160, 120);
    static const char* const units[3] = {"Tage:", "Monate:", "Jahre:"};
    // One row per unit, in the order of the labels: days, months, years. ComposeDate reads
    // FDateShifts with the same indices.
    const int ranges[3][2] = {{-365, 365}, {-120, 120}, {-100, 100}};
    for (int i = 0; i < 3; ++i) {
        NewLabel(shift, QString::fromUtf8(units[i]), QRect(10, 24 + 30 * i, 60, 20));
        FDateShifts[size_t(i)] = NewInput(shift, ranges[i][0], ranges[i][1], QRect(80, 22 + 30 * i, 62, 22));
    }
    return page;
}

QWidget* TDlgAutoText::BuildTimePage()
{
    auto* page = new QWidget;
    FRBZeitStandard = new TMyRadioButton(QStringLiteral("Standard-Zeitformat"), page);
    FRBZeitStandard->setGeometry(8, 8, 170, 20);
    FRBZeitFormat = new TMyRadioButton(QStringLiteral("Zeitformat wie angegeben:"), page);
    FRBZeitFormat->setGeometry(180, 8, 180, 20);
    for (TMyRadioButton* radio : {FRBZeitStandard, FRBZeitFormat})
        connect(radio, &TMyRadioButton::OnClick, this, [this] { Changed(); });
    FPnZeitFormat = new TZanPanel(page);
    FPnZeitFormat->SetBevelOuter(bvLowered);
    FPnZeitFormat->setGeometry(8, 32, 352, 150);
    static const char* const boxes[4] = {"Stunden immer 2-stellig", "Minuten immer 2-stellig", "Sekunden anzeigen",
                                         "... immer 2-stellig"};
    for (int i = 0; i < 4; ++i) {
        FTimeBoxes[size_t(i)] = new TMyCheckBox(QString::fromUtf8(boxes[i]), FPnZeitFormat);
        // The fourth box is indented because it depends on the third: UpdateEnabling disables it
        // while seconds are not shown.
        FTimeBoxes[size_t(i)]->setGeometry(i == 3 ? 26 : 6, 6 + 22 * i, 170, 20);
        connect(FTimeBoxes[size_t(i)], &TMyCheckBox::OnClick, this, [this] {
            // Called here as well as in Changed, because Changed returns at once while FLoading is
            // set and the seconds controls should follow even then.
            UpdateEnabling();
            Changed();
        });
    }
    NewLabel(FPnZeitFormat, QStringLiteral("Trennzeichen:"), QRect(6, 102, 90, 20));
    FCBZeitTrenner = NewCombo(FPnZeitFormat, TimeSeparatorItems, QRect(100, 100, 76, 24));
    connect(FCBZeitTrenner, &TMyComboBox::OnChange, this, [this] { Changed(); });
    auto* shift = new QGroupBox(QStringLiteral("Uhrzeit verschieben um..."), FPnZeitFormat);
    shift->setGeometry(186, 6, 160, 120);
    static const char* const units[3] = {"Stunden:", "Minuten:", "Sekunden:"};
    const int ranges[3][2] = {{-23, 23}, {-120, 120}, {-120, 120}};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = NewLabel(shift, QString::fromUtf8(units[i]), QRect(10, 24 + 30 * i, 66, 20));
        // Only the seconds label is kept, since it is greyed together with its input and has to be
        // reachable from UpdateEnabling.
        if (i == 2)
            FSecondsLabel = label;
        FTimeShifts[size_t(i)] = NewInput(shift, ranges[i][0], ranges[i][1], QRect(80, 22 + 30 * i, 62, 22));
    }
    // The seconds controls depend on the panel's enabled state, so they are worked out again when
    // the panel reports a change. Connected last, after the page's controls exist.
    connect(FPnZeitFormat, &TCustomZanPanel::OnChange, this, [this] { UpdateEnabling(); });
    return page;
}

QWidget* TDlgAutoText::BuildWeekPage()
{
    auto* page = new QWidget;
    FRGWocheQuelle = new TMyRadioGroup(page);
    FRGWocheQuelle->setTitle(QStringLiteral("Datumsquelle:"));
    FRGWocheQuelle->SetColumns(2);
    FRGWocheQuelle->SetItems({QStringLiteral("Tagesdatum"), QStringLiteral("Druckdatum")});
    FRGWocheQuelle->setGeometry(8, 4, 352, 44);
    connect(FRGWocheQuelle, &TMyRadioGroup::OnClick, this, [this] { Changed(); });
    FRBWocheStandard = new TMyRadioButton(QStringLiteral("Standardformat"), page);
    FRBWocheStandard->setGeometry(8, 52, 170, 20);
    FRBWocheFormat = new TMyRadioButton(QStringLiteral("Format wie angegeben:"), page);
    FRBWocheFormat->setGeometry(180, 52, 180, 20);
    for (TMyRadioButton* radio : {FRBWocheStandard, FRBWocheFormat})
        connect(radio, &TMyRadioButton::OnClick, this, [this] { Changed(); });
    FPnWocheFormat = new TZanPanel(page);
    FPnWocheFormat->SetBevelOuter(bvLowered);
    FPnWocheFormat->setGeometry(8, 74, 352, 130);
    // Two value boxes around one separator. Either may show the week or the year, so "Jahr" can
    // stand first.
    FWeekValues[0] = NewCombo(FPnWocheFormat, WeekValueItems, QRect(4, 4, 80, 24));
    FCBWocheTrenner = NewCombo(FPnWocheFormat, WeekSeparatorItems, QRect(87, 4, 70, 24));
    FWeekValues[1] = NewCombo(FPnWocheFormat, WeekValueItems, QRect(160, 4, 80, 24));
    for (TMyComboBox* box : {FWeekValues[0], FCBWocheTrenner, FWeekValues[1]})
        connect(box, &TMyComboBox::OnChange, this, [this] { Changed(); });
    static const char* const boxes[2] = {"Woche immer 2-stellig", "Jahr immer 4-stellig"};
    for (int i = 0; i < 2; ++i) {
        FWeekBoxes[size_t(i)] = new TMyCheckBox(QString::fromUtf8(boxes[i]), FPnWocheFormat);
        FWeekBoxes[size_t(i)]->setGeometry(6, 36 + 22 * i, 170, 20);
        connect(FWeekBoxes[size_t(i)], &TMyCheckBox::OnClick, this, [this] { Changed(); });
    }
    auto* shift = new QGroupBox(QStringLiteral("Datum verschieben um..."), FPnWocheFormat);
    shift->setGeometry(186, 34, 160, 90);
    static const char* const units[2] = {"Wochen:", "Jahre:"};
    // Weeks first, then years, matching FWeekShifts[0] and [1] in ComposeWeek.
    const int ranges[2][2] = {{-365, 365}, {-100, 100}};
    for (int i = 0; i < 2; ++i) {
        NewLabel(shift, QString::fromUtf8(units[i]), QRect(10, 24 + 30 * i, 60, 20));
        FWeekShifts[size_t(i)] = NewInput(shift, ranges[i][0], ranges[i][1], QRect(80, 22 + 30 * i, 62, 22));
    }
    return page;
}

QWidget* TDlgAutoText::BuildRandomPage()
{
    auto* page = new QWidget;
    // The caption leaves a gap for the input that is created next, so that it lies on top of the
    // label.
    NewLabel(page, QStringLiteral("Die Zufallszahl hat max.                  Stellen"), QRect(8, 12, 330, 22));
    FIIZufall = NewInput(page, 1, 9, QRect(150, 12, 44, 22));
    FCBZufallNullen = new TMyCheckBox(QStringLiteral("Eventuell der Zahl Nullen voranstellen"), page);
    FCBZufallNullen->setGeometry(8, 44, 330, 22);
    connect(FCBZufallNullen, &TMyCheckBox::OnClick, this, [this] { Changed(); });
    return page;
}

// --- state ---------------------------------------------------------------------------------------------

void TDlgAutoText::Reset()
{
    // Keeps the many assignments below from each running Changed. The flag is a plain bool and not
    // a counter, so nothing called in between may clear it.
    FLoading = true;
    FRBZaehler[0]->setChecked(true);
    FRBAktStand->setChecked(true);
    FCBZaehler->SetChecked(false);
    FIIZaehler->SetValue(2);
    FCBOffset->SetChecked(false);
    FIIOffset->SetValue(0);
    FIIZufall->SetValue(3);
    FCBZufallNullen->SetChecked(false);

    FRGDatumQuelle->SetItemIndex(0);
    FRBDatumStandard->setChecked(true);
    // Selects day, month and year, as index 0 is the empty entry.
    for (int i = 0; i < 3; ++i)
        FDateValues[size_t(i)]->SetItemIndex(i + 1);
    for (TMyComboBox* box : FDateSeparators)
        box->SetText(QStringLiteral("[Std]"));
    for (TMyCheckBox* box : FDateBoxes)
        box->SetChecked(false);
    for (TIntInput* input : FDateShifts)
        input->SetValue(0);

    FRBZeitStandard->setChecked(true);
    // Unlike the date and week boxes these start ticked, so switching to the free time format
    // first gives "{!hh;mm;ss}".
    for (TMyCheckBox* box : FTimeBoxes)
        box->SetChecked(true);
    for (TIntInput* input : FTimeShifts)
        input->SetValue(0);
    FCBZeitTrenner->SetText(QStringLiteral("[Std]"));

    FRGWocheQuelle->SetItemIndex(0);
    FRBWocheStandard->setChecked(true);
    FWeekValues[0]->SetItemIndex(1);
    FWeekValues[1]->SetItemIndex(2);
    FCBWocheTrenner->SetText(QStringLiteral("/"));
    for (TMyCheckBox* box : FWeekBoxes)
        box->SetChecked(false);
    for (TIntInput* input : FWeekShifts)
        input->SetValue(0);
    FLoading = false;
    // Changed was muted, so the enabled states must be brought up to date here. The format and
    // preview captions are not recomposed by this method.
    UpdateEnabling();
}

// Derives every enabled state from the check boxes and radio buttons, so it can be run at any time
// once the pages are built. It does not look at FLoading.
void TDlgAutoText::UpdateEnabling()
{
    FIIZaehler->setEnabled(FCBZaehler->Checked());
    FIIOffset->setEnabled(FCBOffset->Checked());
    FPnDatumFormat->SetEnabled(FRBDatumFormat->isChecked());
    FPnWocheFormat->SetEnabled(FRBWocheFormat->isChecked());
    // Has to precede the seconds test below, which reads the panel's Enabled state back.
    FPnZeitFormat->SetEnabled(FRBZeitFormat->isChecked());
    // The seconds controls follow the panel and "Sekunden anzeigen".
    const bool seconds = FPnZeitFormat->Enabled() && FTimeBoxes[2]->Checked();
    FTimeBoxes[3]->setEnabled(seconds);
    FTimeShifts[2]->setEnabled(seconds);
    FSecondsLabel->setEnabled(seconds);
}

// The common target of the change signals. The enabled states are refreshed before the text is
// composed; while FLoading is set neither happens.
void TDlgAutoText::Changed()
{
    if (FLoading)
        return;
    UpdateEnabling();
    Compose();
}

TDlgAutoText::TPage TDlgAutoText::CurrentPage() const
{
    // Valid only as long as the TPage values follow the order in which the constructor adds the
    // tabs.
    return TPage(FPages->currentIndex());
}
QString TDlgAutoText::Format() const
{
    // The caption is the only store of the composed text, so this returns what Compose last wrote.
    return FTxtFormat->Caption();
}
QString TDlgAutoText::Preview() const
{
    return FTxtVorschau->Caption();
}

void TDlgAutoText::Compose()
{
    QString placeholder;
    // Only the page in front contributes; settings on the other tabs are kept but have no effect
    // until their tab is selected, which triggers Compose again.
    switch (CurrentPage()) {
    case pgCounter: placeholder = ComposeCounter(); break;
    case pgDate: placeholder = ComposeDate(); break;
    case pgTime: placeholder = ComposeTime(); break;
    case pgWeek: placeholder = ComposeWeek(); break;
    case pgRandom: placeholder = ComposeRandom(); break;
    }
    FTxtFormat->SetCaption(placeholder);
    // The preview is expanded from the very string that is shown as format, so the two cannot
    // drift apart.
    FTxtVorschau->SetCaption(ExpandAutoText(placeholder));
}

// Writes the counter letter, the value kind, the minimum digits and the offset, in that order.
// Counter B with its start value, 3 digits and an offset of -5 gives "{#BS3-5}".
QString TDlgAutoText::ComposeCounter() const
{
    QString s = QStringLiteral("{#");
    for (int i = 0; i < 4; ++i)
        if (FRBZaehler[size_t(i)]->isChecked())
            s += QChar(u'A' + i);
    // The current value is the default and gets no letter, so plain counter A is "{#A}".
    if (FRBStartwert->isChecked())
        s += u'S';
    else if (FRBEndwert->isChecked())
        s += u'E';
    if (FCBZaehler->Checked())
        s += QString::number(FIIZaehler->Value());
    // A ticked box with the value 0 adds nothing, just as if it were not ticked.
    if (FCBOffset->Checked())
        s += AutoTextOffset(FIIOffset->Value());
    return s + u'}';
}

// With the standard format only the source is written, "{&}" or "{%}". With a free format, print
// date, two-digit day shifted by 1, short month name, four-digit year and standard separators give
// "{%TT+1\MMM\JJJJ}".
QString TDlgAutoText::ComposeDate() const
{
    QString s = FRGDatumQuelle->ItemIndex() == 1 ? QStringLiteral("{%") : QStringLiteral("{&");
    if (FRBDatumFormat->isChecked()) {
        // Turns one combo box into its unit with the shift attached. Options and shifts belong to
        // the unit and not to the box, so a unit chosen in two boxes is written with the same
        // shift both times.
        auto value = [this](const TMyComboBox* box) -> QString {
            switch (box->ItemIndex()) {
            case 1:
                return (FDateBoxes[0]->Checked() ? QStringLiteral("TT") : QStringLiteral("T"))
                    + AutoTextOffset(FDateShifts[0]->Value());
            case 2: {
                // The first ticked box wins; with none ticked the month is a plain "M".
                QString m = FDateBoxes[1]->Checked() ? QStringLiteral("MM")
                    : FDateBoxes[2]->Checked()       ? QStringLiteral("MMM")
                    : FDateBoxes[3]->Checked()       ? QStringLiteral("MMMM")
                                                     : QStringLiteral("M");
                return m + AutoTextOffset(FDateShifts[1]->Value());
            }
            case 3:
                return (FDateBoxes[4]->Checked() ? QStringLiteral("JJJJ") : QStringLiteral("JJ"))
                    + AutoTextOffset(FDateShifts[2]->Value());
            default: return QString();
            }
        };
        // Separators are written even when a neighbouring value is empty: an empty first box gives
        // "{&\M\JJ}". Choosing "(ohne)" is the way to drop one.
        s += value(FDateValues[0]) + SeparatorText(FDateSeparators[0]->Text(), QStringLiteral("\\"))
            + value(FDateValues[1]) + SeparatorText(FDateSeparators[1]->Text(), QStringLiteral("\\"))
            + value(FDateValues[2]);
    }
    return s + u'}';
}

// Hours and minutes are part of every free format, seconds only when ticked. Two-digit fields with
// -2 hours and no seconds give "{!hh-2;mm}".
QString TDlgAutoText::ComposeTime() const
{
    QString s = QStringLiteral("{!");
    if (FRBZeitFormat->isChecked()) {
        const QString separator = SeparatorText(FCBZeitTrenner->Text(), QStringLiteral(";"));
        s += (FTimeBoxes[0]->Checked() ? QStringLiteral("hh") : QStringLiteral("h"))
            + AutoTextOffset(FTimeShifts[0]->Value());
        s += separator;
        s += (FTimeBoxes[1]->Checked() ? QStringLiteral("mm") : QStringLiteral("m"))
            + AutoTextOffset(FTimeShifts[1]->Value());
        // The separator goes in together with the seconds, so that none is left dangling after the
        // minutes.
        if (FTimeBoxes[2]->Checked())
            s += separator + (FTimeBoxes[3]->Checked() ? QStringLiteral("ss") : QStringLiteral("s"))
                + AutoTextOffset(FTimeShifts[2]->Value());
    }
    return s + u'}';
}

// Built like the date, but with two values and one separator. The starting values in free format
// with a shift of 2 weeks give "{/W+2/JJ}"; the standard format gives "{/}" or, for the print
// date, "{\}".
QString TDlgAutoText::ComposeWeek() const
{
    QString s = FRGWocheQuelle->ItemIndex() == 1 ? QStringLiteral("{\\") : QStringLiteral("{/");
    if (FRBWocheFormat->isChecked()) {
        auto value = [this](const TMyComboBox* box) -> QString {
            switch (box->ItemIndex()) {
            case 1:
                return (FWeekBoxes[0]->Checked() ? QStringLiteral("WW") : QStringLiteral("W"))
                    + AutoTextOffset(FWeekShifts[0]->Value());
            case 2:
                return (FWeekBoxes[1]->Checked() ? QStringLiteral("JJJJ") : QStringLiteral("JJ"))
                    + AutoTextOffset(FWeekShifts[1]->Value());
            default: return QString();
            }
        };
        s += value(FWeekValues[0]) + SeparatorText(FCBWocheTrenner->Text(), QString()) + value(FWeekValues[1]);
    }
    return s + u'}';
}

// The zero in front of the digit count asks for leading zeros: 3 digits give "{?3}" without them
// and "{?03}" with them. The input allows 1 to 9, so the count is a single digit.
QString TDlgAutoText::ComposeRandom() const
{
    return QStringLiteral("{?") + (FCBZufallNullen->Checked() ? QStringLiteral("0") : QString())
        + QString::number(FIIZufall->Value()) + u'}';
}
