#pragma once
// The containers of all forms: the panel TCustomZanPanel with its published form TZanPanel, the
// group box TZanGroupBox, the check panel TZanCheckPanel whose caption is a check box that
// enables its contents, and TDropFilesPanel, which accepts files dropped on it.
//
// Each member has an enabled flag of its own. Switching it off disables every control inside,
// recursively, while the container itself stays live (it still gets mouse and paint events) and
// draws its caption embossed. So the check box of a check panel stays usable while the panel's
// contents are disabled. The containers draw themselves in the classic look: bevels and borders
// in the system colours of the program's colour table.
#include "base/Alignment.h"
#include "drawing/ColorStuff.h"

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

class QCheckBox;

// Bevels of the VCL panels.
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind : int { bkNone, bkTile, bkSoft, bkFlat };
enum TPanelBorderStyle : int { bsNone, bsSingle };
using TCaptionAlignment = TAlignment;
// Edges that get bevels: left 1, top 2, right 4, bottom 8.
enum TBevelEdge : unsigned { beLeft = 1, beTop = 2, beRight = 4, beBottom = 8 };
using TBevelEdges = unsigned;
constexpr TBevelEdges AllBevelEdges = beLeft | beTop | beRight | beBottom;

// The whole frame bevel of a rectangle: width lines of topLeft on the top and left edges and of
// bottomRight on the bottom and right edges, the rectangle shrinking by one each line.
void Frame3D(QPainter& painter, QRect& rect, TColor topLeft, TColor bottomRight, int width);

// Sets the enabled state of every child control of parent (windows excluded). Members of the
// family take it as their own enabled flag and pass it on themselves; of every other child the
// children are set too: before the child itself when childrenFirst is false, after it otherwise.
void EnableChildControls(QWidget* parent, bool value, bool childrenFirst);

class TCustomZanPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomZanPanel(QWidget* parent = nullptr);
    ~TCustomZanPanel() override;

    // The own enabled flag (the widget itself stays enabled).
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);

    TBevelEdges BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    int ClientIndent() const { return FClientIndent; }
    void SetClientIndent(int value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    // The VCL panel's own properties.
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle value);
    bool CtlThreeD() const { return FCtlThreeD; }
    void SetCtlThreeD(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    const QString& Caption() const { return FCaption; }
    virtual void SetCaption(const QString& value);
    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment value);

    // The rectangle of the frame (the client rectangle) and inside its bevels and border.
    virtual QRect GetFrameRect() const;
    virtual QRect GetInnerRect() const;

Q_SIGNALS:
    // The own enabled flag changed.
    void OnChange();
    // After the panel painted itself.
    void OnPaint();
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    // Bevels and border.
    virtual void PaintFrame(QPainter& painter);
    // Background and caption.
    virtual void PaintContent(QPainter& painter);
    virtual void MouseEntered() {}
    virtual void MouseLeft() {}
    // The caption in rect; flags are Qt alignment flags.
    virtual void DrawCaption(QPainter& painter, const QRect& rect, int flags);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The client rectangle: the widget less its window border.
    QRect ClientRect() const;
    // Sets every child's enabled state as the family does (containers set their own flag).
    void EnableChildren(bool value, bool childrenFirst);
    // Lays aligned children out inside the inner rectangle less the client indent.
    void UpdateMargins();

    bool FEnabled = true;

private:
    TBevelEdges FBevelEdges = AllBevelEdges;
    TColor FBorderColor = clBtnFace;
    int FClientIndent = 0;
    bool FFlat = false;
    bool FTransparent = false;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    TBevelKind FBevelKind = bkNone;
    int FBorderWidth = 0;
    TPanelBorderStyle FBorderStyle = bsNone;
    bool FCtlThreeD = true;
    TColor FColor = clBtnFace;
    QString FCaption;
    TCaptionAlignment FAlignment = taCenter;
};

// The published panel.
class TZanPanel : public TCustomZanPanel {
    Q_OBJECT
public:
    explicit TZanPanel(QWidget* parent = nullptr) : TCustomZanPanel(parent) {}
};

class TZanGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TZanGroupBox(QWidget* parent = nullptr);
    explicit TZanGroupBox(const QString& caption, QWidget* parent = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

Q_SIGNALS:
    void OnChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FEnabled = true;
    TColor FColor = clBtnFace;
};

class TZanCheckPanel : public TCustomZanPanel {
    Q_OBJECT
public:
    explicit TZanCheckPanel(QWidget* parent = nullptr);

    bool Checked() const;
    void SetChecked(bool value);
    // The enabled flag as the check box and the panel share it.
    void SetEnabled(bool value) override;
    bool GroupBoxFrame() const { return FGroupBoxFrame; }
    void SetGroupBoxFrame(bool value);
    // The check box's left position.
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    void SetCaption(const QString& value) override;

    QCheckBox* CheckBox() const { return FCheckBox; }
    QRect GetFrameRect() const override;

Q_SIGNALS:
    // The check box was clicked and the panel was enabled or disabled accordingly.
    void OnChecked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CheckBoxClicked();
    void SizeCheckBox();

    QCheckBox* FCheckBox;
    bool FGroupBoxFrame = true;
    int FIndent = 8;
    bool FToggling = false;
};

class TDropFilesPanel : public TZanPanel {
    Q_OBJECT
public:
    explicit TDropFilesPanel(QWidget* parent = nullptr);

    // Extensions the panel takes ("" takes every file), kept lower case with a leading dot.
    const QStringList& AllowedFileExt() const { return FAllowedFileExt; }
    void SetAllowedFileExt(const QStringList& value);
    // The files of the last drop that were taken.
    QStringList DroppedFiles;
    // Whether a file of that name would be taken.
    bool Accepts(const QString& fileName) const;
    // Takes the accepted files of a drop; fires OnDropFiles when at least one was taken.
    void DropFiles(const QStringList& fileNames);

Q_SIGNALS:
    void OnDropFiles();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QStringList FAllowedFileExt;
};
