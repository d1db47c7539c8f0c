#pragma once
// TDlgFeldGrafik ("Eigenschaften des Grafik-Feldes:"): the property dialog of graphic fields.
// Pages "Eigenschaften der Grafik" (help 59: how the metafile fills the field, and where it comes
// from), "Rahmen + Füllung" (88), "Feldschatten" (255) and "Lage + Größe des Feldes" (2, without
// text margin); the last two are hidden for a field without area.
//
// Contract (beyond the protocol of TFieldDialog and TAreaFieldDialog):
//   - "Grafik aus Zwischenablage" is enabled exactly while the clipboard holds a metafile picture
//     or a copied metafile file; it follows every change of the clipboard while the dialog runs.
//     A click takes the clipboard's metafile (TFeldGrafik::PasteFromClipboard).
//   - "Grafik aus Datei laden ..." asks for a metafile file (ChooseFile) starting in the field's
//     folder (the graphics folder when it has none) with the field's name; a chosen file becomes
//     the field's file (TFeldGrafik::SetFileName: a file of the graphics folder is stored
//     without folder) and is loaded. Cancelling the question changes nothing.
//   - A field without metafile data, with nothing to take from the clipboard, asks for the file
//     at once, before the dialog shows.
#include "dialogs/area/AreaFieldDialog.h"

#include <functional>

class QPushButton;
class TFeldGrafik;
class TMyRadioButton;

class TDlgFeldGrafik : public TAreaFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldGrafik(QWidget* parent = nullptr);

    TFeldGrafik& Graphic() const;
    QPushButton* ClipboardButton() const { return FBtnZwischenablage; }
    QPushButton* FileButton() const { return FBtnDatei; }

    // The file question (title, start folder, start name, filter in "caption|patterns" pairs):
    // the chosen file, or an empty string when the user cancelled. Tests replace it.
    using TChooseFile =
        std::function<QString(const QString& title, const QString& folder, const QString& name, const QString& filter)>;
    static TChooseFile ChooseFile;
    // The title and the filter of the file question.
    static const QString FileTitle;
    static const QString FileFilter;

    // Re-tests the clipboard button (the clipboard viewer's answer to a change).
    void UpdateClipboardButton();

protected:
    void LoadControls() override;
    void BeforeShow() override;
    void Leaving(int result) override;

private:
    void FileClick();
    void ClipboardClick();

    TMyRadioButton* FRBScale = nullptr;
    TMyRadioButton* FRBStretch = nullptr;
    QPushButton* FBtnZwischenablage = nullptr;
    QPushButton* FBtnDatei = nullptr;
    QMetaObject::Connection FClipboardWatch;
};
