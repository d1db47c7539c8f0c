/*
 * Runs a Qt picker on the caller's current values and writes the choice back through the reference
 * parameters when the user accepts; a cancelled picker leaves them untouched. Both functions are
 * the initial targets of the replaceable procedure variables.
 */
#include "dialogs/SheetDlgServices.h"

#include "drawing/GPFontInfo.h"

#include <QColorDialog>
#include <QFontDialog>

#include <cmath>

TChooseColourProc ChooseColourProc = ChooseColourWithQt;
TChooseFontProc ChooseFontProc = ChooseFontWithQt;

bool ChooseColourWithQt(QWidget* owner, TColor& colour, std::uint8_t& alpha)
{
    const QColor start = QColor::fromRgba(MakeARGB(alpha, colour));
    const QColor chosen = QColorDialog::getColor(start, owner, QString(), QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return false;
    colour = ARGBToColor(chosen.rgba());
    alpha = std::uint8_t(chosen.alpha());
    return true;
}

bool ChooseFontWithQt(QWidget* owner, const QString& caption, TGPFontInfo& font)
{
    QFont start(font.GetName());
    // Qt rejects a point size of zero or less, so such a font opens at 10.
    start.setPointSizeF(font.Size > 0 ? font.Size : 10);
    start.setBold(font.GetBold());
    start.setItalic(font.GetItalic());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, owner, caption);
    if (!ok)
        return false;
    font.SetName(chosen.family());
    // A font sized in pixels reports -1 here; the old size stays then.
    font.Size = float(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : font.Size);
    font.SetBold(chosen.bold());
    font.SetItalic(chosen.italic());
    return true;
}
