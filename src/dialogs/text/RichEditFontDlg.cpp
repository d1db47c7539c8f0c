/*
 * Edits the typeface, face, size and effects of a rich text selection in one modal form with a
 * live preview. A call goes through Run, which fills the name list, loads the attributes into the
 * controls, shows the form and, on mrYes, writes the result back. An attribute that differs within
 * the selection is loaded as an empty field, an unselected list or a grayed box, and what is still
 * in that state on accepting is left out of the result. Name and size go straight into the
 * attributes object, while the style is collected in FStyle with the mask FStyleMembers for
 * ExecuteRichEdit to write. The click and edit handlers keep the FPreview fields current, and
 * PaintPreview draws from those alone. The dialog object is kept between calls, so LoadAttributes
 * must reset whatever the previous call left.
 */
#include "dialogs/text/RichEditFontDlg.h"

#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "drawing/FontLists.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Holds the one shared dialog. It starts empty, is filled by Instance on first use and can be
// emptied again by FreeInstance.
std::unique_ptr<TDlgRichEditFont>& InstanceSlot()
{
    static std::unique_ptr<TDlgRichEditFont> instance;
    return instance;
}

// The two bits that the face list decides together; the effect boxes never touch them.
constexpr TRichStyles BoldItalic = RichStyleBit(rsBold) | RichStyleBit(rsItalic);
constexpr TRichStyles UnderlineMembers = RichStyleBit(rsUnderline) | RichStyleBit(rsDottedUnderline);

// The enum value is the bit number: an attribute with value 3 is uniform when bit 3 (mask 8) is
// set.
bool Uniform(TConsistentAttributes consistent, TConsistentAttribute attribute)
{
    return (consistent & (1u << unsigned(attribute))) != 0;
}

// Gray stands for "differs within the selection" and wins over the on value, which says nothing
// reliable for a mixed selection.
TCheckBoxState BoxState(bool uniform, bool on)
{
    return !uniform ? cbGrayed : on ? cbChecked : cbUnchecked;
}

// Compares exactly, including case, and returns the first match or -1. SelectRow takes the -1 as
// "select nothing", so the two can be chained.
int IndexOfText(const QListWidget& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text)
            return i;
    return -1;
}

// Sets the current row and the selection together, because FaceListClicked and LoadAttributes read
// currentItem after testing the selection.
void SelectRow(QListWidget& list, int row)
{
    if (row < 0) {
        // A list widget tracks its current item apart from the selection, so both are cleared.
        list.setCurrentRow(-1, QItemSelectionModel::Clear);
        list.clearSelection();
        return;
    }
    list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list.scrollToItem(list.item(row));
}

// Asks for the selected item and not the current one, since an item can be current without being
// selected.
int SelectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? -1 : list.row(items.first());
}

// The font a family's entry of the typeface list is drawn in: the first face of regular, italic,
// bold, bold italic the family offers; a symbol face and a family with none of them keep the
// list's own font.
QFont NameItemFont(const QString& family, const QFont& fallback)
{
    if (GetFontFamilyClass(family) == 6)
        return fallback;
    // The faces come sorted by value, so the front one is regular (0) if there is one, else italic
    // (1), bold (2) or bold italic (3).
    const std::vector<TFaceStyle> faces = FaceStylesOf(family);
    if (faces.empty())
        return fallback;
    QFont font(family);
    // A font set in pixels reports a point size of -1; 9 points are used then.
    font.setPointSizeF(fallback.pointSizeF() > 0 ? fallback.pointSizeF() : 9);
    font.setBold(faces.front().Value & 2);
    font.setItalic(faces.front().Value & 1);
    return font;
}

} // namespace

const QStringList TDlgRichEditFont::ListedSizes = {"6",  "8",  "9",  "10", "11", "12", "14", "16",
                                                   "18", "20", "22", "24", "26", "28", "36", "48"};
const QString TDlgRichEditFont::SampleLine = QStringLiteral("ABCD abcd ÄÖÜ äöüß 01234567890");

// Lists the faces of a family, each with a value made of 1 for italic and 2 for bold, so 3 is bold
// italic. The result is ordered by value and, within a value, by closeness to the ordinary face,
// so that a search for the first face with a value finds the plainest one. An unknown family gives
// an empty list.
std::vector<TFaceStyle> FaceStylesOf(const QString& family)
{
    struct TFace {
        TFaceStyle Style;
        int Distance;
    };
    std::vector<TFace> faces;
    for (const QString& style : QFontDatabase::styles(family)) {
        // A style name the database reports twice is listed once.
        if (std::any_of(faces.begin(), faces.end(), [&style](const TFace& f) { return f.Style.Name == style; }))
            continue;
        const QFont font = QFontDatabase::font(family, style, 10);
        const int weight = QFontDatabase::weight(family, style);
        // Anything heavier than normal counts as bold: a medium face of weight 500 gets value 2.
        const bool bold = weight > QFont::Normal;
        // Oblique faces count as italic.
        const bool italic = QFontDatabase::italic(family, style) || font.style() != QFont::StyleNormal;
        // Within one value the plain weight (normal or bold) and a plain width come first.
        static const char* const widths[] = {"Condensed", "Narrow", "Compressed", "Expanded", "Extended", "Wide"};
        const bool otherWidth = std::any_of(std::begin(widths), std::end(widths), [&style](const char* w) {
            return style.contains(QLatin1String(w), Qt::CaseInsensitive);
        });
        // Weights end at 1000, so the weight part stays below 1000 and a face of another width
        // sorts behind those of plain width with the same value. Among bold faces, weight 700 has
        // distance 0, weight 900 has 200, and a condensed 700 has 1000.
        const int distance =
            std::abs(weight - (bold ? int(QFont::Bold) : int(QFont::Normal))) + (otherWidth ? 1000 : 0);
        faces.push_back({{style, (italic ? 1 : 0) + (bold ? 2 : 0)}, distance});
    }
    // The stable sort keeps the database's order for faces with equal value and distance.
    std::stable_sort(faces.begin(), faces.end(), [](const TFace& a, const TFace& b) {
        return a.Style.Value != b.Style.Value ? a.Style.Value < b.Style.Value : a.Distance < b.Distance;
    });
    std::vector<TFaceStyle> result;
    result.reserve(faces.size());
    for (const TFace& f : faces)
        result.push_back(f.Style);
    return result;
}

// Replaces bold and italic by the face value and leaves the other bits alone. Value 2 on an italic
// underlined style gives bold underlined.
TRichStyles ApplyStyleChoice(TRichStyles style, int value)
{
    // Both bits are cleared first, so that value 0 really yields the regular face.
    style &= ~BoldItalic;
    if (value & 2)
        style |= RichStyleBit(rsBold);
    if (value & 1)
        style |= RichStyleBit(rsItalic);
    return style;
}

TDlgRichEditFont::TDlgRichEditFont(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Schrift / Zeichen"));
    // The size follows from the fixed positions in BuildControls: the right column ends at 374 +
    // 86 = 460 and the buttons at 358 + 28 = 386, each with a margin of 8.
    setFixedSize(468, 394);
    BuildControls();
    SharedRichEdit().GetParagraph().SetAlignment(raCenter);
}

TDlgRichEditFont::~TDlgRichEditFont() = default;

// Creates the dialog on first use, without a parent. The reference is valid until FreeInstance is
// called.
TDlgRichEditFont& TDlgRichEditFont::Instance()
{
    auto& slot = InstanceSlot();
    if (!slot)
        slot = std::make_unique<TDlgRichEditFont>();
    return *slot;
}

// Destroys the dialog; a later call of Instance builds a new one. Does nothing when there is none.
void TDlgRichEditFont::FreeInstance()
{
    InstanceSlot().reset();
}

// Tells whether the dialog exists without creating it, which Instance would do.
bool TDlgRichEditFont::HasInstance()
{
    return bool(InstanceSlot());
}

// Writes only name and size into the attributes. The chosen style stays in the dialog, where Style
// and StyleMembers give it to the caller.
bool TDlgRichEditFont::Execute(TTextAttributes2& attributes, const QString& selectedText, const QStringList& fontNames)
{
    return Instance().Run(attributes, selectedText, fontNames);
}

// Runs the dialog on the editor's selection and completes the result with the style. Returns
// false, with nothing written, when the dialog was not accepted.
bool TDlgRichEditFont::ExecuteRichEdit(TCustomRichEdit2& editor)
{
    TTextAttributes2& attributes = editor.GetSelAttributes();
    attributes.Refresh();
    TDlgRichEditFont& dialog = Instance();
    if (!dialog.Run(attributes, editor.GetSelText(), GetFontList()))
        return false;
    // The mask limits the write to the members the user's choice covers; a box left gray is not
    // among them.
    attributes.SetStyle(dialog.Style(), dialog.StyleMembers());
    attributes.Refresh();
    return true;
}

// The name list must be filled before LoadAttributes, which looks up the selection's typeface in
// it.
bool TDlgRichEditFont::Run(TTextAttributes2& attributes, const QString& selectedText, const QStringList& fontNames)
{
    FPreviewText = selectedText;
    FillNameList(fontNames);
    LoadAttributes(attributes);
    // Only the accepting button returns mrYes. Any other way out leaves the attributes as they
    // were.
    if (ShowModalForm(*this) != mrYes)
        return false;
    ApplyAttributes(attributes);
    return true;
}

void TDlgRichEditFont::BuildControls()
{
    auto label = [this](const QString& caption, int x, int y, int w) {
        auto* l = new QLabel(caption, this);
        l->setGeometry(x, y, w, 16);
        return l;
    };
    label(QStringLiteral("Schriftart:"), 8, 8, 200);
    FEdtArt = new QLineEdit(this);
    FEdtArt->setObjectName(QStringLiteral("EdtArt"));
    FEdtArt->setGeometry(8, 26, 200, 22);
    FLBArt = new QListWidget(this);
    FLBArt->setObjectName(QStringLiteral("LBArt"));
    FLBArt->setGeometry(8, 50, 200, 150);
    FLBArt->setSelectionMode(QAbstractItemView::SingleSelection);
    // textEdited reports typing only, so the setText calls in LoadAttributes and NameListClicked
    // do not come back through NameEdited.
    connect(FEdtArt, &QLineEdit::textEdited, this, [this] { NameEdited(); });
    // itemClicked reports mouse clicks only. Code that selects a row through SelectRow must
    // therefore call the follow-up steps itself.
    connect(FLBArt, &QListWidget::itemClicked, this, [this] { NameListClicked(); });

    label(QStringLiteral("Schriftschnitt:"), 216, 8, 150);
    FEdtSchnitt = new QLineEdit(this);
    FEdtSchnitt->setObjectName(QStringLiteral("EdtSchnitt"));
    // The field only mirrors the face list; ApplyAttributes relies on it being empty when no face
    // is chosen.
    FEdtSchnitt->setReadOnly(true);
    FEdtSchnitt->setGeometry(216, 26, 150, 22);
    FLBSchnitt = new QListWidget(this);
    FLBSchnitt->setObjectName(QStringLiteral("LBSchnitt"));
    FLBSchnitt->setGeometry(216, 50, 150, 150);
    FLBSchnitt->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(FLBSchnitt, &QListWidget::itemClicked, this, [this] { FaceListClicked(); });

    label(QStringLiteral("Schriftgrad:"), 374, 8, 86);
    FIIGrad = new TIntInput(this);
    FIIGrad->setObjectName(QStringLiteral("IIGrad"));
    FIIGrad->setGeometry(374, 26, 86, 22);
    FIIGrad->SetMin(MinSize);
    FIIGrad->SetMax(MaxSize);
    // The blank state is needed: it shows a selection of mixed sizes and makes ApplyAttributes
    // leave the size alone.
    FIIGrad->SetBlankAllowed(true);
    FIIGrad->SetAutoRange(true);
    FLBGrad = new QListWidget(this);
    FLBGrad->setObjectName(QStringLiteral("LBGrad"));
    FLBGrad->setGeometry(374, 50, 86, 150);
    FLBGrad->addItems(ListedSizes);
    connect(FLBGrad, &QListWidget::itemClicked, this, [this] { SizeListClicked(); });
    connect(FIIGrad, &TCustomInput::OnChangeText, this, [this] { SizeEdited(); });
    connect(FIIGrad, &TCustomInput::OnChangeValue, this, [this] { SizeEdited(); });

    auto* effects = new QGroupBox(QStringLiteral(" Effekte: "), this);
    effects->setGeometry(8, 206, 200, 142);
    auto box = [effects](const char* name, const char* caption, int y) {
        auto* b = new TMyCheckBox(QString::fromUtf8(caption), effects);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(10, y, 184, 20);
        return b;
    };
    FCBUnderline = box("CBUnderline", "Normal Unterstrichen", 20);
    FCBDotted = box("CBDotted", "Punktiert unterstrichen", 44);
    FCBStrikeOut = box("CBStrikeOut", "Durchgestrichen", 68);
    FCBSuperScript = box("CBSuperScript", "Hochgestellt", 92);
    FCBSubScript = box("CBSubScript", "Tiefgestellt", 116);
    connect(FCBUnderline, &TMyCheckBox::OnClick, this, [this] { EffectClicked(FCBUnderline, FCBDotted); });
    connect(FCBDotted, &TMyCheckBox::OnClick, this, [this] { EffectClicked(FCBDotted, FCBUnderline); });
    connect(FCBStrikeOut, &TMyCheckBox::OnClick, this, [this] { EffectClicked(FCBStrikeOut, nullptr); });
    connect(FCBSuperScript, &TMyCheckBox::OnClick, this, [this] { EffectClicked(FCBSuperScript, FCBSubScript); });
    connect(FCBSubScript, &TMyCheckBox::OnClick, this, [this] { EffectClicked(FCBSubScript, FCBSuperScript); });

    label(QStringLiteral(" Vorschau: "), 216, 206, 244);
    FPBVorschau = new TPaintBox(this);
    FPBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    FPBVorschau->setGeometry(216, 224, 244, 124);
    FPBVorschau->OnPaint = [this](QPainter& canvas) { PaintPreview(canvas); };

    FBtnUebernehmen = new TImgButton(this);
    FBtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    FBtnUebernehmen->SetKind(bkOK);
    FBtnUebernehmen->setText(QStringLiteral("Übernehmen"));
    // Run tests for exactly this result, so the two must be changed together.
    FBtnUebernehmen->SetModalResult(mrYes);
    FBtnUebernehmen->setGeometry(196, 358, 130, 28);
    FBtnVerwerfen = new TImgButton(this);
    FBtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    FBtnVerwerfen->SetKind(bkCancel);
    FBtnVerwerfen->setText(QStringLiteral("Verwerfen"));
    FBtnVerwerfen->SetModalResult(mrNo);
    FBtnVerwerfen->setGeometry(330, 358, 130, 28);
}

// Sorts the names without regard to case, drops exact duplicates and rebuilds the list only if it
// differs from what is shown.
void TDlgRichEditFont::FillNameList(const QStringList& fontNames)
{
    QStringList names = fontNames;
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    QStringList present;
    for (int i = 0; i < FLBArt->count(); ++i)
        present << FLBArt->item(i)->text();
    // Rebuilding queries the font database for every family, so an unchanged list is kept.
    if (present == names)
        return;
    FLBArt->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, FLBArt);
        item->setFont(NameItemFont(name, FLBArt->font()));
    }
}

// Loads the faces of a family. Row i of the list always belongs to FFaces[i], which GetStyleChoice
// depends on. Refilling drops the selection, so a caller that wants to keep the choice reads it
// beforehand.
void TDlgRichEditFont::FillFaceStyles(const QString& family)
{
    FFaces = FaceStylesOf(family);
    // "Arial" stands for a family without faces; where the desktop lacks it, its metric
    // stand-in and then the dialog's own face.
    for (const QString& fallback : {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), font().family()})
        if (FFaces.empty())
            FFaces = FaceStylesOf(fallback);
    FLBSchnitt->clear();
    for (const TFaceStyle& face : FFaces)
        FLBSchnitt->addItem(face.Name);
}

// Returns the value (0 to 3) of the selected face, or -1 when none is selected.
int TDlgRichEditFont::GetStyleChoice() const
{
    const int row = SelectedRow(*FLBSchnitt);
    return row < 0 || row >= int(FFaces.size()) ? -1 : FFaces[std::size_t(row)].Value;
}

// Selects the upright face of the wanted weight first and then the exact one if found. For bold
// italic that is value 2, then 3; a family with bold but no bold italic stays on bold.
void TDlgRichEditFont::SelectStyleChoice(bool bold, bool italic)
{
    auto indexOf = [this](int value) {
        for (std::size_t i = 0; i < FFaces.size(); ++i)
            if (FFaces[i].Value == value)
                return int(i);
        return -1;
    };
    const int plain = indexOf(bold ? 2 : 0);
    SelectRow(*FLBSchnitt, plain);
    const int exact = indexOf((bold ? 2 : 0) + (italic ? 1 : 0));
    if (exact > 0)
        SelectRow(*FLBSchnitt, exact);
}

// Fills the controls and the preview fields from the selection's attributes. The name comes first
// because the face list depends on it, and the face comes before the effects because both build up
// FPreviewStyle.
void TDlgRichEditFont::LoadAttributes(const TTextAttributes2& attributes)
{
    // While this is set, SizeEdited and EffectClicked ignore changes made here by code.
    FLoading = true;
    const TConsistentAttributes consistent = attributes.GetConsistentAttributes();
    const TRichStyles style = attributes.GetStyle();
    FPreviewStyle = 0;

    // Kept so that UpdatePreviewName can accept the selection's own typeface even if the list does
    // not contain it.
    FLoadedName.clear();
    if (Uniform(consistent, caFace)) {
        FLoadedName = attributes.GetName();
        FEdtArt->setText(attributes.GetName());
        SelectRow(*FLBArt, IndexOfText(*FLBArt, attributes.GetName()));
    } else {
        FEdtArt->clear();
        SelectRow(*FLBArt, -1);
    }
    // The list's entry is preferred; without one the name in the field is tried, and
    // FillFaceStyles falls back when that yields no faces.
    FillFaceStyles(SelectedRow(*FLBArt) >= 0 ? FLBArt->currentItem()->text() : FEdtArt->text().trimmed());

    // A face stands for bold and italic at once, so one mixed attribute is enough to leave the
    // list unselected.
    if (Uniform(consistent, caBold) && Uniform(consistent, caItalic)) {
        SelectStyleChoice(style & RichStyleBit(rsBold), style & RichStyleBit(rsItalic));
    } else {
        FillFaceStyles(QStringLiteral("Arial"));
        SelectRow(*FLBSchnitt, -1);
    }
    // Brings the face field and the bold and italic bits of the preview into line, as no click
    // does it here.
    FaceListClicked();

    if (Uniform(consistent, caSize) && attributes.GetSize() > 0) {
        FIIGrad->SetValue(attributes.GetSize());
        // A size outside the list, such as 13, appears in the field with no row selected.
        SelectRow(*FLBGrad, IndexOfText(*FLBGrad, QString::number(attributes.GetSize())));
    } else {
        FIIGrad->SetText(QString());
        SelectRow(*FLBGrad, -1);
    }
    UpdatePreviewSize();

    // Both underline boxes hang on the same consistency bit, so they turn gray together.
    const bool underlineUniform = Uniform(consistent, caUnderline);
    FCBUnderline->SetState(BoxState(underlineUniform, style & RichStyleBit(rsUnderline)));
    FCBDotted->SetState(BoxState(underlineUniform, style & RichStyleBit(rsDottedUnderline)));
    FCBSubScript->SetState(BoxState(Uniform(consistent, caSubscript), style & RichStyleBit(rsSubscript)));
    FCBSuperScript->SetState(BoxState(Uniform(consistent, caSuperscript), style & RichStyleBit(rsSuperscript)));
    FCBStrikeOut->SetState(BoxState(Uniform(consistent, caStrikeOut), style & RichStyleBit(rsStrikeOut)));
    const std::pair<TMyCheckBox*, TRichStyle> effects[] = {{FCBUnderline, rsUnderline},
                                                           {FCBDotted, rsDottedUnderline},
                                                           {FCBStrikeOut, rsStrikeOut},
                                                           {FCBSuperScript, rsSuperscript},
                                                           {FCBSubScript, rsSubscript}};
    // Grayed effects are left out of the preview, which shows only what holds for the whole
    // selection.
    for (const auto& [box, member] : effects)
        if (box->State() == cbChecked)
            FPreviewStyle |= RichStyleBit(member);
    FLoading = false;
    UpdatePreviewName();
}

// Writes name and size when their fields are filled and collects the style. FStyle starts from the
// current style, and FStyleMembers marks the bits that were decided.
void TDlgRichEditFont::ApplyAttributes(TTextAttributes2& attributes)
{
    FStyle = attributes.GetStyle();
    FStyleMembers = 0;
    const QString name = FEdtArt->text().trimmed();
    if (!name.isEmpty())
        attributes.SetName(name);
    // Without a chosen face, bold and italic stay out of the mask and the selection keeps its
    // mixture.
    if (!FEdtSchnitt->text().isEmpty() && GetStyleChoice() >= 0) {
        FStyle = ApplyStyleChoice(FStyle, GetStyleChoice());
        FStyleMembers |= BoldItalic;
    }
    if (!FIIGrad->Text().trimmed().isEmpty())
        attributes.SetSize(FIIGrad->Value());
    const std::pair<TMyCheckBox*, TRichStyle> effects[] = {{FCBUnderline, rsUnderline},
                                                           {FCBDotted, rsDottedUnderline},
                                                           {FCBSuperScript, rsSuperscript},
                                                           {FCBSubScript, rsSubscript},
                                                           {FCBStrikeOut, rsStrikeOut}};
    for (const auto& [box, member] : effects) {
        // A gray box was not decided, so its bit is neither changed nor marked for writing.
        if (box->State() == cbGrayed)
            continue;
        FStyleMembers |= RichStyleBit(member);
        if (box->State() == cbChecked)
            FStyle |= RichStyleBit(member);
        else
            FStyle &= ~RichStyleBit(member);
    }
    // Underline and dotted underline are one attribute of the text: both are written together.
    if (FStyleMembers & UnderlineMembers)
        FStyleMembers |= UnderlineMembers;
}

// Switches to the clicked family and carries the face over: bold italic (3) is looked for again
// among the new family's faces.
void TDlgRichEditFont::NameListClicked()
{
    const int row = SelectedRow(*FLBArt);
    if (row < 0)
        return;
    // Must be read before FillFaceStyles, which clears the list and with it the choice.
    const int choice = GetStyleChoice();
    FEdtArt->setText(FLBArt->item(row)->text());
    FillFaceStyles(FLBArt->item(row)->text());
    if (choice >= 0)
        SelectStyleChoice(choice & 2, choice & 1);
    FaceListClicked();
    UpdatePreviewName();
}

// Takes the selected face into the read-only field and the preview. It also serves as the refresh
// after the list was filled by code.
void TDlgRichEditFont::FaceListClicked()
{
    const int choice = GetStyleChoice();
    if (choice < 0) {
        FEdtSchnitt->clear();
        FPreviewStyle &= ~BoldItalic;
    } else {
        FEdtSchnitt->setText(FLBSchnitt->currentItem()->text());
        FPreviewStyle = ApplyStyleChoice(FPreviewStyle, choice);
    }
    FPBVorschau->update();
}

// Follows the typing in the name field. The full name must match in case, while the search for a
// beginning ignores case: "ari" scrolls to "Arial" but selects nothing.
void TDlgRichEditFont::NameEdited()
{
    const QString text = FEdtArt->text();
    const int exact = IndexOfText(*FLBArt, text);
    if (exact >= 0) {
        SelectRow(*FLBArt, exact);
    } else {
        // A part of a name selects nothing (it must not be taken as the name); the list shows
        // the first entry it begins.
        SelectRow(*FLBArt, -1);
        if (!text.isEmpty())
            for (int i = 0; i < FLBArt->count(); ++i)
                if (FLBArt->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                    FLBArt->scrollToItem(FLBArt->item(i), QAbstractItemView::PositionAtTop);
                    break;
                }
    }
    UpdatePreviewName();
}

// Decides whether the name can be accepted and, if so, shows it in the preview.
void TDlgRichEditFont::UpdatePreviewName()
{
    const QString typed = FEdtArt->text().trimmed();
    const int row = SelectedRow(*FLBArt);
    // The selection's own typeface counts as complete even when it is not installed (the
    // desktop draws it through a stand-in).
    const bool loaded = !typed.isEmpty() && typed == FLoadedName.trimmed();
    // An empty name is allowed, since ApplyAttributes then keeps the typeface. A half-typed name
    // blocks accepting, and the preview stays on the last complete one.
    FBtnUebernehmen->setEnabled(typed.isEmpty() || row >= 0 || loaded);
    if (!FBtnUebernehmen->isEnabled())
        return;
    // The last case is the empty name; the font named here serves the preview only and is never
    // written.
    FPreviewName = row >= 0 ? FLBArt->item(row)->text() : loaded ? typed : QStringLiteral("Times New Roman");
    FPBVorschau->update();
}

void TDlgRichEditFont::SizeListClicked()
{
    const int row = SelectedRow(*FLBGrad);
    if (row < 0)
        return;
    FIIGrad->SetText(FLBGrad->item(row)->text());
    UpdatePreviewSize();
}

// Keeps the size list in step with the field; a number that is not listed clears the selection.
void TDlgRichEditFont::SizeEdited()
{
    if (FLoading)
        return;
    SelectRow(*FLBGrad, IndexOfText(*FLBGrad, FIIGrad->Text().trimmed()));
    UpdatePreviewSize();
}

void TDlgRichEditFont::UpdatePreviewSize()
{
    // An empty field previews at 10 points. The clamp covers a number that is out of range while
    // it is still being typed.
    FPreviewSize = FIIGrad->Text().trimmed().isEmpty() ? 10 : std::clamp(FIIGrad->Value(), MinSize, MaxSize);
    FPBVorschau->update();
}

// Underline and dotted underline exclude each other, as do superscript and subscript; strike-out
// has no partner. Switching one on switches its partner off, while switching it off leaves the
// partner alone.
void TDlgRichEditFont::EffectClicked(TMyCheckBox* box, TMyCheckBox* partner)
{
    if (FLoading)
        return;
    const bool on = box->State() == cbChecked;
    if (on && partner)
        partner->SetState(cbUnchecked);
    // The pair's state after the click: one member on, or both off.
    auto set = [this](TMyCheckBox* b) {
        const std::pair<TMyCheckBox*, TRichStyle> members[] = {{FCBUnderline, rsUnderline},
                                                               {FCBDotted, rsDottedUnderline},
                                                               {FCBStrikeOut, rsStrikeOut},
                                                               {FCBSuperScript, rsSuperscript},
                                                               {FCBSubScript, rsSubscript}};
        for (const auto& [candidate, member] : members)
            if (candidate == b) {
                if (b->State() == cbChecked)
                    FPreviewStyle |= RichStyleBit(member);
                else
                    FPreviewStyle &= ~RichStyleBit(member);
            }
    };
    set(box);
    // The partner may just have been unchecked, so its preview bit has to be updated too.
    if (partner)
        set(partner);
    FPBVorschau->update();
}

void TDlgRichEditFont::PaintPreview(QPainter& canvas)
{
    const QRect frame = FPBVorschau->rect();
    canvas.fillRect(frame, Qt::white);
    canvas.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without the
    // -1 the right and bottom edges would be cut off.
    canvas.drawRect(frame.adjusted(0, 0, -1, -1));
    // The rich edit is shared, so name, size and style are set anew at every paint.
    TTextAttributes2& defaults = SharedRichEdit().GetDefAttributes();
    defaults.SetName(FPreviewName);
    defaults.SetSize(FPreviewSize);
    defaults.SetStyle(FPreviewStyle);
    defaults.Refresh();
    // With no selected text the preview shows the font's name and, after the line break, the
    // sample line.
    const QString text = FPreviewText.isEmpty() ? FPreviewName + QStringLiteral("\r") + SampleLine : FPreviewText;
    DrawRichText(canvas, text, frame.adjusted(3, 3, -3, -3), 0, 0);
}
