#pragma once
// TDlgCLP_GHS_Saetze (help 159): chooses one hazard (H, EUH) or precautionary (P) statement and
// its fill-in values, and turns the choice into the statement reference the GHS/CLP dialog puts
// into a statement memo: "[" code, "|" value 1 for a statement with a placeholder, "|" value 2
// for one with two, "]" (values may be empty; no statement gives an empty reference).
//
// Contract:
//   - Execute(reference, hazard) parses the given reference (code up to the first "|", value 1
//     up to the second, value 2 after it), makes the code's statement current (none for an
//     empty or unknown code), shows "Alle Kategorien" and answers true for "Übernehmen" with the
//     new reference in reference; any other ending leaves reference as it was.
//   - The category list offers "Kategorie %d" for the table in use (H 2, 3, 4; EUH 0, 2, 4;
//     P 1 to 5) and stands on the current statement's category. Refilling the statement list
//     (a category, the filter, H or EUH) never changes the current statement.
//   - The shown text is the statement's text without the conditional hyphens "¦", each "%s"
//     filled with its value, a "/%s" with an empty value dropped, else "???". While the list is
//     open, the text follows the item under the mouse.
//   - The value edits keep "[", "]" and "|" out of the values, typed or pasted (they would break
//     the reference), and store their text without surrounding blanks.
//   - The form is made on first use and kept for the run; the H/EUH choice of one call stays for
//     the next unless the reference's code decides it.
#include "base/ModalForm.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataComboBox;
class TGHSSaetze;
class TMyRadioButton;
class TZanPanel;
struct TGHSSatz;

// The parts of a reference "[code|v1|v2]": false for an empty text.
bool ParseStatementRef(const QString& reference, QString& code, QString& value1, QString& value2);
// The reference of a statement with its values (empty without a statement).
QString BuildStatementRef(const TGHSSatz* entry, const QString& value1, const QString& value2);
// The text the dialog shows for a statement with its values.
QString ExpandStatementText(const TGHSSatz& entry, const QString& value1, const QString& value2);
// The text of a value edit without the characters a reference reserves: "[", "]", "|".
QString StripReferenceChars(const QString& text);

class TDlgCLP_GHS_Saetze : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgCLP_GHS_Saetze(QWidget* parent = nullptr);

    static TDlgCLP_GHS_Saetze& Instance();
    static void FreeInstance();
    static bool Execute(QString& reference, bool hazard);

    // The steps of Execute before and after showing (for tests that drive the form directly).
    void Prepare(const QString& reference, bool hazard);
    QString Reference() const;

    const TGHSSatz* Current() const { return FCurrent; }
    const QString& Value1() const { return FValue1; }
    const QString& Value2() const { return FValue2; }
    // The item of the statement list under the mouse while it is open: its text is shown.
    void ShowHighlighted(int index);

private:
    void BuildControls();
    const TGHSSaetze& Table() const;
    void FillCategories();
    void AddCategory(int category);
    void FillStatements();
    void SelectCurrentStatement();
    void SetStatement(const TGHSSatz* entry);
    void ShowStatementText(const TGHSSatz* entry);
    void ValueEdited(QLineEdit* edit, QString& value);
    const TGHSSatz* ItemEntry(int index) const;

    bool FHazard = true;
    bool FLoading = false;
    const TGHSSatz* FCurrent = nullptr;
    QString FValue1;
    QString FValue2;
    TMyRadioButton* FRBAlle = nullptr;
    TMyRadioButton* FRBNur = nullptr;
    TDataComboBox* FCBKategorien = nullptr;
    TZanPanel* FPnHSaetze = nullptr;
    TMyRadioButton* FRBHSaetze = nullptr;
    TMyRadioButton* FRBEUHSaetze = nullptr;
    QComboBox* FCBSaetze = nullptr;
    QLabel* FTxtSatz = nullptr;
    QWidget* FPnZusatz1 = nullptr;
    QWidget* FPnZusatz2 = nullptr;
    QLabel* FLbZusatz1 = nullptr;
    QLabel* FLbZusatz2 = nullptr;
    QLineEdit* FEdtZusatz1 = nullptr;
    QLineEdit* FEdtZusatz2 = nullptr;
};
