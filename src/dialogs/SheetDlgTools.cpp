/*
 * Creates captioned image buttons that are wide enough for their text, and shows the range error
 * with the bounds the caller has already formatted.
 */
#include "dialogs/SheetDlgTools.h"

#include "base/ExtDlg.h"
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
    // The ampersand marks the shortcut letter and takes no width of its own.
    plain.remove(QLatin1Char('&'));
    // A caption 90 pixels wide needs 90 + 22 + 24 = 136 with a picture, above the minimum of 125;
    // without one it needs 114.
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
