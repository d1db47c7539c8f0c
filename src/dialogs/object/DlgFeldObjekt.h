#pragma once
// TDlgFeldObjekt ("Eigenschaften des Objekt-Feldes:", shown as "Informationen zum Objekt: "): the
// property dialog of object fields, which hold an embedded document of another program. Pages
// "Eigenschaften des Objektes" (help 6), "Rahmen + Füllung" (88), "Feldschatten" (255) and "Lage
// + Größe des Feldes" (2, without text margin); the last two are hidden for a field without area.
//
// Embedded objects of other programs (OLE) do not exist on this system: no object can be pasted,
// created or edited, so "Objekt aus Zwischenablage einfügen", "Neues Objekt erzeugen und
// einfügen ..." and "Objekt bearbeiten ..." stay disabled and a notice says why. The field keeps
// an object a document brought as opaque bytes and draws it from the picture the object caches;
// everything else works as in the other dialogs.
//
// Contract (beyond the protocol of TFieldDialog and TAreaFieldDialog):
//   - The caption reads "Informationen zum Objekt: " once the controls are loaded, followed by
//     the object's class name when the field holds an object whose storage records one.
//   - "Objekt entfernen" is enabled while the field holds an object; it empties the object
//     (Verwerfen brings it back from the backup) and disables itself.
//   - The display radios store the stretch flag.
#include "dialogs/area/AreaFieldDialog.h"

class QLabel;
class QPushButton;
class TFeldObjekt;
class TMyRadioButton;

class TDlgFeldObjekt : public TAreaFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldObjekt(QWidget* parent = nullptr);

    TFeldObjekt& Object() const;
    QPushButton* PasteButton() const { return FBtnZwischenablage; }
    QPushButton* InsertButton() const { return FBtnDatei; }
    QPushButton* EditButton() const { return FBtnBearbeiten; }
    QPushButton* RemoveButton() const { return FBtnLoeschen; }

protected:
    void LoadControls() override;

private:
    void RemoveClick();

    QPushButton* FBtnZwischenablage = nullptr;
    QPushButton* FBtnDatei = nullptr;
    QPushButton* FBtnBearbeiten = nullptr;
    QPushButton* FBtnLoeschen = nullptr;
};
