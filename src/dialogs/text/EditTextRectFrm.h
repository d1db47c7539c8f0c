#pragma once
// TFrmEditTextRect ("Ausgaberechteck für die Textausgabe bearbeiten:"): the floating tool window
// of the text rectangle mode of shape fields. While it is shown the user drags the four edges of
// the rectangle the shape's text is laid into on the layout window (the main window routes the
// mouse to the field); its buttons snap the edges to the shape's standard text rectangle, centre
// the rectangle in it, or set it to the standard rectangle or to the whole field.
//
// Contract:
//   - StartEdit saves the text rectangle (fractions of the field) and the standard-rectangle flag
//     and shows the window as the text path editor does (editor/editing/TextEditTools.h). The
//     shape's name and the copy button are shown only with the shape authoring aids on.
//   - Every button changes the rectangle through the shape's own operation, drops the field's
//     laid-out text and repaints.
//   - "Übernehmen" keeps the changes; "Verwerfen" puts the saved rectangle and flag back; either
//     hides the window and ends the mode through the host (exactly once per StartEdit).
//   - The copy button puts "X, Y, W, H" of the rectangle in the unit square on the clipboard:
//     three decimals, a point as decimal separator.
//   - Help context 116.
#include "dialogs/text/TextEditToolWindow.h"
#include "editor/editing/TextEditTools.h"
#include "platform/gdiplus/GpTypes.h"

#include <QWidget>

class QLabel;
class TFeldShape;
class TGPExtPolygons;
class TImgButton;

// The copy button's line for a text rectangle in the unit square.
QString TextRectCopyLine(const TGPRectF& unitRect);

class TFrmEditTextRect : public TTextEditToolWindow<TFrmEditTextRect> {
    Q_OBJECT
public:
    explicit TFrmEditTextRect(QWidget* parent = nullptr);
    ~TFrmEditTextRect() override;

    // Starts editing the text rectangle of a shape field; false (nothing shown) for another kind.
    bool StartEdit(TFeldBasis& field, const TTextEditToolHost& host);
    bool Editing() const { return FField != nullptr; }
    void Accept();
    void Discard();

    TImgButton* Button(const char* name) const;
    QLabel* ShapeNameLabel() const { return FLbShapeName; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void Operation(void (TGPExtPolygons::*operation)());
    void CopyRect();
    void Finish(bool accepted);

    TFeldShape* FField = nullptr;
    TGPRectF FSavedRect;
    bool FSavedStandard = false;
    TTextEditToolHost FHost;
    QLabel* FLbShapeName = nullptr;
};
