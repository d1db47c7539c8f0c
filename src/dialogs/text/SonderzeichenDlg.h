#pragma once
// TDlgSonderzeichen: the special character dialog. The user picks one code (32 to 255) of a
// typeface from the character grid (TCharListBox) and inserts it into a text: in the
// special-character mode ("Sonderzeichen einfügen:") from any face, in the symbol mode ("Symbol
// einfügen:") from the symbol faces only. The form is made on first use and kept for the program
// run (FreeInstance ends it); the class set, the font and the selected code carry over, but every
// run sets the font and the class set anew.
//
// Contract:
//   - Execute returns 2 when the user cancelled; 1 when a code was chosen (the code is 0 when
//     nothing was selected: callers then insert nothing) in the font passed in, or in another
//     font the user declined to take; 6 when the user changed the font and answered Yes to the
//     question "Schriftart geändert ..." - fontName then holds the new font.
//   - Symbol mode: the font is the one passed in when it is a symbol face, else "Wingdings"; the
//     class set is {6}; the class boxes and "Alle Schriftklassen anzeigen" are disabled; help 248.
//     Special-character mode: the font passed in, the class set {its class}; the class boxes and
//     the button follow enableFontChoice; help 247. The font list is enabled by enableFontChoice.
//   - "Wingdings", drawn through its Unicode stand-ins where the desktop lacks it, counts as a
//     symbol face (class 6) and is listed with the symbol faces.
//   - ExecuteRichEdit runs with the face of the rich edit's selection and the font choice on; on
//     result 1 with a code it sets the selection's face to the chosen one and replaces the
//     selection by the RTF text "{\rtf1{\fonttbl}\'HH}" (HH the code in upper-case hex) read by the
//     program's RTF reader. No font question in that mode.
#include "base/ModalForm.h"
#include "drawing/FontLists.h"

#include <QString>

#include <array>
#include <memory>

class QGroupBox;
class TCharListBox;
class TCustomRichEdit2;
class TDataComboBox;
class TImgButton;
class TMyCheckBox;

// The family class of a face: 6 for a symbol face whose codes the program maps ("Wingdings"),
// else the class of the installed family (0 for an unknown name).
int CharFontFamilyClass(const QString& name);
// The character a chosen code inserts into a plain text (Windows-1252); empty for code 0.
QString SpecialCharText(unsigned code);
// The RTF fragment that inserts a code into a rich text.
QString SpecialCharRtf(unsigned code);

class TDlgSonderzeichen : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgSonderzeichen(QWidget* parent = nullptr);
    ~TDlgSonderzeichen() override;

    static TDlgSonderzeichen& Instance();
    static void FreeInstance();
    static bool HasInstance();

    static int Execute(QString& fontName, unsigned& charCode, bool symbolMode, bool enableFontChoice);
    static int ExecuteRichEdit(TCustomRichEdit2& richEdit, bool symbolMode);

    // Sets up the form for a run and shows it modally; the modal result.
    int Run(const QString& fontName, bool symbolMode, bool enableFontChoice);

    const QString& FontName() const { return FFontName; }
    // Makes the face the dialog's font and the grid's typeface.
    void SetFontName(const QString& name);
    TFamilyClassSet ClassSet() const { return FClassSet; }
    unsigned SelectedChar() const;
    int HelpContextValue() const { return FHelpContext; }

    TCharListBox* Grid() const { return FGrid; }
    TDataComboBox* FontList() const { return FCBFontname; }
    QGroupBox* ClassGroup() const { return FGBFontFamilies; }
    TMyCheckBox* ClassBox(int familyClass) const { return FClassBoxes.at(std::size_t(familyClass)); }
    TImgButton* AllFamiliesButton() const { return FBtnAllFamilies; }
    TImgButton* InsertButton() const { return FBtnInsert; }
    TImgButton* CloseButton() const { return FBtnClose; }

    // Refills the font list from the class set, the current font always included.
    void FillFontList();

private:
    void BuildControls();
    void ShowClassBoxes();
    void ClassBoxClicked(int familyClass);
    void AllFamiliesClicked();

    QString FFontName = QStringLiteral("Arial");
    TFamilyClassSet FClassSet = 0;
    int FHelpContext = 247;
    bool FLoading = false;
    TCharListBox* FGrid = nullptr;
    QGroupBox* FGBFontFamilies = nullptr;
    std::array<TMyCheckBox*, 7> FClassBoxes{};
    TImgButton* FBtnAllFamilies = nullptr;
    TDataComboBox* FCBFontname = nullptr;
    TImgButton* FBtnInsert = nullptr;
    TImgButton* FBtnClose = nullptr;
    TImgButton* FBtnHelp = nullptr;
};
