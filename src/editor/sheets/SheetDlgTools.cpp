#include "editor/sheets/SheetDlgTools.h"

#include "base/ExtDlg.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"

#include <algorithm>

TImgButton* NewSheetButton(QWidget* parent, const char* name, const QString& caption, TImgButtonKind kind)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(QLatin1String(name));
    if (kind != bkCustom) {
        button->SetKind(kind);
        button->SetDefaultImages(true);
    }
    button->setText(caption);
    // Wide enough for its caption (and picture).
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    const int needed = button->fontMetrics().horizontalAdvance(plain) + (kind != bkCustom ? 18 + 4 : 0) + 24;
    button->setMinimumWidth(kind != bkCustom ? std::max(125, needed) : std::max(75, needed));
    return button;
}

void ShowRangeError(QWidget* owner, const QString& minValue, const QString& maxValue)
{
    ExtMessage(owner, QStringLiteral("Fehlerhafter Wert!"), mtError,
               {QStringLiteral("Der eingegeben Wert muss"), QStringLiteral("zwischen %s und %s liegen!")}, {mbOK},
               {minValue, maxValue});
}

namespace {

constexpr int InputWidth = 76;
constexpr int InputHeight = 22;

void Prepare(TCustomInput* input, const char* name)
{
    input->setObjectName(QLatin1String(name));
    input->setFixedSize(InputWidth, InputHeight);
    input->OnRangeError = [input](QObject*, const QString& minValue, const QString& maxValue, const QString&) {
        ShowRangeError(input->window(), minValue, maxValue);
    };
}

} // namespace

TFloatInput* NewFloatInput(QWidget* parent, const char* name, double min, double max, double step, int precision)
{
    auto* input = new TFloatInput(parent);
    input->SetPrecision(precision);
    input->SetMin(min);
    input->SetMax(max);
    input->SetIncrement(step);
    Prepare(input, name);
    return input;
}

TIntInput* NewIntInput(QWidget* parent, const char* name, int min, int max)
{
    auto* input = new TIntInput(parent);
    input->SetMin(min);
    input->SetMax(max);
    input->SetIncrement(1);
    Prepare(input, name);
    return input;
}
