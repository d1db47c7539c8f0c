#pragma once
// The program's speed button: a flat-capable button without a window of its own, with a glyph
// and an optional caption, groups of buttons of which at most one stays down, auto-repeat while
// held, and hover tracking. TImgSpeedBtn takes its pictures from two image lists (enabled and
// disabled look) or from the built-in image sets, chosen by a button kind or an image index.
// The face is drawn in the classic look in the system colours of the program's colour table.
#include "base/ControlServices.h"
#include "controls/ImageButtons.h"

#include <QPointer>
#include <QWidget>

class QTimer;

class TCustomSpeedBtn : public QWidget {
    Q_OBJECT
public:
    // The drawing state: up, disabled, down, and exclusive (held down as a member of a group).
    enum TButtonState { bsUp = 0, bsDisabled = 1, bsDown = 2, bsExclusive = 3 };

    explicit TCustomSpeedBtn(QWidget* parent = nullptr);
    ~TCustomSpeedBtn() override;

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    // Only a button of a group can be down.
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    bool AllwaysOpaque() const { return FAllwaysOpaque; }
    void SetAllwaysOpaque(bool value);
    bool AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(bool value) { FAutoRepeat = value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    bool MouseTracking() const { return FMouseTracking; }
    void SetMouseTracking(bool value) { FMouseTracking = value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    // -1 centres; values below -1 are ignored.
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    const QString& Caption() const { return FCaption; }
    // An "&" before a letter makes Alt and that letter click the enabled button.
    void SetCaption(const QString& value);
    // With AutoSize the button takes the size its content needs whenever that changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    TButtonState State() const { return FState; }
    bool Hovered() const { return FHovered; }
    // Whether the button paints its whole face.
    bool Opaque() const { return FOpaque; }
    void Click();

    // The shared 8 x 8 pattern of buttons held down in a group: button face with every pixel
    // whose x and y are both even or both odd in the highlight colour.
    static const QImage& DownPattern();
    // The repeat interval the shared auto-repeat timer runs at now (0 while stopped).
    static int RepeatInterval();

Q_SIGNALS:
    // The button went down or came up; clicked tells that the mouse caused it.
    void OnBtnDown(TCustomSpeedBtn* sender, bool clicked);
    void OnBtnUp(TCustomSpeedBtn* sender, bool clicked);
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // After a change of what the button shows: the auto size, then a repaint.
    void ContentChanged();

    // Draws the classic face; returns the face rectangle for the content and its offset.
    QRect DrawClassicFace(QPainter& painter, QPoint& offset);
    // The content inside the face (glyph and caption); the base draws the caption.
    virtual void PaintContent(QPainter& painter, const QRect& face, QPoint offset);
    void UpdateState();

private:
    bool Inside(const QPoint& p) const;
    void ToggleDown(bool value, bool clicked);
    void TellGroup();
    void ButtonPressed(TCustomSpeedBtn* sender);
    void MouseEnterNotice();
    void MouseLeaveNotice();
    void RepeatTick();

    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FAllwaysOpaque = false;
    bool FAutoRepeat = false;
    bool FFlat = false;
    bool FMouseTracking = false;
    bool FOpaque = true;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    QString FCaption;
    bool FAutoSize = false;
    int FShortcutId = 0;
    TButtonState FState = bsUp;
    bool FPressedByMouse = false;
    bool FHovered = false;
};

class TImgSpeedBtn : public TCustomSpeedBtn {
    Q_OBJECT
public:
    explicit TImgSpeedBtn(QWidget* parent = nullptr);
    ~TImgSpeedBtn() override;

    TImgButtonKind Kind() const { return FKind; }
    void SetKind(TImgButtonKind value);
    bool DefaultImages() const { return FDefaultImages; }
    void SetDefaultImages(bool value);
    TBtnDefaultSize DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(TBtnDefaultSize value);
    IImageList* EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(IImageList* list);
    IImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(IImageList* list);
    // Setting it carries DisabledIndex along while both were the same.
    int EnabledIndex() const { return FEnabledIndex; }
    void SetEnabledIndex(int value);
    int DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int value);

    // The list and index drawn now, and whether in the enabled look.
    struct TImageChoice {
        const IImageList* images = nullptr;
        int index = -1;
        bool enabledLook = true;
    };
    TImageChoice CurrentImage() const;
    // The size that glyph and caption need (the size an auto-sized button takes).
    QSize ContentSize() const;
    QSize sizeHint() const override { return ContentSize(); }

protected:
    void PaintContent(QPainter& painter, const QRect& face, QPoint offset) override;

private:
    TImgButtonKind FKind = bkCustom;
    bool FDefaultImages = false;
    TBtnDefaultSize FDefaultSize = dsImages18;
    IImageList* FEnabledImages = nullptr;
    IImageList* FDisabledImages = nullptr;
    int FEnabledIndex = -1;
    int FDisabledIndex = -1;
};
