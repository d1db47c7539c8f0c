// The page "Seriendruck" of the text field dialog: the data text with its placeholders "»name«",
// which are underlined and protected so that only whole ones are inserted, changed or deleted,
// and the tool bars that insert data fields and step through the records for the preview.
#include "controls/CheckPageControl.h"
#include "datasources/RichEditPlaceholders.h"
#include "datasources/TWK_Seriendruck.h"
#include "dialogs/common/Frame_TextButtons.h"
#include "dialogs/text/DlgFeldText.h"
#include "document/LayoutDokument.h"
#include "editor/data/TWK_DQBearbeitenDlg.h"
#include "fields/FeldText.h"
#include "text/MyRichEdit.h"
#include "text/TextInfo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These two mark the edges of a placeholder: SerialEditAllowed checks them and InsertSerialField
// builds with them. They must stay the characters that FindPlaceholderRuns looks for, or inserted
// fields would not be found again as runs.
constexpr QChar PlaceholderOpen = QChar(0x00BB);  // »
constexpr QChar PlaceholderClose = QChar(0x00AB); // «

// Adds a button with a standard icon to the bar, which owns it as its parent. The callers connect
// the signals, so that a button can first be made checkable.
QToolButton* NavButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(bar->style()->standardIcon(icon));
    button->setToolTip(hint);
    bar->addWidget(button);
    return button;
}

// The placeholder run holding the character at index, or none.
const TPlaceholderRun* RunAt(const std::vector<TPlaceholderRun>& runs, int index)
{
    // A run covers Start up to, but not including, Start + Length: with Start 3 and Length 6 the
    // indices 3 to 8 match and 9 does not. An index of -1 matches nothing. The result points into
    // runs, so the vector must outlive it and stay unchanged.
    for (const TPlaceholderRun& run : runs)
        if (index >= run.Start && index < run.Start + run.Length)
            return &run;
    return nullptr;
}

// Turns off protection and underline at the selection or caret: the mask names what is to change,
// and the effects are left unset. Other attributes are not in the mask and stay as they are.
void SetPlainTyping(TCustomRichEdit2& edit)
{
    TRichCharRecord plain;
    plain.Mask = RichCharMask::Protected | RichCharMask::Underline | RichCharMask::UnderlineType;
    edit.SetCharFormat(true, plain);
}

// Whether every placeholder of the text is protected and underlined.
bool PlaceholdersMarked(TCustomRichEdit2& edit)
{
    // The formats can be read only through the selection, so it is moved over the runs and put
    // back at the end. For that reason the loop has no early return.
    const int start = edit.SelStart();
    const int end = edit.SelEnd();
    bool marked = true;
    for (const TPlaceholderRun& run : FindPlaceholderRuns(edit.toPlainText())) {
        edit.SetSel(run.Start, run.Start + run.Length);
        const TRichCharRecord format = edit.GetCharFormat(true);
        // The mask tells whether an attribute is the same over the whole selection, so a half
        // underlined placeholder counts as unmarked. The mask is compared with the effect bits,
        // which relies on both enumerations using the same values for these two attributes.
        const std::uint32_t both = RichCharEffect::Protected | RichCharEffect::Underline;
        if ((format.Mask & (RichCharMask::Protected | RichCharMask::Underline)) != both
            || (format.Effects & both) != both)
            marked = false;
    }
    edit.SetSel(start, end);
    return marked;
}

// The data source is global and may be null. The methods below fetch it anew when they run and
// check it before use.
TSeriendruckInfo* Source()
{
    return SeriendruckInfo;
}

} // namespace

// Creates the widgets of the page and wires them, but fills in nothing: menu, button states and
// text come from SetupSerialToolbars and LoadSerialPage.
void TDlgFeldText::BuildSerialPage(TCheckTabSheet* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* bars = new QHBoxLayout;
    layout->addLayout(bars);
    FTBSerDruck1 = new QToolBar(page);
    FTBSerDruck1->setObjectName(QStringLiteral("TBSerDruck1"));
    FTBSerInsert = new QToolButton(FTBSerDruck1);
    FTBSerInsert->setObjectName(QStringLiteral("TBSerInsert"));
    FTBSerInsert->setText(QStringLiteral("Seriendruckfeld einfügen     "));
    FTBSerInsert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The style draws the drop-down arrow of the menu.
    FTBSerInsert->setPopupMode(QToolButton::InstantPopup);
    FPMFields = new QMenu(FTBSerInsert);
    FPMFields->setObjectName(QStringLiteral("PMFields"));
    FTBSerInsert->setMenu(FPMFields);
    FTBSerDruck1->addWidget(FTBSerInsert);
    bars->addWidget(FTBSerDruck1);
    bars->addStretch(1);

    FTBSerDruck2 = new QToolBar(page);
    FTBSerDruck2->setObjectName(QStringLiteral("TBSerDruck2"));
    FTBSDEditMode = NavButton(FTBSerDruck2, "TBSDEditMode", QStyle::SP_FileDialogContentsView,
                              QStringLiteral("Seriendruck-Vorschau"));
    FTBSDEditMode->setCheckable(true);
    FTBSerDruck2->addSeparator();
    FTBSDFirst = NavButton(FTBSerDruck2, "TBSDFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Erster Datensatz"));
    FTBSDPrev =
        NavButton(FTBSerDruck2, "TBSDPrev", QStyle::SP_MediaSeekBackward, QStringLiteral("Vorheriger Datensatz"));
    FNESDRecNo = new QLineEdit(FTBSerDruck2);
    FNESDRecNo->setObjectName(QStringLiteral("NESDRecNo"));
    // The lower limit is 0 because ShowRecordNumber shows 0 without a data source. An empty entry
    // is not acceptable to the validator, so editingFinished stays away then; RecordNumberEntered
    // does the clamping to the real count.
    FNESDRecNo->setValidator(new QIntValidator(0, 9999999, FNESDRecNo));
    FNESDRecNo->setFixedWidth(56);
    FNESDRecNo->setAlignment(Qt::AlignRight);
    FTBSerDruck2->addWidget(FNESDRecNo);
    FTBSDNext = NavButton(FTBSerDruck2, "TBSDNext", QStyle::SP_MediaSeekForward, QStringLiteral("Nächster Datensatz"));
    FTBSDLast = NavButton(FTBSerDruck2, "TBSDLast", QStyle::SP_MediaSkipForward, QStringLiteral("Letzter Datensatz"));
    FTBSerDruck2->addSeparator();
    FTBSDEdit =
        NavButton(FTBSerDruck2, "TBSDEdit", QStyle::SP_FileDialogDetailedView, QStringLiteral("Datensätze bearbeiten"));
    bars->addWidget(FTBSerDruck2);

    FRESDText = new TCustomRichEdit2(page);
    FRESDText->setObjectName(QStringLiteral("RESDText"));
    FRESDText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FRESDText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FRESDText->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(FRESDText, 1);
    FBtnSDAutoText = new QPushButton(QStringLiteral("AutoText-Feld einfügen ..."), page);
    FBtnSDAutoText->setObjectName(QStringLiteral("BtnSDAutoText"));
    layout->addWidget(FBtnSDAutoText, 0, Qt::AlignLeft);

    // Asked before protected text changes; SerialEditAllowed decides by the edges of the range
    // alone.
    FRESDText->OnProtectChange = [this](QObject*, int start, int end, bool& allow) {
        allow = SerialEditAllowed(start, end);
    };
    FRESDText->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { SerialKeyDown(key, shift); };
    FRESDText->OnSelectionChange = [this](QObject*) { UpdateAutoTextButton(true); };
    connect(FRESDText, &QTextEdit::textChanged, this, [this] { SerialTextChanged(); });
    connect(FBtnSDAutoText, &QPushButton::clicked, this, [this] { AutoTextClicked(true); });
    connect(FTBSDFirst, &QToolButton::clicked, this, [this] { Navigate(0); });
    connect(FTBSDPrev, &QToolButton::clicked, this, [this] { Navigate(1); });
    connect(FTBSDNext, &QToolButton::clicked, this, [this] { Navigate(2); });
    connect(FTBSDLast, &QToolButton::clicked, this, [this] { Navigate(3); });
    connect(FNESDRecNo, &QLineEdit::editingFinished, this, [this] { RecordNumberEntered(); });
    // Moving the focus away can end the entry a second time. RecordNumberEntered then finds the
    // position unchanged and reports nothing.
    connect(FNESDRecNo, &QLineEdit::returnPressed, this, [this] { FRESDText->setFocus(); });
    // Uses clicked, which setChecked does not emit, so SetupSerialToolbars can set the button
    // without writing the flag back. A pressed button means preview, hence the negation of
    // ShowFieldNames.
    connect(FTBSDEditMode, &QToolButton::clicked, this, [this](bool down) {
        if (TSeriendruckInfo* source = Source())
            source->ShowFieldNames = !down;
        if (Field())
            TextField().ResetTextCache();
        ChangedLive();
    });
    connect(FTBSDEdit, &QToolButton::clicked, this, [this] {
        bool structureChanged = false;
        TDlgDQBearbeiten::Execute(this, Document, &structureChanged);
        // The field names belong to the layout's data-source settings.
        if (structureChanged && Document)
            Document->SetModified();
        if (Document)
            Document->Felder().ResetDataTextCaches();
        else if (Field())
            TextField().ResetTextCache();
        // The record editor may have changed fields and records. The tool bars come first, because
        // UpdateNavButtons does nothing while the navigation bar is disabled.
        SetupSerialToolbars();
        ShowRecordNumber();
        UpdateNavButtons();
        ChangedLive();
    });
}

// Brings menu and bars in line with the source. The bars depend on different counts: a source with
// 5 fields whose filter leaves 0 records still allows inserting fields, but no navigation.
void TDlgFeldText::SetupSerialToolbars()
{
    TSeriendruckInfo* source = Source();
    FPMFields->clear();
    if (source)
        source->FillFieldMenu(*FPMFields, [this](int index) { InsertSerialField(index); });
    FTBSerDruck1->setEnabled(source && source->GetFieldCount() > 0);
    FTBSerDruck2->setEnabled(source && source->GetFilteredCount() > 0);
    FTBSDEditMode->setChecked(source && !source->ShowFieldNames);
    FTBSDEdit->setEnabled(source && source->SourceKind == skOwnText);
}

void TDlgFeldText::LoadSerialPage()
{
    TSeriendruckInfo* source = Source();
    TFeldText& field = TextField();
    // While this is set, SerialTextChanged ignores the changes made here, so loading neither
    // writes to the field nor starts the timer, and SerialEditAllowed lets protected text be
    // replaced.
    FLoadingText = true;
    // Reset before and after clearing, so that the format of the earlier content, such as the red
    // notice, does not carry over to the new text.
    FRESDText->setCurrentCharFormat(QTextCharFormat());
    FRESDText->clear();
    FRESDText->setCurrentCharFormat(QTextCharFormat());
    SetupSerialToolbars();
    // A field already in serial-print mode keeps its text editable even without a source. Other
    // fields need a source with at least one data field, otherwise the notice is shown.
    const bool enabled = field.Mode() == tmSerialData || (source && source->GetFieldCount() > 0);
    FRESDText->setEnabled(enabled);
    FBtnSDAutoText->setEnabled(enabled);
    QTextCursor cursor(FRESDText->document());
    QTextBlockFormat block;
    if (enabled) {
        const TAlignment alignment = field.Layout().GetHorzAlignment();
        block.setAlignment(alignment == taCenter             ? Qt::AlignHCenter
                               : alignment == taRightJustify ? Qt::AlignRight
                                                             : Qt::AlignLeft);
        cursor.setBlockFormat(block);
        QString text = field.DataText();
        // Pairs are replaced before single returns; the other way round, "a\r\nb" would become two
        // line breaks. SerialTextChanged turns the breaks back into "\r\n".
        cursor.insertText(
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The line breaks have split the text into several blocks, so the alignment is merged into
        // the whole document.
        cursor.select(QTextCursor::Document);
        cursor.mergeBlockFormat(block);
        MarkPlaceholdersInRichEdit(*FRESDText);
        FRESDText->SetSelStart(0);
        // Without this, Ctrl+Z could undo the loading itself and empty the editor.
        FRESDText->document()->clearUndoRedoStacks();
    } else {
        block.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(block);
        QTextCharFormat notice;
        notice.setForeground(QColor(Qt::red));
        notice.setFontWeight(QFont::Bold);
        notice.setFontItalic(true);
        cursor.insertText(QString(NoSerialSourceNotice).replace(QLatin1Char('\r'), QLatin1Char('\n')), notice);
    }
    FLoadingText = false;
    UpdateNavButtons();
}

// Writes the text to the field at once, but restarts the timer, so that the redraw waits for a
// pause in typing. A disabled editor is skipped because it may hold the notice instead of the
// field's text. Qt emits textChanged for format changes too, so marking placeholders also comes
// through here.
void TDlgFeldText::SerialTextChanged()
{
    if (FLoadingText || Binder().Loading() || !Field() || !FRESDText->isEnabled())
        return;
    FTimer1->stop();
    TextField().SetDataText(FRESDText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    SetModified(true);
    FTimer1->start();
}

// Looks only at the first and last character of the range. In "An »Name«!" the range 3 to 9 begins
// with » and ends with «, so it is allowed; 4 to 5 is refused. A range from one placeholder to the
// end of a later one passes too, with the plain text between them. The range 0 to 0 is let
// through.
bool TDlgFeldText::SerialEditAllowed(int start, int end) const
{
    if ((start == 0 && end == 0) || FLoadingText)
        return true;
    const QString text = FRESDText->toPlainText();
    return start >= 0 && end > start && end <= text.size() && text.at(start) == PlaceholderOpen
        && text.at(end - 1) == PlaceholderClose;
}

// Inserts the placeholder as plain text first and marks it afterwards. A selection is replaced,
// unless the editor refuses because it cuts through a placeholder; then nothing changes.
void TDlgFeldText::InsertSerialField(int fieldIndex)
{
    TSeriendruckInfo* source = Source();
    if (!source || !FRESDText->isEnabled())
        return;
    const QString name = source->GetFieldName(fieldIndex);
    if (name.isEmpty())
        return;
    // Taken before the insertion, which moves the caret. For "Ort" at position 3 the placeholder
    // has 5 characters: 3 to 8 is selected for marking and the caret ends at 8.
    const int position = FRESDText->GetSelStart();
    if (FRESDText->GetSelLength() == 0)
        SetPlainTyping(*FRESDText);
    const QString placeholder = PlaceholderOpen + name + PlaceholderClose;
    if (!FRESDText->ReplaceSel(placeholder))
        return;
    FRESDText->SetSel(position, position + int(placeholder.size()));
    FRESDText->GetSelAttributes().SetStyle(FRESDText->GetSelAttributes().GetStyle() | RichStyleBit(rsUnderline));
    TRichCharRecord protect;
    protect.Mask = RichCharMask::Protected;
    protect.Effects = RichCharEffect::Protected;
    FRESDText->SetCharFormat(true, protect);
    FRESDText->SetSelStart(position + int(placeholder.size()));
    // Otherwise text typed behind the new placeholder would take over its underline and
    // protection.
    SetPlainTyping(*FRESDText);
    FRESDText->setFocus();
}

// Runs before the editor handles the key; setting key to 0 marks it as dealt with. Keys left alone
// go on to the editor, where SerialEditAllowed guards protected text.
void TDlgFeldText::SerialKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const QString text = FRESDText->toPlainText();
    const int start = FRESDText->GetSelStart();
    const bool selection = FRESDText->GetSelLength() > 0;
    if ((shift & Qt::ControlModifier) && key == Qt::Key_Minus) {
        FRESDText->ReplaceSel(ConditionalHyphen);
        key = 0;
        return;
    }
    if ((shift & Qt::ControlModifier) && key == Qt::Key_Z) {
        // Undo brings placeholders back as text: they are marked again.
        FRESDText->undo();
        // Read after the undo and before marking, which works through the selection.
        const int end = FRESDText->SelEnd();
        // Marking only what lost its marks, so that the next undo goes on backwards.
        if (!PlaceholdersMarked(*FRESDText))
            MarkPlaceholdersInRichEdit(*FRESDText);
        FRESDText->SetSelStart(std::min(end, FRESDText->TextLength()));
        key = 0;
        return;
    }
    const std::vector<TPlaceholderRun> runs = FindPlaceholderRuns(text);
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !selection) {
        // The character the key would remove; inside a placeholder the whole one goes.
        const int index = key == Qt::Key_Backspace ? start - 1 : start;
        // With a placeholder at 3 to 8, Backspace at caret 9 and Delete at caret 3 both remove it
        // whole. Backspace at caret 0 gives index -1, finds no run and is left to the editor.
        const TPlaceholderRun* run = RunAt(runs, index);
        if (!run)
            return;
        // One step for undo, which brings it back with its marks.
        QTextCursor cursor = FRESDText->textCursor();
        cursor.setPosition(run->Start);
        cursor.setPosition(run->Start + run->Length, QTextCursor::KeepAnchor);
        cursor.beginEditBlock();
        // This fires textChanged, through which SerialTextChanged passes the shortened text to the
        // field.
        cursor.removeSelectedText();
        cursor.endEditBlock();
        FRESDText->setTextCursor(cursor);
        key = 0;
        return;
    }
    if (selection || key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return;
    // A key typing at the edge of a placeholder types plain text.
    const TPlaceholderRun* inside = RunAt(runs, start);
    // Strictly inside a placeholder the protected format stays, so that typing there is refused.
    // With a run starting at 3, caret 3 still counts as outside, since the text goes in front of
    // the ».
    if (inside && inside->Start < start)
        return;
    const TRichCharRecord typing = FRESDText->GetCharFormat(true);
    if ((typing.Effects & RichCharEffect::Protected) || (typing.Effects & RichCharEffect::Underline))
        SetPlainTyping(*FRESDText);
}

// Positions count from 0, the display from 1.
void TDlgFeldText::ShowRecordNumber()
{
    TSeriendruckInfo* source = Source();
    FNESDRecNo->setText(QString::number(source ? source->GetCurrentPos() + 1 : 0));
}

// Relies on SetupSerialToolbars having set the state of the bar; with the bar disabled its buttons
// cannot be used anyway.
void TDlgFeldText::UpdateNavButtons()
{
    TSeriendruckInfo* source = Source();
    if (!source || !FTBSerDruck2->isEnabled())
        return;
    FTBSDFirst->setEnabled(!source->IsFirst());
    FTBSDPrev->setEnabled(!source->IsFirst());
    FTBSDNext->setEnabled(!source->IsLast());
    FTBSDLast->setEnabled(!source->IsLast());
}

void TDlgFeldText::Navigate(int step)
{
    TSeriendruckInfo* source = Source();
    // With no records the upper limit of the clamp below would be -1, under its lower limit, which
    // std::clamp does not allow.
    if (!source || source->GetFilteredCount() == 0)
        return;
    const int count = source->GetFilteredCount();
    int position = source->GetCurrentPos();
    switch (step) {
    case 0: position = 0; break;
    case 1: position -= 1; break;
    case 2: position += 1; break;
    default: position = count - 1; break;
    }
    // At the ends the position stays: with 5 records, step 2 from position 4 gives 5 and is
    // clamped back to 4.
    source->SetCurrentPos(std::clamp(position, 0, count - 1));
    ShowRecordNumber();
    UpdateNavButtons();
    if (Field())
        TextField().ResetTextCache();
    ChangedLive();
}

void TDlgFeldText::RecordNumberEntered()
{
    TSeriendruckInfo* source = Source();
    if (!source || source->GetFilteredCount() == 0)
        return;
    bool ok = false;
    const int number = FNESDRecNo->text().toInt(&ok);
    const int count = source->GetFilteredCount();
    // With 12 records, "40" becomes position 11 and "0" position 0. An entry that is no number
    // keeps the current position, brought into range.
    const int position = ok ? std::clamp(number, 1, count) - 1 : std::clamp(source->GetCurrentPos(), 0, count - 1);
    const bool moved = position != source->GetCurrentPos();
    source->SetCurrentPos(position);
    ShowRecordNumber();
    UpdateNavButtons();
    // The number shown has been corrected by now; without a move the preview is unchanged, so no
    // redraw is reported.
    if (!moved)
        return;
    if (Field())
        TextField().ResetTextCache();
    ChangedLive();
}
