#pragma once
// TFrmTextImport, "Import von Textdateien ...": the wizard that asks how a chosen text file is
// structured before it becomes the serial-print data source. Four pages: the format (delimited
// or fixed width, names in the first line), the column breaks of a fixed-width file, the
// separator and quote character of a delimited file, and the field names.
//
// Contract:
//   - Opening reads the file (as the data source reads it) and guesses the format: fixed width
//     when it has more than two lines and every line from the second on is as long as the
//     second; else the first of TAB, ';', ',' and ' ' that occurs in the first line and as often
//     in the second; else nothing, and "&Weiter" waits for a choice.
//   - The breaks of a fixed-width file are found anew each time its page is reached: a break at
//     every occupied offset that follows unoccupied ones (a blank is unoccupied, a TAB is not).
//   - The preview and the result hold the records as the data source reads the file later: a
//     line break inside quotes stays in its cell. The preview shows one column per separator
//     (outside quotes) of the first record plus one, or per break plus one; its header row holds the names: the first
//     line's cells, or "Feld-1", "Feld-2", … when the first line is a record.
//   - Completion stores file, format, names, the column layout (the last column 255 wide) and the
//     records (ImportTextLines decides between the own source and a read-only one). Cancel
//     leaves the data source untouched.
#include "base/ModalForm.h"

#include <QStringList>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTableView;
class TFixedWidthView;
class TSeriendruckInfo;

// 1 + the separators of the first line that lie outside quotes (each quote character switches
// in and out; a null quote character never does). 0 without lines.
int CountDelimitedColumns(const QStringList& lines, QChar separator, QChar quoteChar);
// The cells of a fixed-width line: cell i from break i-1 (0 for the first) up to break i, the last
// the rest of the line.
QStringList SplitFixedLineToStrings(const QString& line, const std::vector<int>& breaks);
// The column breaks of a fixed-width file (see the contract).
std::vector<int> DetectColumnBreaks(const QStringList& lines, bool namesInFirstLine);
// The format guess: 0 none, 1 delimited (separator set), 2 fixed width.
enum TTextFormatGuess { tfNone = 0, tfDelimited = 1, tfFixed = 2 };
TTextFormatGuess DetectTextFormat(const QStringList& lines, QChar& separator);

class TImportPreviewModel;

class TFrmTextImport : public TModalForm {
    Q_OBJECT
public:
    // The wizard on this text of the file; nothing is read or stored.
    TFrmTextImport(TSeriendruckInfo& source, const QString& fileName, QString text, QWidget* parent = nullptr);
    ~TFrmTextImport() override;

    // Reads the file and runs the wizard; true when it was completed (the source then holds the
    // new settings and records). A file that cannot be read raises the read error (EReadError)
    // before the wizard opens.
    static bool Execute(QWidget* parent, const QString& fileName);

    int Page() const;
    QChar Separator() const { return FSeparator; }
    QChar QuoteChar() const { return FQuoteChar; }
    std::vector<int> Breaks() const;
    // The preview's names and cells as shown.
    QStringList PreviewNames() const;
    int PreviewRowCount() const;
    QString PreviewCell(int row, int column) const;
    TFixedWidthView* View() const { return FView; }

    void Next();
    void Back();
    // Completion: stores into the source.
    void Complete();

private:
    QWidget* BuildFormatPage();
    QWidget* BuildBreaksPage();
    QWidget* BuildSeparatorPage();
    QWidget* BuildNamesPage();
    void ShowPage(int page);
    void BuildDelimitedPreview();
    void BuildFixedPreview();
    void FitPreview();
    void SeparatorChosen();
    void QuoteChosen();
    void SelectColumn(int column);
    bool FixedWidth() const;

    // The records of the delimited preview, split as the data source splits the file.
    QStringList DelimitedRecords() const;

    TSeriendruckInfo& FSource;
    QString FFileName;
    QString FText;
    // The file's lines, for the view of the text, the format guess and fixed widths.
    QStringList FLines;
    QChar FSeparator = QChar(u'\t');
    QChar FQuoteChar = QChar(0);
    int FSelectedColumn = -1;
    std::unique_ptr<TImportPreviewModel> FModel;

    QStackedWidget* NBSchritte;
    QPushButton* BtnZurueck;
    QPushButton* BtnWeiter;
    QRadioButton* RBTrennzeichen;
    QRadioButton* RBFesteBreite;
    QCheckBox* CBFeldNamen;
    QPlainTextEdit* MMInhalt;
    TFixedWidthView* FView;
    QScrollBar* SBHFesteBreite;
    QScrollBar* SBVFesteBreite;
    QButtonGroup* FSeparators;
    QButtonGroup* FQuotes;
    QLineEdit* EdtTrennzeichen;
    QLineEdit* EdtBegrenzer;
    QTableView* SGTrenner;
    QWidget* FGridHome2;
    QWidget* FGridHome3;
    QLineEdit* EdtFeldname;
};
