#pragma once
// Labels drawn by the program: TCustomLabel, the common base (caption, alignment, vertical
// layout, word wrap, automatic size, colour); TInfoLabel, a read-only value field that looks like
// an edit box and shortens long texts with "...", paths in the middle; and TFormatLabel, whose
// caption is a format text filled with values on demand.
//
// Contract:
//   - TInfoLabel without AutoSize shortens a text that does not fit: a path (it starts with
//     two backslashes or "/", or has ":\" as its 2nd and 3rd characters, and holds a separator)
//     in the middle, keeping its last part; anything else at its end. A disabled label draws its
//     text embossed.
//   - TFormatLabel.SetValues fills the format (see FormatStr) with the values; a value that does
//     not fit its placeholder shows the conversion error's message, any other failure "?FEH?".
//     Format set alone shows the format text itself.
#include "controls/ClassicPaint.h"
#include "controls/ZanPanel.h"

#include <QVariantList>
#include <QWidget>

enum TTextLayout : int { tlTop, tlCenter, tlBottom };

class TCustomLabel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomLabel(QWidget* parent = nullptr);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // The label takes the size of its text (only the height with WordWrap).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // "&" marks the next character as accelerator (shown underlined) instead of showing itself.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The text colour; clWindowText by default.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);

    QSize sizeHint() const override;

protected:
    // The size of the caption as drawn in one line, or wrapped at width with WordWrap.
    QSize TextSize(int width) const;
    // The Qt text flags of the alignment, word wrap, accelerator and tab settings.
    int TextFlags() const;
    // Sizes the label to its text when AutoSize is on.
    virtual void AdjustBounds();
    // Background, then the text in the client rectangle.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The background; returns the rectangle the text goes into.
    virtual QRect PaintBackground(QPainter& painter);
    // The text in rect (already moved for the layout), plain or embossed.
    virtual void DrawText(QPainter& painter, const QRect& rect, int flags);
    // The text to draw: the caption, with a blank for an empty one.
    QString DisplayText() const;

private:
    QString FCaption;
    TCaptionAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FAutoSize = true;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
};

class TInfoLabel : public TCustomLabel {
    Q_OBJECT
public:
    explicit TInfoLabel(QWidget* parent = nullptr);

    // The inner margin left and right.
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    // Whether a text is shortened in the middle as a path.
    static bool IsPath(const QString& text);
    // The text as the label shows it in a width of pixels.
    QString ShortenedText(const QString& text, int width) const;

protected:
    void AdjustBounds() override;
    QRect PaintBackground(QPainter& painter) override;
    void DrawText(QPainter& painter, const QRect& rect, int flags) override;

private:
    int FIndent = 2;
};

class TFormatLabel : public TCustomLabel {
    Q_OBJECT
public:
    explicit TFormatLabel(QWidget* parent = nullptr);

    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& value);
    void SetValues(const QVariantList& values);

private:
    QString FFormat;
};
