/*
 * Edits a rich text field with a formatting bar, a paragraph ruler and an editor whose line width
 * follows the field's content width. Data runs both ways: LoadControls fills the editor from the
 * field's RTF, and each change by the user is written back as RTF and then reported through
 * ChangedLive. Typing is stored at once but reported only after a pause, by the timer. The
 * binder's loading flag breaks the circle between the two directions: while it is set, handlers
 * ignore the changes that the dialog itself makes to its controls.
 */
#include "dialogs/text/FeldMengenTextDlg.h"

#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/MyButtonControls.h"
#include "controls/RichParaFormat.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "drawing/ColorStuff.h"
#include "fields/FeldMengenText.h"
#include "text/MyRichEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// SizeIndex compares these entries as text, so each must be a plain decimal number without unit or
// padding.
const QStringList TDlgFeldMengenText::FontSizes = {"6",  "8",  "9",  "10", "11", "12", "14", "16",
                                                   "18", "20", "22", "24", "26", "28", "36", "48"};

namespace {

// The pictures of the alignment buttons: four lines set as the alignment sets them.
QIcon AlignmentIcon(int alignment)
{
    // Lines lie at y = 2, 6, 10 and 14. The second one, 9 wide, runs from x = 1 to 9 when left
    // aligned, from 3 to 11 centred ((16 - 9) / 2 = 3) and from 6 to 14 right aligned.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    const int widths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int w = alignment == raJustify ? 14 : widths[i];
        const int x = alignment == raRight ? 15 - w : alignment == raCenter ? (16 - w) / 2 : 1;
        painter.drawLine(x, 2 + 4 * i, x + w - 1, 2 + 4 * i);
    }
    return QIcon(picture);
}

// The sizes list entry of a number of points, or -1.
int SizeIndex(int points)
{
    // 12 gives index 5; 13 is not listed and gives -1, which a combo box takes as no selection.
    return TDlgFeldMengenText::FontSizes.indexOf(QString::number(points));
}

} // namespace

TDlgFeldMengenText::TDlgFeldMengenText(QWidget* parent) : TAreaFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldMengenText"));
    setWindowTitle(QStringLiteral("Eigenschaften des Mengentextes:"));
    FTimer1 = new QTimer(this);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(RedrawPause);
    FTimer1->setTimerType(Qt::PreciseTimer);
    connect(FTimer1, &QTimer::timeout, this, [this] { TimerFired(); });

    BuildTextPage();
    AddFrameFillPage();
    AddShadowPage();
    TFraLageGroesse* position = AddPositionPage(true);
    // These callbacks keep one order: the field gets its new value, the editor's width is then
    // derived from the field, and the change is reported last. Turned round, the lines would wrap
    // at the old width.
    position->OnMarginChange = [this](float margin) {
        TextField().SetMargin(margin);
        UpdateTextWidth();
        ChangedLive();
    };
    position->OnAreaChange = [this](TLayoutBereich*) {
        UpdateTextWidth();
        ChangedLive();
    };
    position->OnSizeChange = [this, position] {
        position->StoreSize(TextField());
        UpdateTextWidth();
        ChangedLive();
    };
    connect(Pages(), &TZanCustomTabControl::OnChange, this, [this] { PageWidth(); });
}

TFeldMengenText& TDlgFeldMengenText::TextField() const
{
    // The cast is unchecked: the dialog must hold a field, and it must be a TFeldMengenText.
    // Handlers that can run without a field test Field() first.
    return static_cast<TFeldMengenText&>(*Field());
}

QToolButton* TDlgFeldMengenText::ToolButton(const char* name) const
{
    return FToolBar->findChild<QToolButton*>(QLatin1String(name));
}

QToolButton* TDlgFeldMengenText::AddToolButton(const char* name, const QString& text, const QString& hint,
                                               bool checkable)
{
    auto* button = new QToolButton(FToolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    // Without focus of its own, a clicked button leaves the keyboard focus in the editor, so
    // typing can go on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(24, 24);
    FToolBar->layout()->addWidget(button);
    return button;
}

void TDlgFeldMengenText::BuildTextPage()
{
    FTSTextInfos = AddPage("TSTextInfos", QStringLiteral("Eigenschaften des Textfeldes"), 259);
    auto* layout = new QVBoxLayout(FTSTextInfos);
    FToolBar = new QWidget(FTSTextInfos);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(FToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(1);

    QFont bold = font();
    bold.setBold(true);
    AddToolButton("TBFett", QStringLiteral("F"), QStringLiteral("Fett"), true)->setFont(bold);
    QFont italic = font();
    italic.setItalic(true);
    AddToolButton("TBKursiv", QStringLiteral("K"), QStringLiteral("Kursiv"), true)->setFont(italic);
    QFont underline = font();
    underline.setUnderline(true);
    AddToolButton("TBUnterstr", QStringLiteral("U"), QStringLiteral("Unterstrichen"), true)->setFont(underline);
    // toggled also fires when ShowCharFormat sets the buttons to match the selection. StyleToggled
    // tells the two apart by the loading flag.
    connect(ToolButton("TBFett"), &QToolButton::toggled, this, [this](bool down) { StyleToggled(rsBold, down); });
    connect(ToolButton("TBKursiv"), &QToolButton::toggled, this, [this](bool down) { StyleToggled(rsItalic, down); });
    connect(ToolButton("TBUnterstr"), &QToolButton::toggled, this,
            [this](bool down) { StyleToggled(rsUnderline, down); });
    connect(AddToolButton("TBFarbe", QStringLiteral("A"), QStringLiteral("Schriftfarbe"), false), &QToolButton::clicked,
            this, [this] { ChooseColor(false); });
    connect(AddToolButton("TBHgFarbe", QStringLiteral("ab"), QStringLiteral("Hervorheben"), false),
            &QToolButton::clicked, this, [this] { ChooseColor(true); });

    const struct {
        const char* Name;
        const char* Hint;
        int Alignment;
    } alignments[] = {{"TBLinks", "Linksbündig", raLeft},
                      {"TBZentriert", "Zentriert", raCenter},
                      {"TBRechts", "Rechtsbündig", raRight},
                      {"TBBlock", "Blocksatz", raJustify}};
    // The alignment is captured by value, since the table and the loop variable are gone when a
    // button is pressed.
    for (const auto& a : alignments) {
        QToolButton* button = AddToolButton(a.Name, QString(), QString::fromUtf8(a.Hint), true);
        button->setIcon(AlignmentIcon(a.Alignment));
        connect(button, &QToolButton::toggled, this,
                [this, alignment = a.Alignment](bool down) { AlignmentToggled(alignment, down); });
    }
    connect(AddToolButton("TBBullet", QStringLiteral("•"), QStringLiteral("Aufzählungszeichen"), true),
            &QToolButton::toggled, this, [this](bool down) { NumberingToggled(1, down); });
    connect(AddToolButton("TBNummern", QStringLiteral("1."), QStringLiteral("Nummerierung"), true),
            &QToolButton::toggled, this, [this](bool down) { NumberingToggled(2, down); });
    QToolButton* fontButton =
        AddToolButton("TBSchrift", QStringLiteral("Aa"), QStringLiteral("Schrift/Zeichen"), false);
    connect(fontButton, &QToolButton::clicked, this, [this] {
        if (!FontDialog)
            return;
        bool changed = false;
        {
            // The flag keeps TextChanged from storing each step while the dialog works on the
            // editor. The scope must close before StoreAndReport, which then writes the final text
            // once.
            TLoadingScope loading(Binder().LoadingFlag());
            changed = FontDialog(*FREText);
        }
        if (changed)
            StoreAndReport();
    });

    FCBSize = new QComboBox(FToolBar);
    FCBSize->setObjectName(QStringLiteral("CBSize"));
    FCBSize->setToolTip(QStringLiteral("Schriftgrad"));
    FCBSize->addItems(FontSizes);
    FCBSize->setFixedWidth(52);
    FCBSize->installEventFilter(this);
    connect(FCBSize, &QComboBox::activated, this, [this] { ApplySizeText(); });
    bar->addWidget(FCBSize);
    connect(AddToolButton("TBSonderzeichen", QStringLiteral("Ä"), QStringLiteral("Sonderzeichen einfügen ..."), false),
            &QToolButton::clicked, this, [this] { SpecialCharacter(false); });
    connect(AddToolButton("TBSymbol", QStringLiteral("Ω"), QStringLiteral("Symbol einfügen ..."), false),
            &QToolButton::clicked, this, [this] { SpecialCharacter(true); });
    bar->addStretch(1);
    layout->addWidget(FToolBar);

    FRPFText = new TRichParaFormat(FTSTextInfos);
    FRPFText->setObjectName(QStringLiteral("RPFText"));
    layout->addWidget(FRPFText);

    FSBMengenText = new TZanScrollBox(FTSTextInfos);
    FSBMengenText->setObjectName(QStringLiteral("SBMengenText"));
    // The scroll box leaves the editor at its own size and does all the scrolling, which is why
    // the editor's scroll bars are switched off. The ruler can then follow a single horizontal
    // position.
    FSBMengenText->setWidgetResizable(false);
    FSBMengenText->setMinimumHeight(MinEditorHeight + 24);
    FREText = new TMyRichEdit;
    FREText->setObjectName(QStringLiteral("REText"));
    FREText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FREText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FREText->resize(400, MinEditorHeight);
    FSBMengenText->setWidget(FREText);
    layout->addWidget(FSBMengenText, 1);
    FRPFText->SetAssociate(FREText);
    FSBMengenText->OnScrollHorz = [this](QObject*, TScrollCode, int& position) { FRPFText->SetScrollOffset(position); };
    // The editor grows with its text but never below MinEditorHeight, so a short or empty text
    // still leaves an area to click into.
    FREText->OnResizeRequest = [this](QObject*, const QRect& rect) {
        FREText->resize(rect.width(), std::max(rect.height(), MinEditorHeight));
    };
    FREText->OnSelectionChange = [this](QObject*) { SelectionChanged(); };
    connect(FREText, &QTextEdit::textChanged, this, [this] { TextChanged(); });

    auto* vertRow = new QHBoxLayout;
    auto* vertLabel = new QLabel(QStringLiteral("Vertikale Textausrichtung:"), FTSTextInfos);
    vertRow->addWidget(vertLabel);
    FCBVertAusrichtung = new TDataComboBox(FTSTextInfos);
    FCBVertAusrichtung->setObjectName(QStringLiteral("CBVertAusrichtung"));
    FCBVertAusrichtung->SetStyle(csDropDownList);
    FCBVertAusrichtung->AddItem(QStringLiteral("Oben"), 0);
    FCBVertAusrichtung->AddItem(QStringLiteral("Mitte"), 1);
    FCBVertAusrichtung->AddItem(QStringLiteral("Unten"), 2);
    vertLabel->setBuddy(FCBVertAusrichtung);
    vertRow->addWidget(FCBVertAusrichtung);
    vertRow->addStretch(1);
    layout->addLayout(vertRow);
    connect(FCBVertAusrichtung, &TMyComboBox::OnChange, this, [this] {
        if (Binder().Loading() || !Field())
            return;
        TextField().SetVertAlignment(FCBVertAusrichtung->GetValue());
        ChangedLive();
    });
}

// The loading flag covers the whole fill; without it, SetRTFText would trigger TextChanged and
// write the text straight back into the field. The timer is stopped first so that a pause left
// from earlier typing does not report a change for the newly loaded state.
void TDlgFeldMengenText::LoadControls()
{
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldMengenText& field = TextField();
    FTimer1->stop();
    try {
        FREText->SetRTFText(field.RTF());
    } catch (const std::exception&) {
        // An unreadable text shows empty; the field keeps it unless the user types.
        FREText->ClearText();
    }
    UpdateTextWidth();
    FCBVertAusrichtung->SelectByValue(field.VertAlignment());
    LoadAreaControls();
    ShowCharFormat();
    ShowParaFormat();
    ToolButton("TBSchrift")->setEnabled(bool(FontDialog));
    if (field.IsNewField()) {
        Pages()->SetActivePage(FTSTextInfos);
        FREText->setFocus();
    }
}

void TDlgFeldMengenText::Leaving(int result)
{
    // A report still pending is dropped so that it cannot arrive after the dialog is left. No text
    // is lost, because TextChanged has already stored it.
    FTimer1->stop();
    TAreaFieldDialog::Leaving(result);
}

void TDlgFeldMengenText::PageWidth()
{
    const bool textPage = Pages()->ActivePage() == FTSTextInfos;
    resize(textPage ? TextPageWidth : OtherPageWidth, height());
}

void TDlgFeldMengenText::UpdateTextWidth()
{
    if (!Field())
        return;
    // The editor works with a tenth of the field's width, rounded: 1234 gives 123 and 1236 gives
    // 124.
    FREText->SetTextWidth(std::round(TextField().GetContentWidth() / 10.0));
}

// The field takes the text on each change, while the timer restarts each time, so the report comes
// once, RedrawPause after the last change. During loading nothing is stored, which also keeps an
// unreadable text in the field.
void TDlgFeldMengenText::TextChanged()
{
    if (Binder().Loading() || !Field())
        return;
    FTimer1->stop();
    TextField().SetRTF(FREText->GetRTFText());
    FTimer1->start();
}

void TDlgFeldMengenText::TimerFired()
{
    FTimer1->stop();
    if (Field())
        ChangedLive();
}

// Serves edits made under the loading flag, where TextChanged returned without storing. It reports
// at once instead of waiting for the timer.
void TDlgFeldMengenText::StoreAndReport()
{
    TextField().SetRTF(FREText->GetRTFText());
    ShowCharFormat();
    ChangedLive();
}

void TDlgFeldMengenText::SelectionChanged()
{
    ShowCharFormat();
    ShowParaFormat();
    ScrollToCaret();
}

// A button is down only if the whole selection shares the attribute and has it set: half bold,
// half plain shows as not bold. Mixed or unlisted sizes leave the size box without a selection.
// The loading flag stops these updates from formatting the text.
void TDlgFeldMengenText::ShowCharFormat()
{
    TLoadingScope loading(Binder().LoadingFlag());
    TTextAttributes2& attributes = FREText->GetSelAttributes();
    const TConsistentAttributes consistent = attributes.GetConsistentAttributes();
    const TRichStyles style = attributes.GetStyle();
    const auto same = [consistent](TConsistentAttribute a) { return (consistent & (1u << unsigned(a))) != 0; };
    ToolButton("TBFett")->setChecked(same(caBold) && (style & RichStyleBit(rsBold)));
    ToolButton("TBKursiv")->setChecked(same(caItalic) && (style & RichStyleBit(rsItalic)));
    ToolButton("TBUnterstr")->setChecked(same(caUnderline) && (style & RichStyleBit(rsUnderline)));
    FCBSize->setCurrentIndex(same(caSize) ? SizeIndex(attributes.GetSize()) : -1);
    const TColor color = ColorToRGB(attributes.GetColor());
    // Text with a bright colour channel, above 200, would be hard to see on white, so the editor
    // turns dark grey for it. The palette is set only when the ground really changes, as this runs
    // on each move of the selection.
    const QColor background = ColorMaxChannel(color) <= 200 ? QColor(Qt::white) : QColor(0x55, 0x55, 0x55);
    QPalette palette = FREText->palette();
    if (palette.color(QPalette::Base) != background) {
        palette.setColor(QPalette::Base, background);
        FREText->setPalette(palette);
    }
}

// Paragraphs with different alignments leave all four alignment buttons up, and the same holds for
// the two numbering buttons.
void TDlgFeldMengenText::ShowParaFormat()
{
    TLoadingScope loading(Binder().LoadingFlag());
    TParaAttributes2& paragraph = FREText->GetParagraph();
    const TConsistentAttributes consistent = paragraph.GetConsistentAttributes();
    const bool sameAlignment = consistent & (1u << unsigned(pcaAlignment));
    const int alignment = paragraph.GetAlignment();
    ToolButton("TBLinks")->setChecked(sameAlignment && alignment == raLeft);
    ToolButton("TBZentriert")->setChecked(sameAlignment && alignment == raCenter);
    ToolButton("TBRechts")->setChecked(sameAlignment && alignment == raRight);
    ToolButton("TBBlock")->setChecked(sameAlignment && alignment == raJustify);
    const bool sameNumbering = consistent & (1u << unsigned(pcaNumbering));
    ToolButton("TBBullet")->setChecked(sameNumbering && paragraph.GetNumbering() == 1);
    ToolButton("TBNummern")->setChecked(sameNumbering && paragraph.GetNumbering() == 2);
}

// Scrolls only if the editor reaches beyond the client area and the caret is less than half an
// inch (p / 2) from its edge or outside. With p = 96, position 0 and a frameless editor in a
// client area 500 wide, the limits are 48 and 452. A caret at x = 900 sets 900 - 48 - 96 = 756,
// which puts it 144 pixels from the left edge. Vertically the extra inch is left out, so the caret
// lands 48 pixels below the top.
void TDlgFeldMengenText::ScrollToCaret()
{
    const int p = FREText->logicalDpiX();
    // cursorRect is relative to the viewport; adding the viewport's place gives coordinates of the
    // editor, the widget being scrolled.
    const QRect caret = FREText->cursorRect().translated(FREText->viewport()->pos());
    QWidget* client = FSBMengenText->viewport();
    const QPoint at = FREText->pos(); // the editor's place in the client area
    QScrollBar* horz = FSBMengenText->horizontalScrollBar();
    if (at.x() < 0 || at.x() + FREText->width() > client->width()) {
        const int position = horz->value();
        const int left = position + p / 2;
        const int right = position + client->width() + (FREText->viewport()->width() - FREText->width()) - p / 2;
        if (caret.x() < left || caret.x() > right) {
            horz->setValue(caret.x() + position - left - p);
            // The value is read back because the scroll bar limits it to its range, and the ruler
            // must match the real position.
            FRPFText->SetScrollOffset(horz->value());
        }
    }
    QScrollBar* vert = FSBMengenText->verticalScrollBar();
    if (at.y() < 0 || at.y() + FREText->height() > client->height()) {
        const int position = vert->value();
        const int top = position + p / 2;
        const int bottom = position + client->height() + (FREText->viewport()->height() - FREText->height()) - p / 2;
        if (caret.top() < top || caret.bottom() > bottom)
            vert->setValue(caret.top() + position - top);
    }
}

void TDlgFeldMengenText::StyleToggled(int style, bool down)
{
    if (Binder().Loading())
        return;
    TTextAttributes2& attributes = FREText->GetSelAttributes();
    TRichStyles styles = attributes.GetStyle();
    const TRichStyles bit = RichStyleBit(TRichStyle(style));
    // Only the one bit changes, so turning bold on in italic text keeps the italic.
    attributes.SetStyle(down ? styles | bit : styles & ~bit);
}

void TDlgFeldMengenText::AlignmentToggled(int alignment, bool down)
{
    if (Binder().Loading() || !down)
        return;
    FREText->GetParagraph().SetAlignment(TRichAlignment(alignment));
    // The buttons form no exclusive group; showing the paragraph's state again is what releases
    // the one that was down before.
    ShowParaFormat();
}

// Releasing a button sets numbering 0. Changing from bullets to numbers sets 2 directly;
// ShowParaFormat then releases the bullet button under the loading flag, so that release does not
// reset the numbering to 0.
void TDlgFeldMengenText::NumberingToggled(int numbering, bool down)
{
    if (Binder().Loading())
        return;
    FREText->GetParagraph().SetNumbering(down ? numbering : 0);
    ShowParaFormat();
}

void TDlgFeldMengenText::ChooseColor(bool background)
{
    TTextAttributes2& attributes = FREText->GetSelAttributes();
    TColor color = background ? attributes.GetBackColor() : attributes.GetColor();
    if (!TDlgColors::Execute(color, background))
        return;
    if (background)
        attributes.SetBackColor(color);
    else
        attributes.SetColor(color);
    // A new text colour may call for the other editor ground, which ShowCharFormat chooses.
    ShowCharFormat();
}

void TDlgFeldMengenText::SpecialCharacter(bool symbol)
{
    int result = 0;
    {
        TLoadingScope loading(Binder().LoadingFlag());
        result = TDlgSonderzeichen::ExecuteRichEdit(*FREText, symbol);
    }
    if (result == 1)
        StoreAndReport();
}

void TDlgFeldMengenText::ApplySizeText()
{
    if (Binder().Loading() || !Field())
        return;
    bool ok = false;
    const int points = FCBSize->currentText().toInt(&ok);
    // Text that does not read as a whole number above 0 falls back to 8 points.
    FREText->GetSelAttributes().SetSize(ok && points > 0 ? points : 8);
    ShowCharFormat();
    FREText->setFocus();
    // A new size moves the lines, so the caret may have left the visible part.
    ScrollToCaret();
}

bool TDlgFeldMengenText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCBSize) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ApplySizeText();
                // Enter is consumed after applying the size, so it does not travel on to the
                // dialog.
                return true;
            }
            const bool passes = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Backspace || key == Qt::Key_Tab
                || key == Qt::Key_Backtab;
            // Returning true swallows the key: besides Enter, only digits, Backspace and the two
            // Tab keys have an effect in the box.
            return !passes;
        }
        // Opening the drop-down list also takes the focus from the box; the size is applied only
        // when the focus leaves with the list closed.
        if (event->type() == QEvent::FocusOut && !FCBSize->view()->isVisible())
            ApplySizeText();
    }
    return TAreaFieldDialog::eventFilter(watched, event);
}
