#pragma once
// TDlgDQOptionen, "Seriendruck-Optionen": the five filter conditions and the two sort keys of
// the serial-print data source, on the pages "Datensätze filtern" and "Datensätze sortieren".
//
// Contract:
//   - Every field combo offers an empty first item (no field; drawn "(ohne)" in the open list
//     only) and then the field names; item i >= 1 is column i - 1.
//   - Filled filter rows stay contiguous from row 1: choosing a field opens the next row (join
//     "Und", no field); choosing the empty item pulls the rows below up one place, or closes the
//     row when none follows. Only the first open row after the filled ones is enabled.
//   - Sort key 2 is offered only while key 1 has a field; emptying key 1 moves key 2 into it.
//   - OK keeps the current record current, stores the rows up to the first without a field (the
//     conditions behind it keep their contents) and the sort keys, rebuilds the record list and
//     modifies the layout. Cancel changes nothing.
#include "base/ModalForm.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TLayoutDokument;
class TSeriendruckInfo;

class TDlgDQOptionen : public TModalForm {
    Q_OBJECT
public:
    TDlgDQOptionen(TSeriendruckInfo& source, QWidget* parent = nullptr);

    // Runs the dialog on the program's data source; true after OK.
    static bool Execute(QWidget* parent, TLayoutDokument* document = nullptr);

    // The rules of the controls, as a choice by the user runs them (row 0-based).
    void ChooseField(int row, int item);
    void Sort1Changed();
    void Sort2Changed();
    void ClearAll();
    // OK: stores into the source.
    void Accept();

private:
    void Load();
    void Store();

    TSeriendruckInfo& FSource;
    std::array<int, 5> FRowItem{};

    QTabWidget* FPages;
    std::array<QComboBox*, 5> CBOpp{}; // [0] unused
    std::array<QComboBox*, 5> CBFeld{};
    std::array<QComboBox*, 5> CBComp{};
    std::array<QLineEdit*, 5> EdtValue{};
    QComboBox* CBSort1;
    QComboBox* CBSort2;
    QWidget* FDir1;
    QWidget* FDir2;
    QGroupBox* FKey2;
    QRadioButton* RBSortAsc1;
    QRadioButton* RBSortDesc1;
    QRadioButton* RBSortAsc2;
    QRadioButton* RBSortDesc2;
};
