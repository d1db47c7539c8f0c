#pragma once
// An edit (TPromptEdit) and a memo (TPromptMemo) that show a prompt, a grey italic hint text,
// while they are empty, and that report every possible change of the selection.
//
// Contract:
//   - The prompt shows while the text is empty and the control either has not got the focus or
//     PromptFocused is on (unlike Qt's placeholder, which also shows while focused). An empty
//     prompt draws nothing.
//   - It is drawn in "Arial" 9 pt italic, grey (#808080), over the whole text area: in the edit on
//     one vertically centred line cut with "..." at the end, in the memo word-wrapped and aligned
//     as the memo's text.
//   - The control repaints on every change of the text (before OnChange), when the focus comes
//     and goes, and when Prompt or PromptFocused change.
//   - OnSelChanged follows every key release and every mouse-button release.
#include "controls/ZanPanel.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// The prompt's font and colour.
QFont PromptFont();
QColor PromptColor();

class TPromptEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPromptEdit(QWidget* parent = nullptr);

    const QString& Prompt() const { return FPrompt; }
    void SetPrompt(const QString& value);
    bool PromptFocused() const { return FPromptFocused; }
    void SetPromptFocused(bool value);
    bool PromptVisible() const;

Q_SIGNALS:
    void OnChange();
    void OnSelChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FPrompt;
    bool FPromptFocused = false;
};

class TPromptMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TPromptMemo(QWidget* parent = nullptr);

    const QString& Prompt() const { return FPrompt; }
    void SetPrompt(const QString& value);
    bool PromptFocused() const { return FPromptFocused; }
    void SetPromptFocused(bool value);
    bool PromptVisible() const;

    // Of the text and of the prompt.
    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment value);
    // Enter inserts a line break (without it, only Ctrl+Enter does and Enter goes to the dialog).
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    // Tab inserts a tab (without it, Tab moves the focus).
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool value) { setTabChangesFocus(!value); }
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool value) { setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

Q_SIGNALS:
    void OnChange();
    void OnSelChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FPrompt;
    bool FPromptFocused = false;
    TCaptionAlignment FAlignment = taLeftJustify;
    bool FWantReturns = true;
};
