#pragma once
// TDlgGraphicsFontChars ("Grafiken zuordnen:", help 99): assigns the picture files of a folder to
// the 90 characters of a graphic font. A folder tree chooses the folder; its pictures show as
// picture cells (TFraGraphicFontFile, six a row) with thumbnails; below them one character cell
// per character (TFraGraphicFontChar, eight a row). Dragging a picture cell or a character cell
// onto a character cell, or typing a character while a picture cell is selected, assigns the
// picture.
//
// Contract:
//   - Execute(font): every character cell shows the font's glyph; the folder is scanned (after
//     the dialog shows); "Übernehmen" (enabled after the first change) hands every cell's new
//     picture to the font (a new glyph replaces the slot's and is marked changed; an untouched
//     cell leaves its slot; an emptied cell empties it); any other end drops the new pictures and
//     leaves the font as it was. The folder is remembered in the option "GSPath".
//   - Scanning (ScanNow): the picture cells are made for the folder's pictures (the status
//     window shows "Durchsuchen von "<folder>" ..." with its progress); picture cells whose file a
//     character cell shows get its character; the thumbnails of the visible cells are made at
//     once, the others one by one in the background (Timer1, 200 ms, then one per event-loop
//     turn). A scroll, a folder change or a close stops the loading; a scroll makes the newly
//     visible ones at once and starts the background again.
//   - Dropping onto a character cell that shows a picture asks "Warnung!"; No changes nothing.
//     A picture file that does not decode is refused with a German message. A character cell
//     that shows nothing is no drag source.
//   - Typing a character of the character set (letter case kept) drops the selected picture on
//     that character's cell; other characters are ignored.
//   - "Verwerfen" and the close box ask "Verwerfen?" when something changed; No keeps the dialog.
//   - Colours: see TFraGraphicFontFile and TFraGraphicFontChar.
#include "base/ModalForm.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class TDirTreeView;
class TFrmStatus;
class TGFCharInfo;
class TGPBitmap;
class TGraphicFont;
class TGraphicsFontCharsInfo;
class TImgButton;
class TZanScrollBox;

// A picture cell (118 x 154): the thumbnail (a grey "?" until it is made), the file name, and the
// character it is assigned to. Frame and character: red when selected, else green when assigned,
// else grey frame and black character.
class TFraGraphicFontFile : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 118;
    static constexpr int CellHeight = 154;

    explicit TFraGraphicFontFile(QWidget* parent = nullptr);
    ~TFraGraphicFontFile() override;

    void SetInfo(int index, TGraphicsFontCharsInfo* info);
    void ClearInfo();
    TGraphicsFontCharsInfo* Info() const { return FInfo; }
    int Index() const { return FIndex; }
    void SetSelected(bool selected);
    bool Selected() const { return FSelected; }
    void SetAssignedChar(QChar ch);
    QChar AssignedChar() const { return FAssigned; }
    bool HasThumbnail() const;
    // Whether the cell lies in the visible part of its scroll box.
    bool IsInView() const;
    bool LoadThumbnail();
    QColor FrameColor() const;

    std::function<void(TFraGraphicFontFile*)> OnSelect;
    std::function<void(TFraGraphicFontFile*, QPoint globalPos)> OnDragDrop;
    std::function<void(const QString& text)> OnKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TGraphicsFontCharsInfo* FInfo = nullptr;
    int FIndex = -1;
    bool FSelected = false;
    QChar FAssigned;
    QPoint FPressPos;
    bool FDragging = false;
};

// A character cell (116 x 134): the character, the picture it shows (the font's glyph, or a new
// one made in the dialog) and a button that removes it. Frame: grey without a picture; green just
// after a picture file was dropped on it; otherwise green when the picture's file lies in the
// current picture folder and exists, else blue.
class TFraGraphicFontChar : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 116;
    static constexpr int CellHeight = 134;

    TFraGraphicFontChar(int index, QWidget* parent = nullptr);
    ~TFraGraphicFontChar() override;

    int Index() const { return FIndex; }
    QChar Char() const { return FChar; }
    void SetCharInfo(TGFCharInfo* glyph);
    // Shows a new glyph made from a dropped picture file (GlyphFromFile), with a green frame.
    void AssignGlyph(std::unique_ptr<TGFCharInfo> glyph);
    // Takes the picture of another cell (its new glyph, or a copy of the glyph it shows) and its
    // link; the other cell is cleared.
    void TakeFrom(TFraGraphicFontChar& source);
    void Clear();
    QString GetFileName() const;
    bool ShowsPicture() const { return FNew || FShown; }
    // The font's slot for this cell on "Übernehmen".
    void TakeNew(TGraphicFont& font);
    void DiscardNew();
    void UpdateFrameColor();
    QColor FrameColor() const { return FFrame; }
    TFraGraphicFontFile* Linked() const { return FLinked; }
    void SetLinked(TFraGraphicFontFile* cell);
    TImgButton* DeleteButton() const { return FBtnDelete; }
    bool Emptied() const { return FEmptied; }

    // The current picture folder, for the frame colour.
    std::function<QString()> CurrentFolder;
    std::function<void()> OnChange;
    std::function<void(TFraGraphicFontChar*, QPoint globalPos)> OnDragDrop;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MakeThumbnail();
    TGFCharInfo* Picture() const;

    int FIndex;
    QChar FChar;
    TGFCharInfo* FShown = nullptr;
    std::unique_ptr<TGFCharInfo> FNew;
    std::unique_ptr<TGPBitmap> FThumbnail;
    QPointer<TFraGraphicFontFile> FLinked;
    bool FJustDropped = false;
    bool FEmptied = false;
    QColor FFrame;
    TImgButton* FBtnDelete;
    QPoint FPressPos;
    bool FDragging = false;
};

// A glyph of the picture file's bytes; none when the file cannot be read or does not decode.
std::unique_ptr<TGFCharInfo> GlyphFromFile(const QString& name);

class TDlgGraphicsFontChars : public TModalForm {
    Q_OBJECT
public:
    static constexpr int ResultTaken = 1;
    static constexpr int ResultDiscarded = 2;
    static constexpr int TimerInterval = 200;

    explicit TDlgGraphicsFontChars(QWidget* parent = nullptr);
    ~TDlgGraphicsFontChars() override;

    static TDlgGraphicsFontChars& Instance();
    static void FreeInstance();
    static bool Execute(TGraphicFont& font, QWidget* owner = nullptr);

    // The steps of Execute around the modal run, for tests and the benchmark.
    void Prepare(TGraphicFont& font);
    void Finish(bool take);

    // The scan of the folder chosen in the tree (the dialog's scan request).
    void ScanNow();
    void LoadVisibleThumbnails();
    // One thumbnail of the background loading; false when nothing was left.
    bool LoadNextThumbnail();
    void StopLoading();
    bool Loading() const { return !FStopped; }

    // Drops a picture cell or a character cell on a character cell, as a mouse drop does.
    void DropOn(TFraGraphicFontChar& target, QWidget* source);
    void TypeChar(const QString& text);
    void SelectFile(TFraGraphicFontFile* cell);

    const QString& CurrentFolder() const { return FCurrentFolder; }
    TDirTreeView* FolderTree() const { return FShellTreeView1; }
    TFraGraphicFontChar* CharCell(int index) const { return FCharCells.at(std::size_t(index)); }
    const std::vector<TFraGraphicFontFile*>& FileCells() const { return FFileCells; }
    TFraGraphicFontFile* SelectedFile() const;
    TZanScrollBox* FileBox() const { return FSCGraphicFiles; }
    TZanScrollBox* CharBox() const { return FSCGraphicChars; }
    QPushButton* OkButton() const { return FBtnOK; }
    QPushButton* CancelButton() const { return FBtnCancel; }
    bool Changed() const { return FChanged; }
    TFrmStatus* StatusWindow() const { return FStatus.get(); }

public Q_SLOTS:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FolderChanged();
    void PostScan();
    void CellChanged();
    void FreeFileCells();
    // The character cell under a global position, or none.
    TFraGraphicFontChar* CharCellAt(const QPoint& globalPos) const;

    TGraphicFont* FFont = nullptr;
    std::vector<TFraGraphicFontChar*> FCharCells;
    std::vector<TFraGraphicFontFile*> FFileCells;
    int FSelected = -1;
    int FLoadPos = 0;
    bool FStopped = true;
    bool FChanged = false;
    QString FCurrentFolder;
    TDirTreeView* FShellTreeView1;
    TZanScrollBox* FSCGraphicFiles;
    QWidget* FFileHost;
    TZanScrollBox* FSCGraphicChars;
    QPushButton* FBtnOK;
    QPushButton* FBtnCancel;
    QPushButton* FBtnHelp;
    QTimer* FTimer1;
    QTimer* FBackground;
    QTimer* FScanRequest;
    std::unique_ptr<TFrmStatus> FStatus;
};
