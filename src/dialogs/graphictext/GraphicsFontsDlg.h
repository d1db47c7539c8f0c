#pragma once
// TDlgGraphicFonts: the graphic font editor. It edits one graphic font: a picture for each of the
// 90 characters (one cell each, TFraGraphicsFonts, six a row 150 pixels apart from 4, 4), with
// its base line and edges, the width of the space (20 to 150 %) and the spacing between
// characters (0 to 100 %), both in percent of the average width of the glyphs.
//
// Contract:
//   - Execute(font): caption "Grafik-Schrift "<name>" verwalten ..." and help 83 for a font with
//     a name, "Neue Grafik-Schrift festlegen ..." and 89 for a new one. True when the font was
//     saved ("&Übernehmen"); the font object changes only then.
//   - Saving: a font without a name asks for one in the graphic-font folder (AskSaveName); a file
//     in another folder gives "Falscher Ordner!" and the question again; cancelling it keeps the
//     editor open. The cells are stored into a copy of the font, the copy is written (through a
//     temporary file renamed over the font's file), and only then does the font take the copy's
//     contents and name. A failed write shows its German message, keeps the editor open and
//     leaves the font (and so the pool) as it was.
//   - Closing otherwise ("&Verwerfen", the close box) asks "Verwerfen?" while something changed
//     (an input, a picture loaded, removed or assigned, a line moved); only Yes closes.
//   - AssignFiles sorts the names (ignoring case) and loads file k into cell start + k, as far as
//     the cells reach; unreadable files are reported and leave their cells as they were.
//   - "Grafiken zuordnen ..." hands a temporary font of the cells' pictures to the picture
//     assignment dialog; when that takes its changes, every cell loads its glyph back from it.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class TFloatInput;
class TFraGraphicsFonts;
class TGraphicFont;
class TZanScrollBox;

class TDlgGraphicFonts : public TModalForm {
    Q_OBJECT
public:
    static constexpr int CellStep = 150;
    static constexpr int CellsPerRow = 6;
    static constexpr int ResultSaved = 6;
    static constexpr int ResultDiscard = 7;

    explicit TDlgGraphicFonts(TGraphicFont& font, QWidget* parent = nullptr);
    ~TDlgGraphicFonts() override;

    static bool Execute(TGraphicFont& font, QWidget* owner = nullptr);

    // The save question for a new font's file (the folder it starts in): the chosen path, empty
    // when cancelled. Tests replace it.
    using TAskSaveName = std::function<QString(QWidget* owner, const QString& folder)>;
    static TAskSaveName AskSaveName;
    // The picture assignment dialog on a font: true when its changes were taken over.
    using TAssignPictures = std::function<bool(TGraphicFont& font, QWidget* owner)>;
    static TAssignPictures AssignPictures;

    void LoadFont();
    void StoreFont(TGraphicFont& target) const;
    bool IsModified() const;
    void AssignFiles(const QStringList& files, int start);
    // Asks for the new font's name; false when cancelled.
    bool AskFileName(QString& name);
    // "&Übernehmen": names, stores and saves; true when saved (the dialog then closes with 6).
    bool Save();
    void AssignPicturesClick();
    bool Saved() const { return FSaved; }

    TGraphicFont& Font() const { return FFont; }
    TFraGraphicsFonts* Cell(int index) const { return FCells.at(std::size_t(index)); }
    TFloatInput* SpaceInput() const { return FFISpaceSize; }
    TFloatInput* SpacingInput() const { return FFICharSpace; }
    TZanScrollBox* CellBox() const { return FSCZeichen; }

public Q_SLOTS:
    void done(int result) override;

private:
    TGraphicFont& FFont;
    TControlBinder FBinder;
    std::vector<TFraGraphicsFonts*> FCells;
    TFloatInput* FFISpaceSize;
    TFloatInput* FFICharSpace;
    TZanScrollBox* FSCZeichen;
    QPushButton* FBtnZuordnen;
    QPushButton* FBtnUebernehmen;
    QPushButton* FBtnVerwerfen;
    QPushButton* FBtnHelp;
    double FLoadedSpace = 0;
    double FLoadedSpacing = 0;
    bool FSaved = false;
};

// The folder check of the save question: whether the chosen file lies directly in the
// graphic-font folder (compared exactly, after resolving links and "..").
bool IsInGraphicFontsFolder(const QString& path, const QString& folder);
