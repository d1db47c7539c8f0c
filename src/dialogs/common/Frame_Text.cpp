/*
 * Couples a memo to the text of a field. An edit in the memo reaches the field at once, while the
 * cache reset, OnChange and the hand-over to the text formatting frame wait for a single-shot
 * timer that each edit restarts. The button row does not touch the memo; it calls back into this
 * frame to insert text, to fetch a sample or to refresh the typeface. Init must come first, since
 * edits are ignored while no field is set.
 */
#include "dialogs/common/Frame_Text.h"

#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_TextButtons.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "fields/FeldTextBasis.h"
#include "text/FontInfo.h"
#include "text/TextInfo.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

TFraText::TFraText(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraText"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FGBText = new TZanGroupBox(QStringLiteral(" Text: "), this);
    FGBText->setObjectName(QStringLiteral("GBText"));
    outer->addWidget(FGBText);
    auto* column = new QVBoxLayout(FGBText);
    FButtons = new TFraTextButtons(FGBText);
    column->addWidget(FButtons);
    FMmText = new TPromptMemo(FGBText);
    FMmText->setObjectName(QStringLiteral("MmText"));
    FMmText->SetPrompt(QStringLiteral("Geben Sie hier den Text ein,\r\nder innerhalb der Form erscheinen soll."));
    FMmText->SetWantReturns(true);
    FMmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMmText->installEventFilter(this);
    column->addWidget(FMmText, 1);

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::PreciseTimer);
    FTimer->setInterval(RedrawPause);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerFired(); });
    connect(FMmText, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });

    FButtons->InsertText = [this](const QString& text) { ReplaceSelection(text); };
    FButtons->SampleText = [this] {
        // A selection across several lines comes back from Qt with U+2029 where the line breaks
        // were.
        const QString selected = FMmText->textCursor().selectedText();
        if (!selected.isEmpty())
            return selected;
        return FMmText->document()->firstBlock().text();
    };
    FButtons->OnFontChange = [this] { UpdateMemoFont(); };
    FButtons->OnChange = [this] { DoChange(); };
}

TFraText::~TFraText() = default;

void TFraText::Init(TFeldTextBasis* field, TFraSchrift* fontFrame, TFraTextInfos* textInfos)
{
    // A pause still running for the previous field would otherwise end in a change report for the
    // new one.
    FTimer->stop();
    FField = field;
    FFontFrame = fontFrame;
    FTextInfos = textInfos;
    // setPlainText emits textChanged before it returns; the flag makes MemoChanged ignore it, so
    // showing the text neither rewrites the field nor starts the timer.
    FLoading = true;
    QString text = field->Text();
    // The pair goes before the lone CR: "a\r\nb" becomes one line break, while the other order
    // would make two.
    FMmText->setPlainText(
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    AlignMemo();
    FLoading = false;
    FButtons->Bind(field, fontFrame);
    UpdateMemoFont();
}

void TFraText::AlignMemo()
{
    if (!FField)
        return;
    const TAlignment alignment = FField->Layout().GetHorzAlignment();
    // Alignments other than centred and right are shown flush left.
    FMmText->SetAlignment(alignment == taCenter             ? TCaptionAlignment::taCenter
                              : alignment == taRightJustify ? TCaptionAlignment::taRightJustify
                                                            : TCaptionAlignment::taLeftJustify);
}

void TFraText::UpdateMemoFont()
{
    if (!FField)
        return;
    QFont font = FMmText->font();
    // Only the family changes; the memo keeps its own size and style.
    font.setFamily(MemoFaceFor(FField->GetFont()));
    FMmText->setFont(font);
}

void TFraText::DoChange()
{
    if (FField)
        FField->ResetTextCache();
    if (OnChange)
        OnChange();
}

void TFraText::MemoChanged()
{
    if (FLoading || !FField)
        return;
    FTimer->stop();
    // The memo separates lines with a plain LF, so "a\nb" is stored as "a\r\nb".
    FField->SetText(FMmText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    FTimer->start();
}

void TFraText::TimerFired()
{
    // Finish calls this while the timer still runs; stopping it prevents a second report for the
    // same edit.
    FTimer->stop();
    DoChange();
    if (FTextInfos && FField)
        FTextInfos->SetText(FField->Text());
}

void TFraText::Finish()
{
    if (FTimer->isActive())
        TimerFired();
}

void TFraText::hideEvent(QHideEvent* event)
{
    Finish();
    QWidget::hideEvent(event);
}

void TFraText::ReplaceSelection(const QString& text)
{
    QTextCursor cursor = FMmText->textCursor();
    cursor.insertText(text);
    // textCursor() returned a copy, so the moved cursor is set back as the memo's own.
    FMmText->setTextCursor(cursor);
}

bool TFraText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FMmText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifier is tested as a bit, so Ctrl together with Shift matches too.
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier)) {
            ReplaceSelection(ConditionalHyphen);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
