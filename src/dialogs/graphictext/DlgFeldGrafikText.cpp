/*
 * Builds and runs the property dialog of a graphic text field, apart from its jitter lists. Most
 * handlers pass their change through Write, which ignores calls while controls are being loaded,
 * then resets the field's kept layout and reports the change. Typing takes a slower path:
 * MmTextChange stores the text at once, and Timer1Timer does the reset and the report after a
 * pause. LoadControls goes the other way, from field to controls, under the loading flag, so that
 * filling a control is not taken for user input. The free functions hold the number rules for
 * random values, character counts and angles.
 */
#include "dialogs/graphictext/DlgFeldGrafikText.h"

#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/MyHint.h"
#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/DisabledHint.h"
#include "dialogs/common/FraRahmen3.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/graphictext/GraphicFontTools.h"
#include "dialogs/graphictext/GraphicsFontsDlg.h"
#include "dialogs/graphictext/JitterGrid.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontDlg.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "platform/vcl/Classes.h"
#include "text/TextInfo.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Replaceable hook; it may also be set to an empty function, which BtnSchriftEditClick tests for
// before calling it.
TDlgFeldGrafikText::TEditFont TDlgFeldGrafikText::EditFont = [](TGraphicFont& font, QWidget* owner) {
    return TDlgGraphicFonts::Execute(font, owner);
};
// The \r is a carriage return between two words: the part after it reads "einzeiligem", not
// "reinzeiligem".
const QString TDlgFeldGrafikText::SingleLineHint = QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!");

namespace {

// Positions in FDirections, not layout modes. Position 4 happens to be mode 4, but position 5 is
// mode 6, because DirectionModes leaves out mode 5. A change of that table must be followed here.
constexpr int RadioVertical = 4;
constexpr int RadioCurved = 5;
// Light red, as a Windows colour value (BGR).
constexpr TColor HintRed = TColor(0xA6A6FF);

// Compares addresses, not names, so two fonts with the same name stay distinct. Gives -1 when the
// font is null or not in the list.
int IndexOfFont(const TDataComboBox& list, const TGraphicFont* font)
{
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.ItemObject(i) == qintptr(font))
            return i;
    return -1;
}

} // namespace

// Example: a largest value of 2 gives a count of 40, so r runs from 0 to 39 and the result from
// -2.0 to 1.9. A largest value of 0.02 gives 0.4, which rounds to 0, and the result is 0.
float RandomJitter(float largest, QRandomGenerator& random)
{
    const double count = std::nearbyint(double(largest) * 20);
    // Written as a negated comparison so that a NaN also ends here.
    if (!(count >= 1))
        return 0;
    // The cap keeps the count inside quint32 and the drawn number inside int, however large the
    // input is.
    const int r = int(random.bounded(quint32(std::min(count, 1e9))));
    return float(r / 10.0 - largest);
}

// Counts UTF-16 units, so a character outside the basic plane counts twice. "Hello World" gives
// 10, as the space is not above 32; "Ab c" has 3 and is raised to 4.
int CountTextChars(const QString& text)
{
    const QString trimmed = text.trimmed();
    const auto n = std::count_if(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() > 32; });
    return std::max(4, int(n));
}

// Turns 350 into -10 and leaves 45 as it is. Angles the input cannot show are pulled to its
// limits: 120 shows as 90, and 200, which is -160, shows as -90.
double GraphicTextAngleShown(double stored)
{
    return stored > 180 ? std::max(-90.0, stored - 360) : std::min(90.0, stored);
}

// Reverses the shift for negative input: -10 becomes 350 and -90 becomes 270, while 0 to 90 stay
// unchanged.
float GraphicTextAngleStored(double shown)
{
    return float(shown < 0 ? shown + 360 : shown);
}

// No field is needed yet: the getters and setters given to the pages are lambdas that look up the
// field when they run. The hint window is created in the initializer list because BuildFormatPage
// hands a reference to it to the hint watch.
TDlgFeldGrafikText::TDlgFeldGrafikText(QWidget* parent)
    : TAreaFieldDialog(parent), FRandom(QRandomGenerator::securelySeeded()), FHint(std::make_unique<TMyHintWindow>()),
      FTimer1(new QTimer(this))
{
    setObjectName(QStringLiteral("DlgFeldGrafikText"));
    setWindowTitle(QStringLiteral("Eigenschaften des Grafiktextes:"));
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(TextDelay);
    connect(FTimer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    BuildTextPage();
    BuildFormatPage();
    BuildJitterPage();
    AddFrameFillPage();
    // The frame switch changes the content rectangle: the layout is made again.
    FrameLineFrame()->OnChange = [this] {
        GraphicText().SetOutlineOn(FrameLineFrame()->Outline());
        GraphicText().ResetTextCache();
        ChangedLive();
    };
    AddShadowPage();
    // The record keeps no text margin: the position page offers none.
    AddPositionPage(false);
}

// Defined here rather than in the header, where TMyHintWindow is only declared: unique_ptr needs
// the complete type to delete it.
TDlgFeldGrafikText::~TDlgFeldGrafikText() = default;

// Needs a current field that is a TFeldGrafikText; code that may run without one has to test
// Field() first.
TFeldGrafikText& TDlgFeldGrafikText::GraphicText() const
{
    return static_cast<TFeldGrafikText&>(*Field());
}

// Looks up the radio by layout mode: mode 6 gives the sixth radio, and mode 5, which has none,
// gives a null pointer.
TMyRadioButton* TDlgFeldGrafikText::Direction(int mode) const
{
    for (int i = 0; i < 6; ++i)
        if (DirectionModes[i] == mode)
            return FDirections[i];
    return nullptr;
}

// The order matters: the kept layout is dropped after the new value is in the field and before
// ChangedLive reports it, so that the preview is not drawn from the old layout. The loading test
// keeps a control that is being filled from writing its value back.
void TDlgFeldGrafikText::Write(const std::function<void()>& write)
{
    if (Binder().Loading())
        return;
    write();
    GraphicText().ResetTextCache();
    ChangedLive();
}

// --- page "Eigenschaften des Grafiktextes" ----------------------------------------------------------------

void TDlgFeldGrafikText::BuildTextPage()
{
    TCheckTabSheet* page = AddPage("TSGrafikText", QStringLiteral("Eigenschaften des Grafiktextes"), 41);
    auto* column = new QVBoxLayout(page);
    FMmText = new TPromptMemo(page);
    FMmText->setObjectName(QStringLiteral("MmText"));
    FMmText->SetPrompt(QStringLiteral("Geben Sie hier den Text ein."));
    FMmText->SetPromptFocused(true);
    FMmText->SetWantReturns(true);
    FMmText->setMinimumHeight(90);
    column->addWidget(FMmText, 1);
    connect(FMmText, &TPromptMemo::OnChange, this, [this] { MmTextChange(); });

    auto* rows = new QWidget(page);
    TPageBuilder b(Binder(), rows);
    FCBSchrift = new TDataComboBox(rows);
    FCBSchrift->setObjectName(QStringLiteral("CBSchrift"));
    FCBSchrift->SetStyle(csOwnerDrawFixed);
    FCBSchrift->SetItemHeight(GraphicFontItemHeight);
    FCBSchrift->setMinimumWidth(260);
    FCBSchrift->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        // The index is tested because it is used to fetch the item's object, which is the address
        // of a pool font stored by FillFontList.
        if (index >= 0 && index < FCBSchrift->ItemCount())
            DrawGraphicFontItem(reinterpret_cast<TGraphicFont*>(FCBSchrift->ItemObject(index)), canvas, rect, state);
    };
    b.Widget(FCBSchrift, QStringLiteral("Grafik-Schrift:"));
    connect(FCBSchrift, &TMyComboBox::OnChange, this, [this] {
        const int index = FCBSchrift->ItemIndex();
        // With nothing selected there is no font to take, so the field keeps the one it has.
        if (index < 0)
            return;
        Write([this, index] {
            GraphicText().SetGraphicFont(reinterpret_cast<TGraphicFont*>(FCBSchrift->ItemObject(index)));
            UpdateEditFontButton();
        });
    });
    // The field holds tenths of a millimetre: an input of 7.5 is stored as 75 and shown again as
    // 7.5. The line spacing below is stored as the percentage itself.
    b.Float(
        {"FIFontSize", QStringLiteral("Zeichenhöhe:"), QStringLiteral("in mm"), 5, 100, 1, 1},
        [this] { return GraphicText().CharHeight() / 10.0; },
        [this](double mm) {
            GraphicText().SetCharHeight(float(mm * 10));
            GraphicText().ResetTextCache();
        });
    b.Float(
        {"FILineSpace", QStringLiteral("Zeilenabstand:"), QStringLiteral("in % der Zeichenhöhe"), 0, 100, 1, 1},
        [this] { return GraphicText().LineSpacing(); },
        [this](double percent) {
            GraphicText().SetLineSpacing(float(percent));
            GraphicText().ResetTextCache();
        });
    column->addWidget(rows);

    auto* buttons = new QHBoxLayout;
    FBtnSchriftNew = new QPushButton(QStringLiteral("Neue Grafik-Schrift ..."), page);
    FBtnSchriftNew->setObjectName(QStringLiteral("BtnSchriftNew"));
    FBtnSchriftEdit = new QPushButton(QStringLiteral("Grafik-Schrift bearbeiten ..."), page);
    FBtnSchriftEdit->setObjectName(QStringLiteral("BtnSchriftEdit"));
    buttons->addWidget(FBtnSchriftNew);
    buttons->addWidget(FBtnSchriftEdit);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(FBtnSchriftNew, &QPushButton::clicked, this, [this] { BtnSchriftNewClick(); });
    connect(FBtnSchriftEdit, &QPushButton::clicked, this, [this] { BtnSchriftEditClick(); });
    FillFontList();
}

// Also called from the constructor, so it must not touch the field. Clearing the list drops the
// selection, and callers with a field have to select its font again afterwards. The items keep
// plain pointers to the pool's fonts and are good only as long as those fonts exist.
void TDlgFeldGrafikText::FillFontList()
{
    const TLoadingScope loading(Binder().LoadingFlag());
    FCBSchrift->ClearItems();
    TGraphicsFontsPool& pool = GraphicFontsPool();
    for (int i = 0; i < pool.Count(); ++i)
        FCBSchrift->AddItem(pool.Font(i)->Name, qintptr(pool.Font(i)));
}

void TDlgFeldGrafikText::MmTextChange()
{
    if (Binder().Loading())
        return;
    // Restarting the countdown at each keystroke means that Timer1Timer runs once after a burst of
    // typing, not once per key.
    FTimer1->stop();
    // The edit's line breaks are stored as CR LF, as the field's text keeps them.
    QString text = FMmText->toPlainText();
    // "A\nB" becomes "A\r\nB". UpdateSingleLineOptions relies on this, since it recognises several
    // lines by the carriage return.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    GraphicText().SetGraphicText(text);
    // Marks the change at once but leaves ChangedLive to the timer, as a new layout for each key
    // is what the delay avoids.
    SetModified(true);
    FTimer1->start();
}

void TDlgFeldGrafikText::Timer1Timer()
{
    FTimer1->stop();
    // Without a field, GraphicText() below would dereference a null pointer.
    if (!Field())
        return;
    GraphicText().ResetTextCache();
    UpdateSingleLineOptions();
    ChangedLive();
}

void TDlgFeldGrafikText::UpdateEditFontButton()
{
    // The editor needs a font to edit: a field made while the pool was empty has none.
    FBtnSchriftEdit->setEnabled(Field() && GraphicText().GraphicFont());
}

// Refills the list first, since the new font has no entry until then, and selects it there before
// giving it to the field.
void TDlgFeldGrafikText::BtnSchriftNewClick()
{
    TGraphicFont* added = NewGraphicFontInPool(EditFont, this);
    if (!added)
        return;
    FillFontList();
    {
        // The flag keeps the selection from reaching the field through the list's change handler.
        // The scope has to close before the Write below, which would otherwise return without
        // doing anything.
        const TLoadingScope loading(Binder().LoadingFlag());
        FCBSchrift->SetItemIndex(IndexOfFont(*FCBSchrift, added));
    }
    Write([this, added] {
        GraphicText().SetGraphicFont(added);
        UpdateEditFontButton();
    });
}

void TDlgFeldGrafikText::BtnSchriftEditClick()
{
    TGraphicFont* font = GraphicText().GraphicFont();
    // Calling an empty std::function would throw, so the hook is tested along with the font.
    if (!font || !EditFont)
        return;
    if (!EditFont(*font, this))
        return;
    // The font was edited in place, so its address and the list entry stay the same and only a
    // repaint is needed.
    FCBSchrift->update();
    // Nothing is assigned, as the field already points to this font, but its kept layout was made
    // with the old shapes and has to be reset and the change reported.
    Write([] {});
}

// --- page "Textformatierung" --------------------------------------------------------------------------------

void TDlgFeldGrafikText::BuildFormatPage()
{
    TCheckTabSheet* page = AddPage("TSTextformatierung", QStringLiteral("Textformatierung"), 62);
    auto* columns = new QHBoxLayout(page);

    FGBRichtung = new TZanGroupBox(QStringLiteral(" Text-Richtung: "), page);
    FGBRichtung->setObjectName(QStringLiteral("GBRichtung"));
    new TDisabledHintWatch(
        FGBRichtung, *FHint, [](QWidget*) { return SingleLineHint; }, HintRed);
    auto* radios = new QVBoxLayout(FGBRichtung);
    radios->setSpacing(0);
    // The radios follow DirectionModes, and each handler captures its mode by value, so a click
    // passes on the layout mode and not the position.
    for (int i = 0; i < 6; ++i) {
        const int mode = DirectionModes[i];
        const TTextDirection& row = TextDirection(mode);
        auto* radio = new TMyRadioButton(QString::fromUtf16(row.Caption), FGBRichtung);
        radio->setObjectName(QLatin1String(row.Name));
        radio->setToolTip(QString::fromUtf16(row.Hint));
        radio->setFixedHeight(22);
        connect(radio, &TMyRadioButton::OnClick, this, [this, mode] { ChooseDirection(mode); });
        FDirections[i] = radio;
        radios->addWidget(radio);
        // Created inside the loop so that the angle panel lands directly below the radio it
        // belongs to.
        if (mode == tmRotated) {
            FPnGedreht = new TZanPanel(FGBRichtung);
            FPnGedreht->setObjectName(QStringLiteral("PnGedreht"));
            FPnGedreht->SetBevelOuter(bvNone);
            TPageBuilder angle(Binder(), FPnGedreht);
            angle.Grid()->setContentsMargins(20, 0, 0, 0);
            angle.Float(
                {"FIGedreht", QStringLiteral("um"), QStringLiteral("Grad"), -90.0, 90.0, 1.0, 1},
                [this] { return GraphicTextAngleShown(GraphicText().TextLayout().Angle); },
                [this](double value) {
                    GraphicText().TextLayout().Angle = GraphicTextAngleStored(value);
                    GraphicText().ResetTextCache();
                });
            radios->addWidget(FPnGedreht);
        }
    }
    radios->addStretch(1);
    columns->addWidget(FGBRichtung, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    auto* alignment = new TZanGroupBox(QStringLiteral(" Text-Ausrichtung: "), page);
    alignment->setObjectName(QStringLiteral("GBAusrichtung"));
    TPageBuilder a(Binder(), alignment);
    FCBHorzAusrichtung = a.Choice(
        "CBHorzAusrichtung", QStringLiteral("Horizontal:"),
        {{QStringLiteral("Links"), 0}, {QStringLiteral("Mitte"), 1}, {QStringLiteral("Rechts"), 2}},
        [this] { return int(GraphicText().TextLayout().OldHorzAlignment); },
        [this](int code) {
            TTextInfo& layout = GraphicText().TextLayout();
            layout.OldHorzAlignment = code;
            layout.NewHorzAlignment = std::uint8_t(code);
            GraphicText().ResetTextCache();
            UpdateMemoAlignment();
        });
    FCBVertAusrichtung = a.Choice(
        "CBVertAusrichtung", QStringLiteral("Vertikal:"),
        {{QStringLiteral("Oben"), 0}, {QStringLiteral("Mitte"), 1}, {QStringLiteral("Unten"), 2}},
        [this] { return int(GraphicText().TextLayout().VertAlignment); },
        [this](int code) {
            GraphicText().TextLayout().VertAlignment = code;
            GraphicText().ResetTextCache();
        });
    // Has to be fetched right after the vertical choice is added, because it returns the caption
    // of the latest row.
    FLbVertAusrichtung = a.LastCaption();
    FLbVertAusrichtung->setObjectName(QStringLiteral("LbVertAusrichtung"));
    right->addWidget(alignment);

    FPCTextRichtung = new QStackedWidget(page);
    FPCTextRichtung->setObjectName(QStringLiteral("PCTextRichtung"));
    // Page 0 is an empty placeholder and page 1 the curve group; UpdateDirectionControls selects
    // them by these numbers.
    FPCTextRichtung->addWidget(new QWidget);
    auto* curveGroup = new TZanGroupBox(QStringLiteral("Geschwungener Text:"));
    curveGroup->setObjectName(QStringLiteral("GBGeschwungen"));
    auto* curve = new QVBoxLayout(curveGroup);
    curve->addWidget(new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), curveGroup));
    FCBTextPfadTyp = new TDataComboBox(curveGroup);
    FCBTextPfadTyp->setObjectName(QStringLiteral("CBTextPfadTyp"));
    FCBTextPfadTyp->SetStyle(csOwnerDrawFixed);
    FCBTextPfadTyp->SetItemHeight(18);
    FCBTextPfadTyp->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect,
                                        TOwnerDrawState state) {
        if (index < 0 || index >= FCBTextPfadTyp->ItemCount())
            return;
        const QPalette& pal = FCBTextPfadTyp->palette();
        const bool selected = state & odSelected;
        canvas.fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
        canvas.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        canvas.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        FCBTextPfadTyp->ItemString(index));
    };
    curve->addWidget(FCBTextPfadTyp);
    FCBRotateChars = new TMyCheckBox(QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"), curveGroup);
    FCBRotateChars->setObjectName(QStringLiteral("CBRotateChars"));
    curve->addWidget(FCBRotateChars);
    curve->addStretch(1);
    FPCTextRichtung->addWidget(curveGroup);
    right->addWidget(FPCTextRichtung, 1);
    connect(FCBTextPfadTyp, &TMyComboBox::OnChange, this, [this] {
        Write([this] {
            // The item values are the path types themselves, as filled in by LoadControls. The
            // clamp keeps any other value inside the enumeration: -1 would become 0.
            GraphicText().TextLayout().PathType =
                TTextPathType(std::clamp(FCBTextPfadTyp->GetValue(), 0, TextPathTypeCount - 1));
            UpdateDirectionControls();
        });
    });
    connect(FCBRotateChars, &TMyCheckBox::OnClick, this,
            [this] { Write([this] { GraphicText().TextLayout().RotateChars = FCBRotateChars->Checked(); }); });
}

// The mode is stored first because UpdateDirectionControls reads it back from the field. Both
// happen inside Write, so the dependent controls are right before the change is reported.
void TDlgFeldGrafikText::ChooseDirection(int mode)
{
    Write([this, mode] {
        GraphicText().TextLayout().Mode = TTextMode(mode);
        UpdateDirectionControls();
    });
}

// Works from the field's mode rather than from the radios, so it serves loading as well as clicks,
// and it also handles mode 5, which a field may hold although no radio offers it.
void TDlgFeldGrafikText::UpdateDirectionControls()
{
    const TTextMode mode = GraphicText().TextLayout().Mode;
    FPnGedreht->SetEnabled(mode == tmRotated);
    const bool vertical = mode != tmCircular && mode != tmCurved;
    FLbVertAusrichtung->setEnabled(vertical);
    FCBVertAusrichtung->setEnabled(vertical);
    FPCTextRichtung->setCurrentIndex(mode == tmCurved ? 1 : 0);
}

// Looks only for a carriage return, so a lone line feed still counts as single-line text.
void TDlgFeldGrafikText::UpdateSingleLineOptions()
{
    const bool single = !GraphicText().GraphicText().contains(QLatin1Char('\r'));
    FDirections[RadioVertical]->setEnabled(single);
    FDirections[RadioCurved]->setEnabled(single);
}

void TDlgFeldGrafikText::UpdateMemoAlignment()
{
    // As the field draws it: by the basic code.
    const int code = GraphicText().TextLayout().OldHorzAlignment;
    // Code 1 centres and 2 aligns right; 0 and any other value align left.
    FMmText->SetAlignment(code == 1 ? taCenter : code == 2 ? taRightJustify : taLeftJustify);
}

// --- loading ----------------------------------------------------------------------------------------------------

void TDlgFeldGrafikText::LoadControls()
{
    LoadAreaControls();
    // The pool may have grown since the last run (the font management adds fonts).
    FillFontList();
    // Stays in force to the end of the method, so the change handlers triggered by the assignments
    // below leave the field alone. For the memo this also means that the timer does not start.
    const TLoadingScope loading(Binder().LoadingFlag());
    TFeldGrafikText& field = GraphicText();
    QString text = field.GraphicText();
    // The pair must be replaced before the single carriage return: "A\r\nB" becomes "A\nB", while
    // the other order would give "A\n\nB", an extra empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FMmText->setPlainText(text);
    // A font that is missing from the pool gives index -1, so no entry is selected.
    FCBSchrift->SetItemIndex(IndexOfFont(*FCBSchrift, field.GraphicFont()));
    UpdateEditFontButton();
    UpdateMemoAlignment();

    TTextInfo& layout = field.TextLayout();
    // The curve list names the free curve's current number of points.
    const TStringList& names = TextPathTypeNames();
    // Rebuilt on each load, because one name contains the number of points of this field's free
    // curve. The value i stored with each entry is what SelectByValue looks for and what the
    // change handler later writes as the path type.
    FCBTextPfadTyp->ClearItems();
    for (int i = 0; i < names.Count(); ++i)
        FCBTextPfadTyp->AddItem(
            QString(names.Get(i)).replace(QStringLiteral("%d"), QString::number(layout.FreeCurvePoints.size())), i);
    FCBTextPfadTyp->SelectByValue(layout.PathType);
    FCBRotateChars->SetChecked(layout.RotateChars);
    Binder().Load();
    // A stored mode of 5 matches no entry of DirectionModes, so all six radios end up unchecked.
    for (int i = 0; i < 6; ++i)
        SetRadioChecked(FDirections[i], DirectionModes[i] == int(layout.Mode));
    // These two read the field, not the controls, and set which options are enabled to match the
    // mode and text just loaded.
    UpdateDirectionControls();
    UpdateSingleLineOptions();
    LoadJitterControls();
}

void TDlgFeldGrafikText::Leaving(int)
{
    // Ends a pending countdown, so that Timer1Timer does not run after the dialog has been left.
    FTimer1->stop();
    // The hint is a window of its own and could otherwise stay on the screen if the mouse was over
    // a disabled direction.
    FHint->HideHint();
}
