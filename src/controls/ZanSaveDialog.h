#pragma once
// TZanSaveDialog: a file dialog with a panel for the JPEG quality to the right of its standard
// controls. The panel's group box "JPEG-Datei:" is enabled exactly while the chosen file type's
// pattern is "*.jpg"; its track bar (1 to 100) shows the size factor "%d x" as 101 - position.
//
// Filters are written as the program writes them: "description|patterns|description|…"; the
// default is "Bitmaps (*.bmp)|*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg".
#include <QFileDialog>

class TInfoLabel;
class TTrackBar;
class TZanGroupBox;

class TZanSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TZanSaveDialog(QWidget* parent = nullptr);

    static QString DefaultFilter();
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value);
    // The chosen entry of the filter, 1-based.
    int FilterIndex() const;
    void SetFilterIndex(int value);

    // The pattern of entry n (1-based): the text after 2n - 1 "|" up to the next "|" or the end.
    static QString FilterPattern(const QString& filter, int n);

    TZanGroupBox* QualityBox() const { return FQualityBox; }
    TTrackBar* QualityBar() const { return FQualityBar; }
    TInfoLabel* FactorLabel() const { return FFactorLabel; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The file type rule: the group box follows the chosen entry's pattern.
    void TypeChanged();

    QString FFilter;
    QWidget* FPanel;
    TZanGroupBox* FQualityBox;
    TTrackBar* FQualityBar;
    TInfoLabel* FFactorLabel;
};
