// A turned field is its upright picture turned. The shipped seeds of the paint fuzz targets of the
// kinds that turn (table and collection fields, line, shape and text fields, area fields), each
// read as its target reads it, are painted as the layout window paints them at 300 dpi, upright
// and turned by 15, 25 and 30 degrees; the upright picture turned about the field's centre
// matches the turned one over the turned field's area within a mean of 6 grey levels a channel.
// (The pictures differ along edges, which turning a picture smooths: 0.02 to 3.1 measured, the
// most for a table whose texts overlap; the table whose gap fill covered its cells at these
// angles differed by 24 to 25.) Left out, each for a reason the test checks: seeds that do not
// read, the frame field (it never turns), a field of no size, a hatched fill (its lines lie on
// the device's pixels) and fills of no opacity (nothing shows). Fine grids of elements a few
// pixels across differ by more, all of them edges (up to 6.7 measured). A field that keeps its fill and line patterns
// upright is compared with them turning with it; a field larger than the picture in a window of it.
#include "FuzzSeedFields.h"
#include "TestSupport.h"

#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "fields/FeldFlaeche.h"

#include <QDir>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

using FuzzSeeds::TTarget;

constexpr double PixelsPerUnit = 300 / 254.0;
constexpr int MaxSide = 720; // pixels of the square pictures at the most
constexpr float Angles[] = {15, 25, 30};
constexpr double MeanTolerance = 6; // grey levels per channel

enum class TCase {
    Turns,        // the picture turns with the field
    FillsUpright, // the record keeps fill and line patterns upright: compared with them turning
    Hatched,      // filled with a hatch, whose lines lie on the device's pixels
    Transparent,  // filled in colours of no opacity: nothing shows
    DoesNotTurn,  // a kind that never turns (the frame field)
    Damaged,      // does not read
    NoSize,       // a field of no width and height
};

struct TSeed {
    TTarget Target;
    const char* Name;
    TCase Case = TCase::Turns;
    QPointF Window{0.5, 0.5}; // the middle of the picture, as a share of the field's width and height
    double Tolerance = MeanTolerance;
};

// A grid of elements a few pixels across, every pixel of it on an element's edge or next to one.
constexpr double FineGridTolerance = 8;

const TSeed Seeds[] = {
    {TTarget::TableFields, "table_current"},
    {TTarget::TableFields, "table_data_columns"},
    // The table in the field's upper part, where its cells are.
    {TTarget::TableFields, "table_fixed_contents", TCase::Turns, {0.5, 0.2}},
    {TTarget::TableFields, "table_huge_rows", TCase::Damaged},
    {TTarget::TableFields, "table_major10"},
    {TTarget::TableFields, "table_major16"},
    {TTarget::TableFields, "table_minor25"},
    {TTarget::TableFields, "table_no_columns"},
    {TTarget::TableFields, "collection_current"},
    {TTarget::TableFields, "collection_huge_count", TCase::Damaged},
    {TTarget::TableFields, "collection_items"},
    {TTarget::TableFields, "collection_limit"},
    {TTarget::TableFields, "collection_major16"},
    {TTarget::TableFields, "collection_major2"},
    {TTarget::TableFields, "collection_major8"},
    {TTarget::TableFields, "collection_major9"},
    {TTarget::FieldRecords, "line_frame_pattern"},
    {TTarget::FieldRecords, "line_frame_pattern_conic_elements"},
    {TTarget::FieldRecords, "line_frame_pattern_elliptic_elements"},
    {TTarget::FieldRecords, "line_frame_pattern_inward_elements"},
    {TTarget::FieldRecords, "line_frame_pattern_outward_elements"},
    {TTarget::FieldRecords, "line_frame_pattern_unknown_blend"},
    // 100 m long: the window at its left end, on its band.
    {TTarget::FieldRecords, "line_hundred_metres_slanted_elements", TCase::Turns, {0.00001, 0.5}},
    {TTarget::FieldRecords, "line_minor5_transparent"},
    {TTarget::FieldRecords, "line_step0"},
    {TTarget::FieldRecords, "frame_band", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_fifteen_metres_colour_row", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_hundred_metres_tall", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_lines", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_lines_fit", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_major7_patterns", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_major7_picture", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_minor10_lines_hatch", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_minor12_lines_gradient", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_minor9_lines", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_minor9_patterns_texture", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_ornament", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_patterns", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_symbols_char", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_symbols_graphics", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "frame_unknown_kind", TCase::DoesNotTurn},
    {TTarget::FieldRecords, "shape"},
    {TTarget::FieldRecords, "shape_composite"},
    {TTarget::FieldRecords, "shape_fill"},
    {TTarget::FieldRecords, "shape_fit"},
    {TTarget::FieldRecords, "shape_text_glyphs_compared_pairwise"},
    {TTarget::FieldRecords, "text", TCase::NoSize},
    {TTarget::FieldRecords, "text_v12"},
    {TTarget::FieldRecords, "text_v14"},
    {TTarget::FieldRecords, "text_v8"},
    // 2.56 m high, outlined with banded dashes: the window on the left edge.
    {TTarget::FeldFlaeche, "banded_dashes_round_a_field_2560_4_mm_high_stripe_off_centre", TCase::Turns, {0, 0.5}},
    {TTarget::FeldFlaeche, "banded_dashes_round_a_field_2560_mm_high_stripe_across_centre", TCase::Turns, {0, 0.5}},
    {TTarget::FeldFlaeche, "banded_dashes_round_a_field_2560_mm_high_stripe_off_centre", TCase::Turns, {0, 0.5}},
    {TTarget::FeldFlaeche, "banded_round_capped_dashes_round_a_field_2560_mm_high", TCase::Turns, {0, 0.5}},
    {TTarget::FeldFlaeche, "cut", TCase::Damaged},
    {TTarget::FeldFlaeche, "default"},
    {TTarget::FeldFlaeche, "minor10", TCase::Hatched},
    {TTarget::FeldFlaeche, "minor17"},
    {TTarget::FeldFlaeche, "minor2"},
    {TTarget::FeldFlaeche, "minor5"},
    // Fine star grids under a second fill; two of them found by the fuzzer, in colours of no
    // opacity.
    {TTarget::FeldFlaeche, "star_grid_elliptic_blend_200_mm", TCase::Turns, {0.5, 0.5}, FineGridTolerance},
    {TTarget::FeldFlaeche, "star_grid_linear_blend_200_mm", TCase::Turns, {0.5, 0.5}, FineGridTolerance},
    {TTarget::FeldFlaeche, "star_grid_second_fill_200_mm_square", TCase::Transparent},
    {TTarget::FeldFlaeche, "star_grid_second_fill_2560_mm_written", TCase::Transparent},
    {TTarget::FeldFlaeche, "star_grid_translucent_conic_blend_200_mm", TCase::Turns, {0.5, 0.5}, FineGridTolerance},
    {TTarget::FeldFlaeche, "star_grid_translucent_hatch_200_mm", TCase::Hatched},
    {TTarget::FeldFlaeche, "turned_outline_shadow", TCase::FillsUpright},
};

// The seeds of the kinds that turn or may: every seed of the table fields' and the area field's
// targets, and the line, frame, shape and text fields' of the field records' target.
bool ListedKind(TTarget target, const QString& name)
{
    if (target != TTarget::FieldRecords)
        return true;
    for (const char* kind : {"line_", "frame_", "shape", "text"})
        if (name.startsWith(QLatin1String(kind)))
            return true;
    return false;
}

QPointF Centre(const TGPRectF& r)
{
    return QPointF(r.X + r.Width / 2, r.Y + r.Height / 2);
}

// A picture of the field turned by the degrees: the point of the sheet in the middle is where
// the field's turn takes the window's middle of the upright field.
struct TView {
    int Side = 0;
    QPointF Middle; // sheet units

    QTransform ToPicture() const
    {
        QTransform m;
        m.translate(Side / 2.0, Side / 2.0);
        m.scale(PixelsPerUnit, PixelsPerUnit);
        m.translate(-Middle.x(), -Middle.y());
        return m;
    }
};

QTransform FieldTurn(const TGPRectF& field, float degrees)
{
    const QPointF c = Centre(field);
    QTransform m;
    m.translate(c.x(), c.y());
    m.rotate(-degrees);
    m.translate(-c.x(), -c.y());
    return m;
}

TView ViewOf(const TGPRectF& field, QPointF window, float degrees)
{
    TView v;
    v.Side = std::min(MaxSide, int(std::ceil(std::hypot(field.Width, field.Height) * PixelsPerUnit)) + 8);
    v.Middle =
        FieldTurn(field, degrees).map(QPointF(field.X + field.Width * window.x(), field.Y + field.Height * window.y()));
    return v;
}

QImage Painted(TFeldBasis& field, const TView& view)
{
    QImage image(view.Side, view.Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        painter.setTransform(view.ToPicture());
        const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        field.Paint(*graphics);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The upright picture turned by the degrees about its middle.
QImage TurnedPicture(const QImage& upright, float degrees)
{
    QImage image(upright.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(upright.width() / 2.0, upright.height() / 2.0);
        painter.rotate(-degrees);
        painter.translate(-upright.width() / 2.0, -upright.height() / 2.0);
        painter.drawImage(0, 0, upright);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct TDifference {
    double Mean = 0; // grey levels per channel
    int Pixels = 0;  // compared
};

// The mean difference of the two pictures over the turned field's area two pixels in from its
// edges, where the turned upright picture has pixels of its own (two pixels in from its edges).
TDifference Difference(const QImage& expected, const QImage& actual, const TGPRectF& field, const TView& view,
                       float degrees)
{
    const double inset = 2 / PixelsPerUnit;
    const QRectF inner = QRectF(field.X, field.Y, field.Width, field.Height).adjusted(inset, inset, -inset, -inset);
    const QPolygonF area = (FieldTurn(field, degrees) * view.ToPicture()).map(QPolygonF(inner));
    QTransform turnAboutMiddle;
    turnAboutMiddle.translate(view.Side / 2.0, view.Side / 2.0);
    turnAboutMiddle.rotate(-degrees);
    turnAboutMiddle.translate(-view.Side / 2.0, -view.Side / 2.0);
    const QPolygonF source = turnAboutMiddle.map(QPolygonF(QRectF(2, 2, view.Side - 4, view.Side - 4)));
    const QRect box = area.boundingRect().toAlignedRect().intersected(actual.rect());
    TDifference d;
    double sum = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF c(x + 0.5, y + 0.5);
            if (!area.containsPoint(c, Qt::OddEvenFill) || !source.containsPoint(c, Qt::OddEvenFill))
                continue;
            const QRgb a = expected.pixel(x, y), b = actual.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            ++d.Pixels;
        }
    d.Mean = d.Pixels ? sum / (3.0 * d.Pixels) : 0;
    return d;
}

// Whether the picture shows anything but white.
bool Inked(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!TestSupport::ColorNear(picture.pixel(x, y), 0xFFFFFFFF, 8))
                return true;
    return false;
}

// Why a seed is left out holds: it does not read, its kind does not turn, it has no size, or it
// is hatched.
void ExpectLeftOutForItsReason(const TSeed& seed, TFeldBasis* field)
{
    switch (seed.Case) {
    case TCase::Damaged: EXPECT_EQ(field, nullptr) << "the seed is damaged"; break;
    case TCase::DoesNotTurn:
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->IsRotatable());
        break;
    case TCase::NoSize:
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->FieldRect().Width, 0);
        EXPECT_EQ(field->FieldRect().Height, 0);
        break;
    case TCase::Hatched: {
        const auto* area = dynamic_cast<const TFeldFlaeche*>(field);
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->Fill().BaseFill().Kind == fkHatch || area->Fill().SecondFill().Kind == fkHatch);
        break;
    }
    case TCase::Transparent: {
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(Inked(Painted(*field, ViewOf(field->FieldRect(), seed.Window, 0))));
        break;
    }
    default: break;
    }
}

TEST(TurnedSeeds, EverySeedOfTheKindsThatTurnIsListed)
{
    std::set<QString> listed;
    for (const TSeed& seed : Seeds)
        listed.insert(FuzzSeeds::TargetName(seed.Target) + QLatin1Char('/') + QString::fromLatin1(seed.Name));
    for (const TTarget target : {TTarget::TableFields, TTarget::FieldRecords, TTarget::FeldFlaeche}) {
        const QDir folder(QStringLiteral(TAFELWERK_TEST_DATA "/../../fuzz/corpus/") + FuzzSeeds::TargetName(target));
        const QStringList names = folder.entryList(QDir::Files);
        ASSERT_FALSE(names.isEmpty()) << folder.path().toStdString();
        for (const QString& name : names)
            if (ListedKind(target, name)) {
                EXPECT_TRUE(listed.count(FuzzSeeds::TargetName(target) + QLatin1Char('/') + name))
                    << name.toStdString() << " is missing from the table";
            }
    }
}

TEST(TurnedSeeds, TurnedPictureIsTheUprightPictureTurned)
{
    FuzzSeeds::TargetSheet sheet;
    for (const TSeed& seed : Seeds) {
        SCOPED_TRACE(seed.Name);
        auto field = FuzzSeeds::ReadSeed(seed.Target, seed.Name);
        if (seed.Case != TCase::Turns && seed.Case != TCase::FillsUpright) {
            ExpectLeftOutForItsReason(seed, field.get());
            continue;
        }
        ASSERT_NE(field, nullptr) << "the seed reads";
        ASSERT_TRUE(field->IsRotatable());
        if (seed.Case == TCase::FillsUpright) {
            EXPECT_FALSE(field->RotateWithField());
            field->SetRotateWithField(true);
        }
        field->SetAngle(0);
        const TGPRectF rect = field->FieldRect();
        const QImage upright = Painted(*field, ViewOf(rect, seed.Window, 0));
        ASSERT_TRUE(Inked(upright)) << "the window shows the field";
        for (const float degrees : Angles) {
            field->SetAngle(degrees);
            ASSERT_EQ(Centre(field->FieldRect()), Centre(rect)) << "the field turns about its centre";
            const TView view = ViewOf(rect, seed.Window, degrees);
            const QImage turned = Painted(*field, view);
            const TDifference d = Difference(TurnedPicture(upright, degrees), turned, rect, view, degrees);
            EXPECT_GT(d.Pixels, 500) << degrees << " degrees";
            EXPECT_LT(d.Mean, seed.Tolerance) << degrees << " degrees";
            // The measured differences, for choosing the tolerance again.
            if (qEnvironmentVariableIsSet("TAFELWERK_TURNED_SEEDS"))
                std::printf("%-40s %4.1f: %6.2f over %d pixels\n", seed.Name, double(degrees), d.Mean, d.Pixels);
        }
    }
}

} // namespace
