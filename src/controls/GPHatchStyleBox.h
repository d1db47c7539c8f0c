#pragma once
// A drop-down list of the 54 hatch styles: the 53 line patterns (0..52) and the solid fill (53),
// each item drawn as a sample in the box's background and foreground ARGB colours (in white and
// the grey-text colour while the box is disabled and ShowEnabled is on).
//
// Contract: HatchStyle is the selected item's style, 53 when nothing is selected; setting a
// value outside 0..53 selects nothing. Setting a colour keeps the alpha and setting an alpha
// keeps the colour.
#include "drawing/ColorStuff.h"

#include <QComboBox>

#include <cstdint>

class TGPHatchInfo;

class TGPHatchStyleBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int StyleCount = 54;
    static constexpr int ItemHeight = 16;

    explicit TGPHatchStyleBox(QWidget* parent = nullptr);

    int HatchStyle() const;
    void SetHatchStyle(int value);

    TColor BackColor() const { return ARGBToColor(FBack); }
    void SetBackColor(TColor value);
    TColor ForeColor() const { return ARGBToColor(FFore); }
    void SetForeColor(TColor value);
    std::uint8_t BackAlpha() const { return std::uint8_t(FBack >> 24); }
    void SetBackAlpha(std::uint8_t value);
    std::uint8_t ForeAlpha() const { return std::uint8_t(FFore >> 24); }
    void SetForeAlpha(std::uint8_t value);
    ARGB BackARGB() const { return FBack; }
    void SetBackARGB(ARGB value);
    ARGB ForeARGB() const { return FFore; }
    void SetForeARGB(ARGB value);
    void SetBackColorAlpha(std::uint8_t alpha, TColor color);
    void SetForeColorAlpha(std::uint8_t alpha, TColor color);
    // Both colours and the style of the hatch.
    void SetHatchInfo(const TGPHatchInfo& info);
    bool ShowEnabled() const { return FShowEnabled; }
    void SetShowEnabled(bool value);

    // Refills the 54 items, keeping the selected style.
    void FillItems();
    // Draws item index into rect, as the list and the closed box show it.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Repaint();

    ARGB FBack = 0xFFFFFFFF;
    ARGB FFore = 0xFF000000;
    bool FShowEnabled = true;
};
