#pragma once
// Fakes of what fields reach through interfaces: the page view they are edited on (a raster
// back buffer in a sheet mapping) and their node in the inspector tree; and a sheet installed as
// the program's sheet for the lifetime of a test.
#include "document/EtikettenInfos.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutView.h"
#include "drawing/GPTextures.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace FieldTest {

// A view whose back buffer is a white image; one sheet unit is `scale` pixels.
class FakeView : public TLayoutView {
public:
    FakeView(int width, int height, double scale) : Image(width, height, QImage::Format_RGB32), FScale(scale)
    {
        Image.fill(0xFFFFFFFF);
    }
    void InvalidateSheetRect(const TGPRectF& rect) override { Invalidated.push_back(rect); }
    QPainter* BeginPageMapping() override
    {
        if (!Drawable)
            return nullptr;
        FPainter = std::make_unique<QPainter>(&Image);
        FPainter->scale(FScale, FScale);
        ++Begins;
        return FPainter.get();
    }
    void EndPageMapping() override
    {
        FPainter.reset();
        ++Ends;
    }
    double ZoomedPixelsPerMM() const override { return FScale * 10; }
    int UnitsPerMM() const override { return 10; }

    QImage Image;
    std::vector<TGPRectF> Invalidated;
    bool Drawable = true;
    int Begins = 0;
    int Ends = 0;

private:
    double FScale;
    std::unique_ptr<QPainter> FPainter;
};

class FakeTreeNode : public TFeldTreeNode {
public:
    void SetText(const QString& text) override { Text = text; }
    void SetData(TFeldBasis* field) override { Data = field; }
    void SetImageIndex(int index) override { Image = index; }
    void SetSelected(bool selected) override { Selected = selected; }
    QString Text;
    TFeldBasis* Data = nullptr;
    int Image = -1;
    bool Selected = false;
};

// A sheet of one label kind of the given size, its area with the given margins, installed as
// the program's sheet while it lives. The texture and structure pools are started first.
class InstalledSheet {
public:
    InstalledSheet(float width = 1000, float height = 600, float margin = 30)
        : FPrevious(GetLayoutBlatt()), FPools((TexturesStart(), true))
    {
        FFormat.Etikett1->Breite = width;
        FFormat.Etikett1->Hoehe = height;
        Sheet.SetFormat(&FFormat);
        Sheet.UpdateBereiche(true);
        TLayoutBereich* a = Area();
        a->MarginLeft = a->MarginRight = a->MarginTop = a->MarginBottom = margin;
        SetLayoutBlatt(&Sheet);
    }
    ~InstalledSheet() { SetLayoutBlatt(FPrevious); }
    InstalledSheet(const InstalledSheet&) = delete;
    InstalledSheet& operator=(const InstalledSheet&) = delete;
    TLayoutBereich* Area() const { return Sheet.GetFirstBereich(); }

private:
    TEtikettenBlatt FFormat;
    TLayoutBlatt* FPrevious;
    bool FPools; // the fills of the sheet need the texture and structure pools

public:
    TLayoutBlatt Sheet;
};

} // namespace FieldTest
