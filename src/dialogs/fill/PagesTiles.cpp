// The six pages of "Kacheln": rectangles, rhombi, hexagons, octagons with squares, the elbow bond
// and the parquet bond. Every change renews the tile's texture at the next paint of the preview.
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/ExpandBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FillPageParts.h"
#include "dialogs/fill/FillPages.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Pictures of the choice buttons: two rows of bricks, the second shifted by a share of a brick.
TButtonPicture BrickPicture(double shift)
{
    // The lambda copies shift, because the button paints long after BrickPicture has returned.
    // Everything is measured from r at paint time, so the picture follows the size of the button.
    return [shift](QPainter& painter, const QRectF& r, const QColor& colour) {
        painter.setPen(QPen(colour, 1));
        const double w = r.width() / 2, h = r.height() / 2;
        for (int row = 0; row < 2; ++row)
            for (int k = -1; k < 3; ++k) {
                // k starts at -1 so that a shifted row is still filled at its left edge. With r 20
                // wide from 0, w is 10; for shift 0.25 the second row starts bricks at -7.5, 2.5,
                // 12.5 and 22.5. Clipping to r leaves 0 to 2.5, 2.5 to 12.5 and 12.5 to 20.
                const double x = r.left() + k * w + (row ? shift * w : 0);
                const QRectF brick = QRectF(x, r.top() + row * h, w, h).intersected(r);
                // Bricks wholly outside r come back from intersected as empty rectangles and are
                // left out. With shift 0 these are k = -1 and k = 2 in both rows.
                if (!brick.isEmpty())
                    painter.drawRect(brick);
            }
    };
}

// A regular polygon of n corners, the first at angle start (degrees).
TButtonPicture PolygonPicture(int n, double start)
{
    return [n, start](QPainter& painter, const QRectF& r, const QColor& colour) {
        QPolygonF polygon;
        // Half the shorter side keeps the corners inside r even when r is not square.
        const double radius = std::min(r.width(), r.height()) / 2;
        for (int i = 0; i < n; ++i) {
            // Angles run counterclockwise from the right, hence the minus before the sine: y grows
            // downwards in Qt. Four corners from 45 give an upright square, from 90 a square
            // standing on its corner.
            const double a = (start + 360.0 * i / n) * M_PI / 180;
            polygon << r.center() + QPointF(std::cos(a) * radius, -std::sin(a) * radius);
        }
        painter.setPen(QPen(colour, 1.5));
        painter.drawPolygon(polygon);
    };
}

// Boards: horizontal first or vertical first, with an offset direction (0 none, 1 right, 2 left,
// 3 down, 4 up).
TButtonPicture BoardPicture(bool verticalFirst, int offset)
{
    return [verticalFirst, offset](QPainter& painter, const QRectF& r, const QColor& colour) {
        painter.setPen(QPen(colour, 1));
        // With r of 20 by 20, s is 10: a board is 10 long and 5 wide, and an offset moves the
        // third board by 5.
        const double s = std::min(r.width(), r.height()) / 2;
        const QPointF shift = offset == 1 ? QPointF(s / 2, 0)
            : offset == 2                 ? QPointF(-s / 2, 0)
            : offset == 3                 ? QPointF(0, s / 2)
            : offset == 4                 ? QPointF(0, -s / 2)
                                          : QPointF();
        // a is the lying board at the top left, b the standing one that touches its right end. For
        // verticalFirst they change places: b moves left by s to the edge, and a moves right by s
        // / 2, just the width of b, so they touch again.
        const QRectF a(r.left(), r.top(), s, s / 2), b(r.left() + s, r.top(), s / 2, s);
        painter.drawRect(verticalFirst ? b.translated(-s, 0) : a);
        painter.drawRect(verticalFirst ? a.translated(s / 2, 0) : b);
        painter.drawRect((verticalFirst ? a : a).translated(QPointF(0, s) + shift));
    };
}

// The parts every tile page has and the writes that end with the tile's change.
struct TTilePage {
    // The build functions keep a TTilePage only on their stack, while the callbacks they register
    // run as long as the page lives. The methods therefore copy D and Kind into locals and capture
    // those; a captured this would dangle as soon as the build function returned.
    TDlgFuellung& D;
    int Kind;
    TPageBuilder B;

    TTilePage(TDlgFuellung& d, int kind) : D(d), Kind(kind), B(d.PageBinder(), d.TilePage(kind)) {}
    TPatternTileBasic& Tile() const { return D.Tile(Kind); }
    template <class T>
    static T& As(TDlgFuellung& d, int kind)
    {
        // The cast is not checked at run time, so T must be the class behind kind, or a base of it
        // such as TPatternTileBasic. The tile is asked for again on each call, so no callback
        // holds on to an old tile object.
        return static_cast<T&>(d.Tile(kind));
    }
    // A length input in millimetres over a field of the tile kind T.
    template <class T>
    TFloatInput* Length(const char* name, const QString& caption, float T::*field, double min = 5)
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        // The fields hold tenths of a millimetre and the input shows millimetres: a field of 125
        // is shown as 12.5, and an entered 12.5 is stored as 125. Both directions must keep the
        // same factor.
        return B.Float(
            {name, caption, QStringLiteral("mm"), min, 100, 1, 1},
            [&d, kind, field] { return As<T>(d, kind).*field / 10.0; },
            [&d, kind, field](double v) {
                // The value is stored before the change is reported, so whoever reacts to
                // TileChanged already reads the new one.
                As<T>(d, kind).*field = float(v * 10);
                d.TileChanged(kind);
            });
    }
    TFloatInput* Joint(const char* name)
    {
        // The joint width belongs to the common base, so this works for every kind. Its minimum is
        // 0 rather than the default 5 mm, which allows tiles without a joint.
        return Length<TPatternTileBasic>(name, QStringLiteral("Fugenbreite:"), &TPatternTileBasic::GapWidth, 0);
    }
    void JointColour(const char* name)
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        // The colour also sits in the common base, so no cast to a tile class is needed here.
        B.Color(
            name, QStringLiteral("Fugenfarbe:"), [&d, kind] { return d.Tile(kind).GapColor; },
            [&d, kind](ARGB v) {
                d.Tile(kind).GapColor = v;
                d.TileChanged(kind);
            });
    }
    void Rotation(const char* name)
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        // Degrees are stored as entered, without the factor 10 of the lengths. The input is kept
        // because the rotation buttons below it work on it.
        TFloatInput* input = B.Float(
            {name, QStringLiteral("Drehung:"), QStringLiteral("°"), -180, 180, 1, 1},
            [&d, kind] { return d.Tile(kind).Angle; },
            [&d, kind](double v) {
                d.Tile(kind).Angle = float(v);
                d.TileChanged(kind);
            });
        B.Widget(MakeRotationButtons(B.Container(), input), QStringLiteral(" "));
    }
    // Choice buttons over a switch or small number of the tile kind T.
    template <class T, class V>
    void Choice(const QString& caption, const std::vector<TChoiceButton>& buttons, V T::*field)
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        // This goes on to the overload with two functions, which reports the change; that is why
        // the write only stores. The buttons deal in int, and V(v) turns the number back into the
        // field's type: for a bool field, 0 becomes false and 1 true.
        Choice(
            caption, buttons, [&d, kind, field] { return int(As<T>(d, kind).*field); },
            [&d, kind, field](int v) { As<T>(d, kind).*field = V(v); });
    }
    void Choice(const QString& caption, const std::vector<TChoiceButton>& buttons, std::function<int()> load,
                std::function<void(int)> write)
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        // Each write is wrapped so that TileChanged follows it. Callers pass a function that only
        // stores the value and must not report the change themselves, or it would be reported
        // twice.
        B.Widget(MakeChoiceButtons(D.PageBinder(), B.Container(), buttons, std::move(load),
                                   [&d, kind, write](int v) {
                                       write(v);
                                       d.TileChanged(kind);
                                   }),
                 caption);
    }
    // An element fill box with the option "Reihenweise" (or what optionCaption gives); turn holds
    // the "um 90° drehen" box that follows the fill's kind, if any (made after the fill box).
    TExpandBox* Fill(const char* name, const QString& caption, std::function<TPatternFill*()> fill,
                     std::function<QString()> optionCaption = {}, std::shared_ptr<QCheckBox*> turn = {})
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        TFillBoxOptions options;
        // The caption is worked out each time the popup opens, not when the page is built, so it
        // can follow a setting changed in between, as the parquet page needs. The tick is read
        // from the fill at the same moment.
        options.Opened = [fill, optionCaption](TFrmPatternFill& popup) {
            popup.ExtInfo1()->setText(optionCaption ? optionCaption() : QStringLiteral("Reihenweise"));
            popup.ExtInfo1()->setChecked(fill()->FixedColor);
            popup.ExtInfo1()->show();
        };
        // turn is an empty pointer when the caller has no such box, and it points to null until
        // the box has been made, so both are tested. Choosing another kind of fill may change
        // whether turning applies, and the box is enabled to match at once.
        options.Changed = [fill, turn](TFrmPatternFill& popup) {
            fill()->FixedColor = popup.ExtInfo1()->isChecked();
            if (turn && *turn)
                (*turn)->setEnabled(fill()->UsesRotation());
        };
        // fill is handed on as a function rather than as a pointer, so each use asks the tile for
        // its present fill.
        TExpandBox* box = MakeFillBox(
            B.Container(), name, fill, [&d, kind] { d.TileChanged(kind); }, options);
        B.Widget(box, caption);
        return box;
    }
    // "um 90° drehen" for a fill: shows and sets its turn flag, enabled for fills that honour it.
    QCheckBox* Turn(const char* name, std::function<TPatternFill*()> fill)
    {
        TDlgFuellung& d = D;
        const int kind = Kind;
        // The flag is stored in the fill itself, so it belongs to the same object that the
        // neighbouring fill box edits.
        TMyCheckBox* box = B.Check(
            name, QStringLiteral("um 90° drehen"), [fill] { return fill()->Turn90; },
            [&d, kind, fill](bool v) {
                fill()->Turn90 = v;
                d.TileChanged(kind);
            });
        // Loading sets the enabled state for the fill just loaded; while the user edits, the
        // Changed handler in Fill keeps it up to date. Without this load step the box would keep
        // the state left by the previous pattern.
        d.PageBinder().AddLoad([box, fill] { box->setEnabled(fill()->UsesRotation()); });
        return box;
    }
};

void BuildRechteck(TDlgFuellung& d)
{
    TTilePage p(d, tkRechteck);
    using T = TPatternTileRechteck;
    // No minimum is given, so the default of 5 mm holds for both sides of the tile.
    p.Length<T>("FITReKachelBreite", QStringLiteral("Kachelbreite:"), &T::TileWidth);
    p.Length<T>("FITReKachelHoehe", QStringLiteral("Kachelhöhe:"), &T::TileHeight);
    p.Joint("FITReFugenBreite");
    // The stored number counts quarters of a brick, as the pictures show: 1 stands for 0.25 and 3
    // for 0.75.
    p.Choice<T>(QStringLiteral("Versatz:"),
                {{"BtnTReVersatz0", QString(), 0, BrickPicture(0)},
                 {"BtnTReVersatz25", QString(), 1, BrickPicture(0.25)},
                 {"BtnTReVersatz50", QString(), 2, BrickPicture(0.5)},
                 {"BtnTReVersatz75", QString(), 3, BrickPicture(0.75)}},
                &T::RowOffset);
    // This goes straight to the builder, past the helpers of TTilePage, so it has to call
    // TileChanged itself.
    p.B.Check(
        "CBTReFortlaufend", QStringLiteral("Fortlaufend über mehrere Reihen"),
        [&d] { return TTilePage::As<T>(d, tkRechteck).Continuous; },
        [&d](bool v) {
            TTilePage::As<T>(d, tkRechteck).Continuous = v;
            d.TileChanged(tkRechteck);
        });
    p.JointColour("CBTReFugenFarbe");
    p.Fill("EBTReKachelFuellung", QStringLiteral("Kachelfüllung:"),
           [&d] { return TTilePage::As<T>(d, tkRechteck).TileFill.get(); });
    p.Rotation("FITReDrehung");
    p.B.Stretch();
}

void BuildRaute(TDlgFuellung& d)
{
    TTilePage p(d, tkRaute);
    using T = TPatternTileRaute;
    p.Length<T>("FITRaRautenBreite", QStringLiteral("Rautenbreite:"), &T::TileWidth);
    p.Length<T>("FITRaRautenHoehe", QStringLiteral("Rautenhöhe:"), &T::TileHeight);
    p.Joint("FITRaFugenBreite");
    p.JointColour("CBTRaFugenFarbe");
    p.Fill("EBTRaRautenFuellung", QStringLiteral("Rautenfüllung:"),
           [&d] { return TTilePage::As<T>(d, tkRaute).TileFill.get(); });
    p.Rotation("FITRaDrehung");
    p.B.Stretch();
}

void BuildSechseck(TDlgFuellung& d)
{
    TTilePage p(d, tkSechseck);
    using T = TPatternTileSechseck;
    p.Length<T>("FITSeGroesse", QStringLiteral("Sechseckgröße:"), &T::TileSize);
    // Six corners from 0 degrees put one at the far right and one at the far left, so the hexagon
    // lies on a side. Starting at 90 puts a corner on top.
    p.Choice<T>(QStringLiteral("Grundform:"),
                {{"BtnTSeAufSeite", QString(), 0, PolygonPicture(6, 0)},
                 {"BtnTSeAufSpitze", QString(), 1, PolygonPicture(6, 90)}},
                &T::OnPoint);
    p.Joint("FITSeFugenBreite");
    p.JointColour("CBTSeFugenFarbe");
    p.Fill("EBTSeFuellung", QStringLiteral("Sechseckfüllung:"),
           [&d] { return TTilePage::As<T>(d, tkSechseck).TileFill.get(); });
    p.Rotation("FITSeDrehung");
    p.B.Stretch();
}

void BuildAchteck(TDlgFuellung& d)
{
    TTilePage p(d, tkAchteck);
    using T = TPatternTileAchteck;
    p.Length<T>("FITAcGroesse", QStringLiteral("Achteckgröße:"), &T::TileSize);
    // The pictures show the small square between the octagons: standing on its corner for 0,
    // upright for 1.
    p.Choice<T>(
        QStringLiteral("Anordnung:"),
        {{"BtnTAcRaute", QString(), 0, PolygonPicture(4, 90)}, {"BtnTAcQuadrat", QString(), 1, PolygonPicture(4, 45)}},
        &T::UprightSquares);
    p.Joint("FITAcFugenBreite");
    p.JointColour("CBTAcFugenFarbe");
    // Octagon and square have separate fills, each with its own box, but both report a change of
    // the same tile.
    p.Fill("EBTAcFuellungA", QStringLiteral("Achteckfüllung:"),
           [&d] { return TTilePage::As<T>(d, tkAchteck).OctagonFill.get(); });
    p.Fill("EBTAcFuellungQ", QStringLiteral("Quadratfüllung:"),
           [&d] { return TTilePage::As<T>(d, tkAchteck).SquareFill.get(); });
    p.Rotation("FITAcDrehung");
    p.B.Stretch();
}

void BuildEllenbogen(TDlgFuellung& d)
{
    TTilePage p(d, tkEllenbogen);
    using T = TPatternTileEllenbogen;
    p.Length<T>("FITElLaenge", QStringLiteral("Steinlänge:"), &T::StoneLength);
    p.Choice<T>(QStringLiteral("Anordnung:"),
                {{"BtnTElNormal", QString(), 0, BoardPicture(false, 0)},
                 {"BtnTElGespiegelt", QString(), 1, BoardPicture(true, 0)}},
                &T::Mirrored);
    p.Joint("FITElFugenBreite");
    p.JointColour("CBTElFugenFarbe");
    p.Fill("EBTElFuellungH", QStringLiteral("Füllung Stein H:"),
           [&d] { return TTilePage::As<T>(d, tkEllenbogen).FillH.get(); });
    // One getter serves the fill box and its turn box, so both are sure to work on the same fill.
    const auto fillV = [&d] { return TTilePage::As<T>(d, tkEllenbogen).FillV.get(); };
    // The fill box is made first but needs the turn box that follows it. The holder solves this:
    // the handler keeps a share of it, and the pointer is filled in once Turn has returned. It
    // must live on the heap, as the handler outlasts this function.
    auto turn = std::make_shared<QCheckBox*>(nullptr);
    p.Fill("EBTElFuellungV", QStringLiteral("Füllung Stein V:"), fillV, {}, turn);
    *turn = p.Turn("CBTElKippenV", fillV);
    p.Rotation("FITElDrehung");
    p.B.Stretch();
}

void BuildParkett(TDlgFuellung& d)
{
    TTilePage p(d, tkParkett);
    using T = TPatternTileParkett;
    p.Length<T>("FITPaLaenge", QStringLiteral("Steinlänge:"), &T::StoneLength);
    p.Choice<T>(QStringLiteral("Anordnung:"),
                {{"BtnTPaHorzFirst", QString(), 0, BoardPicture(false, 0)},
                 {"BtnTPaVertFirst", QString(), 1, BoardPicture(true, 0)}},
                &T::VerticalFirst);
    // The offset is reached through Layout and SetLayout rather than a plain field, so the
    // overload with two functions is used. The button values equal the offset numbers of
    // BoardPicture, and 0 to 4 fit the narrowing to uint8_t.
    p.Choice(
        QStringLiteral("Versatz:"),
        {{"BtnTPaVersatzOhne", QString(), 0, BoardPicture(false, 0)},
         {"BtnTPaVersatzRechts", QString(), 1, BoardPicture(false, 1)},
         {"BtnTPaVersatzLinks", QString(), 2, BoardPicture(false, 2)},
         {"BtnTPaVersatzUnten", QString(), 3, BoardPicture(false, 3)},
         {"BtnTPaVersatzOben", QString(), 4, BoardPicture(false, 4)}},
        [&d] { return int(TTilePage::As<T>(d, tkParkett).Layout()); },
        [&d](int v) { TTilePage::As<T>(d, tkParkett).SetLayout(std::uint8_t(v)); });
    p.Joint("FITPaFugenbreite");
    p.JointColour("CBTPaFugenFarbe");
    // The fill option names the direction the boards are laid in.
    const auto option = [&d] {
        return TTilePage::As<T>(d, tkParkett).Horizontal() ? QStringLiteral("Reihenweise")
                                                           : QStringLiteral("Spaltenweise");
    };
    p.Fill(
        "EBTPaFuellungH1", QStringLiteral("Füllung Stein H1:"),
        [&d] { return TTilePage::As<T>(d, tkParkett).FillH1.get(); }, option);
    p.Fill(
        "EBTPaFuellungH2", QStringLiteral("Füllung Stein H2:"),
        [&d] { return TTilePage::As<T>(d, tkParkett).FillH2.get(); }, option);
    const auto fillV1 = [&d] { return TTilePage::As<T>(d, tkParkett).FillV1.get(); };
    const auto fillV2 = [&d] { return TTilePage::As<T>(d, tkParkett).FillV2.get(); };
    // Each standing board has a holder of its own. With a shared one, changing the fill of V1
    // would enable or disable the turn box of V2.
    auto turnV1 = std::make_shared<QCheckBox*>(nullptr);
    auto turnV2 = std::make_shared<QCheckBox*>(nullptr);
    p.Fill("EBTPaFuellungV1", QStringLiteral("Füllung Stein V1:"), fillV1, option, turnV1);
    *turnV1 = p.Turn("CBTPaKippenV1", fillV1);
    p.Fill("EBTPaFuellungV2", QStringLiteral("Füllung Stein V2:"), fillV2, option, turnV2);
    *turnV2 = p.Turn("CBTPaKippenV2", fillV2);
    p.Rotation("FITPaDrehung");
    p.B.Stretch();
}

} // namespace

void BuildTilePages(TDlgFuellung& designer)
{
    // Each call fills the page of its own tile kind, and all of them register their loads and
    // writes with the designer's one page binder.
    BuildRechteck(designer);
    BuildRaute(designer);
    BuildSechseck(designer);
    BuildAchteck(designer);
    BuildEllenbogen(designer);
    BuildParkett(designer);
}
