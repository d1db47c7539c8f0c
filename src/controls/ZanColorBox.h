#pragma once
// Two controls of the colour dialogs. TZanColorBox is a colour field with a button: it shows a
// Windows colour with an alpha and asks its owner for a new colour when the button is clicked.
// TColorBlend is a blend picker: two colour boxes and an owner-drawn list of the 31 blend kinds,
// each item previewing the blend in the current colours. Neither chooses a colour itself: the
// owner's button handler (usually the program's colour dialog) does.
#include "controls/ZanPanel.h"
#include "drawing/BlendInfo.h"

#include <functional>

class QComboBox;
class TImgSpeedBtn;

// The owner's answer to a click on a colour button: it gets the current colour and alpha and
// sets changed when it has put a new colour and alpha into them.
using TZCBBtnClick = std::function<void(QObject* sender, TColor& color, std::uint8_t& alpha, bool& changed)>;

class TZanColorBox : public TCustomZanPanel {
    Q_OBJECT
public:
    explicit TZanColorBox(QWidget* parent = nullptr);
    ~TZanColorBox() override;

    // clTransparent (0x10FFFFFF) shows transparency, clNone (0x1FFFFFFF) no colour.
    TColor InnerColor() const { return FInnerColor; }
    void SetInnerColor(TColor value);
    std::uint8_t InnerAlpha() const { return FInnerAlpha; }
    void SetInnerAlpha(std::uint8_t value);
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool value);
    // 0 for no colour, else the colour with its alpha.
    ARGB GetARGB() const;
    // 0 gives no colour at alpha 255.
    void SetARGB(ARGB value);
    // The same as clicking the button.
    void SelectColor();
    void SetEnabled(bool value) override;

    TZCBBtnClick OnBtnClick;
    TImgSpeedBtn* Button() const { return FButton; }
    // The rectangle the colour is shown in.
    QRect ColorArea() const;

Q_SIGNALS:
    void OnChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BtnClick();
    void PlaceButton();

    TColor FInnerColor = clWhite;
    std::uint8_t FInnerAlpha = 255;
    bool FNewStyle = true;
    TImgSpeedBtn* FButton;
};

// The 8 x 8 picture tiled behind a transparent colour.
const QImage& TransparentPatternBitmap();

class TColorBlend : public TCustomZanPanel {
    Q_OBJECT
public:
    explicit TColorBlend(QWidget* parent = nullptr);
    ~TColorBlend() override;

    TColor Color1() const { return FColor1; }
    void SetColor1(TColor value);
    std::uint8_t Alpha1() const { return FAlpha1; }
    void SetAlpha1(std::uint8_t value);
    TColor Color2() const { return FColor2; }
    void SetColor2(TColor value);
    std::uint8_t Alpha2() const { return FAlpha2; }
    void SetAlpha2(std::uint8_t value);
    TBlendFillType BlendFill() const { return FBlendFill; }
    void SetBlendFill(TBlendFillType value);
    int BtnWidths() const { return FBtnWidths; }
    void SetBtnWidths(int value);
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool value);
    void SetEnabled(bool value) override;

    void GetBlendInfo(TBlendInfo& blendInfo) const;
    // Sets all five values with one OnChange.
    void SetBlendInfo(const TBlendInfo& blendInfo);
    void GetBlendRec(TBlendRec& blendRec) const;
    void SetBlendRec(const TBlendRec& blendRec);

    TZanColorBox* ColorBox1() const { return FBox1; }
    TZanColorBox* ColorBox2() const { return FBox2; }
    QComboBox* KindList() const { return FList; }
    // Draws the list item of a kind into rect (the item previews).
    void DrawItem(QPainter& painter, const QRect& rect, TBlendFillType kind, bool focused) const;

    TZCBBtnClick OnColorBox1Click;
    TZCBBtnClick OnColorBox2Click;

Q_SIGNALS:
    void OnChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Change();
    void LayOut();
    void BoxClick(int box, TColor& color, std::uint8_t& alpha, bool& changed);

    TColor FColor1 = 0x00FFFF00; // aqua
    std::uint8_t FAlpha1 = 255;
    TColor FColor2 = 0x00FF0000; // blue
    std::uint8_t FAlpha2 = 255;
    TBlendFillType FBlendFill = bfColor1;
    int FBtnWidths = 75;
    bool FNewStyle = true;
    int FSuspended = 0;
    TZanColorBox* FBox1;
    TZanColorBox* FBox2;
    QComboBox* FList;
};
