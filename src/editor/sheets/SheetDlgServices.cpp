#include "editor/sheets/SheetDlgServices.h"

#include "controls/DlgColors.h"
#include "controls/DlgSchriften.h"
#include "drawing/GPFontInfo.h"

TChooseColourProc ChooseColourProc = ChooseColourWithProgram;
TChooseFontProc ChooseFontProc = ChooseFontWithProgram;

bool ChooseColourWithProgram(QWidget*, TColor& colour, std::uint8_t& alpha)
{
    return TDlgColors::ExecuteAlpha(colour, alpha);
}

bool ChooseFontWithProgram(QWidget*, const QString& caption, TGPFontInfo& font)
{
    // The preview shows the family's own name in the chosen style.
    return TDlgSchriften::Execute(caption, font, font.GetName());
}
