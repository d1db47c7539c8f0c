// The texts of the GHS/CLP dialog: the memos (stored at once, redrawn after a pause), their
// fonts and special characters, and the statement memos with their references.
#include "base/ControlServices.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/DlgSchriften.h"
#include "controls/MyButtonControls.h"
#include "controls/PromptEdit.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/ghs/DlgFeldCLP_GHS.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The character behind both "Trennstelle" buttons and the Ctrl-minus shortcut; all three go
// through InsertIntoMemo, so the mark is defined once here.
const QChar HyphenMark(0x00A6);
const QString StatementHint = QStringLiteral("Fügt einen bedingten Trennstrich ein\r\n(Strg-Bindestrich)");

QPushButton* SmallButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(28, 24);
    return button;
}

// The sample of a font dialog: the memo's selected text, else its first line.
QString MemoSample(const QPlainTextEdit* memo)
{
    // Without a memo the sample is empty, and NewFontButton then supplies the signal word instead.
    if (!memo)
        return QString();
    // A selection that spans several lines comes back from Qt with U+2029 between the lines, not
    // with line feeds.
    const QString selected = memo->textCursor().selectedText();
    if (!selected.isEmpty())
        return selected;
    // A block is a whole paragraph up to the first line feed, however often the memo wraps it on
    // screen.
    return memo->document()->firstBlock().text();
}

} // namespace

// The member pointer names the block's string that this memo edits. It is resolved against Block()
// on each change, so no address of a particular block is kept. The pair also goes into FMemos.
TPromptMemo* TDlgFeldCLP_GHS::NewMemo(QWidget* parent, const char* name, QString TFeldCLP_GHS::*text)
{
    auto* memo = new TPromptMemo(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->SetWantReturns(true);
    FMemos.emplace_back(memo, text);
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, text] {
        // Filling the memo from code fires textChanged as well. Without this guard, loading would
        // write the text straight back and start the redraw timer; without a field, Block() has
        // nothing to refer to.
        if (Binder().Loading() || !Field())
            return;
        FTimer->stop();
        // The memo separates lines with a single line feed, while the block holds CR LF: "A", line
        // feed, "B" (3 characters) is stored as 4. Caret positions in the memo therefore do not
        // match offsets in the stored text.
        Block().*text = memo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        // Each change starts the pause anew, so during steady typing the timer does not fire until
        // the last change is a full pause old.
        FTimer->start();
    });
    return memo;
}

// Builds the "A" button of one text part. A null memo is allowed and marks the signal word, which
// has no text of its own to show as a sample.
QPushButton* TDlgFeldCLP_GHS::NewFontButton(QWidget* parent, const char* name, const QString& part,
                                            TFontInfo TFeldCLP_GHS::*font, QPlainTextEdit* memo)
{
    auto* button = SmallButton(parent, name, QStringLiteral("A"), QStringLiteral("Schrift / Attribute ändern ..."));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // The sample is worked out at the click, not when the button is built, so it follows the
    // current text, selection and signal word.
    connect(button, &QPushButton::clicked, this, [this, part, font, memo] {
        QString sample = MemoSample(memo);
        if (!memo) {
            const int word = Block().SignalWord;
            // Signal word 1 gives "Achtung" and 2 gives "Gefahr"; with any other value the font
            // dialog gets an empty sample.
            sample = word == 1 ? QStringLiteral("Achtung") : word == 2 ? QStringLiteral("Gefahr") : QString();
        }
        EditFont(part, font, sample);
    });
    return button;
}

void TDlgFeldCLP_GHS::EditFont(const QString& part, TFontInfo TFeldCLP_GHS::*font, const QString& sample)
{
    // The dialog works on a copy, so leaving it without a confirmed choice keeps the block's font
    // as it was.
    TFontInfo copy = Block().*font;
    if (!TDlgSchriften::Execute(QStringLiteral("Schrift für \"%1\" auswählen:").arg(part), copy, sample))
        return;
    Block().*font = copy;
    // The text cache is reset before ChangedLive reports the change, so that nothing laid out with
    // the old font is reused for the new one.
    Block().ResetTextCache();
    ChangedLive();
}

QPushButton* TDlgFeldCLP_GHS::NewSpecialCharButton(QWidget* parent, const char* name, TFontInfo TFeldCLP_GHS::*font,
                                                   QPlainTextEdit* memo)
{
    auto* button = SmallButton(parent, name, QStringLiteral("Ω"), QStringLiteral("Sonderzeichen auswählen ..."));
    connect(button, &QPushButton::clicked, this, [this, font, memo] {
        // The font name is read at each click, so the character table opens with the face the part
        // has now, even after a font change.
        QString face = (Block().*font).GetName();
        unsigned code = 0;
        if (TDlgSonderzeichen::Execute(face, code, false, false) == mrCancel)
            return;
        // The insertion fires textChanged, which stores the text; ChangedLive then reports it at
        // once instead of waiting for the timer. The order matters, because the block must already
        // hold the new text.
        InsertIntoMemo(memo, SpecialCharText(code));
        ChangedLive();
    });
    return button;
}

// Inserts at the caret and replaces a selection if there is one. The memo must not be null.
// Storing the text is left to the textChanged handler of NewMemo.
void TDlgFeldCLP_GHS::InsertIntoMemo(QPlainTextEdit* memo, const QString& text)
{
    if (text.isEmpty())
        return;
    // textCursor() returns a copy, but an insertion through it changes the document itself, and
    // the memo's own caret moves along.
    memo->textCursor().insertText(text);
    memo->setFocus();
}

// --- "Texte" -----------------------------------------------------------------------------------

void TDlgFeldCLP_GHS::BuildTextsPage()
{
    FTextsPage = AddPage("TSTexte", QStringLiteral("Texte"), 157);
    auto* grid = new QGridLayout(FTextsPage);
    // One row of the page. Text and Font must point to members of the same text part, since the
    // memo writes the one and both buttons use the other.
    struct TRow {
        const char* Memo;
        QString Caption;
        QString Part;
        QString TFeldCLP_GHS::*Text;
        TFontInfo TFeldCLP_GHS::*Font;
        const char* FontButton;
        const char* CharButton;
    };
    const TRow rows[] = {
        {"MmProduktname", QStringLiteral("Produkt-\nname:"), QStringLiteral("Produktname"), &TFeldCLP_GHS::ProductName,
         &TFeldCLP_GHS::ProductNameFont, "BtnPNFont", "BtnPNSonderZ"},
        {"MmUntertitel", QStringLiteral("Unter-\ntitel:"), QStringLiteral("Untertitel"), &TFeldCLP_GHS::Subtitle,
         &TFeldCLP_GHS::SubtitleFont, "BtnUTFont", "BtnUTSonderZ"},
        {"MmMenge", QStringLiteral("Mengen-\nangabe:"), QStringLiteral("Mengenangabe"), &TFeldCLP_GHS::Quantity,
         &TFeldCLP_GHS::QuantityFont, "BtnMeFont", "BtnMeSonderZ"},
        {"MmZusatz", QStringLiteral("Zusatz-\ntext:"), QStringLiteral("Zusatztext"), &TFeldCLP_GHS::ExtraText,
         &TFeldCLP_GHS::ExtraTextFont, "BtnZuFont", "BtnZuSonderZ"},
        {"MmFirma", QStringLiteral("Firma /\nAdresse:"), QStringLiteral("Firma"), &TFeldCLP_GHS::Company,
         &TFeldCLP_GHS::CompanyFont, "BtnFiFont", "BtnFiSonderZ"},
    };
    int line = 0;
    for (const TRow& row : rows) {
        grid->addWidget(new QLabel(row.Caption, FTextsPage), line, 0, Qt::AlignTop);
        TPromptMemo* memo = NewMemo(FTextsPage, row.Memo, row.Text);
        // The address memo is recognised by its member pointer, not by its position, so the rows
        // can be reordered freely.
        memo->setFixedHeight(row.Text == &TFeldCLP_GHS::Company ? 80 : 50);
        grid->addWidget(memo, line, 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(NewFontButton(FTextsPage, row.FontButton, row.Part, row.Font, memo));
        buttons->addWidget(NewSpecialCharButton(FTextsPage, row.CharButton, row.Font, memo));
        buttons->addStretch();
        grid->addLayout(buttons, line, 2);
        ++line;
    }
    // After the loop, line is the number of the first unused row (5 for five texts). Giving it the
    // stretch keeps the memos together at the top.
    grid->setRowStretch(line, 1);
}

// --- "H- + P-Sätze" ----------------------------------------------------------------------------

void TDlgFeldCLP_GHS::BuildStatementsPage()
{
    FStatementsPage = AddPage("TSSaetze", QStringLiteral("H- + P-Sätze"), 158);
    auto* layout = new QVBoxLayout(FStatementsPage);
    layout->addWidget(BuildStatementGroup(FStatementsPage, true), 1);
    layout->addWidget(BuildStatementGroup(FStatementsPage, false), 1);
    // The builder is only needed while the page is built. The getter and setter capture the
    // dialog, not the builder, so they stay valid after it is gone.
    TPageBuilder b(Binder(), new QWidget(FStatementsPage));
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    b.Check(
        "CBTrennlinie", QStringLiteral("Trennlinie zwischen den Satzarten anzeigen"),
        [this] { return Block().ShowSeparator; }, [this](bool on) { Block().ShowSeparator = on; });
    layout->addWidget(b.Container());
}

// Builds both groups from one flag. Hazard uses index 0 in FBtnSatz and FRef, the precautionary
// group index 1; UpdateStatementRef and EditStatement rely on the same mapping.
QWidget* TDlgFeldCLP_GHS::BuildStatementGroup(QWidget* page, bool hazard)
{
    auto* group = new QGroupBox(hazard ? QStringLiteral("H- + EUH-Sätze:") : QStringLiteral("P-Sätze:"), page);
    group->setObjectName(hazard ? QStringLiteral("GBHSaetze") : QStringLiteral("GBPSaetze"));
    auto* grid = new QGridLayout(group);
    TPageBuilder b(Binder(), new QWidget(group));
    b.Grid()->setContentsMargins(0, 0, 0, 0);
    if (hazard)
        b.Check(
            "CBHUeberschrift", QStringLiteral("Überschrift \"Gefahrenhinweise\" anzeigen"),
            [this] { return Block().ShowHHeading; }, [this](bool on) { Block().ShowHHeading = on; });
    else
        b.Check(
            "CBPUeberschrift", QStringLiteral("Überschrift \"Sicherheitshinweise\" anzeigen"),
            [this] { return Block().ShowPHeading; }, [this](bool on) { Block().ShowPHeading = on; });
    grid->addWidget(b.Container(), 0, 0, 1, 2);
    TPromptMemo* memo = NewMemo(group, hazard ? "PMHSaetze" : "PMPSaetze",
                                hazard ? &TFeldCLP_GHS::HStatements : &TFeldCLP_GHS::PStatements);
    memo->SetPrompt(hazard ? QStringLiteral("Geben Sie hier die notwendigen H- und/oder EUH-Sätze ein!")
                           : QStringLiteral("Geben Sie hier die notwendigen P-Sätze ein!\r\n"));
    (hazard ? FPMHSaetze : FPMPSaetze) = memo;
    memo->installEventFilter(this);
    // UpdateStatementRef writes to the statement button, which is created further down. The caret
    // and the selection must therefore not change before this method has finished.
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this, hazard] { UpdateStatementRef(hazard); });
    connect(memo, &QPlainTextEdit::selectionChanged, this, [this, hazard] { UpdateStatementRef(hazard); });
    grid->addWidget(memo, 1, 0);
    auto* buttons = new QVBoxLayout;
    const auto font = hazard ? &TFeldCLP_GHS::HStatementFont : &TFeldCLP_GHS::PStatementFont;
    buttons->addWidget(NewFontButton(group, hazard ? "BtnHSFont" : "BtnPSFont",
                                     hazard ? QStringLiteral("H-Sätze") : QStringLiteral("P-Sätze"), font, memo));
    buttons->addWidget(NewSpecialCharButton(group, hazard ? "BtnHSSonderZ" : "BtnPSSonderZ", font, memo));
    QPushButton* hyphen =
        SmallButton(group, hazard ? "BtnHTrennstelle" : "BtnBTrennstelle", QString(HyphenMark), StatementHint);
    // Unlike the keyboard shortcut, which leaves the redraw to the timer, the button reports the
    // change immediately.
    connect(hyphen, &QPushButton::clicked, this, [this, memo] {
        InsertIntoMemo(memo, QString(HyphenMark));
        ChangedLive();
    });
    buttons->addWidget(hyphen);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    QPushButton* statement = new QPushButton(group);
    statement->setObjectName(hazard ? QStringLiteral("BtnHSatz") : QStringLiteral("BtnPSatz"));
    FBtnSatz[hazard ? 0 : 1] = statement;
    connect(statement, &QPushButton::clicked, this, [this, hazard] { EditStatement(hazard); });
    grid->addWidget(statement, 2, 0, Qt::AlignLeft);
    return group;
}

bool TDlgFeldCLP_GHS::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl with the minus key in a statement memo inserts the conditional hyphen.
    if ((watched == FPMHSaetze || watched == FPMPSaetze) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the Ctrl bit is tested, so further modifiers do not prevent the match, and the
        // minus of the number pad counts too.
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier)) {
            InsertIntoMemo(static_cast<QPlainTextEdit*>(watched), QString(HyphenMark));
            // Returning true keeps the key press from the memo, which would otherwise handle it as
            // well.
            return true;
        }
    }
    return TFieldDialog::eventFilter(watched, event);
}

// Records where the reference lies for EditStatement and lets the button announce what a click
// will do. It searches the memo's text, not the block's, so the positions fit the text cursor.
void TDlgFeldCLP_GHS::UpdateStatementRef(bool hazard)
{
    const TPromptMemo* memo = StatementMemo(hazard);
    const QTextCursor cursor = memo->textCursor();
    TRefState& state = FRef[hazard ? 0 : 1];
    state.Found = FindStatementRefAtCaret(
        memo->toPlainText(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
        hazard ? QStringLiteral("HE") : QStringLiteral("P"), state.Start, state.Length);
    QPushButton* button = FBtnSatz[hazard ? 0 : 1];
    const QString kind = hazard ? QStringLiteral("H-/EUH-Satz") : QStringLiteral("P-Satz");
    button->setText(kind + (state.Found ? QStringLiteral(" ändern ...") : QStringLiteral(" einfügen ...")));
    // Images 14 (insert) and 15 (change).
    button->setProperty("imageIndex", state.Found ? 15 : 14);
    button->setIcon(
        style()->standardIcon(state.Found ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileDialogNewFolder));
}

// Changes the reference last recorded by UpdateStatementRef, or inserts a new one at the caret if
// none was found. The edit reaches the block through textChanged.
void TDlgFeldCLP_GHS::EditStatement(bool hazard)
{
    TPromptMemo* memo = StatementMemo(hazard);
    // A copy is needed: the insertion below can move the caret, which runs UpdateStatementRef and
    // overwrites FRef while this method still uses the old values.
    const TRefState state = FRef[hazard ? 0 : 1];
    // Start counts from 1, string and cursor positions from 0. With Start 5 and Length 6 this
    // takes positions 4 to 9, and the cursor below selects from 4 to 10.
    QString reference = state.Found ? memo->toPlainText().mid(state.Start - 1, state.Length) : QString();
    if (!TDlgCLP_GHS_Saetze::Execute(reference, hazard))
        return;
    QTextCursor cursor = memo->textCursor();
    if (state.Found) {
        cursor.setPosition(state.Start - 1);
        cursor.setPosition(state.Start - 1 + state.Length, QTextCursor::KeepAnchor);
    }
    // Taken before the insertion, which clears the selection. If the reference began at 4 and the
    // answer has 8 characters, 4 to 12 is selected afterwards; with an empty answer nothing is.
    const int at = cursor.selectionStart();
    cursor.insertText(reference);
    if (state.Found) {
        // The new reference stays selected, so the next click edits it again.
        cursor.setPosition(at);
        cursor.setPosition(at + int(reference.size()), QTextCursor::KeepAnchor);
    }
    // The cursor is a copy, so its selection shows only once it is handed back to the memo.
    memo->setTextCursor(cursor);
    UpdateStatementRef(hazard);
    memo->setFocus();
}
