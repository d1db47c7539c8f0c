#pragma once
// Pieces the table and collection dialogs share: the font page, closing without a close query, a
// plain panel whose enabled flag is switched as a whole, and the length conversion of their
// inputs (millimetres shown, tenths stored, rounded to whole tenths).
#include "dialogs/common/DashStyleChoice.h"
#include "dialogs/common/PageBuilder.h"

#include <cmath>
#include <cstdint>
#include <functional>

class QAbstractItemDelegate;
class QObject;
class QWidget;
class TDataComboBox;
class TFeldBasis;
class TFieldDialog;
class TFraLageGroesse;
class TFraSchrift;
class TGPFontInfo;
class TZanPanel;

// The font frame on the page "Schrift" at its own size: its changes write the use-area-font flag
// (useAreaFont) and report to the dialog; editing its size text enables the buttons.
TFraSchrift* AddFontFrame(QWidget* page, TFieldDialog& dialog, std::function<void(bool)> useAreaFont);
// The font frame follows the area the position frame puts the field into.
void FollowAreaFont(TFraLageGroesse& position, TFraSchrift& frame, TFieldDialog& dialog);
// The font of the field's area for the font frame, or none.
TGPFontInfo* AreaFontOf(const TFeldBasis& field);
// Closing without a close query: the close box (result 2) never waits for the focused input;
// every other result goes through the protocol.
void DoneWithoutCloseQuery(TFieldDialog& dialog, int result);

// An item delegate whose cell editors hand every keystroke to the grid's model at once (the grid
// reports each as a change of its item).
QAbstractItemDelegate* LiveCellDelegate(QObject* parent);

// A panel without bevel under the object name.
TZanPanel* PlainPanel(QWidget* parent, const char* name);

// Millimetres typed → tenths stored, rounded to a whole tenth (0,3 mm → 3).
inline float TenthsOf(double millimetres)
{
    return float(std::nearbyint(millimetres * 10.0));
}
