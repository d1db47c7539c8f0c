#pragma once
// TFraGraphicsFonts: one character's cell of the graphic font editor (142 x 142 pixels): the
// character, its picture with the base line and the left and right edge lines, a button that loads
// pictures and one that removes the picture, and a drop target for picture files.
//
// Contract:
//   - The cell keeps the picture's encoded bytes, its source file name and three percentages:
//     descent (share of the picture height below the base line), left and right margin (shares of
//     its width). LoadCharInfo copies them from a glyph (none clears the cell); StoreCharInfo
//     writes them into a glyph slot (made when empty; a cell without picture empties the slot).
//   - Picture rectangle: the paint box less 10 pixels at the left, right and bottom; with a
//     picture the largest rectangle of the picture's aspect ratio centred in it, in whole pixels.
//     Lines: base y = bottom - round(height × descent / 100); left x = left + round(width × left /
//     100); right x = right - round(width × right / 100) (right and bottom exclusive).
//   - Handles: the base line's at the left and right of the picture (9 x 8 pixels), the edge
//     lines' below it (8 x 9 pixels). Dragging a handle moves its line with the mouse, keeping the
//     grab distance: the base line between the picture's vertical middle and its bottom, the left
//     edge between the left side and the middle, the right edge between the middle and the right
//     side. The percentages follow the line (the inverse of the formulas above), and the cell
//     counts as changed.
//   - LoadFromFile reads the file (at most MaxPictureFileBytes), checks that it decodes, and takes
//     it with all percentages 0; a file that cannot be read or is no picture answers false and
//     leaves the cell as it was.
//   - Files dropped on the cell count when their lower-cased names end with an accepted extension;
//     one file loads into the cell, several go to OnAssignFiles from this cell on. "Grafik laden
//     ..." does the same with the chosen files.
//   - Removing asks "Entfernen?"; Yes drops the picture (and counts as a change).
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class TDropFilesPanel;
class TGFCharInfo;
class TImgButton;
class TPaintBox;

class TFraGraphicsFonts : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellSize = 142;
    static constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;
    // The accepted file name endings of drops.
    static const QStringList DropExtensions;

    TFraGraphicsFonts(int index, QWidget* parent = nullptr);
    ~TFraGraphicsFonts() override;

    int Index() const { return FIndex; }
    QChar Char() const { return FChar; }

    void LoadCharInfo(const TGFCharInfo* glyph);
    void StoreCharInfo(std::unique_ptr<TGFCharInfo>& glyph) const;
    bool LoadFromFile(const QString& name);
    // Loads one file, or hands several to OnAssignFiles; reports unreadable files.
    void TakeFiles(const QStringList& files);
    void UpdateImageRect();
    // Drops the picture after the question (Yes: true).
    bool Remove();

    bool HasPicture() const { return !FPictureData.isEmpty(); }
    bool Changed() const { return FChanged; }
    const QString& FileName() const { return FFileName; }
    float Descent() const { return FDescent; }
    float LeftMargin() const { return FLeftMargin; }
    float RightMargin() const { return FRightMargin; }
    QRect ImageRect() const { return FImageRect; }
    int BaseY() const { return FBaseY; }
    int LeftX() const { return FLeftX; }
    int RightX() const { return FRightX; }
    // The hit rectangle of handle 1 to 4 (base line left and right, left edge, right edge).
    QRect HandleRect(int handle) const;
    int HandleAt(const QPoint& pos) const;

    TPaintBox* PaintBox() const { return FPBZeichen; }
    TDropFilesPanel* DropTarget() const { return FDropFileTarget; }
    TImgButton* FileButton() const { return FBtnDatei; }
    TImgButton* DeleteButton() const { return FBtnLoeschen; }

    // Several files for consecutive cells from this one (the editor's AssignFiles).
    std::function<void(const QStringList& files, int start)> OnAssignFiles;

    // The file question of "Grafik laden ..." (folder, filter): the chosen files, none when
    // cancelled. Tests replace it.
    using TChooseFiles = std::function<QStringList(QWidget* owner, const QString& folder)>;
    static TChooseFiles ChooseFiles;
    // The folder "Grafik laden ..." starts in, for every cell of the run.
    static QString LastFolder;
    static const QString OpenFilter;

private:
    void Paint(QPainter& canvas);
    void MouseDown(Qt::MouseButton button, QPoint at);
    void MouseMove(Qt::MouseButtons buttons, QPoint at);
    void ClearPicture();
    void LinesFromPercentages();
    void PercentagesFromLines();
    void BtnDateiClick();

    int FIndex;
    QChar FChar;
    QByteArray FPictureData;
    QString FFileName;
    std::unique_ptr<TGFCharInfo> FPicture; // the decoded picture, through the glyph picture cache
    float FDescent = 0;
    float FLeftMargin = 0;
    float FRightMargin = 0;
    bool FChanged = false;

    QRect FImageRect;
    int FBaseY = 0;
    int FLeftX = 0;
    int FRightX = 0;
    int FGrabbed = 0;
    int FGrabOffset = 0;

    TDropFilesPanel* FDropFileTarget;
    QLabel* FLbZeichen;
    TPaintBox* FPBZeichen;
    TImgButton* FBtnDatei;
    TImgButton* FBtnLoeschen;
};

// Shows the German message that a file is no readable picture.
void ShowUnreadablePicture(QWidget* owner, const QString& fileName);
