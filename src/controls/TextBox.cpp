/*
 * Shows wrapped text by placing a label on a content widget that the scroll area moves. LayOut
 * measures the text at the current viewport width and sizes both widgets. It has to run after each
 * change of text, font, frame or viewport size, because automatic resizing of the content is
 * switched off.
 */
#include "controls/TextBox.h"

#include "controls/ClassicPaint.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>

TTextBox::TTextBox(QWidget* parent) : QScrollArea(parent), FContent(new QWidget), FLabel(new QLabel(FContent))
{
    resize(185, 41);
    FLabel->setWordWrap(true);
    // Plain text format shows markup characters literally.
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(FContent);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    viewport()->installEventFilter(this);
    SetColor(clWhite);
}

QString TTextBox::Text() const
{
    return FLabel->text().isEmpty() ? FCaption : FLabel->text();
}

void TTextBox::SetText(const QString& value)
{
    if (value == FLabel->text())
        return;
    FLabel->setText(value);
    LayOut();
}

void TTextBox::SetAlignment(TCaptionAlignment value)
{
    FAlignment = value;
    const Qt::Alignment h = value == taLeftJustify ? Qt::AlignLeft
        : value == taRightJustify                  ? Qt::AlignRight
                                                   : Qt::AlignHCenter;
    // The wrapping does not depend on the alignment, so no new layout is needed.
    FLabel->setAlignment(h | Qt::AlignTop);
}

void TTextBox::SetBorderStyle(TPanelBorderStyle value)
{
    FBorderStyle = value;
    // A single border is the sunken edge of the program's edit boxes.
    setFrameShape(value == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    LayOut();
}

void TTextBox::SetAutoScroll(bool value)
{
    FAutoScroll = value;
    setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    LayOut();
}

void TTextBox::SetColor(TColor value)
{
    FColor = value;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, QColorOf(value));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    // The content covers only part of the viewport when the text is short, so both get the colour.
    FContent->setPalette(palette);
    FContent->setAutoFillBackground(true);
}

// A viewport 185 pixels wide gives the text 181. Resizing the content can bring up the scroll bar,
// which narrows the viewport and leads back here through eventFilter; the lower limit of 1 keeps
// the width positive in a tiny box.
void TTextBox::LayOut()
{
    const int width = std::max(viewport()->width() - 4, 1);
    const QFontMetrics metrics(FLabel->font());
    const int height =
        metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap | Qt::TextExpandTabs, FLabel->text()).height();
    FLabel->setGeometry(2, 2, width, height);
    FContent->resize(viewport()->width(), height + 2);
}

void TTextBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    LayOut();
}

bool TTextBox::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport narrows when the scroll bar appears: the text wraps anew.
    if (watched == viewport() && event->type() == QEvent::Resize)
        LayOut();
    return QScrollArea::eventFilter(watched, event);
}

void TTextBox::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // LayOut measures with the label's font, so the label must have the new one first.
        FLabel->setFont(font());
        LayOut();
    }
}
