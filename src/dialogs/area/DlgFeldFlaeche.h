#pragma once
// TDlgFeldFlaeche ("Eigenschaften des Flächenfeldes:", help 88): the property dialog of area
// fields. It is the protocol and the shared frames only: page "Rahmen + Füllung" (help 88: rotate
// with the field, fill, frame line), "Feldschatten" (255) and "Lage + Größe des Feldes" (2,
// without text margin, since an area field carries no text).
//
// Contract (beyond the protocol of TFieldDialog and TAreaFieldDialog): the controls load in the
// order frame line, fill, shadow, rotate-with-field box, position.
#include "dialogs/area/AreaFieldDialog.h"

class TDlgFeldFlaeche : public TAreaFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldFlaeche(QWidget* parent = nullptr);

protected:
    void LoadControls() override;
};
