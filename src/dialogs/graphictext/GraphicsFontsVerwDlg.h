#pragma once
// TDlgGraphicsFontVerw ("Verwaltung der Grafik-Schriften:", help 103): the list of the graphic
// fonts of the pool, the glyphs of the selected one, and the way to a new font and to editing one.
// There is no deletion of graphic fonts.
//
// Contract:
//   - Execute refills the list from the pool (its order, each item drawn with the font's first
//     glyph and its name, 40 pixels high), selects nothing, disables "&Bearbeiten" and shows the
//     dialog. The form is made on first use and kept for the run.
//   - Selecting an item makes its font the selected one and enables "&Bearbeiten"; the preview
//     shows every present glyph in character order in 40 x 40 squares every 44 pixels from 4, 4
//     (DrawGraphicFontPreview); without a selection it is silver.
//   - "&Hinzufügen" opens the font editor (EditFont) on a new font: only when the editor saved it
//     is it added to the pool, the list refilled and the new font selected; otherwise the pool
//     stays as it was. "&Bearbeiten" opens the editor on the selected font and repaints the
//     preview when it was saved.
#include "base/ModalForm.h"

#include <functional>

class QListWidget;
class QPushButton;
class TGraphicFont;
class TPaintBox;

class TDlgGraphicsFontVerw : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgGraphicsFontVerw(QWidget* parent = nullptr);
    ~TDlgGraphicsFontVerw() override;

    static TDlgGraphicsFontVerw& Instance();
    static void FreeInstance();
    static void Execute(QWidget* owner = nullptr);

    // The font editor: true when it saved the font. The program sets the graphic font editor.
    using TEditFont = std::function<bool(TGraphicFont& font, QWidget* owner)>;
    static TEditFont EditFont;

    void FillList();
    void SelectFont(TGraphicFont* font);
    TGraphicFont* SelectedFont() const { return FSelected; }

    QListWidget* FontList() const { return FLBSchriften; }
    TPaintBox* Preview() const { return FPBSchrift; }
    QPushButton* NewButton() const { return FBtnNeu; }
    QPushButton* EditButton() const { return FBtnAendern; }

private:
    void ListClick();
    void BtnNeuClick();
    void BtnAendernClick();

    TGraphicFont* FSelected = nullptr;
    QListWidget* FLBSchriften;
    TPaintBox* FPBSchrift;
    QPushButton* FBtnNeu;
    QPushButton* FBtnAendern;
    QPushButton* FBtnSchliessen;
    QPushButton* FBtnHilfe;
};
