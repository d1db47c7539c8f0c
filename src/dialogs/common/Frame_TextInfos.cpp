/*
 * Edits a TTextInfo record in place: the direction of the text, its alignment and the options that
 * belong to the direction. The Build methods create the controls and register with FBinder how
 * they load from and write to FInfo; Load then binds a record, fills the controls and applies the
 * enabling rules. A direction click stores the mode and calls UpdateControls, which derives the
 * visible tab and the lower page from the checked button. The text itself arrives separately
 * through SetText and decides whether the directions for single-line text are enabled.
 */
#include "dialogs/common/Frame_TextInfos.h"

#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/MyHint.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/DisabledHint.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "platform/vcl/Classes.h"
#include "text/TextInfo.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

const QString TFraTextInfos::DisabledHint = QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!");

namespace {

// By mode 0 .. 8.
const TTextDirection DirectionRows[9] = {
    {"RBRichtNormal", u"Normal", u"Text wird normal\r\ndargestellt"},
    {"RBRichtNachUnten", u"Von oben nach unten", u"Entspricht einer Drehung\r\ndes Textes um -90 Grad"},
    {"RBRichtNachOben", u"Von unten nach oben", u"Entspricht einer Drehung\r\ndes Textes um 90 Grad"},
    {"RBRichtGedreht", u"Gedreht", u"Text wird innerhalb des\r\nFeldes gedreht angezeigt"},
    {"RBRichtSenkrecht", u"Senkrecht", u"Der Text wird\r\nsenkrecht angezeigt"},
    {"RBRichtKreisfoermig", u"Kreisförmig", u"Text wird kreisförmig angeordnet"},
    {"RBRichtGeschwungen", u"Geschwungen", u"Der Text wird dem Verlauf\r\neiner geschwungenen Linie\r\nangepasst."},
    {"RBRichtFormFuellung", u"Text füllt die Form aus",
     u"Der Text wird so formatiert,\r\ndass dieser möglichst komplett\r\ndie aktuelle Form ausfüllt."},
    {"RBRichtDeformieren", u"Text wird der Form angepasst",
     u"Der Text wird - je nach der ausgewählten Form - \r\nhorizontal, vertikal oder in beide Richtung den "
     u"\r\nFormrändern entsprechend verzerrt."},
};

constexpr int RowHeight = 22;
// Eight rows give 8 * 22 + 56 = 232 pixels and nine give 254. The 56 has to hold all that is not a
// radio button, including the angle panel.
constexpr int ShortGroupHeight = 8 * RowHeight + 56;
constexpr int TallGroupHeight = 9 * RowHeight + 56;
// Used only in what FEdtLFChars shows; the record holds real spaces. A "Þ" typed by the user
// therefore also means a space.
const QChar SpaceMark(0xDE); // "Þ"

// Numbers the texts from 0, and these numbers are what the record stores: in the list "Links",
// "Mitte", "Rechts" the last one is 2. Changing the order of a list would change the meaning of
// stored values.
std::vector<std::pair<QString, int>> Items(std::initializer_list<const char16_t*> texts)
{
    std::vector<std::pair<QString, int>> items;
    int value = 0;
    for (const char16_t* text : texts)
        items.emplace_back(QString::fromUtf16(text), value++);
    return items;
}

// Checks the button of the value among buttons and unchecks the others.
void CheckOnly(std::initializer_list<TMyRadioButton*> buttons, TMyRadioButton* checked)
{
    for (TMyRadioButton* button : buttons)
        SetRadioChecked(button, button == checked);
}

} // namespace

const TTextDirection& TextDirection(int mode)
{
    // A mode outside the table takes the nearest row: -1 gives the first, 12 the last.
    return DirectionRows[std::clamp(mode, 0, TextModeCount - 1)];
}

TFraTextInfos::TFraTextInfos(QWidget* parent) : QWidget(parent), FHint(std::make_unique<TMyHintWindow>())
{
    setObjectName(QStringLiteral("FraTextInfos"));
    // The callback is looked up at the time of the change, so the owner can set or replace it
    // after construction.
    FBinder.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
    FBinder.OnEditing = [this] {
        if (OnEditing)
            OnEditing();
    };
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(4, 4, 4, 4);
    BuildDirections();
    columns->addWidget(FGBRichtung, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    BuildAlignment();
    // The page control places its pages itself: it reserves the room of the larger page below its tabs.
    FPCAusrichtung->setMinimumSize(FTSNeue->sizeHint().expandedTo(FTSAlte->sizeHint())
                                   + QSize(8, FPCAusrichtung->TabHeight() + 8));
    right->addWidget(FPCAusrichtung);
    BuildLowerPages();
    right->addWidget(FPCTextRichtung, 1);
}

TFraTextInfos::~TFraTextInfos() = default;

void TFraTextInfos::BuildDirections()
{
    FGBRichtung = new TZanGroupBox(QStringLiteral(" Text-Richtung: "), this);
    FGBRichtung->setObjectName(QStringLiteral("GBRichtung"));
    FGBRichtung->setFixedWidth(236);
    new TDisabledHintWatch(
        FGBRichtung, *FHint,
        [this](QWidget* control) {
            // The handler gets the default text and may change it for the given control; without a
            // handler the default is shown.
            QString text = DisabledHint;
            if (OnGetDisabledHint)
                OnGetDisabledHint(control, text);
            return text;
        },
        TColor(0xA6A6FF));
    auto* column = new QVBoxLayout(FGBRichtung);
    column->setSpacing(0);
    for (int mode = 0; mode < TextModeCount; ++mode) {
        const TTextDirection& row = DirectionRows[mode];
        auto* radio = new TMyRadioButton(QString::fromUtf16(row.Caption), FGBRichtung);
        radio->setObjectName(QLatin1String(row.Name));
        radio->setToolTip(QString::fromUtf16(row.Hint));
        radio->setFixedHeight(RowHeight);
        connect(radio, &TMyRadioButton::OnClick, this, [this, mode] { ChooseDirection(mode); });
        FDirections[std::size_t(mode)] = radio;
        column->addWidget(radio);
        // The angle panel is created inside the loop so that it lands directly below its radio
        // button in the column.
        if (mode == tmRotated) {
            FPnGedreht = new TZanPanel(FGBRichtung);
            FPnGedreht->setObjectName(QStringLiteral("PnGedreht"));
            TPageBuilder angle(FBinder, FPnGedreht);
            angle.Grid()->setContentsMargins(20, 0, 0, 0);
            FFIGedreht = angle.Float(
                {"FIGedreht", QStringLiteral("um"), QStringLiteral("Grad"), -90.0, 90.0, 1.0, 1},
                [this] {
                    // The record counts negative angles down from 360, the input shows -90 to 90.
                    // A stored 315 shows as -45, and writing -45 gives 315 again. Angles out of
                    // reach show the nearer limit: 120 shows as 90, and 200 becomes -160 and shows
                    // as -90. The record keeps such an angle until the user edits the input.
                    const double a = FInfo->Angle;
                    return a > 180 ? std::max(a - 360.0, -90.0) : std::min(a, 90.0);
                },
                [this](double value) { FInfo->Angle = float(value < 0 ? value + 360 : value); });
            column->addWidget(FPnGedreht);
        }
    }
    column->addStretch(1);
}

void TFraTextInfos::BuildAlignment()
{
    FPCAusrichtung = new TCheckPageControl(this);
    FPCAusrichtung->setObjectName(QStringLiteral("PCAusrichtung"));
    FTSNeue = new TCheckTabSheet(FPCAusrichtung);
    FTSNeue->setObjectName(QStringLiteral("TSNeueAusrichtung"));
    FTSNeue->SetCaption(QStringLiteral("Neue ..."));
    FTSNeue->SetShowCheckbox(false);
    FTSNeue->SetPageControl(FPCAusrichtung);
    auto* newGroup = new TZanGroupBox(QStringLiteral(" ... Text-Ausrichtung:"), FTSNeue);
    (new QVBoxLayout(FTSNeue))->addWidget(newGroup);
    TPageBuilder neu(FBinder, newGroup);
    // The two tabs keep the horizontal alignment in separate fields, so a choice on one leaves the
    // other alone. The vertical alignment is a single field with a list on each tab, which is why
    // both lists write through SetVertical.
    FCBNHorzAusrichtung = neu.Choice(
        "CBNHorzAusrichtung", QStringLiteral("Horizontal:"),
        Items({u"Links", u"Mitte", u"Rechts", u"Blocksatz", u"Blockfüllung"}),
        [this] { return FInfo->NewHorzAlignment; },
        [this](int value) { FInfo->NewHorzAlignment = std::uint8_t(value); });
    FCBNVertAusrichtung = neu.Choice(
        "CBNVertAusrichtung", QStringLiteral("Vertikal:"), Items({u"Oben", u"Mitte", u"Unten"}),
        [this] { return FInfo->VertAlignment; }, [this](int value) { SetVertical(value); });
    FLbNVertAusrichtung = neu.LastCaption();
    FCBVarCharWidth = neu.Check(
        "CBVarCharWidth", QStringLiteral("Variable Zeichenbreite"), [this] { return FInfo->VariableWidth; },
        [this](bool on) { FInfo->VariableWidth = on; });
    FCBTextFill = neu.Check(
        "CBTextFill", QStringLiteral("Text wiederholen"), [this] { return FInfo->RepeatText; },
        [this](bool on) {
            FInfo->RepeatText = on;
            // The lower page depends on this box: with the normal direction on the new tab,
            // ticking it brings up the line-break page.
            UpdateControls();
        });
    FCBAddDescent = neu.Check(
        "CBAddDescent", QStringLiteral("Platz für Unterlängen immer berücksichtigen"),
        [this] { return FInfo->Descent; }, [this](bool on) { FInfo->Descent = on; });
    neu.Stretch();

    FTSAlte = new TCheckTabSheet(FPCAusrichtung);
    FTSAlte->setObjectName(QStringLiteral("TSAlteAusrichtung"));
    FTSAlte->SetCaption(QStringLiteral("Alte ..."));
    FTSAlte->SetShowCheckbox(false);
    FTSAlte->SetPageControl(FPCAusrichtung);
    auto* oldGroup = new TZanGroupBox(QStringLiteral(" ... Text-Ausrichtung:"), FTSAlte);
    (new QVBoxLayout(FTSAlte))->addWidget(oldGroup);
    TPageBuilder alt(FBinder, oldGroup);
    FCBAHorzAusrichtung = alt.Choice(
        "CBAHorzAusrichtung", QStringLiteral("Horizontal:"), Items({u"Links", u"Mitte", u"Rechts"}),
        [this] { return FInfo->OldHorzAlignment; }, [this](int value) { FInfo->OldHorzAlignment = value; });
    FCBAVertAusrichtung = alt.Choice(
        "CBAVertAusrichtung", QStringLiteral("Vertikal:"), Items({u"Oben", u"Mitte", u"Unten"}),
        [this] { return FInfo->VertAlignment; }, [this](int value) { SetVertical(value); });
    FLbVertAusrichtung = alt.LastCaption();
    FLbVertAusrichtung->setObjectName(QStringLiteral("LbVertAusrichtung"));
    auto* tooLong = new TZanGroupBox(QStringLiteral(" Zu langen Text ... "), oldGroup);
    auto* tooLongColumn = new QVBoxLayout(tooLong);
    FRBAbschneiden = new TMyRadioButton(QStringLiteral("... abschneiden"), tooLong);
    FRBAbschneiden->setObjectName(QStringLiteral("RBAbschneiden"));
    FRBUmbrechen = new TMyRadioButton(QStringLiteral("... auf mehrere Zeilen\r\n    umbrechen"), tooLong);
    FRBUmbrechen->setObjectName(QStringLiteral("RBUmbrechen"));
    tooLongColumn->addWidget(FRBAbschneiden);
    tooLongColumn->addWidget(FRBUmbrechen);
    alt.Widget(tooLong);
    alt.Stretch();
    // These radio buttons are made without the page builder, so their loading and writing are
    // registered by hand.
    FBinder.AddLoad([this] {
        CheckOnly({FRBAbschneiden, FRBUmbrechen}, FInfo->WordWrap ? FRBUmbrechen : FRBAbschneiden);
    });
    for (TMyRadioButton* radio : {FRBAbschneiden, FRBUmbrechen})
        connect(radio, &TMyRadioButton::OnClick, this, [this, radio] {
            FBinder.Write([this, radio] { FInfo->WordWrap = radio == FRBUmbrechen; });
            // The record decides what counts as a single line, so it is asked again once WordWrap
            // is stored.
            UpdateSingleLineOptions();
        });

    FPCAusrichtung->SetActivePage(FTSNeue);
    connect(FPCAusrichtung, &TCheckPageControl::OnChange, this, [this] {
        // Load sets the active page too; this guard keeps such a switch from being stored as the
        // user's choice.
        if (Loading() || !FInfo)
            return;
        FBinder.Write([this] {
            FInfo->NewAlignment = FPCAusrichtung->ActivePage() == FTSNeue;
            UpdateControls();
        });
        UpdateSingleLineOptions();
    });
}

void TFraTextInfos::BuildLowerPages()
{
    FPCTextRichtung = new QStackedWidget(this);
    FPCTextRichtung->setObjectName(QStringLiteral("PCTextRichtung"));
    // UpdateControls uses TLowerPage as the index into this stack, so the pages must be added in
    // its order: blank, circle, curve, line break.
    FPCTextRichtung->addWidget(new QWidget);

    // Circle page.
    FGBKreisfoermig = new TZanGroupBox(QStringLiteral("Kreisförmiger Text:"));
    FGBKreisfoermig->setObjectName(QStringLiteral("GBKreisfoermig"));
    auto* circle = new QVBoxLayout(FGBKreisfoermig);
    FRBHalbOben = new TMyRadioButton(QStringLiteral("im Halbkreis oben"), FGBKreisfoermig);
    FRBHalbOben->setObjectName(QStringLiteral("RBHalbOben"));
    FRBHalbUnten = new TMyRadioButton(QStringLiteral("im Halbkreis unten"), FGBKreisfoermig);
    FRBHalbUnten->setObjectName(QStringLiteral("RBHalbUnten"));
    FRBVollkreis = new TMyRadioButton(QStringLiteral("ganzer Kreis"), FGBKreisfoermig);
    FRBVollkreis->setObjectName(QStringLiteral("RBVollkreis"));
    auto* kinds = new QHBoxLayout;
    for (TMyRadioButton* radio : {FRBHalbOben, FRBHalbUnten, FRBVollkreis})
        kinds->addWidget(radio);
    circle->addLayout(kinds);
    FPnVollkreis = new TZanPanel(FGBKreisfoermig);
    FPnVollkreis->setObjectName(QStringLiteral("PnVollkreis"));
    TPageBuilder full(FBinder, FPnVollkreis);
    // The record holds floats, the input whole degrees: 44.6 shows as 45 and stays 44.6 in the
    // record until the user edits it.
    full.Int(
        {"FIVonWinkel", QStringLiteral("Text beginnt bei:"), QStringLiteral("Grad"), 0, 359, 1, 0},
        [this] { return int(std::lround(FInfo->StartAngle)); },
        [this](int value) { FInfo->StartAngle = float(value); });
    full.Int(
        {"FIBisWinkel", QStringLiteral("Text endet bei:"), QStringLiteral("Grad"), 0, 359, 1, 0},
        [this] { return int(std::lround(FInfo->EndAngle)); }, [this](int value) { FInfo->EndAngle = float(value); });
    auto* course = new TZanGroupBox(QStringLiteral("Text-Verlauf:"), FPnVollkreis);
    auto* courseRow = new QHBoxLayout(course);
    FRBNormal = new TMyRadioButton(QStringLiteral("im Uhrzeigersinn"), course);
    FRBNormal->setObjectName(QStringLiteral("RBNormal"));
    FRBUmgekehrt = new TMyRadioButton(QStringLiteral("gegen den Uhrzeigersinn"), course);
    FRBUmgekehrt->setObjectName(QStringLiteral("RBUmgekehrt"));
    courseRow->addWidget(FRBNormal);
    courseRow->addWidget(FRBUmgekehrt);
    full.Widget(course);
    circle->addWidget(FPnVollkreis);
    circle->addStretch(1);
    // A CircleKind other than 1 or 2 shows as the full circle, which is itself stored as 0. The
    // table of values below is the reverse of this choice, so the two must change together.
    FBinder.AddLoad([this] {
        CheckOnly({FRBHalbOben, FRBHalbUnten, FRBVollkreis},
                  FInfo->CircleKind == 1       ? FRBHalbOben
                      : FInfo->CircleKind == 2 ? FRBHalbUnten
                                               : FRBVollkreis);
        CheckOnly({FRBNormal, FRBUmgekehrt}, FInfo->CounterClockwise ? FRBUmgekehrt : FRBNormal);
    });
    const std::pair<TMyRadioButton*, int> kindValues[] = {{FRBHalbOben, 1}, {FRBHalbUnten, 2}, {FRBVollkreis, 0}};
    // The capture is written as kind = kind because a structured binding cannot be captured by its
    // plain name before C++20.
    for (const auto& [radio, kind] : kindValues)
        connect(radio, &TMyRadioButton::OnClick, this, [this, kind = kind] {
            FBinder.Write([this, kind] {
                FInfo->CircleKind = std::uint8_t(kind);
                UpdateCircleEnabling();
            });
        });
    // Both buttons share one handler that reads FRBUmgekehrt, so the check marks must already be
    // up to date when OnClick arrives.
    for (TMyRadioButton* radio : {FRBNormal, FRBUmgekehrt})
        connect(radio, &TMyRadioButton::OnClick, this,
                [this] { FBinder.Write([this] { FInfo->CounterClockwise = FRBUmgekehrt->Checked(); }); });
    connect(FGBKreisfoermig, &TZanGroupBox::OnChange, this, [this] { UpdateCircleEnabling(); });
    FPCTextRichtung->addWidget(FGBKreisfoermig);

    // Curve page.
    auto* curveGroup = new TZanGroupBox(QStringLiteral("Geschwungener Text:"));
    curveGroup->setObjectName(QStringLiteral("GBGeschwungen"));
    auto* curve = new QVBoxLayout(curveGroup);
    curve->addWidget(new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), curveGroup));
    FCBTextPfadTyp = new TDataComboBox(curveGroup);
    FCBTextPfadTyp->setObjectName(QStringLiteral("CBTextPfadTyp"));
    FCBTextPfadTyp->SetStyle(csDropDownList);
    curve->addWidget(FCBTextPfadTyp);
    FCBRotateChars = new TMyCheckBox(QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"), curveGroup);
    FCBRotateChars->setObjectName(QStringLiteral("CBRotateChars"));
    curve->addWidget(FCBRotateChars);
    curve->addStretch(1);
    FBinder.AddLoad([this] {
        // The free curve's caption shows its number of points.
        const TStringList& names = TextPathTypeNames();
        const auto* points = &FInfo->FreeCurvePoints;
        // The list is rebuilt at each load because the number of points belongs to the record:
        // with 7 points a "%d" in a name becomes "7", and a name without it stays as it is. The
        // item's value is its index, the number that PathType stores.
        FCBTextPfadTyp->ClearItems();
        for (int i = 0; i < names.Count(); ++i)
            FCBTextPfadTyp->AddItem(
                QString(names.Get(i)).replace(QStringLiteral("%d"), QString::number(points->size())), i);
        FCBTextPfadTyp->SelectByValue(FInfo->PathType);
        FCBRotateChars->SetChecked(FInfo->RotateChars);
    });
    connect(FCBTextPfadTyp, &TMyComboBox::OnChange, this, [this] {
        FBinder.Write([this] {
            // Clamping keeps the cast within the known path types: a value of -1 would become 0.
            FInfo->PathType = TTextPathType(std::clamp(FCBTextPfadTyp->GetValue(), 0, TextPathTypeCount - 1));
            UpdateControls();
        });
    });
    connect(FCBRotateChars, &TMyCheckBox::OnClick, this,
            [this] { FBinder.Write([this] { FInfo->RotateChars = FCBRotateChars->Checked(); }); });
    FPCTextRichtung->addWidget(curveGroup);

    // Line-break page.
    FCPTextFuellung = new TZanCheckPanel;
    FCPTextFuellung->setObjectName(QStringLiteral("CPTextFuellung"));
    FCPTextFuellung->SetCaption(QStringLiteral("Zeilentrenner werden ersetzt ..."));
    FCPTextFuellung->SetGroupBoxFrame(true);
    auto* breaks = new QGridLayout(FCPTextFuellung);
    breaks->setContentsMargins(10, 26, 10, 8);
    breaks->addWidget(new QLabel(QStringLiteral("... durch folgende Zeichenfolge:"), FCPTextFuellung), 0, 0, 1, 2);
    FEdtLFChars = new QLineEdit(FCPTextFuellung);
    FEdtLFChars->setObjectName(QStringLiteral("EdtLFChars"));
    breaks->addWidget(FEdtLFChars, 1, 0);
    breaks->addWidget(new QLabel(QStringLiteral("(Þ = Leerzeichen)"), FCPTextFuellung), 1, 1);
    auto* special = new QPushButton(QStringLiteral("Sonderzeichen auswählen ..."), FCPTextFuellung);
    special->setObjectName(QStringLiteral("BtnSonderzeichen"));
    breaks->addWidget(special, 2, 0, 1, 2, Qt::AlignLeft);
    breaks->setRowStretch(3, 1);
    FBinder.AddLoad([this] {
        FCPTextFuellung->SetChecked(FInfo->SeparatorOn);
        // The spaces are replaced before setText, so the handler below finds none and does not set
        // the text a second time.
        FEdtLFChars->setText(QString(FInfo->Separator).replace(QLatin1Char(' '), SpaceMark));
    });
    connect(FCPTextFuellung, &TZanCheckPanel::OnChecked, this,
            [this] { FBinder.Write([this] { FInfo->SeparatorOn = FCPTextFuellung->Checked(); }); });
    connect(FEdtLFChars, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.contains(QLatin1Char(' '))) {
            // Spaces show as "Þ"; the edit is set again, which comes back here.
            const int caret = FEdtLFChars->cursorPosition();
            FEdtLFChars->setText(QString(text).replace(QLatin1Char(' '), SpaceMark));
            // setText puts the caret at the end. One character replaces one, so the length is
            // unchanged and the old position still fits.
            FEdtLFChars->setCursorPosition(caret);
            // The nested call has already stored the text; going on would write it twice.
            return;
        }
        // The mark turns back into a space on its way to the record: "aÞb" is stored as "a b".
        FBinder.Write([this, text] { FInfo->Separator = QString(text).replace(SpaceMark, QLatin1Char(' ')); });
    });
    connect(special, &QPushButton::clicked, this, [this] { InsertSpecialChar(); });
    FPCTextRichtung->addWidget(FCPTextFuellung);
}

void TFraTextInfos::InsertSpecialChar()
{
    // The dialog needs a typeface to start with; what it leaves in face is not used, since the
    // edit has no font of its own to store.
    QString face = FEdtLFChars->font().family();
    unsigned code = 0;
    if (TDlgSonderzeichen::Execute(face, code, false, false) == 2 /* cancelled */)
        return;
    const QString text = SpecialCharText(code);
    // insert replaces a selection in the edit and emits textChanged, so the handler set in
    // BuildLowerPages does the storing.
    if (!text.isEmpty())
        FEdtLFChars->insert(text);
}

bool TFraTextInfos::OldTabVisible() const
{
    return FTSAlte->TabVisible();
}

// FOptions is a set of bits. Circle, curve and shape filling have one each, TallLayout decides
// both on tmFitShape and on the height, and the remaining directions are not hidden here.
void TFraTextInfos::ApplyLayout()
{
    const bool tall = FOptions & TallLayout;
    FDirections[tmCircular]->setVisible(FOptions & ShowCircle);
    FDirections[tmCurved]->setVisible(FOptions & ShowCurve);
    FDirections[tmFillShape]->setVisible(FOptions & ShowFillShape);
    // Outside the short group: not reachable at all.
    FDirections[tmFitShape]->setVisible(tall);
    FGBRichtung->setFixedHeight(tall ? TallGroupHeight : ShortGroupHeight);
}

void TFraTextInfos::Load(TTextInfo& info, int options)
{
    const TLoadingScope loading(FBinder.LoadingFlag());
    // Only the address is kept, so the record must stay alive while the frame is in use. It is set
    // before FBinder.Load because the registered loaders read through FInfo.
    FInfo = &info;
    FOptions = options;
    FPCAusrichtung->SetActivePage(info.NewAlignment ? FTSNeue : FTSAlte);
    FBinder.Load();
    // A mode past the known ones checks no button at all: clamping alone would pick the last row,
    // but the second condition in the loop rules that out.
    const int mode = std::clamp(int(info.Mode), 0, TextModeCount - 1);
    for (int m = 0; m < TextModeCount; ++m)
        SetRadioChecked(FDirections[std::size_t(m)], m == mode && info.Mode < TextModeCount);
    ApplyLayout();
    UpdateCircleEnabling();
    // Has to follow the radio buttons and FBinder.Load, since it reads the check marks of the
    // directions and of FCBTextFill, not the mode in the record.
    UpdateControls();
    UpdateSingleLineOptions();
}

void TFraTextInfos::SetText(const QString& text)
{
    // The text is kept only for the single-line test; it may arrive before a record is loaded.
    FText = text;
    UpdateSingleLineOptions();
}

void TFraTextInfos::DisableDirections(int bits)
{
    // The bits are those of the load options, here with the meaning "disable". The curve bit is
    // only remembered at this point, because tmCurved also depends on the text;
    // UpdateSingleLineOptions combines the two conditions.
    FDisabledBits = bits;
    FDirections[tmCircular]->setEnabled(!(bits & ShowCircle));
    FDirections[tmFillShape]->setEnabled(!(bits & ShowFillShape));
    UpdateSingleLineOptions();
}

void TFraTextInfos::UpdateSingleLineOptions()
{
    // Without a record the text counts as a single line. With several lines both directions below
    // are disabled, but a check mark already on one of them and the stored mode stay as they are.
    const bool single = !FInfo || FInfo->IsSingleLine(FText);
    FDirections[tmVertical]->setEnabled(single);
    FDirections[tmCurved]->setEnabled(single && !(FDisabledBits & ShowCurve));
}

void TFraTextInfos::UpdateCircleEnabling()
{
    // The angles and the course of the text apply to the full circle only; a disabled group
    // disables the panel even when that button is checked.
    FPnVollkreis->SetEnabled(FGBKreisfoermig->Enabled() && FRBVollkreis->Checked());
}

void TFraTextInfos::ChooseDirection(int mode)
{
    FBinder.Write([this, mode] {
        FInfo->Mode = TTextMode(mode);
        // Works from the check marks, so the clicked button must be checked by the time OnClick is
        // fired.
        UpdateControls();
    });
}

void TFraTextInfos::SetVertical(int value)
{
    FInfo->VertAlignment = value;
    // The list on the other tab has to follow the new value. The loading flag marks these
    // selections as made by the program, so they do not count as another choice of the user.
    const TLoadingScope loading(FBinder.LoadingFlag());
    FCBNVertAusrichtung->SelectByValue(value);
    FCBAVertAusrichtung->SelectByValue(value);
}

void TFraTextInfos::UpdateControls()
{
    if (!FInfo)
        return;
    // The buttons are asked and not FInfo->Mode, so a record with an unknown mode is treated as
    // having no special direction.
    auto checked = [this](int mode) { return FDirections[std::size_t(mode)]->isChecked(); };
    FPnGedreht->SetEnabled(checked(tmRotated));
    // In these three directions the vertical lists and their captions are disabled on both tabs;
    // the stored value is kept.
    const bool vertical = !checked(tmCircular) && !checked(tmCurved) && !checked(tmFillShape);
    // The casts give the braced list one element type, which cannot be deduced from differing
    // pointer types.
    for (QWidget* control : {static_cast<QWidget*>(FLbVertAusrichtung), static_cast<QWidget*>(FCBAVertAusrichtung),
                             static_cast<QWidget*>(FCBNVertAusrichtung), static_cast<QWidget*>(FLbNVertAusrichtung)})
        control->setEnabled(vertical);

    if (checked(tmFillShape)) {
        // A page switch would otherwise reach the OnChange handler of BuildAlignment, which writes
        // to the record and calls this method again.
        const QSignalBlocker quiet(FPCAusrichtung);
        FPCAusrichtung->SetActivePage(FTSNeue);
        // Filling the shape works with the new alignment only. This also applies during Load, so a
        // record with the old alignment is switched over as soon as it is shown with this
        // direction.
        FInfo->NewAlignment = true;
        FTSAlte->SetTabVisible(false);
    } else {
        const QSignalBlocker quiet(FPCAusrichtung);
        // The tab is made visible before it may become the active one.
        FTSAlte->SetTabVisible(true);
        // After shape filling the new tab stays in front, because NewAlignment was set to true
        // there and the earlier choice is not kept.
        FPCAusrichtung->SetActivePage(FInfo->NewAlignment ? FTSNeue : FTSAlte);
    }

    // The order of the tests matters. Shape filling shows the line-break page whatever FCBTextFill
    // says, while vertical text or the old tab gives the blank page even when that box is ticked.
    // Only the directions left over, such as the normal one on the new tab, depend on the box.
    TLowerPage page = lpEmpty;
    if (checked(tmCircular))
        page = lpCircle;
    else if (checked(tmCurved))
        page = lpCurve;
    else if (checked(tmFillShape))
        page = lpLineBreak;
    else if (checked(tmVertical) || FPCAusrichtung->ActivePage() == FTSAlte)
        page = lpEmpty;
    else if (FCBTextFill->Checked())
        page = lpLineBreak;
    FPCTextRichtung->setCurrentIndex(page);
}
