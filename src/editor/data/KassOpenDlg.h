#pragma once
// The two cassette pickers.
//
// TDlgKassOpen ("Daten eines vorhandenen Mediums öffnen ...") chooses one cassette file of the
// program's own data folder or, when the sibling video cover designer's data folder is known,
// of that folder (check box "Kassetten aus Zandt's Huellenwerk verwenden:"). Only files named
// "K_*.hwd" (any letter case) are listed, each as its prefix and number ("VHS0042"), sorted by
// prefix (text, ignoring case) or by digits (the trailing number, then the text). OK gives the
// file name and makes the folder shown the cassette folder for every later read and write.
//
// TDlgKassetten ("Kassetten zum Drucken auswählen ...") chooses any number of cassettes for
// printing video labels: the cassette files of the cassette folder, or the media of the sibling
// database in use. The chosen cassettes are identifiers for the print engine: a file's caption,
// or a database medium's caption with its record (PrintEngine.h, DatabaseCassetteIdentifier), so
// that the engine loads the medium by its record. "Übernehmen" keeps the selected items in list
// order (names no longer present are dropped); "Verwerfen" leaves the list unchanged.
#include "base/ModalForm.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TCassetteDatabase;

// The cassette file names ("K_" + caption + ".hwd", any letter case) of a folder, as captions.
QStringList CassetteFileCaptions(const QString& folder);
// The order of the chooser: by prefix (text ignoring case) or by digits (trailing number first).
bool CassetteCaptionLess(const QString& a, const QString& b, bool byDigits);

class TDlgKassOpen : public TModalForm {
    Q_OBJECT
public:
    TDlgKassOpen(const QString& ownFolder, const QString& siblingFolder, bool useSibling, QWidget* parent = nullptr);

    // True after OK with a cassette chosen: fileName is "K_" + caption + ".hwd", useSibling takes
    // the check box (when a sibling folder is given) and CassetteFolder the folder shown.
    static bool Execute(const QString& ownFolder, const QString& siblingFolder, bool& useSibling, QString& fileName,
                        QWidget* parent = nullptr);

    QString ShownFolder() const { return FShown; }
    QStringList Captions() const;
    void SetSortByDigits(bool byDigits);
    void FillList();

private:
    QString FOwnFolder;
    QString FSiblingFolder;
    QString FShown;
    bool FByDigits = false;
    QCheckBox* FUseSibling;
    QRadioButton* RBPraefix;
    QRadioButton* RBZiffern;
    QListWidget* FList;
    QPushButton* BtnOK;
};

class TDlgKassetten : public TModalForm {
    Q_OBJECT
public:
    // The items of the source kind: 0 the cassette files of the cassette folder, 1 and 2 the media
    // of the database (when given); others none. chosen: the identifiers selected at the start.
    TDlgKassetten(int sourceKind, const TCassetteDatabase* database, const QStringList& chosen,
                  QWidget* parent = nullptr);

    // True after "Übernehmen", the list then holding the selected items' identifiers.
    static bool Execute(QWidget* parent, int sourceKind, const TCassetteDatabase* database, QStringList& list);

    QListWidget* List() const { return FList; }
    QStringList SelectedIdentifiers() const;
    void SelectAll(bool select);
    void InvertSelection();

private:
    void Fill(int sourceKind, const TCassetteDatabase* database, const QStringList& chosen);

    QListWidget* FList;
};
