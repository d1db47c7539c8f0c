#pragma once
// The paint handler of the main window's layout window: what it draws, in which order and under
// which conditions. The painting of the label or the sheet (with its fields), of the marks and of
// the text editors belongs to their own units; they are reached through TMainPainter.
//
//   1. A sheet without a label sheet format: only the request "Klicken Sie auf diese Fläche, um
//      ein Etikettenblatt auszuwählen." in 24 pt bold italic grey, centred on one line on the
//      visible page.
//   2. Nothing is drawn while a print job or a layout preview is being rendered, without tabs,
//      or with no tab selected.
//   3. The hourglass cursor is shown while painting, and the previous cursor afterwards, also
//      after a failure.
//   4. In a text editing mode the page is shown greyed (a picture of the visible page with the
//      page content, greyed with alpha at most 128, made once and kept until a scroll, a zoom, a
//      resize or the start or end of the mode) with the current field's editor on top; its
//      control points only while the left button is up.
//   5. Otherwise the page content, with "Mark-Innere" and a current area its inner margin
//      marks, with a current area the selection marks of its selected fields, and in the sheet
//      view with "Mark-DruBereich" the printer's unprintable margin.
//   6. After painting (also after a failure): with "SDVariabel" the pictures taken from
//      serial-print data are reloaded, with "DQVariabel" and a database source the current
//      cassette's data; the edit sequence of the mouse editing ends.
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// The request of step 1.
inline const QString ChooseSheetText =
    QStringLiteral("Klicken Sie auf diese Fläche, um ein Etikettenblatt auszuwählen.");

struct TMainPaintState {
    bool HasFormat = true;  // the sheet has a label sheet format
    bool Rendering = false; // a print job or the layout preview is being rendered
    int TabCount = 0;
    int SelectedTab = -1;
    bool HasCurrentArea = false;
    bool SheetView = false;
    bool TextPathMode = false;
    bool TextRectMode = false;
    bool LeftButtonDown = false;
    bool MarkInnere = true;
    bool MarkDruBereich = false;
    bool SDVariabel = false;
    bool DQVariabel = false;
    bool DatabaseSource = false; // the data source in use is a sibling database
};

class TMainPainter {
public:
    virtual ~TMainPainter() = default;
    // The visible part of the page in window pixels.
    virtual QRect VisiblePage() const = 0;
    // The label of the current area, or every label of the sheet in the sheet view. The
    // painter's origin is the window's; PaintPageContentInto draws into a picture of the
    // visible page (origin at its top left corner).
    virtual void PaintPageContent(QPainter& painter) = 0;
    virtual void PaintPageContentInto(QImage& picture) = 0;
    virtual void PaintInnerMarks(QPainter& painter) = 0;
    virtual void PaintSelectionMarks(QPainter& painter) = 0;
    virtual void PaintUnprintableMargin(QPainter& painter) = 0;
    // The editor of the current field: the text path (pathMode) or the text rectangle.
    virtual void PaintTextEditor(QPainter& painter, bool pathMode, bool showControlPoints) = 0;
    virtual void ReloadSerialPictures() = 0;
    virtual void ReloadCassetteData() = 0;
    virtual void EndEditSequence() = 0;
};

// Draws the request of a sheet without a format on the visible page.
void PaintChooseSheetText(QPainter& painter, const QRect& visiblePage);

// Paints the layout window. greyPage is the greyed page picture of the text editing modes (a
// null picture: made anew when needed).
void PaintMainView(QPainter& painter, const TMainPaintState& state, TMainPainter& hooks, QImage& greyPage);
