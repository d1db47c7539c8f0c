/*
 * Builds five pages for editing a TSchriftInfo in place: effects, outlines, fill, text background
 * and per-character rotation and offset. The Build methods create the controls once and register
 * with FBinder how each is loaded and written; the bound functions reach the data through FInfo
 * when they are called, so one set of controls serves whichever object Load was given last. User
 * changes go through FBinder, which reports to OnChange or OnEditing, while the Update methods
 * enable the panels that belong to the chosen kind. The colour and number lists share
 * TValueListEditor, which is given its list operations as functions. Load has to run before the
 * user can edit anything.
 */
#include "dialogs/common/Frame_SchriftEffekte.h"

#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/DialogTools.h"
#include "dialogs/common/ValueListEditor.h"
#include "dialogs/fill/DlgFuellung.h"
#include "drawing/ColorStuff.h"
#include "drawing/Fuellungen.h"
#include "text/SchriftInfo.h"

#include <QGridLayout>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// Draws a multiple of 0.1 from -limit up to, but not including, +limit. A limit of 25 gives n =
// 500, a draw from 0 to 499 and so -25.0 to 24.9. lround keeps a limit such as 9.9, which a float
// stores slightly too small, at 198 steps instead of 197.
double RandomValue(double limit)
{
    const auto n = std::lround(limit * 20);
    // Zero, negative and very small limits (0.02 gives 0.4, rounded to 0) yield 0; bounded must
    // not be called with an empty range.
    if (n <= 0)
        return 0;
    // The cap keeps the step count within int.
    return QRandomGenerator::global()->bounded(int(std::min<long>(n, 1 << 30))) / 10.0 - limit;
}

namespace {

// The object name matters for function, not just for display: Panel finds these panels by it.
TZanPanel* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// Random colours are fully opaque; range and grey are passed on to RandomColor.
ARGB RandomArgb(std::uint8_t range, bool grey)
{
    return MakeARGB(255, RandomColor(range, grey));
}

// Colour cell: white, a frame in the highlight colour when selected (else the grid's colour), a
// white inner frame and the colour inside.
void PaintColourCell(QPainter& p, const QRect& r, ARGB colour, bool selected, const QPalette& palette)
{
    // The white ground also lies under the colour itself, so a translucent colour is seen mixed
    // with white.
    p.fillRect(r, Qt::white);
    p.setPen(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid));
    // drawRect with a one-pixel pen covers one pixel more to the right and below than the
    // rectangle's size. Taking 2 off there and 1 at the top left leaves the same one-pixel gap on
    // every side.
    p.drawRect(r.adjusted(1, 1, -2, -2));
    // In a cell 20 pixels wide the frame lies on columns 1 and 18 and the colour fills columns 4
    // to 15, which leaves two white pixels between them.
    const QRect inside = r.adjusted(4, 4, -4, -4);
    p.fillRect(inside, QColor::fromRgba(colour));
}

// Number cell: "%.01f", right aligned, 2 pixels from the edge.
void PaintNumberCell(QPainter& p, const QRect& r, double value, bool selected, bool enabled, const QPalette& palette)
{
    p.fillRect(r, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    p.setPen(!enabled       ? QColor(Qt::gray)
                 : selected ? palette.color(QPalette::HighlightedText)
                            : palette.color(QPalette::Text));
    // asprintf writes a point whatever the locale, and the next line turns it into the German
    // decimal comma: 2.5 becomes "2,5".
    QString text = QString::asprintf("%.01f", value);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    p.setPen(palette.color(QPalette::Mid));
    // The right and bottom edges are enough for a grid, since the neighbouring cells supply the
    // other two sides.
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

// Sets up the binder callbacks, then the five pages, then the help contexts. The order of the
// Build calls fixes the page indexes, and PageHelpContexts is read by that index.
TFraSchriftEffekte::TFraSchriftEffekte(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraSchriftEffekte"));
    SetHelpContext(this, FrameHelpContext);
    // Looks at the frame's OnChange when it is called, so the owner may assign the callback after
    // construction.
    FBinder.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
    FBinder.OnEditing = [this] {
        if (OnEditing)
            OnEditing();
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    FPCSchriftEffekte = new TCheckPageControl(this);
    FPCSchriftEffekte->setObjectName(QStringLiteral("PCSchriftEffekte"));
    column->addWidget(FPCSchriftEffekte);
    BuildEffects();
    BuildOutlines();
    BuildFill();
    BuildBackground();
    BuildDancing();
    // PageHelpContexts needs an entry for every page, in the order in which the pages were added.
    for (int page = 0; page < FPCSchriftEffekte->PageCount(); ++page)
        SetHelpContext(FPCSchriftEffekte->Page(page), PageHelpContexts[std::size_t(page)]);
    FPCSchriftEffekte->SetActivePage(FPCSchriftEffekte->Page(0));
    // No page may be squeezed; the owner's page gives the frame the rest of its room.
    FitToLargestPage(FPCSchriftEffekte, true);
    SetHelpContext(this, FrameHelpContext);
    // Connected after the first page has been made active, so building the frame does not report a
    // help context.
    connect(FPCSchriftEffekte, &TCheckPageControl::OnChange, this, [this] {
        // Without an active page the index is -1 and the frame falls back to its general help
        // context.
        const int page = FPCSchriftEffekte->ActivePage() ? FPCSchriftEffekte->ActivePage()->PageIndex() : -1;
        SetHelpContext(this, page >= 0 ? PageHelpContexts[std::size_t(page)] : FrameHelpContext);
        if (OnHelpContext)
            OnHelpContext(HelpContext());
    });
}

TFraSchriftEffekte::~TFraSchriftEffekte() = default;

int TFraSchriftEffekte::HelpContext() const
{
    return HelpContextOf(this);
}

// Searches the children by object name and gives null for an unknown name. The Update methods use
// the result without a test, so the names there have to match those in the Build methods, and the
// pages have to exist before an Update method runs.
TZanPanel* TFraSchriftEffekte::Panel(const char* name) const
{
    return findChild<TZanPanel*>(QLatin1String(name));
}

// Attaching the sheet to the page control comes last, after its name, caption and hidden check box
// are set.
QWidget* TFraSchriftEffekte::AddPage(const char* name, const QString& caption)
{
    auto* page = new TCheckTabSheet(FPCSchriftEffekte);
    page->setObjectName(QLatin1String(name));
    page->SetCaption(caption);
    page->SetShowCheckbox(false);
    page->SetPageControl(FPCSchriftEffekte);
    return page;
}

// The buttons are expected in the order insert, append, delete, set count, randomize. The frame is
// the editor's parent and thereby owns it.
TValueListEditor* TFraSchriftEffekte::NewEditor(TValueGrid* grid, const std::array<QPushButton*, 5>& buttons,
                                                TListOps ops)
{
    auto* editor =
        new TValueListEditor(grid, buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], std::move(ops), this);
    editor->Loading = [this] { return Loading(); };
    // Without a callback from the owner a length of four characters is assumed.
    editor->CharCount = [this] { return OnGetCharCount ? OnGetCharCount() : 4; };
    editor->OnChange = [this] {
        if (OnChange)
            OnChange();
    };
    return editor;
}

// Makes one option of a group whose choice is stored as a number. field returns a reference into
// the current FInfo and is called anew at every load and click, because FInfo is still null while
// the pages are built and changes with each Load. update then adapts the panels to the new choice.
TMyRadioButton* TFraSchriftEffekte::KindRadio(QWidget* page, const char* name, const QString& caption, int value,
                                              std::function<std::uint8_t&()> field, std::function<void()> update)
{
    auto* radio = new TMyRadioButton(caption, page);
    radio->setObjectName(QLatin1String(name));
    // Every radio of a group registers the same comparison with its own value, so a stored number
    // that matches none of them checks none.
    FBinder.AddLoad([radio, field, value] { SetRadioChecked(radio, field() == value); });
    connect(radio, &TMyRadioButton::OnClick, this, [this, field, value, update] {
        // The value is stored before update runs, since the Update methods read it back from
        // FInfo. The lambda refers to locals of this handler and must be run before Write returns.
        FBinder.Write([&] {
            field() = std::uint8_t(value);
            update();
        });
    });
    return radio;
}

// The four width panels differ in little more than their member and colours, so they come from a
// table; direction and hard edge follow in a group box of their own.
void TFraSchriftEffekte::BuildEffects()
{
    QWidget* page = AddPage("TSEffekte", QStringLiteral("Effekte"));
    auto* grid = new QGridLayout(page);
    // Only names the member; FInfo is not touched until the function is called.
    auto effect = [this]() -> std::uint8_t& { return FInfo->Effect; };
    auto update = [this] { UpdateEffectPanels(); };
    grid->addWidget(KindRadio(page, "RBOhneEffekt", QStringLiteral("Ohne"), teNone, effect, update), 0, 0);
    struct TWidthPanel {
        const char* Radio;
        const char16_t* Caption;
        int Effect;
        const char* Panel;
        const char* Input;
        // A pointer to member, so that one pair of load and store functions serves every width in
        // the table.
        float TSchriftInfo::*Width;
    };
    // The table order is the row order on the page. Engraving has no panel of its own because it
    // shares the relief panel in the row above.
    const TWidthPanel panels[] = {
        {"RBSchatten", u"Schattiert:", teShadow, "PnSchatten", "FISchatten", &TSchriftInfo::ShadowWidth},
        {"RBRelief", u"Relief:", teRelief, "PnRelief", "FIRelief", &TSchriftInfo::ReliefWidth},
        {"RBGravur", u"Gravur:", teEngrave, nullptr, nullptr, nullptr},
        {"RBExtruiert", u"Extruiert:", teExtrude, "PnExtruiert", "FIExtruiert", &TSchriftInfo::ExtrudeDepth},
        {"RBGluehen", u"Glühen:", teGlow, "PnGluehen", "FIGluehen", &TSchriftInfo::GlowWidth},
    };
    int row = 1;
    for (const TWidthPanel& p : panels) {
        grid->addWidget(KindRadio(page, p.Radio, QString::fromUtf16(p.Caption), p.Effect, effect, update), row, 0,
                        Qt::AlignTop);
        if (p.Panel) {
            TZanPanel* panel = NewPanel(page, p.Panel);
            TPageBuilder b(FBinder, panel);
            b.Grid()->setContentsMargins(4, 2, 4, 2);
            // Copied out of the table, because the bound functions live on after the local array
            // is gone.
            const auto width = p.Width;
            // The member holds tenths of a millimetre: 25 is shown as 2.5 mm, and writing 2.5
            // gives nearbyint(250) / 10 = 25. Rounding at this step drops the binary noise of the
            // multiplication.
            b.Float(
                {p.Input, QStringLiteral("Stärke:"), QStringLiteral("mm"), 0.1, 6.0, 0.1, 1},
                [this, width] { return FInfo->*width / 10.0; },
                [this, width](double mm) { FInfo->*width = float(std::nearbyint(mm * 100) / 10); });
            // The last branch takes whatever is not shadow, relief or extrusion, which with the
            // present table is the glow. A new table entry with a panel needs its own branch here,
            // or it would get the glow colour.
            if (p.Effect == teShadow)
                b.Color(
                    "CBSchatten", QStringLiteral("Farbe:"), [this] { return FInfo->ShadowColor; },
                    [this](ARGB c) { FInfo->ShadowColor = c; });
            else if (p.Effect == teRelief) {
                // Relief is the one effect with two colours, one for the light and one for the
                // dark side.
                b.Color(
                    "CBReliefHell", QStringLiteral("\"Helle\" Farbe"), [this] { return FInfo->ReliefLightColor; },
                    [this](ARGB c) { FInfo->ReliefLightColor = c; });
                b.Color(
                    "CBReliefDunkel", QStringLiteral("\"Dunkle\" Farbe"), [this] { return FInfo->ReliefDarkColor; },
                    [this](ARGB c) { FInfo->ReliefDarkColor = c; });
            } else if (p.Effect == teExtrude)
                b.Color(
                    "CBExtruiert", QStringLiteral("Farbe:"), [this] { return FInfo->ExtrudeColor; },
                    [this](ARGB c) { FInfo->ExtrudeColor = c; });
            else
                b.Color(
                    "CBGluehen", QStringLiteral("Farbe:"), [this] { return FInfo->GlowColor; },
                    [this](ARGB c) { FInfo->GlowColor = c; });
            // The relief panel spans two rows and so stands beside both the relief and the
            // engraving radio.
            grid->addWidget(panel, row, 1, p.Effect == teRelief ? 2 : 1, 1);
        }
        ++row;
    }
    auto* more = new TZanGroupBox(QStringLiteral("Weitere Angaben:"), page);
    more->setObjectName(QStringLiteral("GBEffekte"));
    auto* moreRow = new QHBoxLayout(more);
    moreRow->addWidget(new QLabel(QStringLiteral("Effekt-Richtung:"), more));
    // The position in these arrays is the number stored in EffectDirection, so the order must not
    // change.
    const char* names[4] = {"BtnRichtungUR", "BtnRichtungUL", "BtnRichtungOL", "BtnRichtungOR"};
    const char16_t* hints[4] = {u"Schatten unten-rechts", u"Schatten unten-links", u"Schatten oben-links",
                                u"Schatten oben-rechts"};
    std::array<TCustomSpeedBtn*, 4> directions{};
    for (int d = 0; d < 4; ++d) {
        // y grows downwards: 0 gives (1, 1), right and down; 1 gives (-1, 1); 2 gives (-1, -1); 3
        // gives (1, -1).
        const int dx = d == 0 || d == 3 ? 1 : -1, dy = d <= 1 ? 1 : -1;
        auto* button = new TPictureSpeedBtn(
            names[d], QString::fromUtf16(hints[d]),
            [dx, dy](QPainter& painter, const QRectF& r, const QColor& colour) {
                // Draws an arrow from the centre to a tip 30 percent of the size away, then two
                // strokes of 4 pixels back from the tip as its head. In a 20 by 20 rectangle
                // direction 0 has its tip 6 pixels right of and below the centre.
                const QPointF c = r.center();
                const QPointF tip(c.x() + dx * r.width() * 0.3, c.y() + dy * r.height() * 0.3);
                painter.setPen(QPen(colour, 1.5));
                painter.drawLine(c, tip);
                painter.drawLine(tip, QPointF(tip.x() - dx * 4, tip.y()));
                painter.drawLine(tip, QPointF(tip.x(), tip.y() - dy * 4));
            },
            more);
        // The shared group index makes the four buttons exclusive, so one direction is down at a
        // time.
        button->SetGroupIndex(1);
        button->setFixedSize(26, 26);
        directions[std::size_t(d)] = button;
        moreRow->addWidget(button);
        // d is captured by value; each button stores its own number.
        connect(button, &TCustomSpeedBtn::OnClick, this,
                [this, d] { FBinder.Write([this, d] { FInfo->EffectDirection = std::uint8_t(d); }); });
    }
    auto* hard = new TMyCheckBox(QStringLiteral("Harter Rand"), more);
    hard->setObjectName(QStringLiteral("CBHarterRand"));
    moreRow->addSpacing(16);
    moreRow->addWidget(hard);
    moreRow->addStretch(1);
    // The box says the opposite of the member: checked means SoftEdge is false. The load function
    // below turns it round in the same way.
    connect(hard, &TMyCheckBox::OnClick, this,
            [this, hard] { FBinder.Write([this, hard] { FInfo->SoftEdge = !hard->Checked(); }); });
    FBinder.AddLoad([this, directions, hard] {
        // A stored direction above 3 has no button; the test protects the array index and leaves
        // the buttons as they are.
        if (FInfo->EffectDirection < 4)
            directions[FInfo->EffectDirection]->SetDown(true);
        hard->SetChecked(!FInfo->SoftEdge);
    });
    // row has moved past the five effects and is now 6, so the group stands below them and the
    // empty row 7 takes up the spare height.
    grid->addWidget(more, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
}

// Opens the panel of the chosen effect and closes the others. Without loaded data it behaves as if
// no effect were chosen.
void TFraSchriftEffekte::UpdateEffectPanels()
{
    const int e = FInfo ? int(FInfo->Effect) : int(teNone);
    Panel("PnSchatten")->SetEnabled(e == teShadow);
    // Relief and engraving use the same width and colours.
    Panel("PnRelief")->SetEnabled(e == teRelief || e == teEngrave);
    Panel("PnExtruiert")->SetEnabled(e == teExtrude);
    Panel("PnGluehen")->SetEnabled(e == teGlow);
    // Compares by order, so it depends on the numeric sequence of the effect constants: direction
    // and edge apply from shadow up to extrusion. An effect placed between the two would be
    // included.
    findChild<TZanGroupBox*>(QStringLiteral("GBEffekte"))->SetEnabled(e >= teShadow && e <= teExtrude);
}

// Builds the colour list for the multi-colour outline or the multi-colour fill. prefix goes in
// front of the object names, for example "DGMUL" and "Colors" make "DGMULColors", and list decides
// which members of FInfo are edited.
TValueListEditor* TFraSchriftEffekte::ColourList(QWidget* panel, const char* prefix, TList list)
{
    const QString p = QLatin1String(prefix);
    // Returns a temporary byte array; its constData pointer is valid until the end of the
    // statement that calls name, so it must not be kept in a variable.
    auto name = [&p](const char* rest) { return (p + QLatin1String(rest)).toLatin1(); };
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    auto* values = new TValueGrid(name("Colors").constData(), 1, panel);
    grid->addWidget(values, 0, 0, 1, 4);
    auto* insert = NewButton(panel, name("ColorInsert").constData(), QStringLiteral("+"),
                             QStringLiteral("Einfügen einer weiteren Farbe\r\nan die aktuell ausgewählte Stelle"));
    auto* append = NewButton(panel, name("ColorAppend").constData(), QStringLiteral("+»"),
                             QStringLiteral("Hinzufügen einer weiteren Farbe"));
    auto* remove = NewButton(panel, name("ColorDelete").constData(), QStringLiteral("−"),
                             QStringLiteral("Entfernt die aktuelle Farbe"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {insert, append, remove}) {
        b->setFixedWidth(34);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählt:"), panel), 1, 2);
    auto* current = new TZanColorBox(panel);
    current->setObjectName(name("CurrentColor").constData());
    current->setFixedSize(75, 28);
    // The colour box opens the shared colour chooser; a double click on a grid cell further down
    // leads to the same place.
    current->OnBtnClick = ColorChooser();
    grid->addWidget(current, 1, 3);
    auto* count = NewButton(panel, name("Anzahl").constData(), QStringLiteral("Farbenanzahl = Zeichenanzahl"));
    auto* random = NewButton(panel, name("Zufall").constData(), QStringLiteral("Zufällige Farben"));
    grid->addWidget(count, 2, 0, 1, 2);
    grid->addWidget(random, 2, 2, 1, 2);
    auto* oscillate = new TMyCheckBox(QStringLiteral("Oszilierend"), panel);
    oscillate->setObjectName(name("Oszilieren").constData());
    grid->addWidget(oscillate, 3, 0, 1, 2);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("Zufall:"), panel));
    auto* range = new TDataComboBox(panel);
    range->setObjectName(name("ColorRange").constData());
    range->SetStyle(csDropDownList);
    // Fills the choice of brightness classes; the class value, not its position, is what gets
    // stored as the colour range.
    TNamedValueList classes;
    FillBrightnessClasses(classes);
    for (const TNamedValue& c : classes)
        range->AddItem(c.Name, c.Value);
    rangeRow->addWidget(range, 1);
    grid->addLayout(rangeRow, 4, 0, 1, 4);
    auto* grey = new TMyCheckBox(QStringLiteral("Graustufen erlaubt"), panel);
    grey->setObjectName(name("GrayAllowed").constData());
    grid->addWidget(grey, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    if (list == lsLineColors)
        FCBMULCurrentColor = current;
    else
        FCBMFFCurrentColor = current;

    const bool line = list == lsLineColors;
    // These four accessors pick the line or the fill members when called, which lets the rest of
    // the method be written once for both lists.
    auto colours = [this, line]() -> TGPColors& { return line ? FInfo->LineColors : FInfo->FillColors; };
    auto rangeOf = [this, line]() -> std::uint8_t& { return line ? FInfo->LineColorRange : FInfo->FillColorRange; };
    auto greyOf = [this, line]() -> bool& { return line ? FInfo->LineColorsGrey : FInfo->FillColorsGrey; };
    auto oscOf = [this, line]() -> bool& { return line ? FInfo->LineColorsOscillate : FInfo->FillColorsOscillate; };

    // The grid may ask for a column beyond the list; such a cell is left unpainted.
    values->PaintCell = [colours, values](QPainter& painter, const QRect& r, int, int column, bool selected) {
        const TGPColors& c = colours();
        if (column < int(c.size()))
            PaintColourCell(painter, r, c[std::size_t(column)], selected, values->palette());
    };
    values->OnDblClickCell = [current](int) { current->SelectColor(); };
    TListOps ops;
    ops.Count = [colours] { return int(colours().size()); };
    // Offers a random colour within the current settings as the starting point of the dialog. When
    // the dialog is cancelled, false is returned and FNewColour stays as it was.
    ops.NewEntry = [this, rangeOf, greyOf] {
        TColor colour = RandomColor(rangeOf(), greyOf());
        std::uint8_t alpha = 255;
        if (!TDlgColors::ExecuteAlpha(colour, alpha))
            return false;
        FNewColour = MakeARGB(alpha, colour);
        return true;
    };
    // Uses the colour that NewEntry left in FNewColour, so NewEntry has to have succeeded first;
    // Append relies on it too.
    ops.Insert = [this, colours](int at) { TSchriftInfo::ListInsert(colours(), at, FNewColour); };
    ops.Append = [this, colours] { TSchriftInfo::ListAdd(colours(), FNewColour); };
    ops.Delete = [colours](int at) { TSchriftInfo::ListDelete(colours(), at); };
    // The old size has to be read before the list is resized, since only entries beyond it get a
    // random colour. Going from 3 to 5 fills indexes 3 and 4; shrinking skips the loop.
    ops.SetCount = [colours, rangeOf, greyOf](int n) {
        const int old = int(colours().size());
        TSchriftInfo::ListSetCount(colours(), n);
        for (int i = old; i < n; ++i)
            colours()[std::size_t(i)] = RandomArgb(rangeOf(), greyOf());
    };
    // Replaces the alpha values as well: every entry becomes opaque.
    ops.Randomize = [colours, rangeOf, greyOf] {
        for (ARGB& c : colours())
            c = RandomArgb(rangeOf(), greyOf());
    };
    ops.Move = [colours](int from, int to) { TSchriftInfo::ListMove(colours(), from, to); };
    // Runs under the loading flag so that setting the colour box does not write the colour back
    // into the list. Without a valid selection the box gets the value 0, which is fully
    // transparent.
    ops.ShowCurrent = [this, colours, current](int index) {
        const TLoadingScope loading(FBinder.LoadingFlag());
        const TGPColors& c = colours();
        current->SetARGB(index >= 0 && index < int(c.size()) ? c[std::size_t(index)] : 0);
    };
    // ops is moved from here and must not be used afterwards.
    auto* editor = NewEditor(values, {insert, append, remove, count, random}, std::move(ops));
    // Writes the box's colour into the selected entry. The index is checked against the list
    // first, because the selection may be empty or lie past its end.
    connect(current, &TZanColorBox::OnChanged, this, [this, colours, values, current] {
        const int at = values->Selected();
        if (at < 0 || at >= int(colours().size()))
            return;
        FBinder.Write([&] { colours()[std::size_t(at)] = current->GetARGB(); });
        // The grid paints straight from the list and has to be told that an entry has changed.
        values->viewport()->update();
    });
    connect(oscillate, &TMyCheckBox::OnClick, this,
            [this, oscOf, oscillate] { FBinder.Write([&] { oscOf() = oscillate->Checked(); }); });
    // The random settings are stored at once but change nothing drawn.
    connect(range, &TMyComboBox::OnChange, this, [this, rangeOf, range] {
        if (!Loading() && FInfo) {
            rangeOf() = std::uint8_t(range->GetValue());
            // Goes through Editing and not Write, so the owner hears OnEditing without being told
            // to redraw.
            FBinder.Editing();
        }
    });
    connect(grey, &TMyCheckBox::OnClick, this, [this, greyOf, grey] {
        if (!Loading() && FInfo) {
            greyOf() = grey->Checked();
            FBinder.Editing();
        }
    });
    // Covers the settings beside the list; the list itself is loaded by its editor at the end of
    // Load.
    FBinder.AddLoad([oscOf, rangeOf, greyOf, oscillate, range, grey] {
        oscillate->SetChecked(oscOf());
        range->SelectByValue(rangeOf());
        grey->SetChecked(greyOf());
    });
    // Registered under its list number for UpdateListButtons and Load.
    FEditors[list] = editor;
    return editor;
}

// Lays out the outline kinds with one panel per kind that has settings. The row helper produces a
// width and a colour on one line and is used for the outer, inner, glowing and glow lines.
void TFraSchriftEffekte::BuildOutlines()
{
    QWidget* page = AddPage("TSUmriss", QStringLiteral("Umrisslinien"));
    auto* grid = new QGridLayout(page);
    auto kind = [this]() -> std::uint8_t& { return FInfo->Outline; };
    auto update = [this] { UpdateOutlinePanels(); };
    grid->addWidget(KindRadio(page, "RBOhneUmriss", QStringLiteral("Ohne"), toNone, kind, update), 0, 0);
    grid->addWidget(KindRadio(page, "RBEinfLinie", QStringLiteral("Einfarbige Linie"), toLine, kind, update), 1, 0);
    grid->addWidget(KindRadio(page, "RBDoppelLinie", QStringLiteral("Doppelte Linie"), toDouble, kind, update), 2, 0);
    grid->addWidget(KindRadio(page, "RBGluehLinie", QStringLiteral("Glühende Linie"), toGlowing, kind, update), 3, 0);
    // The multi-colour line takes the whole width with its caption; its list editor stands below,
    // beside "Linien werden abgerundet".
    grid->addWidget(KindRadio(page, "RBMehrfLinie", QStringLiteral("Einfache Linie,  unterschiedliche Farben:"),
                              toMultiColour, kind, update),
                    4, 0, 1, 2);
    auto* round = new TMyCheckBox(QStringLiteral("Linien werden abgerundet"), page);
    round->setObjectName(QStringLiteral("CBAbgerundet"));
    grid->addWidget(round, 5, 0, Qt::AlignTop);
    FBinder.AddLoad([this, round] { round->SetChecked(FInfo->RoundedLines); });
    connect(round, &TMyCheckBox::OnClick, this,
            [this, round] { FBinder.Write([&] { FInfo->RoundedLines = round->Checked(); }); });

    // One row per line: width, unit, then its colour beside it.
    std::vector<QLabel*> captions;
    // Holds captions by reference and is therefore usable only inside this method, while the
    // functions it hands to the binder copy the member pointers w and c and can outlive it.
    auto lineRow = [this, &captions](TZanPanel* panel, const char* width, const char* colour, const QString& caption,
                                     float TSchriftInfo::*w, ARGB TSchriftInfo::*c) {
        TPageBuilder b(FBinder, panel);
        b.Grid()->setContentsMargins(4, 2, 4, 2);
        b.Grid()->setColumnStretch(3, 0);
        b.Grid()->setColumnStretch(5, 1);
        // Taken before anything is added, because the builder moves on to further rows and the
        // colour has to be brought back to this one.
        const int row = b.Row();
        b.Float(
            {width, caption, QStringLiteral("mm"), 0.1, 6.0, 0.1, 1}, [this, w] { return FInfo->*w / 10.0; },
            [this, w](double mm) { FInfo->*w = float(std::nearbyint(mm * 100) / 10); });
        // Has to be read before b.Color, after which LastCaption is the colour's label.
        captions.push_back(b.LastCaption());
        TZanColorBox* box = b.Color(
            colour, QStringLiteral("Farbe:"), [this, c] { return FInfo->*c; },
            [this, c](ARGB value) { FInfo->*c = value; });
        // The builder puts the colour into a row of its own; moving its label to column 3 and the
        // box to column 4 sets both beside the width.
        MoveInGrid(b.Grid(), b.LastCaption(), row, 3);
        MoveInGrid(b.Grid(), box, row, 4);
        return box;
    };
    auto* line1 = NewPanel(page, "PnLinie1");
    // The box is kept in a member because its state depends on more than its panel's.
    FCBFarbeUl1 = lineRow(line1, "FIBreiteUL1", "CBFarbeUl1", QStringLiteral("Äußere Linie:"),
                          &TSchriftInfo::OuterLineWidth, &TSchriftInfo::OuterLineColor);
    // The panel gives its children its state: the colour then follows the kind again.
    connect(line1, &TZanPanel::OnChange, this, [this] {
        // With the multi-colour line the panel is on for its width, but the single colour stays
        // off, as the colours then come from the list.
        FCBFarbeUl1->SetEnabled(Panel("PnLinie1")->Enabled() && FInfo
                                && (FInfo->Outline == toLine || FInfo->Outline == toDouble));
    });
    TZanPanel* line2 = NewPanel(page, "PnLinie2");
    lineRow(line2, "FIBreiteUL2", "CBFarbeUL2", QStringLiteral("Innere Linie:"), &TSchriftInfo::InnerLineWidth,
            &TSchriftInfo::InnerLineColor);
    // The glowing line has two rows in one panel, the line itself and the glow around it.
    TZanPanel* glow = NewPanel(page, "PnGluehLinie");
    lineRow(glow, "FIBreiteGL1", "CBFarbeGL1", QStringLiteral("Linie:"), &TSchriftInfo::GlowingLineWidth,
            &TSchriftInfo::GlowingLineColor);
    lineRow(glow, "FIBreiteGL2", "CBFarbeGL2", QStringLiteral("Glüheffekt:"), &TSchriftInfo::LineGlowWidth,
            &TSchriftInfo::LineGlowColor);
    // The width inputs of the three panels stand in one column.
    int captionWidth = 0;
    // Each panel has its own grid, so columns do not line up by themselves. Giving the captions
    // the width of the widest one puts the inputs in one column.
    for (QLabel* label : captions)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel* label : captions)
        label->setMinimumWidth(captionWidth);
    grid->addWidget(line1, 1, 1);
    grid->addWidget(line2, 2, 1);
    grid->addWidget(glow, 3, 1);
    // The glow panel is two rows high; its radio is moved up to the first of them. The item must
    // already be in the grid for this lookup.
    grid->itemAtPosition(3, 0)->setAlignment(Qt::AlignTop);
    TZanPanel* multi = NewPanel(page, "PnMehrfLinie");
    ColourList(multi, "DGMUL", lsLineColors);
    grid->addWidget(multi, 5, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
}

// Sets the panels for the stored outline kind; without data the kind counts as none and everything
// is off.
void TFraSchriftEffekte::UpdateOutlinePanels()
{
    const int k = FInfo ? int(FInfo->Outline) : int(toNone);
    findChild<TMyCheckBox*>(QStringLiteral("CBAbgerundet"))->setEnabled(k != toNone);
    Panel("PnLinie1")->SetEnabled(k == toLine || k == toDouble || k == toMultiColour);
    // Has to follow the line above, because enabling the panel passes its state on to the colour
    // box.
    FCBFarbeUl1->SetEnabled(k == toLine || k == toDouble);
    Panel("PnLinie2")->SetEnabled(k == toDouble);
    Panel("PnGluehLinie")->SetEnabled(k == toGlowing);
    Panel("PnMehrfLinie")->SetEnabled(k == toMultiColour);
    // The list buttons depend on whether their panel is enabled, so they are refreshed last.
    UpdateListButtons();
}

// Lays out the six fill kinds. Two of them have settings: the own fill with preview, designer and
// rotation, and the multi-colour list.
void TFraSchriftEffekte::BuildFill()
{
    QWidget* page = AddPage("TSFuellung", QStringLiteral("Füllung"));
    auto* grid = new QGridLayout(page);
    auto kind = [this]() -> std::uint8_t& { return FInfo->FillKind; };
    auto update = [this] { UpdateFillPanels(); };
    grid->addWidget(KindRadio(page, "RBMaske", QStringLiteral("Feldhintergrund"), tfFieldBackground, kind, update), 0,
                    0);
    grid->addWidget(KindRadio(page, "RBHintergrund", QStringLiteral("Feldfüllung"), tfFieldFill, kind, update), 1, 0);
    grid->addWidget(KindRadio(page, "RBOhneFuellung", QStringLiteral("Ohne"), tfNone, kind, update), 2, 0);
    grid->addWidget(KindRadio(page, "RBSchriftfarbe", QStringLiteral("Schriftfarbe"), tfFontColor, kind, update), 3, 0);
    grid->addWidget(KindRadio(page, "RBFuellung", QStringLiteral("Füllung:"), tfOwnFill, kind, update), 4, 0,
                    Qt::AlignTop);
    grid->addWidget(KindRadio(page, "RBMehrfarbig", QStringLiteral("Mehrfarbig:"), tfMultiColour, kind, update), 5, 0,
                    Qt::AlignTop);

    // The preview with the designer's button, the fill rotation below in the whole width.
    TZanPanel* fill = NewPanel(page, "PnFuellung");
    auto* fillRow = new QGridLayout(fill);
    FPBPreview = new TPaintBox(fill);
    FPBPreview->setObjectName(QStringLiteral("PBPreview"));
    FPBPreview->setFixedSize(120, 60);
    // Before the first Load there is no data, and the preview is painted with a null fill.
    FPBPreview->OnPaint = [this](QPainter& painter) {
        TFillInfo::PaintPreview(FInfo ? FInfo->OwnFill.get() : nullptr, painter, FPBPreview->size());
    };
    fillRow->addWidget(FPBPreview, 0, 0);
    auto* designer = NewButton(fill, "BtnFuellung", QStringLiteral("Füllung ..."));
    fillRow->addWidget(designer, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The pattern fill designer on the own fill, without an area.
    EditFill = [](TSchriftInfo& info) { return TDlgFuellung::Execute(info.OwnFill.get(), nullptr); };
    // Ends quietly while loading, without data, or when the designer returns false. The designer
    // edits the fill itself and not through the binder, so the preview and OnChange are handled
    // here.
    auto runDesigner = [this] {
        if (Loading() || !FInfo || !EditFill || !EditFill(*FInfo))
            return;
        FPBPreview->update();
        if (OnChange)
            OnChange();
    };
    connect(designer, &QPushButton::clicked, this, runDesigner);
    FPBPreview->OnDblClick = [runDesigner](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
        runDesigner();
    };
    // The choice gets a widget with its own grid, so that the builder does not interfere with the
    // hand-made layout of preview and button.
    auto* rotations = new QWidget(fill);
    TPageBuilder rot(FBinder, rotations);
    rot.Grid()->setContentsMargins(0, 0, 0, 0);
    // An empty caption: the entries are full sentences and need no label.
    rot.Choice(
        "CBRotFuellung", QString(),
        {{QStringLiteral("Die Füllung wird nicht gedreht"), frNone},
         {QStringLiteral("Die Füllung hat die gleiche Drehung wie das Feld"), frField},
         {QStringLiteral("Die Füllung hat die gleiche Drehung wie der Text"), frText},
         {QStringLiteral("Jedes Zeichen wird einzeln gefüllt und entsprechend gedreht"), frPerChar}},
        [this] { return FInfo->FillRotation; }, [this](int v) { FInfo->FillRotation = std::uint8_t(v); });
    fillRow->addWidget(rotations, 1, 0, 1, 3);
    fillRow->setColumnStretch(2, 1);
    grid->addWidget(fill, 4, 1);
    TZanPanel* multi = NewPanel(page, "PnMehrfFuellung");
    ColourList(multi, "DGMFF", lsFillColors);
    grid->addWidget(multi, 5, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
}

// Without data the font colour is assumed, which leaves both panels off.
void TFraSchriftEffekte::UpdateFillPanels()
{
    const int k = FInfo ? int(FInfo->FillKind) : int(tfFontColor);
    Panel("PnFuellung")->SetEnabled(k == tfOwnFill);
    Panel("PnMehrfFuellung")->SetEnabled(k == tfMultiColour);
    UpdateListButtons();
}

// Lays out the four background kinds; the widths, overhangs and sizes on the page are stored as
// fractions and edited as whole percentages.
void TFraSchriftEffekte::BuildBackground()
{
    QWidget* page = AddPage("TSHintergrunrd", QStringLiteral("Texthintergrund"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("(Alle Angaben relativ zur aktuellen Schriftgröße)"), page), 0, 0, 1, 2);
    auto kind = [this]() -> std::uint8_t& { return FInfo->TextBackground; };
    auto update = [this] { UpdateBackgroundPanels(); };
    grid->addWidget(KindRadio(page, "RBHGOhne", QStringLiteral("Ohne"), tbNone, kind, update), 1, 0);
    grid->addWidget(KindRadio(page, "RBHGGluehen", QStringLiteral("Glühen:"), tbGlow, kind, update), 2, 0,
                    Qt::AlignTop);
    grid->addWidget(KindRadio(page, "RBHGOversized", QStringLiteral("Übergröße:"), tbOversized, kind, update), 3, 0,
                    Qt::AlignTop);
    grid->addWidget(KindRadio(page, "RBHGPolygon", QStringLiteral("Fläche:"), tbArea, kind, update), 4, 0,
                    Qt::AlignTop);

    // Percent inputs: the fraction of the font size × 100.
    auto percent = [this](TPageBuilder& b, const char* name, const QString& caption, const QString& unit, int min,
                          float TSchriftInfo::*field) {
        b.Int(
            {name, caption, unit, double(min), 100, 1, 0},
            [this, field] { return int(std::lround(FInfo->*field * 100)); },
            [this, field](int value) { FInfo->*field = float(value) / 100; });
    };
    const QString pc = QStringLiteral("%");
    TZanPanel* glow = NewPanel(page, "PnHGGluehen");
    {
        TPageBuilder b(FBinder, glow);
        percent(b, "FIHGGluehen", QStringLiteral("Rel. Stärke:"), pc, 1, &TSchriftInfo::BackGlowWidth);
        b.Color(
            "CBHGGluehen", QStringLiteral("Farbe:"), [this] { return FInfo->BackGlowColor; },
            [this](ARGB c) { FInfo->BackGlowColor = c; });
    }
    grid->addWidget(glow, 2, 1);
    TZanPanel* over = NewPanel(page, "PnHGOversized");
    {
        TPageBuilder b(FBinder, over);
        percent(b, "FIHGOversized", QStringLiteral("Rel. Stärke:"), pc, 1, &TSchriftInfo::OversizedWidth);
        b.Color(
            "CBHGOversized", QStringLiteral("Farbe:"), [this] { return FInfo->OversizedColor; },
            [this](ARGB c) { FInfo->OversizedColor = c; });
    }
    grid->addWidget(over, 3, 1);
    TZanPanel* area = NewPanel(page, "PnHGPolygon");
    {
        TPageBuilder b(FBinder, area);
        // Noted before the choice is added, because the box is put back into the same row with a
        // wider span below.
        const int formRow = b.Row();
        TDataComboBox* form = b.Choice(
            "CBHGPolygonForm", QStringLiteral("Form:"),
            {{QStringLiteral("Normales Rechteck"), 0},
             {QStringLiteral("Abgerundetes Rechteck"), 1},
             {QStringLiteral("Rechteck mit abgeflachen Ecken"), 2},
             {QStringLiteral("Sechseck, die vertikalen Seiten laufen spitz zusammen"), 3},
             {QStringLiteral("Oval, die vertikalen Seiten sind halbrund"), 4},
             {QStringLiteral("Seiten links und rechts sind Rundungen"), 5}},
            [this] { return FInfo->AreaForm; },
            [this](int v) {
                // The form is stored first, since ShowShapeSizePage reads it from FInfo.
                FInfo->AreaForm = std::uint8_t(v);
                ShowShapeSizePage();
            });
        // The longest shape names need not widen the page: the box takes the panel's width and
        // its list shows them whole.
        form->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        form->setMinimumContentsLength(24);
        // Makes the open list as wide as its longest entry plus 8 pixels, independent of the width
        // of the box.
        form->view()->setMinimumWidth(form->view()->sizeHintForColumn(0) + 8);
        // Taken out and added again, so that the box spans columns 1 to 3 instead of the single
        // one the builder gave it.
        b.Grid()->removeWidget(form);
        b.Grid()->addWidget(form, formRow, 1, 1, 3);
        b.Color(
            "CBHGPolygon", QStringLiteral("Farbe:"), [this] { return FInfo->AreaColor; },
            [this](ARGB c) { FInfo->AreaColor = c; });
        percent(b, "FIHGPolySizeX", QStringLiteral("Horizotaler Überstand:"), pc, 0, &TSchriftInfo::AreaHorzOverhang);
        percent(b, "FIHGPolySizeY", QStringLiteral("Vertikaler Überstand:"), pc, 0, &TSchriftInfo::AreaVertOverhang);
        percent(b, "FIHGPolyVerlauf", QStringLiteral("Verlaufsbreite:"), pc, 0, &TSchriftInfo::AreaFadeWidth);
        b.Check(
            "CBHGPolyKomplett", QStringLiteral("Fläche umfasst den kompletten (mehrzeiligen)Text"),
            [this] { return FInfo->AreaWholeText; }, [this](bool on) { FInfo->AreaWholeText = on; });
        // Shows the one size input that fits the chosen form; the pages are switched by
        // ShowShapeSizePage.
        FPCFormSize = new QStackedWidget(area);
        FPCFormSize->setObjectName(QStringLiteral("PCFormSize"));
        struct TSizePage {
            const char* Page;
            const char* Input;
            const char16_t* Caption;
            const char16_t* Unit;
            int Min;
            float TSchriftInfo::*Field;
        };
        // The order matters: with the empty page at index 0, these become pages 1 to 4, the
        // numbers used in the table of ShowShapeSizePage.
        const TSizePage sizes[] = {
            {"TSRoundSize", "FIHGRoundSize", u"Größe der Rundung:", u"% der kleinsten Flächenseite", 1,
             &TSchriftInfo::RoundingSize},
            {"TSLevelSize", "FIHGLevelSize", u"Größe der Ablachung:", u"% der kleinsten Seitenlänge", 1,
             &TSchriftInfo::ChamferSize},
            {"TSHexaSize", "FIHGHexaSize", u"Größe der Ausbuchtung:", u"% der halben Formhöhe", 1,
             &TSchriftInfo::HexagonSize},
            {"TSBulgeSize", "FIHGBulgeSize", u"Größe der Ausbuchtung:", u"% zur Flächenhöhe", 5,
             &TSchriftInfo::BulgeSize},
        };
        // The page for forms that have no size to set.
        auto* none = new QWidget;
        none->setObjectName(QStringLiteral("TSNoSize"));
        FPCFormSize->addWidget(none);
        for (const TSizePage& s : sizes) {
            auto* sizePage = new QWidget;
            sizePage->setObjectName(QLatin1String(s.Page));
            TPageBuilder sb(FBinder, sizePage);
            sb.Grid()->setContentsMargins(0, 0, 0, 0);
            // Every size is bound whether or not its page is showing, so switching the form needs
            // no further loading.
            percent(sb, s.Input, QString::fromUtf16(s.Caption), QString::fromUtf16(s.Unit), s.Min, s.Field);
            FPCFormSize->addWidget(sizePage);
        }
        b.Widget(FPCFormSize);
    }
    grid->addWidget(area, 4, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
}

void TFraSchriftEffekte::ShowShapeSizePage()
{
    // Shapes 0 and 4 have no size; 1, 2, 3, 5 have the pages 1 to 4.
    static constexpr int pages[6] = {0, 1, 2, 3, 0, 4};
    // A stored form outside 0 to 5 shows the empty page, as do missing data. Form 5 leads to page
    // 4, the bulge size.
    const int form = FInfo ? FInfo->AreaForm : 0;
    FPCFormSize->setCurrentIndex(form >= 0 && form < 6 ? pages[form] : 0);
}

// Opens the panel that belongs to the stored background kind; without data the three panels are
// off.
void TFraSchriftEffekte::UpdateBackgroundPanels()
{
    const int k = FInfo ? int(FInfo->TextBackground) : int(tbNone);
    Panel("PnHGGluehen")->SetEnabled(k == tbGlow);
    Panel("PnHGOversized")->SetEnabled(k == tbOversized);
    Panel("PnHGPolygon")->SetEnabled(k == tbArea);
}

// Builds the list editor for character offsets or rotations. Offsets have two grid rows, X above
// Y, and rotations have one; a column stands for one entry of the list.
TValueListEditor* TFraSchriftEffekte::NumberList(QWidget* panel, TList list)
{
    const bool offsets = list == lsOffsets;
    // The panel must already have a grid layout, made by the TPageBuilder in BuildDancing; the
    // result is used without a test.
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    // Puts the list below whatever rows the builder has filled so far.
    const int row = grid->rowCount();
    auto* values = new TValueGrid(offsets ? "DGOffsets" : "DGRotates", offsets ? 2 : 1, panel);
    grid->addWidget(values, row, 0, 1, 4);
    const char* names[5] = {offsets ? "BtnOffInsert" : "BtnRotInsert", offsets ? "BtnOffAdd" : "BtnRotAdd",
                            offsets ? "BtnOffDelete" : "BtnRotDelete", offsets ? "BtnOffAnzahl" : "BtnRotAnzahl",
                            offsets ? "BtnOffZufall" : "BtnRotZufall"};
    auto* insert = NewButton(panel, names[0], QStringLiteral("+"));
    auto* append = NewButton(panel, names[1], QStringLiteral("+»"));
    auto* remove = NewButton(panel, names[2], QStringLiteral("−"));
    auto* count = NewButton(panel, names[3], QStringLiteral("Werteanzahl = Zeichenanzahl"));
    auto* random = NewButton(panel, names[4],
                             offsets ? QStringLiteral("Zufälliger Versatz") : QStringLiteral("Zufällige Drehung"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {insert, append, remove}) {
        b->setFixedWidth(34);
        buttons->addWidget(b);
    }
    buttons->addWidget(count);
    buttons->addWidget(random);
    buttons->addStretch(1);
    grid->addLayout(buttons, row + 1, 0, 1, 4);

    values->PaintCell = [this, offsets, values](QPainter& painter, const QRect& r, int rowIndex, int column,
                                                bool selected) {
        // The grid may be painted before data are loaded; the same goes for columns past the end
        // of the list, which are skipped below.
        if (!FInfo)
            return;
        double value = 0;
        if (offsets) {
            if (column >= int(FInfo->CharOffsets.size()))
                return;
            const auto& p = FInfo->CharOffsets[std::size_t(column)];
            // Row 0 shows the horizontal value and any other row the vertical one.
            value = rowIndex == 0 ? p.X : p.Y;
        } else {
            if (column >= int(FInfo->CharRotations.size()))
                return;
            value = FInfo->CharRotations[std::size_t(column)];
        }
        PaintNumberCell(painter, r, value, selected, values->isEnabled(), values->palette());
    };
    // Overwrites an existing entry with random values within the stored maximum; a maximum of 0
    // gives 0. The index has to be valid.
    auto randomEntry = [this, offsets](int i) {
        if (offsets)
            FInfo->CharOffsets[std::size_t(i)] = {float(RandomValue(FInfo->MaxRandomOffsetX)),
                                                  float(RandomValue(FInfo->MaxRandomOffsetY))};
        else
            FInfo->CharRotations[std::size_t(i)] = float(RandomValue(FInfo->MaxRandomRotation));
    };
    auto size = [this, offsets] { return int(offsets ? FInfo->CharOffsets.size() : FInfo->CharRotations.size()); };
    TListOps ops;
    ops.Count = size;
    // Number entries need no dialog; they get their random value right after being inserted.
    ops.NewEntry = [] { return true; };
    ops.Insert = [this, offsets, randomEntry](int at) {
        // at is used again as the index for randomEntry, so it is limited first. In a list of
        // three entries, 7 becomes 3 and the new entry goes to the end.
        at = std::clamp(at, 0, int(offsets ? FInfo->CharOffsets.size() : FInfo->CharRotations.size()));
        if (offsets)
            TSchriftInfo::ListInsert(FInfo->CharOffsets, at, TGPPointF{});
        else
            TSchriftInfo::ListInsert(FInfo->CharRotations, at, 0.0f);
        // The entry was inserted as zero and gets its random value only now, when it exists.
        randomEntry(at);
    };
    ops.Append = [this, offsets, randomEntry, size] {
        if (offsets)
            TSchriftInfo::ListAdd(FInfo->CharOffsets, TGPPointF{});
        else
            TSchriftInfo::ListAdd(FInfo->CharRotations, 0.0f);
        // size() is read after the append, so this is the index of the new entry.
        randomEntry(size() - 1);
    };
    ops.Delete = [this, offsets](int at) {
        if (offsets)
            TSchriftInfo::ListDelete(FInfo->CharOffsets, at);
        else
            TSchriftInfo::ListDelete(FInfo->CharRotations, at);
    };
    ops.SetCount = [this, offsets, randomEntry, size](int n) {
        // The size before the change separates the kept entries from the new ones, which alone get
        // random values.
        const int old = size();
        if (offsets)
            TSchriftInfo::ListSetCount(FInfo->CharOffsets, n);
        else
            TSchriftInfo::ListSetCount(FInfo->CharRotations, n);
        for (int i = old; i < n; ++i)
            randomEntry(i);
    };
    ops.Randomize = [randomEntry, size] {
        for (int i = 0; i < size(); ++i)
            randomEntry(i);
    };
    ops.Move = [this, offsets](int from, int to) {
        if (offsets)
            TSchriftInfo::ListMove(FInfo->CharOffsets, from, to);
        else
            TSchriftInfo::ListMove(FInfo->CharRotations, from, to);
    };
    // Shows the selected entry in the "Aktuell:" inputs, or zero without a valid selection. The
    // loading flag keeps those inputs from writing the value back. The inputs must exist before
    // the editor is used, so BuildDancing creates them before calling NumberList.
    ops.ShowCurrent = [this, offsets, size, values](int index) {
        const TLoadingScope loading(FBinder.LoadingFlag());
        const bool valid = index >= 0 && index < size();
        if (offsets) {
            const TGPPointF p = valid ? FInfo->CharOffsets[std::size_t(index)] : TGPPointF{};
            FFIAktOffsetX->SetValue(p.X);
            FFIAktOffsetY->SetValue(p.Y);
        } else {
            FFIAktRotate->SetValue(valid ? FInfo->CharRotations[std::size_t(index)] : 0.0);
        }
        values->viewport()->update();
    };
    auto* editor = NewEditor(values, {insert, append, remove, count, random}, std::move(ops));
    FEditors[list] = editor;
    return editor;
}

// Builds one check panel for rotations and one for offsets. Both have inputs for the random
// maximum, inputs for the selected entry and a number list.
void TFraSchriftEffekte::BuildDancing()
{
    QWidget* page = AddPage("TSTanzende", QStringLiteral("Tanzende Zeichen"));
    auto* column = new QVBoxLayout(page);
    // The current value of a number list: loaded by the editor, written into the selected entry.
    auto current = [this](TFloatInput* input, TList list, std::function<void(int, double)> write) {
        connect(input, &TCustomInput::OnChangeValue, this, [this, input, list, write] {
            // The editor is looked up when the event arrives, through its list number.
            TValueGrid* values = FEditors[list]->Grid();
            const int at = values->Selected();
            // FInfo is tested before its lists are measured. The selected index is then compared
            // with the current length, as write uses it without a check.
            if (Loading() || !FInfo || at < 0)
                return;
            const int n = int(list == lsOffsets ? FInfo->CharOffsets.size() : FInfo->CharRotations.size());
            if (at >= n)
                return;
            FBinder.Write([&] { write(at, input->Value()); });
            values->viewport()->update();
        });
    };

    auto* rotate = new TZanCheckPanel(page);
    rotate->setObjectName(QStringLiteral("CPRotate"));
    rotate->SetCaption(QStringLiteral("Zeichen einzeln drehen:"));
    rotate->SetGroupBoxFrame(true);
    {
        TPageBuilder b(FBinder, rotate);
        // The top margin of 26 leaves room for the caption and check box of the group frame.
        b.Grid()->setContentsMargins(10, 26, 10, 6);
        b.Float(
            {"FIMaxRotate", QStringLiteral("Max. zufällige Drehung"), QStringLiteral("Grad"), 0, 25, 1, 0},
            [this] { return double(FInfo->MaxRandomRotation); },
            [this](double v) { FInfo->MaxRandomRotation = float(v); });
        // Given no load or store functions, because its value belongs to the selected entry:
        // ShowCurrent fills it and the connection made below writes it.
        FFIAktRotate = b.Float({"FIAktRotate", QStringLiteral("Aktuell:"), QStringLiteral("Grad"), -25, 25, 1, 1});
        // Comes after the builder's inputs, since the list is placed below the rows already in the
        // grid.
        NumberList(rotate, lsRotations);
    }
    current(FFIAktRotate, lsRotations, [this](int at, double v) { FInfo->CharRotations[std::size_t(at)] = float(v); });
    column->addWidget(rotate);

    auto* offset = new TZanCheckPanel(page);
    offset->setObjectName(QStringLiteral("CPOffset"));
    offset->SetCaption(QStringLiteral("Zeichen einzeln verschieben:"));
    offset->SetGroupBoxFrame(true);
    {
        TPageBuilder b(FBinder, offset);
        b.Grid()->setContentsMargins(10, 26, 10, 6);
        // The horizontal and the vertical value side by side.
        const int maxRow = b.Row();
        b.Float(
            {"FIMaxOffsetX", QStringLiteral("Max. zufälliger Versatz (h/v):"), QString(), 0, 9.9, 0.1, 1},
            [this] { return double(FInfo->MaxRandomOffsetX); },
            [this](double v) { FInfo->MaxRandomOffsetX = float(v); });
        TFloatInput* maxY = b.Float(
            {"FIMaxOffsetY", QString(), QString(), 0, 9.9, 0.1, 1}, [this] { return double(FInfo->MaxRandomOffsetY); },
            [this](double v) { FInfo->MaxRandomOffsetY = float(v); });
        // Brings the vertical maximum up into the row of the horizontal one, into column 2.
        MoveInGrid(b.Grid(), maxY, maxRow, 2);
        const int currentRow = b.Row();
        FFIAktOffsetX = b.Float({"FIAktOffsetX", QStringLiteral("Aktuell:"), QString(), -9.9, 9.9, 0.1, 1});
        // Like the X input it is unbound, and it is moved up beside X in the next line.
        FFIAktOffsetY = b.Float({"FIAktOffsetY", QString(), QString(), -9.9, 9.9, 0.1, 1});
        MoveInGrid(b.Grid(), FFIAktOffsetY, currentRow, 2);
        NumberList(offset, lsOffsets);
    }
    current(FFIAktOffsetX, lsOffsets, [this](int at, double v) { FInfo->CharOffsets[std::size_t(at)].X = float(v); });
    current(FFIAktOffsetY, lsOffsets, [this](int at, double v) { FInfo->CharOffsets[std::size_t(at)].Y = float(v); });
    column->addWidget(offset);
    column->addStretch(1);

    // Loads the two switches; the lists below them are filled by their editors.
    FBinder.AddLoad([this, rotate, offset] {
        rotate->SetChecked(FInfo->RotateChars);
        offset->SetChecked(FInfo->OffsetChars);
    });
    connect(rotate, &TZanCheckPanel::OnChecked, this, [this, rotate] {
        FBinder.Write([&] { FInfo->RotateChars = rotate->Checked(); });
        // Checking the panel changes what can be used inside it, so the list buttons are set again
        // once the new state is stored.
        UpdateListButtons();
    });
    connect(offset, &TZanCheckPanel::OnChecked, this, [this, offset] {
        FBinder.Write([&] { FInfo->OffsetChars = offset->Checked(); });
        UpdateListButtons();
    });
}

void TFraSchriftEffekte::UpdateListButtons()
{
    // An entry stays null until its list has been built, so it is skipped.
    for (TValueListEditor* editor : FEditors)
        if (editor)
            editor->UpdateButtons();
}

// Keeps a pointer to info and edits it in place, so the object has to outlive its use in the frame
// or be replaced by another Load. The loading flag holds for the whole method, so filling the
// controls does not report changes.
void TFraSchriftEffekte::Load(TSchriftInfo& info)
{
    const TLoadingScope loading(FBinder.LoadingFlag());
    // Has to come first: the bound functions called by FBinder.Load read through this pointer.
    FInfo = &info;
    FBinder.Load();
    ShowShapeSizePage();
    // The panels are set after the values, because their state is derived from the kinds now in
    // FInfo.
    UpdateEffectPanels();
    UpdateOutlinePanels();
    UpdateFillPanels();
    UpdateBackgroundPanels();
    // The editors take over the list lengths and selection from the new data, something the binder
    // does not cover.
    for (TValueListEditor* editor : FEditors)
        editor->Load();
    // The preview is not a bound control, so a repaint is asked for separately.
    FPBPreview->update();
}
