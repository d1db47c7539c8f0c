#pragma once
// A white box showing a word-wrapped text that scrolls vertically when it is taller than the box
// (never horizontally). The text lies 2 pixels inside the box on every side.
#include "controls/ZanPanel.h"

#include <QScrollArea>

class QLabel;

class TTextBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TTextBox(QWidget* parent = nullptr);

    // The shown text, or the box's own caption while that is empty.
    QString Text() const;
    void SetText(const QString& value);
    // The box's own caption.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment value);
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle value);
    // The vertical scroll bar shows when needed; off, it never shows.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    QLabel* Label() const { return FLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LayOut();

    QWidget* FContent;
    QLabel* FLabel;
    QString FCaption;
    TCaptionAlignment FAlignment = taLeftJustify;
    TPanelBorderStyle FBorderStyle = bsNone;
    bool FAutoScroll = true;
    TColor FColor = clWhite;
};
