/*
 * Edits a barcode field directly and redraws it as the user works. Most controls are tied to the
 * field by getter and setter pairs registered with the binder, while the two text editors, the
 * record bar and the font frame are loaded and stored by hand. LoadControls runs the whole load,
 * and ApplyKindLayout then shows the controls that suit the barcode kind. Typed text reaches the
 * field at once, but its redraw waits for a timer that each keystroke restarts. The record bar
 * acts on the global SeriendruckInfo, which may be null, so its handlers test it first.
 */
#include "dialogs/barcode/DlgFeldStrichcode.h"

#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "controls/AutoTextDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "datasources/RichEditPlaceholders.h"
#include "datasources/TWK_Seriendruck.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "document/LayoutBasis.h"
#include "editor/data/TWK_DQBearbeitenDlg.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"
#include "text/MyRichEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Tells whether the range from start up to, but not including, end begins with » and finishes with
// «. For "»Ort«" the range 0 to 5 passes, while 1 to 4 fails, so a placeholder can be changed as a
// whole but not in part. The text between the marks is not examined. Ranges outside the text or
// shorter than two characters are refused before any character is read.
bool PlaceholderChangeAllowed(const QString& text, int start, int end)
{
    if (start < 0 || end > text.size() || end - start < 2)
        return false;
    return text[start] == QChar(0x00BB) && text[end - 1] == QChar(0x00AB);
}

// The one rule for whether a kind has the add-on page. PageCaptionsFor, PreparePages and
// ApplyKindLayout all ask it, so that caption, tab and menu entry agree; a new kind with an add-on
// has to be entered here.
bool BarcodeKindHasAddOn(int kind)
{
    return kind == 0 || kind == 9 || kind == 10;
}

// Decides in ApplyKindLayout whether the check digit box and the start/stop box are shown.
bool BarcodeKindIsCode39(int kind)
{
    return kind == 4 || kind == 5;
}

namespace {

// The insert button: its caption ends in blanks, where the drop-down arrow is drawn.
class TInsertButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // The base class paints first, so the arrow lies on top of the button. It sits 4 pixels from
    // the right edge and is centred vertically: on a button of 200 by 24 its corner is at x = 187,
    // y = 7.
    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event);
        QPainter painter(this);
        QStyleOption arrow;
        arrow.initFrom(this);
        const int side = 9;
        arrow.rect = QRect(width() - side - 4, (height() - side) / 2, side, side);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }
};

QToolButton* NewBarButton(QWidget* parent, const char* name, const QString& glyph, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// Lengths: mm shown, tenths stored.
double Mm(float tenths)
{
    return tenths / 10.0;
}
// Rounds to whole tenths, because a decimal such as 2.3 has no exact binary form and its product
// with 10 may miss 23 slightly. Together with Mm this lets a value with one decimal survive
// loading and storing unchanged.
float Tenths(double mm)
{
    return float(std::nearbyint(mm * 10));
}

} // namespace

TDlgFeldStrichcode::TDlgFeldStrichcode(QWidget* parent) : TFieldDialog(parent), FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("DlgFeldStrichcode"));
    setWindowTitle(QStringLiteral("Eigenschaften des Strichcodefeldes:"));
    SetHelpContext(this, 200);
    FTimer->setObjectName(QStringLiteral("Timer1"));
    // Single shot, so a start during the wait begins the wait anew and a burst of typing ends in
    // one redraw.
    FTimer->setSingleShot(true);
    FTimer->setInterval(RedrawPause);
    connect(FTimer, &QTimer::timeout, this, [this] {
        // Counts just the redraws that the pause caused, not those made by other controls.
        ++FTimerRedraws;
        ChangedLive();
    });
    // The menu must exist before the pages are built, since NewInsertButton attaches it to both
    // insert buttons. They share this one menu, and InsertDataField finds out which editor is
    // meant.
    FPMFields = new QMenu(this);
    FPMFields->setObjectName(QStringLiteral("PMFields"));
    // The order of these calls fixes the page indexes. ActiveTextEdit and ApplyKindLayout rely on
    // the main page being page 0.
    BuildMainPage();
    BuildAddOnPage();
    BuildFontPage();
    // The barcode keeps margins of its own; the frame's text margin is not shown.
    TFraLageGroesse* position = AddPositionPage(false);
    // A new area brings its font to the font frame.
    position->OnAreaChange = [this](TLayoutBereich* area) {
        // Without an area there is no font to pass on, and the frame keeps the one it has. The
        // cast is needed because GetFont is used here through a const reference while the frame
        // takes a plain pointer.
        if (area)
            FFontFrame->SetAreaFont(const_cast<TFontInfo*>(&area->GetFont()));
        ChangedLive();
    };
}

TFeldStrichcode& TDlgFeldStrichcode::Barcode() const
{
    // Unchecked cast: the dialog must be given barcode fields only, and callers that can run
    // without a field test Field() first.
    return static_cast<TFeldStrichcode&>(*Field());
}

// Asks the field passed in, which need not be the one being edited. The caption is blanked instead
// of removed, so the remaining captions keep the index of their page.
QStringList TDlgFeldStrichcode::PageCaptionsFor(const TFeldBasis& field) const
{
    QStringList captions = PageCaptions();
    if (!BarcodeKindHasAddOn(static_cast<const TFeldStrichcode&>(field).BarcodeKind))
        captions[FAddOnPage->PageIndex()].clear();
    return captions;
}

// --- page "Eigenschaften des Strichcodes" ---------------------------------------------------------

void TDlgFeldStrichcode::BuildMainPage()
{
    TCheckTabSheet* page = AddPage("TSStrichcodeInfos", QStringLiteral("Eigenschaften des Strichcodes"), 200);
    TPageBuilder b(Binder(), page);
    std::vector<std::pair<QString, int>> kinds;
    for (const TBarcodeKindItem& item : ListBarcodeKinds())
        kinds.emplace_back(item.Name, item.Kind);
    FKind = b.Choice(
        "CBBarcodeType", QStringLiteral("Strichcode-Art:"), kinds, [this] { return int(Barcode().BarcodeKind); },
        [this](int kind) {
            Barcode().BarcodeKind = std::uint8_t(kind);
            // Changing the kind can swap the block of options and show or hide the add-on page, so
            // the layout follows at once.
            ApplyKindLayout();
        });
    FKind->setMinimumWidth(300);
    // The colours without opacity: the colour dialog without transparency keeps the alpha.
    const TZCBBtnClick opaque = [](QObject*, TColor& color, std::uint8_t&, bool& changed) {
        changed = TDlgColors::Execute(color, false);
    };
    b.Color(
         "CBBarColor", QStringLiteral("Strichcode:"), [this] { return Barcode().BarColour; },
         [this](ARGB c) { Barcode().BarColour = c; })
        ->OnBtnClick = opaque;
    b.Color(
         "CBBackColor", QStringLiteral("Hintergrund:"), [this] { return Barcode().BackColour; },
         [this](ARGB c) { Barcode().BackColour = c; })
        ->OnBtnClick = opaque;
    // Built before the text group, because BuildTextGroup places it in the row beside the insert
    // button. The add-on text has no bar of its own and passes null.
    FRecordBar = BuildRecordBar(page);
    b.Widget(BuildTextGroup(page, {"GBText", QStringLiteral("Text:"), "REText", "TBSerInsert", "BtnAutoText"}, FREText,
                            FInsert1, FRecordBar));
    b.Float(
        {"FIHorzAbstand", QStringLiteral("Abstand zum Feldrand, horiz.:"), QStringLiteral("mm"), 0, 100, 0.1, 1},
        [this] { return Mm(Barcode().MarginH); }, [this](double mm) { Barcode().MarginH = Tenths(mm); });
    b.Float(
        {"FIVertAbstand", QStringLiteral("vert.:"), QStringLiteral("mm"), 0, 100, 0.1, 1},
        [this] { return Mm(Barcode().MarginV); }, [this](double mm) { Barcode().MarginV = Tenths(mm); });
    b.Check(
        "CBOhneBlanks", QStringLiteral("Ohne Leerzeichen"), [this] { return Barcode().RemoveSpaces; },
        [this](bool on) { Barcode().RemoveSpaces = on; });
    auto* strip = new QLineEdit(page);
    strip->setObjectName(QStringLiteral("EdtOhneTrenner"));
    b.Widget(strip, QStringLiteral("Ohne die folgenden Zeichen:"));
    // The load writes with setText, which does not emit textEdited, so loading cannot come back as
    // an edit. Only blanks at the ends are trimmed: " - /" is stored as "- /".
    Binder().AddLoad([this, strip] { strip->setText(Barcode().StripChars); });
    connect(strip, &QLineEdit::textEdited, this,
            [this, strip] { Binder().Write([&] { Barcode().StripChars = strip->text().trimmed(); }); });

    // Both blocks are created and bound whatever the kind is; ApplyKindLayout merely chooses which
    // one is on top. Switching the kind therefore loses no settings of the other block.
    FNotebook = new QStackedWidget(page);
    FNotebook->setObjectName(QStringLiteral("Notebook1"));
    FNormalBlock = BuildNormalBlock();
    FEanBlock = BuildEanBlock();
    FNotebook->addWidget(FNormalBlock);
    FNotebook->addWidget(FEanBlock);
    b.Widget(FNotebook);
    b.Stretch();
}

// Hands the new editor and insert button back through the reference parameters. These must be
// members of the dialog, because the AutoText handler keeps using the editor reference after this
// function has returned.
QGroupBox* TDlgFeldStrichcode::BuildTextGroup(QWidget* page, const TTextGroup& names, TMyRichEdit*& edit,
                                              QToolButton*& insert, QWidget* bar)
{
    auto* group = new QGroupBox(names.Caption, page);
    group->setObjectName(QLatin1String(names.Group));
    auto* column = new QVBoxLayout(group);
    edit = NewTextEdit(group, names.Edit);
    column->addWidget(edit);
    auto* row = new QHBoxLayout;
    insert = NewInsertButton(group, names.Insert);
    row->addWidget(insert);
    if (bar)
        row->addWidget(bar);
    row->addStretch();
    auto* autoText = new QPushButton(QStringLiteral("AutoText..."), group);
    autoText->setObjectName(QLatin1String(names.AutoText));
    // Captures the caller's pointer variable by reference, so the click reads whatever editor that
    // member holds then.
    connect(autoText, &QPushButton::clicked, this, [this, &edit] { EditAutoText(edit); });
    row->addWidget(autoText);
    column->addLayout(row);
    return group;
}

QWidget* TDlgFeldStrichcode::BuildRecordBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("TBSerDruck2"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    FEditMode = NewBarButton(bar, "TBSDEditMode", QStringLiteral("»«"), QStringLiteral("Datensatz-Werte anzeigen"));
    FEditMode->setCheckable(true);
    FFirst = NewBarButton(bar, "TBSDFirst", QStringLiteral("|◀"), QStringLiteral("Erster Datensatz"));
    FPrev = NewBarButton(bar, "TBSDPrev", QStringLiteral("◀"), QStringLiteral("Vorheriger Datensatz"));
    FRecNo = new QLineEdit(bar);
    FRecNo->setObjectName(QStringLiteral("NESDRecNo"));
    FRecNo->setAlignment(Qt::AlignRight);
    FRecNo->setFixedWidth(56);
    // Limits the form of the number only; GoToRecord fits it to the records there are.
    FRecNo->setValidator(new QIntValidator(0, 9999999, FRecNo));
    FNext = NewBarButton(bar, "TBSDNext", QStringLiteral("▶"), QStringLiteral("Nächster Datensatz"));
    FLast = NewBarButton(bar, "TBSDLast", QStringLiteral("▶|"), QStringLiteral("Letzter Datensatz"));
    FEdit = NewBarButton(bar, "TBSDEdit", QStringLiteral("✎"), QStringLiteral("Datenquelle bearbeiten"));
    for (QWidget* w : std::initializer_list<QWidget*>{FEditMode, FFirst, FPrev, FRecNo, FNext, FLast, FEdit})
        row->addWidget(w);
    connect(FFirst, &QToolButton::clicked, this, [this] { GoToRecord(0); });
    // On the first record this asks for position -1, which GoToRecord raises to 0; stepping past
    // the end is clamped the same way. The 0 without a source is never used, since GoToRecord
    // returns early then.
    connect(FPrev, &QToolButton::clicked, this,
            [this] { GoToRecord(SeriendruckInfo ? SeriendruckInfo->GetCurrentPos() - 1 : 0); });
    connect(FNext, &QToolButton::clicked, this,
            [this] { GoToRecord(SeriendruckInfo ? SeriendruckInfo->GetCurrentPos() + 1 : 0); });
    connect(FLast, &QToolButton::clicked, this,
            [this] { GoToRecord(SeriendruckInfo ? SeriendruckInfo->GetFilteredCount() - 1 : 0); });
    connect(FRecNo, &QLineEdit::editingFinished, this, [this] { RecordNumberLeft(); });
    // Enter also makes the line edit emit editingFinished, which does the jump; this handler just
    // moves the focus on to the text.
    connect(FRecNo, &QLineEdit::returnPressed, this, [this] { FREText->setFocus(); });
    connect(FEditMode, &QToolButton::toggled, this, [this](bool down) {
        // LoadDataSource sets the button by program, which emits toggled as well. Without this
        // test, loading would count as a change by the user.
        if (Binder().Loading() || !SeriendruckInfo)
            return;
        // The button and the flag are opposites: pressed means record values are shown, released
        // means field names.
        SeriendruckInfo->ShowFieldNames = !down;
        Changed(true);
    });
    connect(FEdit, &QToolButton::clicked, this, [this] { EditDataSource(); });
    return bar;
}

QWidget* TDlgFeldStrichcode::BuildNormalBlock()
{
    // Made without a parent; the stacked widget takes ownership when BuildMainPage adds the block.
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("Normal"));
    TPageBuilder b(Binder(), block);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    FCheckDigit = b.Check(
        "CBCheckDigit", QStringLiteral("Prüfzeichen berechnen"), [this] { return Barcode().CheckChar; },
        [this](bool on) { Barcode().CheckChar = on; });
    auto* panel = new TZanCheckPanel(block);
    panel->setObjectName(QStringLiteral("CPKlartext"));
    panel->SetCaption(QStringLiteral("Klartext-Zeile:"));
    TPageBuilder p(Binder(), panel);
    p.Grid()->setContentsMargins(8, 22, 8, 8);
    // The panel is no control of the page builder, so its load and its write are registered by
    // hand. Write wraps the assignment as the builder's own controls are wrapped by theirs.
    Binder().AddLoad([this, panel] { panel->SetChecked(Barcode().ShowText); });
    connect(panel, &TZanCheckPanel::OnChecked, this,
            [this, panel] { Binder().Write([&] { Barcode().ShowText = panel->Checked(); }); });
    p.Radios(
        QStringLiteral("Position:"),
        {{"RBTextUnten", QStringLiteral("unterhalb"), 0}, {"RBTextOben", QStringLiteral("oberhalb"), 1}},
        [this] { return int(Barcode().TextAbove); }, [this](int above) { Barcode().TextAbove = above != 0; });
    p.Float(
        {"FIVertTextAbst", QStringLiteral("Vert. Abstand:"), QStringLiteral("mm"), 0, 100, 0.1, 1},
        [this] { return Mm(Barcode().TextDistance); }, [this](double mm) { Barcode().TextDistance = Tenths(mm); });
    p.Choice(
        "CBTextHorzAusr", QStringLiteral("Horiz. Ausrichtung:"),
        {{QStringLiteral("Am Beginn des Strichcodes"), 0},
         {QStringLiteral("Am Ende des Strichcodes"), 1},
         {QStringLiteral("In der Mitte des Strichcodes"), 2}},
        [this] { return int(Barcode().TextAlign); }, [this](int a) { Barcode().TextAlign = std::uint8_t(a); });
    // Kept in a member because ApplyKindLayout hides it for kinds to which it does not apply.
    FShowStartStop = p.Check(
        "CBShowStartStop", QStringLiteral("Start-/Stopp-Zeichen (*) anzeigen"),
        [this] { return Barcode().ShowStartStop; }, [this](bool on) { Barcode().ShowStartStop = on; });
    b.Widget(panel);
    return block;
}

QWidget* TDlgFeldStrichcode::BuildEanBlock()
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("EAN"));
    TPageBuilder b(Binder(), block);
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    b.Check(
        "CBEANNormHoehe", QStringLiteral("Normhöhe"), [this] { return Barcode().NormHeight; },
        [this](bool on) {
            // Alignment has a use only with the norm height, so its choice and caption follow the
            // box. Both members are assigned further down, which works because the lambda reads
            // them when it runs. ApplyKindLayout sets the same states after a load.
            Barcode().NormHeight = on;
            FEanVertLage->setEnabled(on);
            FLbEANVertLage->setEnabled(on);
        });
    FEanVertLage = b.Choice(
        "CBEANVertLage", QStringLiteral("Vertikale Ausrichtung:"),
        {{QStringLiteral("Oben"), 0}, {QStringLiteral("Mittig"), 1}, {QStringLiteral("Unten"), 2}},
        [this] { return int(Barcode().VertAlign); }, [this](int v) { Barcode().VertAlign = std::uint8_t(v); });
    // Fetched directly after its choice, while that caption is still the last one added.
    FLbEANVertLage = b.LastCaption();
    FLbEANVertLage->setObjectName(QStringLiteral("LbEANVertLage"));
    b.Check(
        "CBHZIndikator", QStringLiteral("Hellzonen-Indikatoren in Klartextzeile ausgeben"),
        [this] { return Barcode().QuietZoneMarks; }, [this](bool on) { Barcode().QuietZoneMarks = on; });
    return block;
}

// --- page "Code-Zusatz" ------------------------------------------------------------------------

void TDlgFeldStrichcode::BuildAddOnPage()
{
    FAddOnPage = AddPage("TSZusatz", QStringLiteral("Code-Zusatz"), 162);
    TPageBuilder b(Binder(), FAddOnPage);
    QGroupBox* group = BuildTextGroup(
        FAddOnPage, {"GBZusText", QStringLiteral("Zusatztext:"), "REZusText", "TBZTSerInsert", "BtnZTAutoText"},
        FREZusText, FInsert3, nullptr);
    b.Widget(group);
    // The number beside each radio is its value, not its place: "oberhalb" comes first yet stands
    // for 1, that is true.
    b.Radios(
        QStringLiteral("Lage des Zusatztextes:"),
        {{"RBEANZusTextOben", QStringLiteral("oberhalb"), 1}, {"RBEANZusTextUnten", QStringLiteral("unterhalb"), 0}},
        [this] { return int(Barcode().AddOnTextAbove); }, [this](int above) { Barcode().AddOnTextAbove = above != 0; });
    b.Widget(new QLabel(QStringLiteral("des Strichcodes"), FAddOnPage));
    b.Stretch();
}

// --- page "Schrift" ----------------------------------------------------------------------------

void TDlgFeldStrichcode::BuildFontPage()
{
    TCheckTabSheet* page = AddPage("TSSchrift", QStringLiteral("Schrift"), 0);
    auto* layout = new QVBoxLayout(page);
    FFontFrame = new TFraSchrift(page);
    FFontFrame->setObjectName(QStringLiteral("FraSchrift"));
    // The frame places its controls itself: it keeps the size it was made with.
    FFontFrame->setFixedSize(FFontFrame->size());
    SetHelpContext(FFontFrame, 8);
    layout->addWidget(FFontFrame, 0, Qt::AlignTop);
    layout->addStretch();
    connect(FFontFrame, &TFraSchrift::OnFontChange, this, [this] {
        // The frame can report a change while no field is set, and Barcode() would dereference
        // null then.
        if (!Field())
            return;
        // Init gave the frame a pointer to the field's own font, so only the switch between own
        // and area font is copied here.
        Barcode().UseAreaFont = FFontFrame->UseAreaFont();
        ChangedLive();
    });
    // A size still being typed marks the dialog as modified but causes no redraw.
    connect(FFontFrame, &TFraSchrift::OnSizeTextChange, this, [this] { SetModified(true); });
}

// --- the texts ---------------------------------------------------------------------------------

TMyRichEdit* TDlgFeldStrichcode::NewTextEdit(QWidget* parent, const char* name)
{
    auto* edit = new TMyRichEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setAcceptRichText(false);
    // Fits exactly one line above the permanent scroll bar: with a font height of 16, a frame of 1
    // and a bar of 17 this gives 16 + 2 + 8 + 17 = 43.
    edit->setFixedHeight(edit->fontMetrics().height() + 2 * edit->frameWidth() + 8
                         + edit->horizontalScrollBar()->sizeHint().height());
    edit->setMinimumWidth(360);
    // One line: Enter is swallowed.
    edit->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            key = 0;
    };
    // Asked when protected text is about to change. Placeholders are protected, so this check lets
    // a whole one be replaced or deleted and keeps its inside intact.
    edit->OnProtectChange = [edit](QObject*, int start, int end, bool& allow) {
        allow = PlaceholderChangeAllowed(edit->toPlainText(), start, end);
    };
    // Emitted for changes by program too, which is why TextEdited tests the loading flag.
    connect(edit, &QTextEdit::textChanged, this, [this, edit] { TextEdited(edit); });
    return edit;
}

QToolButton* TDlgFeldStrichcode::NewInsertButton(QWidget* parent, const char* name)
{
    auto* button = new TInsertButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("Seriendruckfeld einfügen     "));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(FPMFields);
    // The arrow is drawn by the button itself (see TInsertButton).
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    return button;
}

// The field keeps plain text, as TextEdited stores it, so the marking of the placeholders is lost
// there and has to be made anew on every load. Call it inside a loading scope, or TextEdited would
// store the text again and start the timer.
void TDlgFeldStrichcode::LoadText(TMyRichEdit* edit, const QString& text)
{
    edit->LoadRTFOrText(text, true);
    MarkPlaceholdersInRichEdit(*edit);
}

// Stores the text in the field at once and leaves the redraw to the timer. Line breaks are removed
// because the code is a single line: pasted "12" and "34" on two lines become "1234".
void TDlgFeldStrichcode::TextEdited(TMyRichEdit* edit)
{
    if (Binder().Loading() || !Field())
        return;
    QString text = edit->toPlainText();
    text.remove(u'\n');
    text.remove(QChar(QChar::ParagraphSeparator));
    if (edit == FREText)
        Barcode().CodeText = text;
    else
        Barcode().AddOnText = text;
    FTimer->start();
}

TMyRichEdit* TDlgFeldStrichcode::ActiveTextEdit() const
{
    // Any page other than the first counts as the add-on page; the insert buttons exist on these
    // two pages only.
    return ActivePageIndex() == 0 ? FREText : FREZusText;
}

// Puts the data field's name between » and « at the caret, as underlined and protected text. The
// steps depend on their order: protection is switched off, the text inserted, then selected and
// protected, and finally the caret is set behind it with both effects cleared. With the caret at
// 4, "Ort" gives five characters, the selection 4 to 9 and the caret at 9.
void TDlgFeldStrichcode::InsertDataField(int fieldIndex)
{
    if (!SeriendruckInfo)
        return;
    TMyRichEdit* edit = ActiveTextEdit();
    const QString name = SeriendruckInfo->GetFieldName(fieldIndex);
    const QString placeholder = QChar(0x00BB) + name + QChar(0x00AB);
    TTextAttributes2& typing = edit->GetSelAttributes();
    typing.Refresh();
    // Underlined and protected, the text typed next plain again.
    TRichCharRecord format;
    // The mask names the effects to be set, Effects their new state. Protected is in the mask but
    // not yet in Effects, so it is turned off for the insertion, even if the caret stands beside a
    // protected placeholder.
    format.Mask = RichCharMask::Underline | RichCharMask::Protected;
    format.Effects = RichCharEffect::Underline;
    edit->SetCharFormat(true, format);
    const int at = edit->GetSelStart();
    edit->insertPlainText(placeholder);
    edit->SetSel(at, at + placeholder.size());
    format.Effects = RichCharEffect::Underline | RichCharEffect::Protected;
    edit->SetCharFormat(true, format);
    edit->SetSel(at + placeholder.size(), at + placeholder.size());
    format.Effects = 0;
    edit->SetCharFormat(true, format);
    edit->setFocus();
}

// Edits the AutoText at the caret, or inserts a new one if there is none. A cancelled dialog
// changes nothing in the text; the focus returns to the editor either way.
void TDlgFeldStrichcode::EditAutoText(TMyRichEdit* edit)
{
    int start = 0, length = 0;
    const bool atCaret = FindAutoTextAtCaret(edit, start, length);
    // FindAutoTextAtCaret counts from 1, the editor from 0: start 5 and length 3 mean the
    // characters 4 to 6.
    QString text = atCaret ? edit->toPlainText().mid(start - 1, length) : QString();
    if (TDlgAutoText::Execute(text)) {
        if (atCaret)
            edit->SetSel(start - 1, start - 1 + length);
        const int at = edit->GetSelStart();
        edit->ReplaceSel(text);
        // Selects the replacement again by its new length, which may differ from the old one. A
        // newly inserted text is not selected.
        if (atCaret)
            edit->SetSel(at, at + text.size());
    }
    edit->setFocus();
}

// --- the data source ---------------------------------------------------------------------------

void TDlgFeldStrichcode::LoadDataSource()
{
    // Brings the insert menu and the record bar in line with the source, or empties and disables
    // them without one. It must run under the loading flag, as setChecked below triggers the
    // toggled handler.
    const TSeriendruckInfo* source = SeriendruckInfo;
    if (source)
        source->FillFieldMenu(*FPMFields, [this](int index) { InsertDataField(index); });
    else
        FPMFields->clear();
    const bool fields = source && source->GetFieldCount() > 0;
    FInsert1->setEnabled(fields);
    FInsert3->setEnabled(fields);
    FRecordBar->setEnabled(source && source->GetFilteredCount() > 0);
    // Positions count from 0 and are shown from 1; a 0 on screen means that there is no source.
    FRecNo->setText(QString::number(source ? source->GetCurrentPos() + 1 : 0));
    FEditMode->setChecked(source && !source->ShowFieldNames);
    FEdit->setEnabled(source && source->SourceKind == skOwnText);
    UpdateRecordButtons();
}

void TDlgFeldStrichcode::UpdateRecordButtons()
{
    const TSeriendruckInfo* source = SeriendruckInfo;
    // A missing source counts as being at both ends, which disables all four arrows.
    const bool first = !source || source->IsFirst();
    const bool last = !source || source->IsLast();
    FFirst->setEnabled(!first);
    FPrev->setEnabled(!first);
    FNext->setEnabled(!last);
    FLast->setEnabled(!last);
}

void TDlgFeldStrichcode::GoToRecord(int position)
{
    TSeriendruckInfo* source = SeriendruckInfo;
    // Must come before the clamp: with no records the upper bound would be -1, below the lower
    // one, and std::clamp is undefined for that.
    if (!source || source->GetFilteredCount() <= 0)
        return;
    // Never a position outside the list, whatever was typed.
    source->SetCurrentPos(std::clamp(position, 0, source->GetFilteredCount() - 1));
    // Shows the position really reached, which also corrects a number typed too high: 500 with 120
    // records arrives as 499, is clamped to 119 and appears as 120.
    FRecNo->setText(QString::number(source->GetCurrentPos() + 1));
    UpdateRecordButtons();
    ChangedLive();
}

void TDlgFeldStrichcode::RecordNumberLeft()
{
    bool ok = false;
    const int typed = FRecNo->text().toInt(&ok);
    // Text that is not a number, such as an empty field, leaves the record as it is.
    if (ok)
        GoToRecord(typed - 1);
}

void TDlgFeldStrichcode::EditDataSource()
{
    TDlgDQBearbeiten::Execute(this, Document);
    // The global is read again after the dialog has closed, so number and arrows show the source
    // as it is then.
    if (SeriendruckInfo)
        FRecNo->setText(QString::number(SeriendruckInfo->GetCurrentPos() + 1));
    UpdateRecordButtons();
}

// --- loading and the kind ------------------------------------------------------------------------

void TDlgFeldStrichcode::PreparePages()
{
    TFieldDialog::PreparePages();
    // Set after the base class has prepared the pages, so the choice for this field's kind comes
    // last.
    FAddOnPage->SetTabVisible(BarcodeKindHasAddOn(Barcode().BarcodeKind));
}

void TDlgFeldStrichcode::LoadControls()
{
    // A redraw still pending from an earlier text must not fire in the middle of the new load.
    FTimer->stop();
    {
        // Filling the editors emits textChanged; under the flag TextEdited ignores it, and the
        // values just read are not written back.
        TLoadingScope loading(Binder().LoadingFlag());
        LoadText(FREText, Barcode().CodeText);
        LoadDataSource();
        LoadText(FREZusText, Barcode().AddOnText);
    }
    Binder().Load();
    {
        TLoadingScope loading(Binder().LoadingFlag());
        // Comes after the bound controls are loaded, since it sets their visibility and enabled
        // state from the field's values.
        ApplyKindLayout();
    }
    const TLayoutBereich* area = Barcode().GetArea();
    // The frame works on the field's own font object, not on a copy. The area font is null for a
    // field without an area.
    FFontFrame->Init(&Barcode().BarcodeFont(), area ? const_cast<TFontInfo*>(&area->GetFont()) : nullptr,
                     QStringLiteral("Schrift des Strichcodes auswählen:"), QString(), Barcode().UseAreaFont);
}

void TDlgFeldStrichcode::ApplyKindLayout()
{
    const int kind = Barcode().BarcodeKind;
    FNotebook->setCurrentWidget(IsEanUpcKind(kind) ? FEanBlock : FNormalBlock);
    FCheckDigit->setVisible(BarcodeKindIsCode39(kind));
    FShowStartStop->setVisible(BarcodeKindIsCode39(kind));
    FEanVertLage->setEnabled(Barcode().NormHeight);
    FLbEANVertLage->setEnabled(Barcode().NormHeight);
    const bool addOn = BarcodeKindHasAddOn(kind);
    // Read before the tab is hidden, because hiding it may already change the active page.
    const bool wasActive = Pages()->ActivePage() == FAddOnPage;
    FAddOnPage->SetTabVisible(addOn);
    const QList<QAction*> items = TabMenu()->actions();
    // The tab menu is addressed by page index; the test covers a menu that has fewer entries than
    // there are pages.
    if (FAddOnPage->PageIndex() < items.size())
        items[FAddOnPage->PageIndex()]->setVisible(addOn);
    // A page that has just been hidden cannot stay open, so the dialog falls back to the main
    // page.
    if (wasActive && !addOn)
        Pages()->SetActivePage(Page(0));
}

// The result is ignored, as the waiting redraw is dropped however the dialog is left.
void TDlgFeldStrichcode::Leaving(int)
{
    // A pending text needs no redraw any more: the field is kept or restored now.
    FTimer->stop();
}
