#pragma once
// TDlgFuellung ("Füllung bearbeiten:"): the pattern fill designer. It edits one complete fill
// (TFillInfo): the background fill, a decorative pattern of one of nine kinds over it, the
// element fill some patterns paint their elements with, and a structure laid over everything.
//
// Contract:
//   - Execute runs the one designer of the program run (made on first use, over the active
//     window) on the fill and returns true when it was left with "Übernehmen" (result 1). Every
//     other end ("Verwerfen" 2, the close box) leaves the fill untouched: its base fill, second
//     fill, pattern and structure stay the same objects with the same data.
//   - A run works on private copies made from the fill: four background candidates and four
//     element candidates (picture, gradient, texture, hatch: a copy where the fill's layer is
//     of that kind, the kind's defaults otherwise), one working pattern of each of the eight
//     element and web kinds, six working tiles, the structure flag and the structure. All of
//     them live for the whole run, so switching kinds loses nothing; only the chosen kinds are
//     written back, and only on "Übernehmen": a layer of the same kind takes the data in place,
//     a layer of another kind is replaced by a copy; the pattern is stored as a copy (tiles as a
//     tile pattern made from the working tile of the chosen tile kind).
//   - The pages of the pattern kinds carry their kind (0..9) and the tile pages their tile kind
//     (0..5) as Tag. "Musterfüllung" (the element fill) shows for kinds 1, 2, 3, 4 and 7 only;
//     when it disappears while active, "Hintergrundfüllung" becomes active.
//   - The preview paints the working state at 40 % of its size over a chequer board, and is
//     invalidated after every change of any control, frame, structure choice or page.
//   - The controls of the kind pages write straight into the working objects; their load
//     functions go into PageBinder(), which loads them in every run after the working objects
//     are made (with its loading flag set) and whose change report repaints the preview.
//   - Structures: the grid shows the structure pool, one column per structure; with an empty
//     pool it is hidden and "Es wurden keine Strukturen gefunden bzw. geladen!" shows. A file
//     added from outside the structures folder is copied there first under a free name. The
//     structure is written back with the overlay on or after the user chose one, so that
//     "Übernehmen" without changes leaves the fill as it was.
#include "base/ModalForm.h"
#include "dialogs/common/PageBuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QTableWidget;
class TCheckPageControl;
class TCheckTabSheet;
class TFillBasic;
class TFillBlending;
class TFillHatch;
class TFillImage;
class TFillInfo;
class TFillTexture;
class TFraFuellung;
class TImgButton;
class TImgSpeedBtn;
class TLayoutBereich;
class TPaintBox;
class TPatternBasic;
class TPatternCircles;
class TPatternFlower;
class TPatternRays;
class TPatternStar;
class TPatternStripes;
class TPatternTartan;
class TPatternThreads;
class TPatternTileBasic;
class TPatternVichy;
class TStruktur;
class TZanCheckPanel;

// The four candidates of one fill layer (kinds 1 picture .. 4 hatch of the base fills).
struct TFillCandidates {
    TFillCandidates();
    ~TFillCandidates();
    // Copies of the layer where it is of a candidate's kind, that kind's defaults otherwise.
    void MakeFrom(const TFillBasic& layer);
    void Clear();
    // The candidate of a kind 1..4, or nullptr.
    TFillBasic* Of(int kind) const;

    std::uint8_t Kind = 0;
    std::unique_ptr<TFillImage> Picture;
    std::unique_ptr<TFillBlending> Gradient;
    std::unique_ptr<TFillTexture> Texture;
    std::unique_ptr<TFillHatch> Hatch;
};

class TDlgFuellung : public TModalForm {
    Q_OBJECT
public:
    static constexpr int ResultApply = 1;
    static constexpr int ResultDiscard = 2;

    explicit TDlgFuellung(QWidget* parent = nullptr);
    ~TDlgFuellung() override;

    // The designer of the program run on the fill (not nullptr); area is passed on and has no
    // effect. True when the user left with "Übernehmen".
    static bool Execute(TFillInfo* fill, TLayoutBereich* area = nullptr);
    static TDlgFuellung* Instance();
    static bool Exists();
    // Frees the designer of the program run (at the end of the program).
    static void FreeInstance();
    // The file chooser of "add a structure" (tests replace it): the chosen file or "".
    static std::function<QString(QWidget* parent)> ChooseStructureFile;
    // The filter of that chooser, as the program spells it.
    static const QString StructureFilter;

    bool Run(TFillInfo& fill);
    bool Running() const { return FFill != nullptr; }

    // --- the working state of a run, for the kind pages and tests ------------------------------
    std::uint8_t PatternKind() const { return FPatternKind; }
    std::uint8_t TileKind() const { return FTileKind; }
    const TFillCandidates& BackgroundFills() const { return FBackground; }
    const TFillCandidates& ElementFills() const { return FElement; }
    TPatternFlower& Flower() const { return *FFlower; }
    TPatternStar& Star() const { return *FStar; }
    TPatternCircles& Circles() const { return *FCircles; }
    TPatternRays& Rays() const { return *FRays; }
    TPatternStripes& Stripes() const { return *FStripes; }
    TPatternThreads& Threads() const { return *FThreads; }
    TPatternVichy& Vichy() const { return *FVichy; }
    TPatternTartan& Tartan() const { return *FTartan; }
    // The working pattern of a kind 1..9 but 7, or nullptr.
    TPatternBasic* WorkingPattern(int kind) const;
    // The working tile of a tile kind 0..5.
    TPatternTileBasic& Tile(int tileKind) const { return *FTiles.at(std::size_t(tileKind)); }
    bool StructureFlag() const { return FStructureFlag; }
    TStruktur* Structure() const { return FStructure; }
    int HelpContext() const { return FHelpContext; }
    TControlBinder& PageBinder() { return FPageBinder; }

    // Repaints the preview (after every change).
    void PreviewChanged();
    // A page changed the threads (new threads are drawn at the next paint), the Vichy pattern,
    // the tartan or a tile: their textures are made anew at the next paint of the preview (and
    // before the write-back), so that a burst of changes builds them once. Each repaints.
    void ThreadsChanged();
    void VichyChanged();
    void TartanChanged();
    void TileChanged(int tileKind);
    // Builds the textures the changes above left to be built.
    void SettleTextures();
    // Paints the preview of the working state into a box of that size.
    void PaintPreview(QPainter& painter, const QSize& client);
    int PreviewPaints() const { return FPreviewPaints; }

    // --- controls ------------------------------------------------------------------------------
    TPaintBox* Preview() const { return FPreview; }
    TImgButton* ApplyButton() const { return FBtnOK; }
    TImgButton* DiscardButton() const { return FBtnCancel; }
    TCheckPageControl* PatternPages() const { return FPCMuster; }
    TCheckPageControl* TilePages() const { return FPCKacheln; }
    TCheckPageControl* FillPages() const { return FPCFuellung; }
    TCheckTabSheet* PatternPage(int kind) const { return FPatternPages.at(std::size_t(kind)); }
    TCheckTabSheet* TilePage(int tileKind) const { return FTilePages.at(std::size_t(tileKind)); }
    TCheckTabSheet* BackgroundPage() const { return FTSBGFuellung; }
    TCheckTabSheet* ElementPage() const { return FTSMusterFuellung; }
    TFraFuellung* BackgroundFrame() const { return FFraBGFuellung; }
    TFraFuellung* ElementFrame() const { return FFraPFFuellung; }
    TZanCheckPanel* StructurePanel() const { return FCPStruktur; }
    QTableWidget* StructureGrid() const { return FSGStruktur; }
    QLabel* NoStructuresText() const { return FTxtKeineStrukturen; }
    TImgSpeedBtn* StructureAddButton() const { return FBtnStrukturAdd; }

    // --- handlers --------------------------------------------------------------------------------
    void PCMusterChange();
    void PCKachelnChange();
    void CPStrukturChecked();
    void SGStrukturSelectCell(int column);
    void SelectStructure(TStruktur* structure);
    void BtnStrukturAddClick();
    // What "add a structure" does with a chosen file; the new structure. A file the pool refuses
    // raises EInOutError with the reason and leaves no copy in the structures folder.
    TStruktur* AddStructureFile(const QString& fileName);

private:
    void BuildControls();
    void BuildPatternPages();
    void BuildStructurePanel();
    void LoadFillCandidates(TFillCandidates& candidates, const TFillBasic& layer, TFraFuellung& frame);
    void LoadWorkingObjects(const TFillInfo& fill);
    void FillStructureGrid();
    TStruktur* StructureOfColumn(int column) const;
    void StoreBack(TFillInfo& fill);
    void FreeWorkingObjects();

    TFillInfo* FFill = nullptr;
    TFillCandidates FBackground;
    TFillCandidates FElement;
    std::uint8_t FPatternKind = 0;
    std::uint8_t FTileKind = 0;
    std::unique_ptr<TPatternFlower> FFlower;
    std::unique_ptr<TPatternStar> FStar;
    std::unique_ptr<TPatternCircles> FCircles;
    std::unique_ptr<TPatternRays> FRays;
    std::unique_ptr<TPatternStripes> FStripes;
    std::unique_ptr<TPatternThreads> FThreads;
    std::unique_ptr<TPatternVichy> FVichy;
    std::unique_ptr<TPatternTartan> FTartan;
    std::array<std::unique_ptr<TPatternTileBasic>, 6> FTiles;
    bool FStructureFlag = false;
    TStruktur* FStructure = nullptr;
    bool FStructureChosen = false;
    bool FPainting = false;
    bool FLoading = false;
    int FHelpContext = 1000;
    int FPreviewPaints = 0;
    bool FVichyDirty = false;
    bool FTartanDirty = false;
    std::array<bool, 6> FTileDirty{};
    TControlBinder FPageBinder;

    TPaintBox* FPreview;
    TImgButton* FBtnOK;
    TImgButton* FBtnCancel;
    TImgButton* FBtnHelp;
    TCheckPageControl* FPCMuster;
    std::array<TCheckTabSheet*, 10> FPatternPages{};
    TCheckPageControl* FPCKacheln;
    std::array<TCheckTabSheet*, 6> FTilePages{};
    TCheckPageControl* FPCFuellung;
    TCheckTabSheet* FTSBGFuellung;
    TCheckTabSheet* FTSMusterFuellung;
    TFraFuellung* FFraBGFuellung;
    TFraFuellung* FFraPFFuellung;
    TZanCheckPanel* FCPStruktur;
    TImgSpeedBtn* FBtnStrukturAdd;
    QLabel* FTxtKeineStrukturen;
    QTableWidget* FSGStruktur;
};
