/*
 * Lets the user edit a text field: the source of its text, its font, layout, frame, fill, shadow
 * and position. LoadControls copies the field into the controls under the binder's loading flag;
 * afterwards the handlers write changes straight into the field, drop its cached text where the
 * layout is affected and call ChangedLive. Typing in the fixed-text memo takes a slower path: the
 * text is stored at once, and FTimer1 delays the redraw. The font row and the list of data fields
 * exist once and move between the source pages, so a page change has to reparent them.
 */
#include "dialogs/text/DlgFeldText.h"

#include "base/QlxCtrl.h"
#include "controls/AutoTextDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/FraRahmen3.h"
#include "dialogs/common/FraSchatten.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/Frame_TextButtons.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "document/LayoutBasis.h"
#include "drawing/GPExtPen.h"
#include "fields/FeldText.h"
#include "platform/vcl/Classes.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"
#include "text/MyRichEdit.h"
#include "text/TextInfo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One source page: object name, tab caption, help context and the field mode it stands for.
struct TSourcePageRow {
    const char* Name;
    const char* Caption;
    int Help;
    int Mode;
};
// The order of the rows is the order of the tabs. PageIndex() serves as subscript here and is
// compared with the sp constants, so rows, constants and tabs have to be changed together.
const TSourcePageRow SourcePageRows[4] = {
    {"TSFixText", "Festgelegter Text", 161, tmConstant},
    {"TSSerText", "Seriendruck", 146, tmSerialData},
    {"TSAufnInfos", "Aufnahme-Infos", 166, tmRecordings},
    {"TSKassInfos", "Kassetten-Infos", 168, tmCassette},
};

TZanPanel* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

// Line ends for the memo: the pairs are replaced first, because handling the single \r first would
// turn \r\n into two line feeds. "a\r\nb\rc" becomes "a\nb\nc". FixTextChanged converts back.
QString MemoText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The memo knows three alignments here; whatever is neither centred nor right-aligned in the field
// shows left-aligned.
TCaptionAlignment MemoAlignment(const TTextInfo& info)
{
    const TAlignment alignment = info.GetHorzAlignment();
    return alignment == taCenter      ? TCaptionAlignment::taCenter
        : alignment == taRightJustify ? TCaptionAlignment::taRightJustify
                                      : TCaptionAlignment::taLeftJustify;
}

} // namespace

const QString TDlgFeldText::RecordingDirectionHint = QStringLiteral("Option ist bei Aufnahme-\rInfos nicht verfügbar!");
const QString TDlgFeldText::NoSerialSourceNotice = QStringLiteral(
    "\r\rEs muss zunächst eine Seriendruck-Datenquelle ausgewählt\rund mind. 1 Datensatz vorhanden sein!");

TDlgFeldText::TDlgFeldText(QWidget* parent) : TFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldText"));
    setWindowTitle(QStringLiteral("Eigenschaften des Textfeldes:"));
    FTimer1 = new QTimer(this);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    // One shot per start: FixTextChanged starts it anew with each edit, so it fires once typing
    // has paused for RedrawPause.
    FTimer1->setSingleShot(true);
    FTimer1->setTimerType(Qt::PreciseTimer);
    FTimer1->setInterval(RedrawPause);
    connect(FTimer1, &QTimer::timeout, this, [this] { TimerFired(); });

    // SourcePageChanged addresses this page as Page(0) when it sets the help context, so it has to
    // remain the first one added.
    BuildSourcePages(AddPage("TSTextInfos", QStringLiteral("Eigenschaften des Textes"), 161));
    auto* textPage = AddPage("TSText", QStringLiteral("Textformatierung"), 62);
    (new QVBoxLayout(textPage))->addWidget(FFraTextInfos = new TFraTextInfos(textPage));
    auto* effectsPage = AddPage("TSEffekte", QStringLiteral("Schrifteffekte"), 98);
    (new QVBoxLayout(effectsPage))->addWidget(FFraSchriftEffekte = new TFraSchriftEffekte(effectsPage));
    auto* fontPage = AddPage("TSSchrift", QStringLiteral("Schrift"), 8);
    auto* fontLayout = new QVBoxLayout(fontPage);
    fontLayout->addWidget(FFraSchrift = new TFraSchrift(fontPage));
    // The frame places its controls itself, at its own size.
    FFraSchrift->setFixedSize(FFraSchrift->size());
    fontLayout->addStretch(1);
    BuildFramePages();
    TFraLageGroesse* position = AddPositionPage(true);
    // The text is laid out anew after a change of the size or the margin; a new area brings its
    // font.
    position->OnAreaChange = [this](TLayoutBereich* area) {
        FFraSchrift->SetAreaFont(area ? const_cast<TFontInfo*>(&area->GetFont()) : nullptr);
        ChangedLive();
    };
    position->OnMarginChange = [this](float margin) {
        TextField().ResetTextCache();
        TextField().SetMargin(margin);
        ChangedLive();
    };
    // The callback carries no values, so the position frame itself is asked to store its state in
    // the field.
    position->OnSizeChange = [this, position] {
        TextField().ResetTextCache();
        position->StoreField(*Field());
        ChangedLive();
    };
    // Comes last, because it connects to frames that the steps above create.
    WireFrames();
}

TDlgFeldText::~TDlgFeldText() = default;

// Needs a loaded field: Field() is dereferenced without a test. Handlers that can run without one,
// such as TimerFired, test Field() first.
TFeldText& TDlgFeldText::TextField() const
{
    return static_cast<TFeldText&>(*Field());
}

// A page index outside the table counts as fixed text, so the result is a valid mode even for -1.
int TDlgFeldText::ModeOfSourcePage(int page)
{
    return page >= 0 && page < 4 ? SourcePageRows[page].Mode : tmConstant;
}

// Inverse of ModeOfSourcePage; a mode without a page of its own opens the fixed-text page.
int TDlgFeldText::SourcePageOfMode(int mode)
{
    for (int page = 0; page < 4; ++page)
        if (SourcePageRows[page].Mode == mode)
            return page;
    return spFixText;
}

// --- Building --------------------------------------------------------------------------------------

void TDlgFeldText::BuildSourcePages(TCheckTabSheet* page)
{
    auto* layout = new QVBoxLayout(page);
    FPCTextQuelle = new TCheckPageControl(page);
    FPCTextQuelle->setObjectName(QStringLiteral("PCTextQuelle"));
    layout->addWidget(FPCTextQuelle);
    for (int i = 0; i < 4; ++i) {
        auto* sheet = new TCheckTabSheet(FPCTextQuelle);
        sheet->setObjectName(QLatin1String(SourcePageRows[i].Name));
        sheet->SetCaption(QString::fromUtf8(SourcePageRows[i].Caption));
        sheet->SetShowCheckbox(false);
        sheet->SetPageControl(FPCTextQuelle);
        FSourcePage[i] = sheet;
    }
    // Created before BuildFixTextPage, which puts it into its layout. The callbacks may name the
    // memos although these do not exist yet, since they run only when the user works with the row.
    FPnSchrift = new TFraTextButtons(FSourcePage[spFixText]);
    FPnSchrift->setObjectName(QStringLiteral("PnSchrift"));
    FPnSchrift->InsertText = [this](const QString& text) { InsertIntoActiveMemo(text); };
    FPnSchrift->SampleText = [this] { return ActiveSampleText(); };
    FPnSchrift->OnFontChange = [this] { UpdateMemoFont(); };
    FPnSchrift->OnChange = [this] {
        TextField().ResetTextCache();
        ChangedLive();
    };
    BuildFixTextPage(FSourcePage[spFixText]);
    BuildSerialPage(FSourcePage[spSerText]);
    BuildDataPage(FSourcePage[spAufnInfos], true);
    BuildDataPage(FSourcePage[spKassInfos], false);

    // One label and one list serve both data pages. They start on the recordings page without a
    // layout; SourcePageChanged puts them into the row of the page being shown.
    FLbDatenQuelle = new QLabel(QStringLiteral("Text aus Feld:"), FSourcePage[spAufnInfos]);
    FLbDatenQuelle->setObjectName(QStringLiteral("LbDatenQuelle"));
    FCBDatenQuelle = new TMyComboBox(FSourcePage[spAufnInfos]);
    FCBDatenQuelle->setObjectName(QStringLiteral("CBDatenQuelle"));
    FCBDatenQuelle->SetStyle(csDropDownList);
    FCBDatenQuelle->setMinimumWidth(260);
    FLbDatenQuelle->setBuddy(FCBDatenQuelle);
    connect(FCBDatenQuelle, &TMyComboBox::OnChange, this, [this] { DataFieldChosen(); });
    MoveFontRow(spFixText);
    FPCTextQuelle->SetActivePage(FSourcePage[spFixText]);
    // Both handlers are attached after the first SetActivePage, so building the dialog does not
    // run them. OnChanging comes before the switch, while the list still holds the selection of
    // the page being left; the flag it receives is left untouched, so the switch is not refused
    // here.
    FPCTextQuelle->OnChanging = [this](QObject*, bool&) { SourcePageChanging(); };
    connect(FPCTextQuelle, &TCheckPageControl::OnChange, this, [this] { SourcePageChanged(true); });
}

void TDlgFeldText::BuildFixTextPage(TCheckTabSheet* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FPnSchrift);
    FMmFixText = new TPromptMemo(page);
    FMmFixText->setObjectName(QStringLiteral("MmFixText"));
    FMmFixText->SetPrompt(QStringLiteral("Geben Sie hier den statischen Text ein."));
    FMmFixText->SetWantReturns(true);
    FMmFixText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Routes the memo's key presses through eventFilter, which adds Ctrl+minus.
    FMmFixText->installEventFilter(this);
    layout->addWidget(FMmFixText, 1);
    FBtnFTAutoText = new QPushButton(QStringLiteral("AutoText-Feld einfügen ..."), page);
    FBtnFTAutoText->setObjectName(QStringLiteral("BtnFTAutoText"));
    layout->addWidget(FBtnFTAutoText, 0, Qt::AlignLeft);
    connect(FMmFixText, &QPlainTextEdit::textChanged, this, [this] { FixTextChanged(); });
    // Moving the caret and changing the selection both lead to a new search, since the button's
    // caption and the remembered range depend on what lies at the caret.
    connect(FMmFixText, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateAutoTextButton(false); });
    connect(FMmFixText, &QPlainTextEdit::selectionChanged, this, [this] { UpdateAutoTextButton(false); });
    connect(FBtnFTAutoText, &QPushButton::clicked, this, [this] { AutoTextClicked(false); });
}

void TDlgFeldText::BuildDataPage(TCheckTabSheet* page, bool withRecordings)
{
    auto* layout = new QVBoxLayout(page);
    // The label and the list of data fields come first; the recording list follows.
    auto* row = new QHBoxLayout;
    // SourcePageChanged looks the row up by these names to place the shared list, so a name
    // changed here has to be changed there.
    row->setObjectName(withRecordings ? QStringLiteral("RowAufn") : QStringLiteral("RowKass"));
    layout->addLayout(row);
    if (withRecordings)
        BuildRecordingList(page);
    layout->addStretch(1);
}

void TDlgFeldText::BuildRecordingList(QWidget* page)
{
    // Relies on BuildDataPage having given the page a QVBoxLayout. The panels added below depend
    // on each other in order: the count enables the gap, the gap the separator, and the separator
    // its details.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    FPnAnzAufn = NewPanel(page, "PnAnzAufn");
    TPageBuilder count(Binder(), FPnAnzAufn);
    FIIAufnAnz = count.Int(
        {"IIAufnAnz", QStringLiteral("nur die ersten "),
         QStringLiteral("Aufnahmen berücksichtigen\r\n(0 = alle vorhandenen)"), 0, 16, 1, 0},
        [this] { return int(TextField().RecordingsListed); },
        [this](int value) {
            TextField().RecordingsListed = value;
            TextField().ResetTextCache();
            UpdateGapPanel(value);
        });
    layout->addWidget(FPnAnzAufn);

    FPnAbstand = NewPanel(page, "PnAbstand");
    TPageBuilder gap(Binder(), FPnAbstand);
    FFIAufnAbst = gap.Float(
        {"FIAufnAbst", QStringLiteral("Abstand zwischen den Informationen der Aufnahmen: "), QStringLiteral("mm"), 0.0,
         20.0, 0.1, 1},
        [this] { return TextField().Gap / 10.0; },
        [this](double mm) {
            // Shown in millimetres, stored in tenths: 2.5 mm becomes 25. Rounding keeps whole
            // tenths even where the product is not exact in binary.
            TextField().Gap = float(std::nearbyint(mm * 10));
            TextField().ResetTextCache();
            UpdateSeparatorPanel(mm);
        });
    layout->addWidget(FPnAbstand);

    FPnTrenner = NewPanel(page, "PnTrenner");
    auto* separatorLayout = new QVBoxLayout(FPnTrenner);
    separatorLayout->setContentsMargins(0, 0, 0, 0);
    auto* checkHolder = new QWidget(FPnTrenner);
    TPageBuilder check(Binder(), checkHolder);
    FCBTrenner = check.Check(
        "CBTrenner", QStringLiteral("Trennlinie:"), [this] { return TextField().SeparatorLines; },
        [this](bool) {
            TextField().ResetTextCache();
            UpdateSeparatorPanel(FPnAbstand->Enabled() ? FFIAufnAbst->Value() : 0.0);
        });
    separatorLayout->addWidget(checkHolder);
    FPnTrennerInfos = NewPanel(FPnTrenner, "PnTrennerInfos");
    TPageBuilder infos(Binder(), FPnTrennerInfos);
    infos.Float(
        {"FITrennerDicke", QStringLiteral("Dicke: "), QStringLiteral("mm"), 0.1, 2.0, 0.1, 1},
        [this] { return TextField().LineWidth / 10.0; },
        [this](double mm) {
            TextField().LineWidth = float(std::nearbyint(mm * 10));
            TextField().ResetTextCache();
        });
    infos.Color(
        "CBTrennerFarbe", QStringLiteral("Farbe:"), [this] { return TextField().LineColor; },
        [this](ARGB color) {
            TextField().LineColor = color;
            TextField().ResetTextCache();
        });
    infos.Float(
        {"FITrennerLaenge", QStringLiteral("Länge :"), QStringLiteral("in % der Feldbreite"), 30.0, 100.0, 1, 0},
        [this] { return double(TextField().LineLengthFactor) * 100.0; },
        [this](double percent) {
            // The input shows percent, the field keeps a factor: 30 is stored as 0.3.
            TextField().LineLengthFactor = float(percent / 100.0);
            TextField().ResetTextCache();
        });
    // The values 0 to 4 equal the positions in the list. The drawing code below turns the item
    // index directly into a TDashStyle, so reordering the entries would show the wrong samples.
    TDataComboBox* style = infos.Choice(
        "CBTrennerStil", QStringLiteral("Stil:"),
        {{QStringLiteral("DashStyleSolid"), 0},
         {QStringLiteral("DashStyleDash"), 1},
         {QStringLiteral("DashStyleDot"), 2},
         {QStringLiteral("DashStyleDashDot"), 3},
         {QStringLiteral("DashStyleDashDotDot"), 4}},
        [this] { return int(TextField().LineDashStyle); },
        [this](int value) {
            TextField().LineDashStyle = std::uint8_t(value);
            TextField().ResetTextCache();
        });
    style->SetStyle(csOwnerDrawFixed);
    style->SetItemHeight(18);
    style->setMinimumWidth(140);
    style->OnDrawItem = [style](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        // The background is painted even for index -1, where no sample follows, so an empty
        // selection leaves no old pixels.
        canvas.fillRect(rect, (state & odSelected) ? style->palette().highlight() : style->palette().base());
        if (index >= 0)
            DrawLineStyleSample(&canvas, TDashStyle(index),
                                TRect{rect.left() + 4, rect.top() + 2, rect.right() - 3, rect.bottom() - 1},
                                style->isEnabled());
    };
    separatorLayout->addWidget(FPnTrennerInfos);
    layout->addWidget(FPnTrenner);
}

void TDlgFeldText::BuildFramePages()
{
    auto* framePage = AddPage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88);
    auto* layout = new QVBoxLayout(framePage);
    FCBMitDrehen = new TMyCheckBox(framePage);
    FCBMitDrehen->setObjectName(QStringLiteral("CBMitDrehen"));
    FCBMitDrehen->setText(QStringLiteral("Rahmen und Füllung mit dem Feld drehen"));
    layout->addWidget(FCBMitDrehen);
    layout->addWidget(FFraRahmen = new TFraRahmen3(framePage));
    layout->addWidget(FFraFuellung = new TFraFuellung3(framePage));
    layout->addStretch(1);
    connect(FCBMitDrehen, &TMyCheckBox::OnClick, this, [this] {
        // LoadControls sets this box as well, and that must not count as an edit.
        if (Binder().Loading())
            return;
        TextField().SetRotateWithField(FCBMitDrehen->Checked());
        ChangedLive();
    });
    auto* shadowPage = AddPage("TSSchatten", QStringLiteral("Feldschatten"), 255);
    (new QVBoxLayout(shadowPage))->addWidget(FFraSchatten = new TFraSchatten(shadowPage));
}

void TDlgFeldText::WireFrames()
{
    connect(FFraSchrift, &TFraSchrift::OnFontChange, this, [this] {
        if (Binder().Loading())
            return;
        // The area-font flag has to reach the field before UpdateMemoFont, which reads the font to
        // show from the field.
        TextField().ResetTextCache();
        TextField().SetUseAreaFont(FFraSchrift->UseAreaFont());
        FPnSchrift->UpdateStyleButtons();
        UpdateMemoFont();
        ChangedLive();
    });
    // Text being typed into the size box only marks the dialog as modified; the field and the
    // drawing follow with OnFontChange.
    connect(FFraSchrift, &TFraSchrift::OnSizeTextChange, this, [this] {
        if (!Binder().Loading())
            SetModified(true);
    });
    FFraSchriftEffekte->OnChange = [this] {
        TextField().ResetTextCache();
        ChangedLive();
    };
    FFraSchriftEffekte->OnEditing = [this] { SetModified(true); };
    FFraSchriftEffekte->OnGetCharCount = [this] { return CountVisibleChars(); };
    FFraTextInfos->OnChange = [this] {
        TextField().ResetTextCache();
        // The memo repeats the horizontal alignment, so the typed text lines up as it will in the
        // field.
        FMmFixText->SetAlignment(MemoAlignment(TextField().Layout()));
        ChangedLive();
    };
    FFraTextInfos->OnEditing = [this] { SetModified(true); };
    // Replaces the hint only in recordings mode, the mode in which LoadControls and
    // SourcePageChanged switch directions off; otherwise the text passed in stays.
    FFraTextInfos->OnGetDisabledHint = [this](QWidget*, QString& text) {
        if (Field() && TextField().Mode() == tmRecordings)
            text = RecordingDirectionHint;
    };
    FFraRahmen->OnChange = [this] {
        TextField().ResetTextCache();
        // Only the switch is copied here; the line itself was handed to the frame by LoadLine.
        TextField().SetOutlineOn(FFraRahmen->Outline());
        ChangedLive();
    };
    // Fill and shadow are reported without dropping the cached text, unlike the outline above.
    FFraFuellung->OnFillChange = [this](TFraFuellung3*) { ChangedLive(); };
    FFraSchatten->OnChange = [this] { ChangedLive(); };
}

// --- Loading ---------------------------------------------------------------------------------------

void TDlgFeldText::LoadControls()
{
    // Holds the loading flag until the method returns. The handlers test it, so filling the
    // controls neither writes to the field nor reports changes through them.
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldText& field = TextField();
    // A redraw still waiting from earlier typing must not fire into the field now being loaded.
    FTimer1->stop();
    // 1. The source page of the mode, without writing the data field back.
    FPCTextQuelle->SetActivePage(FSourcePage[SourcePageOfMode(field.Mode())]);
    // Called outright, so the page's controls are set up even if the active page did not change.
    // The loading flag keeps the mode and the data code as they are.
    SourcePageChanged(false);
    // 2. The fixed text.
    FLoadingText = true;
    // setPlainText emits textChanged, and FLoadingText keeps FixTextChanged from storing the text
    // again and starting the timer.
    FMmFixText->setPlainText(MemoText(field.Text()));
    FMmFixText->SetAlignment(MemoAlignment(field.Layout()));
    FLoadingText = false;
    // 3. The serial-print page.
    LoadSerialPage();
    // 4. The recording list.
    Binder().Load();
    // Has to follow Binder().Load(): it reads the gap and the check box from the inputs and writes
    // SeparatorLines into the field. With the inputs of an earlier field it would overwrite the
    // flag with a wrong value.
    LoadRecordingList();
    // 5. The font row onto the active text page (it stays where it is on a data page).
    const int page = FPCTextQuelle->ActivePage()->PageIndex();
    if (page == spFixText || page == spSerText)
        MoveFontRow(page);
    // 6. The frames.
    FFraRahmen->LoadLine(field.OutlineOn(), field.Line());
    FFraFuellung->SetFill(&field.Fill(), 1, field.GetArea());
    FCBMitDrehen->SetChecked(field.RotateWithField());
    FFraSchatten->LoadShadow(field.Shadow());
    TLayoutBereich* area = field.GetArea();
    // The area's font is passed next to the field's own, so the frame can offer both; without an
    // area there is only the field's font.
    FFraSchrift->Init(&field.OwnFont(), area ? const_cast<TFontInfo*>(&area->GetFont()) : nullptr,
                      QStringLiteral("Feldschrift auswählen:"), field.Text(), field.UseAreaFont());
    FFraSchriftEffekte->Load(field.Effects());
    FFraTextInfos->Load(field.Layout(), TFraTextInfos::ShowCircle | TFraTextInfos::ShowCurve);
    // SourcePageChanged leaves this out while loading, so the lock is set here, after the frame
    // has its layout.
    FFraTextInfos->DisableDirections(field.Mode() == tmRecordings ? 0xE0 : 0);
    FFraTextInfos->SetText(field.GetContentText());
    // 7. The style buttons and the memo face.
    FPnSchrift->Bind(&field, FFraSchrift);
    UpdateMemoFont();
    // Each memo has its own remembered AutoText range, and both are refreshed, whichever page is
    // showing.
    UpdateAutoTextButton(false);
    UpdateAutoTextButton(true);
}

void TDlgFeldText::BeforeShow()
{
    SetupSerialToolbars();
    ShowRecordNumber();
    UpdateNavButtons();
}

void TDlgFeldText::Leaving(int result)
{
    (void)result;
    // A redraw still pending belongs to this run: the field is kept or restored right after.
    if (FTimer1->isActive()) {
        FTimer1->stop();
        // FixTextChanged has already stored the typed text, but the cached layout is older;
        // without the timer nobody else would drop it.
        TextField().ResetTextCache();
    }
    // -2 means that the page has not been left in this run, which differs from -1, a page left
    // without a selection. The next run thus starts from the field's data code again.
    FRememberedIndex[0] = FRememberedIndex[1] = -2;
}

void TDlgFeldText::LoadRecordingList()
{
    TFeldText& field = TextField();
    FPnTrennerInfos->SetEnabled(field.SeparatorLines);
    // One call sets the whole chain, as UpdateGapPanel goes on to the separator panels.
    UpdateGapPanel(field.RecordingsListed);
}

// --- Text source pages -----------------------------------------------------------------------------

void TDlgFeldText::SourcePageChanging()
{
    // Loading starts the run with both pages at "the field's entry".
    if (Binder().Loading() || !FPCTextQuelle->ActivePage())
        return;
    // The active page is still the one being left. Subtracting spAufnInfos gives slot 0 or 1,
    // which requires the two data pages to be neighbours.
    const int page = FPCTextQuelle->ActivePage()->PageIndex();
    if (page == spAufnInfos || page == spKassInfos)
        FRememberedIndex[page - spAufnInfos] = FCBDatenQuelle->ItemIndex();
}

// Sets up the page that has just become active. While loading it only arranges the controls; after
// a switch by the user it also writes the mode and the data code and reports the change.
void TDlgFeldText::SourcePageChanged(bool byUser)
{
    if (!Field() || !FPCTextQuelle->ActivePage())
        return;
    TFeldText& field = TextField();
    const bool loading = Binder().Loading();
    const int page = FPCTextQuelle->ActivePage()->PageIndex();
    // While loading the page was chosen from the mode, so there is nothing to write back.
    if (!loading)
        field.SetMode(std::uint8_t(ModeOfSourcePage(page)));
    if (page == spFixText || page == spSerText) {
        MoveFontRow(page);
    } else {
        EnableRecordingOptions(page == spAufnInfos);
        // The row is a child of the page's layout, and findChild searches nested children as well.
        auto* row = FSourcePage[page]->findChild<QHBoxLayout*>(page == spAufnInfos ? QStringLiteral("RowAufn")
                                                                                   : QStringLiteral("RowKass"));
        FLbDatenQuelle->setParent(FSourcePage[page]);
        FCBDatenQuelle->setParent(FSourcePage[page]);
        row->addWidget(FLbDatenQuelle);
        row->addWidget(FCBDatenQuelle, 1);
        // Qt hides a widget when its parent is set, so both have to be shown again after the move.
        FLbDatenQuelle->show();
        FCBDatenQuelle->show();
        FillDataFieldList(page);
    }
    // While loading, the formatting frame still shows the last run's layout: it is loaded later.
    if (!loading)
        FFraTextInfos->DisableDirections(page == spAufnInfos ? 0xE0 : 0);
    // The new mode takes its text from another source, so the text cached for the old one no
    // longer fits.
    field.ResetTextCache();
    SetHelpContext(Page(0), SourcePageRows[page].Help);
    SetHelpContext(this, SourcePageRows[page].Help);
    // FillDataFieldList has just restored the selection of this page, and its code becomes the
    // field's. Coming from recordings to a cassette page not yet visited, the old code may match
    // no entry; the index is then -1 and the field gets DataIDNoSourceMedium.
    if (byUser && !loading && (page == spAufnInfos || page == spKassInfos)) {
        const int index = FCBDatenQuelle->ItemIndex();
        if (index >= 0)
            field.SetDataCode(reinterpret_cast<const TDataID*>(FCBDatenQuelle->ItemObject(index))->Code);
        else
            field.SetDataCode(page == spAufnInfos ? DataIDNoSource : DataIDNoSourceMedium);
    }
    if (!loading)
        ChangedLive();
}

void TDlgFeldText::FillDataFieldList(int page)
{
    const std::uint8_t level = page == spAufnInfos ? dlRecording : dlMedium;
    // The global function of the same name supplies captions and TDataID pointers. The combo box
    // keeps these pointers after this list is gone, so the entries have to outlive the dialog's
    // use of them.
    TStringList list;
    ::FillDataFieldList(list, level, false, true, DataSourceFlags.UseZFR, DataSourceFlags.UseZBA);
    std::vector<std::pair<QString, const TDataID*>> items;
    for (int i = 0; i < list.Count(); ++i)
        items.emplace_back(list.Get(i), static_cast<const TDataID*>(list.GetObject(i)));
    // Sorted by the rules of the user's locale; entries with equal captions keep the order in
    // which they were supplied.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    // Clearing and refilling must not reach DataFieldChosen, which would store a code the user
    // never picked.
    const QSignalBlocker blocker(FCBDatenQuelle);
    FCBDatenQuelle->ClearItems();
    for (const auto& [text, entry] : items)
        FCBDatenQuelle->AddItem(text, reinterpret_cast<qintptr>(entry));
    // A page visited before in this run gets its old selection back, or none if the list has
    // become shorter. On the first visit (-2) the entry is found by the field's data code; if
    // several match, the last one wins, and without a match nothing is selected.
    const int remembered = FRememberedIndex[page - spAufnInfos];
    int index = -1;
    if (remembered != -2) {
        index = remembered < FCBDatenQuelle->ItemCount() ? remembered : -1;
    } else {
        for (int i = 0; i < FCBDatenQuelle->ItemCount(); ++i)
            if (reinterpret_cast<const TDataID*>(FCBDatenQuelle->ItemObject(i))->Code == TextField().DataCode())
                index = i;
    }
    FCBDatenQuelle->SetItemIndex(index);
}

void TDlgFeldText::DataFieldChosen()
{
    if (Binder().Loading() || !Field())
        return;
    // Without a selection the field keeps its code; the cache is dropped and the change reported
    // all the same.
    const int index = FCBDatenQuelle->ItemIndex();
    if (index >= 0)
        TextField().SetDataCode(reinterpret_cast<const TDataID*>(FCBDatenQuelle->ItemObject(index))->Code);
    TextField().ResetTextCache();
    ChangedLive();
}

// Takes the one font row to a text page. The target needs a QVBoxLayout, because the row is
// inserted at a fixed position.
void TDlgFeldText::MoveFontRow(int page)
{
    TCheckTabSheet* sheet = FSourcePage[page];
    // Already in place: leaving early avoids the hiding and relayout that setting the parent
    // brings.
    if (FPnSchrift->parentWidget() == sheet)
        return;
    FPnSchrift->setParent(sheet);
    // The row goes second on the serial-print page and to the top elsewhere. It has to be shown
    // afterwards, since setParent hid it.
    static_cast<QVBoxLayout*>(sheet->layout())->insertWidget(page == spSerText ? 1 : 0, FPnSchrift);
    FPnSchrift->show();
}

// --- Recording list --------------------------------------------------------------------------------

void TDlgFeldText::UpdateGapPanel(int count)
{
    // A single recording has no neighbour to keep a distance from, so only 1 disables the gap; 0
    // stands for all recordings and leaves it enabled.
    FPnAbstand->SetEnabled(count != 1);
    // A disabled gap counts as 0 mm, which switches the separator off too, whatever the input
    // still shows.
    UpdateSeparatorPanel(FPnAbstand->Enabled() ? FFIAufnAbst->Value() : 0.0);
}

void TDlgFeldText::UpdateSeparatorPanel(double gapMillimetres)
{
    // Compared in tenths, as stored: 0.3 mm is 3.
    FPnTrenner->SetEnabled(std::nearbyint(gapMillimetres * 10) > 3);
    // The details need a gap above 0.3 mm and the tick: 0.3 mm gives 3 and stays off, 0.4 mm gives
    // 4 and turns on.
    FPnTrennerInfos->SetEnabled(FPnTrenner->Enabled() && FCBTrenner->Checked());
    // The field is told whether a line can really be drawn, not whether the box is ticked. The
    // tick itself stays, so widening the gap again brings the line back.
    if (Field())
        TextField().SeparatorLines = FPnTrennerInfos->Enabled();
}

// Applies the same conditions as UpdateGapPanel and UpdateSeparatorPanel to the panels only.
// SeparatorLines is left alone, so switching the source page does not change the stored flag.
void TDlgFeldText::EnableRecordingOptions(bool on)
{
    FPnAnzAufn->SetEnabled(on);
    // Off means the whole chain at once, without looking at the inputs.
    if (!on) {
        FPnAbstand->SetEnabled(false);
        FPnTrenner->SetEnabled(false);
        FPnTrennerInfos->SetEnabled(false);
        return;
    }
    FPnAbstand->SetEnabled(FIIAufnAnz->Value() != 1);
    FPnTrenner->SetEnabled(FPnAbstand->Enabled() && std::nearbyint(FFIAufnAbst->Value() * 10) > 3);
    FPnTrennerInfos->SetEnabled(FPnTrenner->Enabled() && FCBTrenner->Checked());
}

// --- Fixed text ------------------------------------------------------------------------------------

void TDlgFeldText::FixTextChanged()
{
    // Text set by the dialog itself is not an edit, and without a field there is nowhere to store
    // it.
    if (FLoadingText || Binder().Loading() || !Field())
        return;
    FTimer1->stop();
    // The memo separates lines with \n, the field with \r\n; this undoes MemoText.
    TextField().SetText(FMmFixText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    // The buttons take the typed text at once; the redraw waits for the pause.
    SetModified(true);
    // Each edit begins the pause again, so fast typing causes one redraw at its end instead of one
    // per key.
    FTimer1->start();
}

void TDlgFeldText::TimerFired()
{
    FTimer1->stop();
    // The dialog may have no field any more when the timer fires.
    if (!Field())
        return;
    TextField().ResetTextCache();
    ChangedLive();
}

// Counts the fixed text even when another source page is active. Characters up to code 32, such as
// spaces and line breaks, are left out, and the result is at least 4: "a b" has two and returns 4.
int TDlgFeldText::CountVisibleChars() const
{
    const QString text = FMmFixText->toPlainText();
    // The count is in UTF-16 units, so a character outside the basic plane counts twice.
    const auto count = std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 32; });
    return std::max<int>(4, int(count));
}

// Searches for an AutoText field at the caret of one memo and keeps its range for AutoTextClicked.
// Slot 0 belongs to the fixed text, slot 1 to the serial text.
void TDlgFeldText::UpdateAutoTextButton(bool serial)
{
    int start = 0;
    int length = 0;
    const bool found = serial ? FindAutoTextAtCaret(static_cast<const QTextEdit*>(FRESDText), start, length)
                              : FindAutoTextAtCaret(FMmFixText, start, length);
    const int slot = serial ? 1 : 0;
    // Starts count from 1, which leaves 0 free to mean that there is no field at the caret.
    FAutoTextStart[slot] = found ? start : 0;
    FAutoTextLength[slot] = found ? length : 0;
    (serial ? FBtnSDAutoText : FBtnFTAutoText)
        ->setText(found ? QStringLiteral("AutoText-Feld ändern ...") : QStringLiteral("AutoText-Feld einfügen ..."));
}

// Edits the AutoText field at the caret or inserts a new one, then leaves the result selected in
// the memo.
void TDlgFeldText::AutoTextClicked(bool serial)
{
    const int slot = serial ? 1 : 0;
    QTextCursor cursor = serial ? FRESDText->textCursor() : FMmFixText->textCursor();
    QString text;
    if (FAutoTextStart[slot] > 0) {
        // Converts the start to Qt's positions, which count from 0: start 5 and length 8 select
        // positions 4 to 12.
        cursor.setPosition(FAutoTextStart[slot] - 1);
        cursor.setPosition(FAutoTextStart[slot] - 1 + FAutoTextLength[slot], QTextCursor::KeepAnchor);
        text = cursor.selectedText();
    }
    // The cursor is a copy, so cancelling leaves the memo's text, caret and selection as they
    // were.
    if (!TDlgAutoText::Execute(text))
        return;
    // Noted before the insertion, which moves the cursor behind the new text. If no field was
    // found, the cursor still has the user's own selection, and the new field replaces it.
    const int from = cursor.selectionStart();
    if (serial) {
        // ReplaceSel works on the memo's own selection, so the prepared range has to be handed
        // over first.
        FRESDText->setTextCursor(cursor);
        FRESDText->ReplaceSel(text);
        QTextCursor selected = FRESDText->textCursor();
        selected.setPosition(from);
        selected.setPosition(from + int(text.size()), QTextCursor::KeepAnchor);
        FRESDText->setTextCursor(selected);
        FRESDText->setFocus();
    } else {
        cursor.insertText(text);
        cursor.setPosition(from);
        // The new text may differ in length from the old, so the end is computed from its own
        // size.
        cursor.setPosition(from + int(text.size()), QTextCursor::KeepAnchor);
        FMmFixText->setTextCursor(cursor);
        FMmFixText->setFocus();
    }
    // The text and the caret have changed, so the remembered range is taken afresh for the next
    // click.
    UpdateAutoTextButton(serial);
}

// Inserts at the caret and replaces a selection. Every page other than the fixed text leads to the
// serial memo.
void TDlgFeldText::InsertIntoActiveMemo(const QString& text)
{
    if (FPCTextQuelle->ActivePage() == FSourcePage[spFixText]) {
        QTextCursor cursor = FMmFixText->textCursor();
        cursor.insertText(text);
        FMmFixText->setTextCursor(cursor);
    } else {
        FRESDText->ReplaceSel(text);
    }
}

// The selection of the active memo, or its first paragraph when nothing is selected. Qt marks
// paragraph breaks inside selectedText() with U+2029, so a selection over several lines contains
// no \n.
QString TDlgFeldText::ActiveSampleText() const
{
    if (FPCTextQuelle->ActivePage() == FSourcePage[spFixText]) {
        const QString selected = FMmFixText->textCursor().selectedText();
        return selected.isEmpty() ? FMmFixText->document()->firstBlock().text() : selected;
    }
    const QString selected = FRESDText->textCursor().selectedText();
    return selected.isEmpty() ? FRESDText->document()->firstBlock().text() : selected;
}

void TDlgFeldText::UpdateMemoFont()
{
    if (!Field())
        return;
    // Starts from the memo's present font and changes the family alone, so the size and style of
    // the input stay as they are whatever the field uses.
    QFont font = FMmFixText->font();
    font.setFamily(MemoFaceFor(TextField().GetFont()));
    FMmFixText->setFont(font);
}

// Ctrl+minus in the fixed-text memo inserts a conditional hyphen. Returning true ends the handling
// there, so the memo does not see the key; all other events go on to the base class.
bool TDlgFeldText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FMmFixText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tests for Ctrl among the modifiers, so the key also works with further modifiers held
        // down.
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier)) {
            InsertIntoActiveMemo(ConditionalHyphen);
            return true;
        }
    }
    return TFieldDialog::eventFilter(watched, event);
}
