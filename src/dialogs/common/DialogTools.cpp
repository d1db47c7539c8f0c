/*
 * Gives dialog controls shared behaviour, partly through handlers that run later: a range error in
 * an input opens a message, a click on a colour box the colour dialog. Other functions act at once
 * on a radio button, page control or grid, and a small button class paints through a callback
 * given to its constructor.
 */
#include "dialogs/common/DialogTools.h"

#include "base/ExtDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DlgColors.h"

#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>

void ShowFieldRangeError(QWidget* owner, const QString& firstLine, const QString& minValue, const QString& maxValue)
{
    ExtMessage(owner, QStringLiteral("Fehlerhafter Wert!"), mtError,
               {firstLine, QStringLiteral("zwischen %s und %s liegen!")}, {mbOK}, {minValue, maxValue});
}

void InstallRangeMessage(TCustomInput* input, const QString& firstLine)
{
    // The window is looked up when the error occurs, so the input may still change its parent
    // after this call.
    input->OnRangeError = [input, firstLine](QObject*, const QString& minValue, const QString& maxValue,
                                             const QString&) {
        ShowFieldRangeError(input->window(), firstLine, minValue, maxValue);
    };
}

TZCBBtnClick ColorChooser()
{
    return [](QObject*, TColor& color, std::uint8_t& alpha, bool& changed) {
        changed = TDlgColors::ExecuteAlpha(color, alpha);
    };
}

void ChooseBlendColors(TColorBlend* blend)
{
    blend->OnColorBox1Click = ColorChooser();
    blend->OnColorBox2Click = ColorChooser();
}

void SetRadioChecked(QRadioButton* radio, bool checked)
{
    if (checked) {
        radio->setChecked(true);
        return;
    }
    // The checked button of an exclusive group refuses to be unchecked.
    const bool exclusive = radio->autoExclusive();
    // Exclusivity must be off before the uncheck and is put back afterwards, so a button that was
    // not exclusive stays so.
    radio->setAutoExclusive(false);
    radio->setChecked(checked);
    radio->setAutoExclusive(exclusive);
}

TPictureSpeedBtn::TPictureSpeedBtn(const char* name, const QString& hint, TPicture picture, QWidget* parent)
    : TCustomSpeedBtn(parent), FPicture(std::move(picture))
{
    setObjectName(QLatin1String(name));
    setToolTip(hint);
    SetGroupIndex(1);
    setFixedSize(26, 24);
}

void TPictureSpeedBtn::PaintContent(QPainter& painter, const QRect& face, QPoint offset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Text);
    // The inset of 4 pixels a side turns a 26 × 24 face into an 18 × 16 picture area; the offset
    // then shifts it without resizing.
    FPicture(painter, QRectF(face.adjusted(4, 4, -4, -4)).translated(offset), colour);
    painter.restore();
}

void FitToLargestPage(TCheckPageControl* pages, bool minimumOnly)
{
    QSize largest;
    for (int i = 0; i < pages->PageCount(); ++i) {
        const TCheckTabSheet* page = pages->Page(i);
        // Width and height grow separately: pages of 300 × 200 and 250 × 280 give 300 × 280.
        largest = largest.expandedTo(minimumOnly ? page->minimumSizeHint() : page->sizeHint());
    }
    const QMargins frame = pages->contentsMargins();
    pages->setMinimumSize(largest.width() + frame.left() + frame.right(),
                          largest.height() + frame.top() + frame.bottom());
}

void MoveInGrid(QGridLayout* grid, QWidget* widget, int row, int column)
{
    // The widget leaves the layout but keeps its parent; its new place covers one cell, whatever
    // it spanned before.
    grid->removeWidget(widget);
    grid->addWidget(widget, row, column);
}
