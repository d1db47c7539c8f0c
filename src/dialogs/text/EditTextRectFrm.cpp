/*
 * Edits the rectangle a shape's text is laid into, directly on the live shape of the field. A
 * table pairs each geometry button with a member function of the shape, and one handler runs
 * whichever was clicked, so another operation needs only another row. StartEdit saves the state
 * that Discard writes back, while Accept leaves the shape as it is; both end in Finish. Placement,
 * closing buttons and the end of the edit come from the helpers of the text path window.
 */
#include "dialogs/text/EditTextRectFrm.h"

#include "base/QlxCtrl.h"
#include "controls/ImgButton.h"
#include "dialogs/shape/FeldShapeDlg.h"
#include "dialogs/text/EditTextPathFrm.h"
#include "fields/FeldShape.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/ShapeEngine.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>

namespace {

// X, Y and W are pixels in the tool window; the height is the same for all rows and set in
// BuildControls. The arrow columns start at 8, 48 and 88, a width of 36 plus a gap of 4.
struct TRectButton {
    const char* Name;
    const char* Caption;
    const char* Hint;
    void (TGPExtPolygons::*Operation)();
    int X, Y, W;
};

// The snapping and centring buttons as arrows and marks around the two setting buttons.
const TRectButton RectButtons[] = {
    {"BtnMoveUp", "▲", "Verschiebt den oberen Rand\r\nauf den Rand des Standard-Rechtecks.",
     &TGPExtPolygons::SnapTextRectTop, 48, 40, 36},
    {"BtnMoveLeft", "◀", "Verschiebt den linken Rand\r\nauf den Rand des Standard-Rechtecks.",
     &TGPExtPolygons::SnapTextRectLeft, 8, 78, 36},
    {"BtnCenter", "✛", "Zentriert das Ausgaberechteck\r\ninnerhalb des Standard-Rechtecks.",
     &TGPExtPolygons::CenterTextRect, 48, 78, 36},
    {"BtnMoveRight", "▶", "Verschiebt den rechten Rand\r\nauf den Rand des Standard-Rechtecks.",
     &TGPExtPolygons::SnapTextRectRight, 88, 78, 36},
    {"BtnMoveDown", "▼", "Verschiebt den unteren Rand\r\nauf den Rand des Standard-Rechtecks.",
     &TGPExtPolygons::SnapTextRectBottom, 48, 116, 36},
    {"BtnHCenter", "↔", "Zentriert das Ausgaberechteck horizontal\r\ninnerhalb des Standard-Rechtecks.",
     &TGPExtPolygons::HCenterTextRect, 8, 116, 36},
    {"BtnVCenter", "↕", "Zentriert das Ausgaberechteck vertikal\r\ninnerhalb des Standard-Rechtecks.",
     &TGPExtPolygons::VCenterTextRect, 88, 116, 36},
    {"BtnStandard", "Standard-Rechteck", "Setzt das Ausgaberechteck\r\nauf das Standard-Rechteck",
     &TGPExtPolygons::SetStandardTextRect, 140, 40, 240},
    {"BtnFeldRand", "Äußerer Feldrand", "Setzt das Ausgaberechteck\r\nauf die Feldränder.",
     &TGPExtPolygons::SetTextRectToField, 140, 78, 240},
};

} // namespace

// A rectangle at 0.1, 0.25 of size 0.8 by 0.5 gives "0.100, 0.250, 0.800, 0.500".
QString TextRectCopyLine(const TGPRectF& unitRect)
{
    // Written with a point whatever the locale: the line is source text for a shape builder.
    return QString::asprintf("%.3f, %.3f, %.3f, %.3f", double(unitRect.X), double(unitRect.Y), double(unitRect.Width),
                             double(unitRect.Height));
}

TFrmEditTextRect::TFrmEditTextRect(QWidget* parent)
    : TTextEditToolWindow(parent, "FrmEditTextRect", QStringLiteral("Ausgaberechteck für die Textausgabe bearbeiten:"),
                          QSize(388, 222))
{
    BuildControls();
}

TFrmEditTextRect::~TFrmEditTextRect() = default;

void TFrmEditTextRect::BuildControls()
{
    auto* hint = new QLabel(
        QStringLiteral("Die (roten) Ränder des Ausgaberechtecks können mit der Maus verschoben werden."), this);
    hint->setWordWrap(true);
    hint->setGeometry(8, 4, 372, 32);
    for (const TRectButton& r : RectButtons) {
        auto* b = new TImgButton(this);
        b->setObjectName(QString::fromLatin1(r.Name));
        b->setText(QString::fromUtf8(r.Caption));
        b->setToolTip(TextToolLines(r.Hint));
        b->SetModalResult(mrNone);
        b->setGeometry(r.X, r.Y, r.W, 34);
        const auto operation = r.Operation;
        connect(b, &QPushButton::clicked, this, [this, operation] { Operation(operation); });
    }
    FLbShapeName = new QLabel(this);
    FLbShapeName->setObjectName(QStringLiteral("LbShapeName"));
    FLbShapeName->setGeometry(140, 118, 166, 30);
    FLbShapeName->setWordWrap(true);
    auto* copy = new TImgButton(this);
    copy->setObjectName(QStringLiteral("BtnCopy"));
    copy->setText(QStringLiteral("Kopieren"));
    copy->SetModalResult(mrNone);
    copy->setGeometry(312, 116, 68, 34);
    connect(copy, &QPushButton::clicked, this, [this] { CopyRect(); });

    AddTextToolButtons(
        *this, 164, [this] { Accept(); }, [this] { Discard(); }, [] { ApplicationHelpContext(116); });
}

// Looks the button up by object name and gives null for an unknown one. StartEdit relies on
// "BtnCopy" being built under exactly that name.
TImgButton* TFrmEditTextRect::Button(const char* name) const
{
    return findChild<TImgButton*>(QString::fromLatin1(name));
}

bool TFrmEditTextRect::StartEdit(TFeldBasis& field, const TTextEditToolHost& host)
{
    auto* shape = dynamic_cast<TFeldShape*>(&field);
    if (!shape)
        return false;
    FField = shape;
    FHost = host;
    FSavedRect = shape->Shape().TextRect();
    FSavedStandard = shape->Shape().UsesStandardTextRect();
    const bool authoring = TDlgFeldShape::ShapeAuthoringMode;
    FLbShapeName->setText(GetShapeName(shape->GetShapeKind()));
    FLbShapeName->setVisible(authoring);
    Button("BtnCopy")->setVisible(authoring);
    ShowTextEditTool(*this, host.Owner, TFrmEditTextPath::Placement);
    return true;
}

void TFrmEditTextRect::Operation(void (TGPExtPolygons::*operation)())
{
    if (!FField)
        return;
    (FField->Shape().*operation)();
    // The laid-out text belongs to the old rectangle, so it is dropped before the repaint asks for
    // it again.
    FField->ResetTextCache();
    if (FHost.Repaint)
        FHost.Repaint();
}

void TFrmEditTextRect::CopyRect()
{
    if (!FField)
        return;
    // Passing a 1 by 1 square at the origin as the field makes the result fractions instead of
    // field coordinates.
    QGuiApplication::clipboard()->setText(TextRectCopyLine(FField->Shape().GetTextRect(TGPRectF{0, 0, 1, 1})));
}

void TFrmEditTextRect::Accept()
{
    Finish(true);
}

void TFrmEditTextRect::Discard()
{
    if (FField) {
        // The flag is written after the rectangle, so it ends at its saved value whatever
        // SetTextRect does to it. The text cache needs no reset here, as EndTextEditTool does
        // that.
        FField->Shape().SetTextRect(FSavedRect);
        FField->Shape().SetUsesStandardTextRect(FSavedStandard);
    }
    Finish(false);
}

// FField is cleared before the host is told, so Editing is already false inside Finished and a
// repeated call returns at once.
void TFrmEditTextRect::Finish(bool accepted)
{
    if (!FField)
        return;
    TFeldShape* field = FField;
    FField = nullptr;
    EndTextEditTool(*this, *field, FHost, accepted);
}

void TFrmEditTextRect::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: as "Verwerfen".
    Discard();
    event->accept();
}
