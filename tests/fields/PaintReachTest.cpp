// A field's reach (TFeldBasis::PaintReach) holds every pixel that painting it changes, so that
// the layout window may pass over a field whose reach lies outside what it paints anew. Every
// shipped seed of the paint fuzz targets' field records, and made fields of every kind with
// each shadow, glow and fade (the area field's shadow in every direction), thick lines and
// frames, area outlines of every alignment and a group, upright and turned, are painted as the layout window paints
// them onto an opaque picture around the reach: no pixel farther than three pixels (the smoothing of edges and pens one
// device pixel wide) from the reach mapped onto the picture changes.
#include "FuzzSeedFields.h"
#include "TestSupport.h"

#include "document/FeldGruppe.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldLinie.h"
#include "fields/FeldTextBasis.h"
#include "fields/frame/FeldRahmen.h"
#include "text/FeldSchatten.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using FuzzSeeds::TTarget;

constexpr QRgb Ground = 0xFF11477Du; // a colour no field paints by chance
constexpr int MaxSide = 900;         // pixels of the picture at the most
constexpr double Resolution = 300 / 254.0;

struct TInk {
    QRect Inked;         // pixels that changed
    QRectF Reach;        // the reach on the picture
    bool AtEdge = false; // ink on the picture's border: it may reach beyond
};

// Paints the field onto a picture of the ground around its reach, at most MaxSide pixels wide.
TInk InkOf(TFeldBasis& field)
{
    {
        // A field read from a record places itself, and a table sizes its rows, as it paints.
        QImage probe(4, 4, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&probe);
        field.Paint(*TMyGraphics::CreateCanvas(&painter, false, true));
    }
    const TGPRectF reach = field.PaintReach();
    const double margin = std::max(200.0, 0.5 * std::max(reach.Width, reach.Height));
    const QRectF around = ToQRectF(reach).adjusted(-margin, -margin, margin, margin);
    const double scale = std::min(Resolution, MaxSide / std::max(around.width(), around.height()));
    const QSize size(int(std::ceil(around.width() * scale)), int(std::ceil(around.height() * scale)));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Ground);
    const QTransform toPicture =
        QTransform::fromTranslate(-around.left(), -around.top()) * QTransform::fromScale(scale, scale);
    {
        QPainter painter(&picture);
        painter.setTransform(toPicture);
        field.Paint(*TMyGraphics::CreateCanvas(&painter, false, true));
    }
    TInk ink;
    ink.Reach = toPicture.mapRect(ToQRectF(reach));
    int left = size.width(), top = size.height(), right = -1, bottom = -1;
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if (row[x] != Ground) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right >= 0) {
        ink.Inked = QRect(QPoint(left, top), QPoint(right, bottom));
        ink.AtEdge = left == 0 || top == 0 || right == size.width() - 1 || bottom == size.height() - 1;
    }
    return ink;
}

void ExpectInkWithinReach(TFeldBasis& field, const std::string& name)
{
    for (const float degrees : {0.0f, 30.0f}) {
        if (degrees != 0 && !field.IsRotatable())
            continue;
        field.SetAngle(degrees);
        const TInk ink = InkOf(field);
        SCOPED_TRACE(name + " at " + std::to_string(int(degrees)) + " degrees");
        EXPECT_FALSE(ink.AtEdge) << "the ink reaches the picture's edge";
        if (ink.Inked.isEmpty())
            continue;
        const QRectF allowed = ink.Reach.adjusted(-3, -3, 3, 3);
        EXPECT_GE(ink.Inked.left(), std::floor(allowed.left()));
        EXPECT_GE(ink.Inked.top(), std::floor(allowed.top()));
        EXPECT_LE(ink.Inked.right() + 1, std::ceil(allowed.right()));
        EXPECT_LE(ink.Inked.bottom() + 1, std::ceil(allowed.bottom()));
    }
}

TLayoutBereich* SheetArea()
{
    return FieldFuzzSheet().GetFirstBereich();
}

std::unique_ptr<TFeldBasis> Made(int type)
{
    std::unique_ptr<TFeldBasis> field = CreateFieldOfType(type, nullptr);
    if (!field)
        return nullptr;
    field->SetArea(SheetArea());
    field->SetLeft(300);
    field->SetTop(200);
    field->SetWidth(500);
    field->SetHeight(300);
    if (auto* text = dynamic_cast<TFeldTextBasis*>(field.get()))
        text->SetText(QStringLiteral("Reichweite eines Feldes mit Text über die Zeile hinaus"));
    return field;
}

} // namespace

TEST(PaintReach, EverySeedPaintsWithinItsReach)
{
    const FuzzSeeds::TargetSheet sheet;
    int painted = 0;
    for (const TTarget target : {TTarget::TableFields, TTarget::FieldRecords, TTarget::FeldFlaeche}) {
        const QDir folder(QStringLiteral(TAFELWERK_TEST_DATA "/../../fuzz/corpus/") + FuzzSeeds::TargetName(target));
        for (const QString& name : folder.entryList(QDir::Files)) {
            std::unique_ptr<TFeldBasis> field = FuzzSeeds::ReadSeed(target, name.toLatin1().constData());
            if (!field)
                continue;
            if (!field->GetArea())
                field->SetArea(SheetArea());
            ExpectInkWithinReach(*field, name.toStdString());
            ++painted;
        }
    }
    EXPECT_GT(painted, 60);
}

TEST(PaintReach, ShadowsGlowsAndFadesOfEveryKindOfField)
{
    const FuzzSeeds::TargetSheet sheet;
    for (int type = 0; type < FieldTypeCount; ++type) {
        if (type == ftGruppe || !FieldKindFactory(type))
            continue;
        for (const std::uint8_t kind : {saKeiner, saSchatten, saGlueh, saVerlauf})
            for (int direction = 0; direction < 4; ++direction) {
                // Every direction of the shadow on the area field; the others' shadows are
                // the same outline's (their paint rectangle's) moved.
                if ((kind != saSchatten || type != ftFlaeche) && direction > 0)
                    continue;
                for (const bool hard : {false, true}) {
                    if (kind != saSchatten && hard)
                        continue;
                    std::unique_ptr<TFeldBasis> field = Made(type);
                    ASSERT_NE(field, nullptr);
                    field->Shadow().Kind = kind;
                    field->Shadow().Direction = std::uint8_t(direction);
                    field->Shadow().Width = 60;
                    field->Shadow().HardShadow = hard;
                    ExpectInkWithinReach(*field,
                                         FieldTypeName(type).toStdString() + " shadow kind " + std::to_string(kind)
                                             + " direction " + std::to_string(direction) + (hard ? " hard" : ""));
                }
            }
    }
}

TEST(PaintReach, ThickLinesFramesOutlinesAndGroups)
{
    const FuzzSeeds::TargetSheet sheet;
    for (int kind = laRahmen; kind <= laVertikal; ++kind)
        for (const int thickness : {5, 150, 2000}) {
            auto line = std::make_unique<TFeldLinie>(SheetArea(), TGPPointF{300, 200}, nullptr);
            line->SetWidth(500);
            line->SetHeight(300);
            line->Kind = std::uint8_t(kind);
            line->Thickness = thickness;
            line->PatternOn = true;
            line->PatternType = mtOval;
            ExpectInkWithinReach(*line, "line kind " + std::to_string(kind) + " " + std::to_string(thickness));
        }
    for (int kind = 0; kind < FrameKindCount; ++kind) {
        auto frame = std::make_unique<TFeldRahmen>(SheetArea(), TGPPointF{300, 200}, nullptr);
        frame->SetWidth(500);
        frame->SetHeight(320);
        frame->Kind = std::uint8_t(kind);
        frame->FillInner = true;
        ExpectInkWithinReach(*frame, "frame kind " + std::to_string(kind));
    }
    for (const int align : {laCenter, laInside, laOutside})
        for (const float width : {4.0f, 120.0f, 500.0f})
            for (const bool compound : {false, true}) {
                auto area = std::make_unique<TFeldFlaeche>(SheetArea(), TGPPointF{300, 200}, nullptr);
                area->SetWidth(500);
                area->SetHeight(300);
                area->SetOutlineOn(true);
                TLineInfo& line = area->Line();
                line.Width = width;
                line.Alignment = std::uint8_t(align);
                line.Compound = compound;
                line.DashStyle = compound ? 5 : 0;
                ExpectInkWithinReach(*area,
                                     "area outline alignment " + std::to_string(align) + " width "
                                         + std::to_string(int(width)) + (compound ? " compound" : ""));
            }
    // A group reaches as far as its members.
    TFeldGruppe group(nullptr);
    group.SetArea(SheetArea());
    for (const int type : {ftFlaeche, ftForm}) {
        std::unique_ptr<TFeldBasis> member = Made(type);
        member->SetLeft(type == ftForm ? 900 : 300);
        member->Shadow().Kind = saGlueh;
        member->Shadow().Width = 80;
        group.AddMember(std::move(member));
    }
    group.SetLeft(300);
    group.SetTop(200);
    group.SetWidth(1100);
    group.SetHeight(300);
    ExpectInkWithinReach(group, "group");
}
