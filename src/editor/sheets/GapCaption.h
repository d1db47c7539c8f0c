#pragma once
// A caption that holds its input in a run of blanks, as the dialogs write
// "Dicke:                    mm": the text before the longest run of two or more blanks is drawn
// left, the input (the buddy, a child of the caption) follows it, and the rest of the text comes
// after the input. The caption keeps its whole text, blanks included. Without such a run the
// input follows the whole text.
#include <QString>
#include <QWidget>

class TGapCaption : public QWidget {
    Q_OBJECT
public:
    TGapCaption(const QString& caption, QWidget* buddy, QWidget* parent = nullptr);

    const QString& Caption() const { return FCaption; }
    QWidget* Buddy() const { return FBuddy; }
    // The text before and after the run of blanks.
    QString Prefix() const { return FPrefix; }
    QString Suffix() const { return FSuffix; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceBuddy();

    QString FCaption;
    QString FPrefix;
    QString FSuffix;
    QWidget* FBuddy;
};
