/*
 * Both controls let their Qt base class paint or handle the event first and then add their own
 * part: the hint text on top, or a signal. PromptVisible works out the answer from the current
 * text, focus and FPromptFocused, so no visibility state is stored and a change of one of these
 * has to request a repaint. The edit repaints itself, the memo its viewport, which is the widget a
 * QPlainTextEdit draws its text on.
 */
#include "controls/PromptEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextDocument>

QFont PromptFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setItalic(true);
    return font;
}

QColor PromptColor()
{
    return QColor(0x80, 0x80, 0x80);
}

// --- edit ---------------------------------------------------------------------------------------

TPromptEdit::TPromptEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        update();
        emit OnChange();
    });
}

void TPromptEdit::SetPrompt(const QString& value)
{
    if (value == FPrompt)
        return;
    FPrompt = value;
    update();
}

void TPromptEdit::SetPromptFocused(bool value)
{
    if (value == FPromptFocused)
        return;
    FPromptFocused = value;
    update();
}

bool TPromptEdit::PromptVisible() const
{
    return text().isEmpty() && (!hasFocus() || FPromptFocused);
}

void TPromptEdit::paintEvent(QPaintEvent* event)
{
    // The base class paints the background, so the prompt has to come after it or it would be
    // covered.
    QLineEdit::paintEvent(event);
    if (!PromptVisible() || FPrompt.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style's contents rectangle leaves out the frame, so the prompt is centred and cut within
    // the inner area.
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setFont(PromptFont());
    painter.setPen(PromptColor());
    const QString shown = painter.fontMetrics().elidedText(FPrompt, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TPromptEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void TPromptEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void TPromptEdit::keyReleaseEvent(QKeyEvent* event)
{
    // The base class goes first, so a slot that asks for the selection gets the state after the
    // key. The signal also comes when the selection has stayed the same.
    QLineEdit::keyReleaseEvent(event);
    emit OnSelChanged();
}

void TPromptEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    emit OnSelChanged();
}

// --- memo ---------------------------------------------------------------------------------------

TPromptMemo::TPromptMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    SetWordWrap(true);
    // QPlainTextEdit takes Tab as text by default; here it moves the focus until
    // SetWantTabs(true).
    SetWantTabs(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        viewport()->update();
        emit OnChange();
    });
}

void TPromptMemo::SetPrompt(const QString& value)
{
    if (value == FPrompt)
        return;
    FPrompt = value;
    viewport()->update();
}

void TPromptMemo::SetPromptFocused(bool value)
{
    if (value == FPromptFocused)
        return;
    FPromptFocused = value;
    viewport()->update();
}

bool TPromptMemo::PromptVisible() const
{
    return document()->isEmpty() && (!hasFocus() || FPromptFocused);
}

void TPromptMemo::SetAlignment(TCaptionAlignment value)
{
    FAlignment = value;
    // defaultTextOption is changed as a copy and set again, which keeps its other settings, such
    // as the wrap mode. FAlignment is stored as well because paintEvent aligns the prompt itself.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(value == taRightJustify ? Qt::AlignRight
                            : value == taCenter ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    viewport()->update();
}

QStringList TPromptMemo::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty text would give one empty string, so this case returns no lines at all.
    // "a\n" gives two lines, "a" and an empty one; a list holding just one empty line comes back
    // from SetLines as an empty list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TPromptMemo::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(u'\n'));
}

void TPromptMemo::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!PromptVisible() || FPrompt.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setFont(PromptFont());
    painter.setPen(PromptColor());
    const int horizontal = FAlignment == taRightJustify ? Qt::AlignRight
        : FAlignment == taCenter                        ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    painter.drawText(viewport()->rect(), horizontal | Qt::AlignTop | Qt::TextWordWrap, FPrompt);
}

void TPromptMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void TPromptMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void TPromptMemo::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With Ctrl held the key goes on to the base class; an ignored event travels up to the parent
    // widget.
    if (enter && !FWantReturns && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the dialog's key
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TPromptMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit OnSelChanged();
}

void TPromptMemo::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit OnSelChanged();
}
