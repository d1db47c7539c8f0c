/*
 * Keeps an affine transform in a QTransform and changes, reads or applies it, reporting the
 * outcome as a status. Translate, Scale, Rotate, RotateAt, Shear and Multiply each build an
 * operation and hand it to Combine, where the order argument picks the side of the product.
 * Arithmetic runs in the doubles of QTransform; floats appear only at the interface. Even const
 * methods such as GetElements and TransformPoints overwrite the last status, while the plain
 * queries leave it alone.
 */
#include "platform/gdiplus/GpMatrix.h"

#include <cmath>

TGPMatrix::TGPMatrix() = default;

TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : FTransform(m11, m12, m21, m22, dx, dy)
{
}

TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg)
{
    // Either side of zero would be divided by below. Returning here leaves FTransform at its
    // default, the identity.
    if (!dstplg || rect.Width == 0 || rect.Height == 0) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    // Unit square to the parallelogram, after the rectangle to the unit square.
    const double ax = dstplg[1].X - dstplg[0].X, ay = dstplg[1].Y - dstplg[0].Y;
    const double bx = dstplg[2].X - dstplg[0].X, by = dstplg[2].Y - dstplg[0].Y;
    const QTransform toUnit =
        QTransform::fromTranslate(-rect.X, -rect.Y) * QTransform::fromScale(1.0 / rect.Width, 1.0 / rect.Height);
    // The edge vectors are the matrix rows, so (1,0) lands on the second point and (0,1) on the
    // third. With rect (10,20,100,50) and points (0,0), (200,0), (0,100), the corner (110,20)
    // becomes (1,0), then (200,0).
    const QTransform fromUnit(ax, ay, bx, by, dstplg[0].X, dstplg[0].Y);
    FTransform = toUnit * fromUnit;
}

TGPMatrix::TGPMatrix(const QTransform& transform) : FTransform(transform)
{
}

std::unique_ptr<TGPMatrix> TGPMatrix::Clone() const
{
    // Only the transform is carried over; the copy starts with status Ok.
    return std::make_unique<TGPMatrix>(FTransform);
}

TStatus TGPMatrix::GetElements(float* m) const
{
    if (!m)
        return SetStatus(TStatus::InvalidParameter);
    m[0] = float(FTransform.m11());
    m[1] = float(FTransform.m12());
    m[2] = float(FTransform.m21());
    m[3] = float(FTransform.m22());
    m[4] = float(FTransform.dx());
    m[5] = float(FTransform.dy());
    return SetStatus(TStatus::Ok);
}

TStatus TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy)
{
    // All nine elements are written, so a projective part brought in through SetQTransform is
    // cleared as well.
    FTransform.setMatrix(m11, m12, 0, m21, m22, 0, dx, dy, 1);
    return SetStatus(TStatus::Ok);
}

float TGPMatrix::OffsetX() const
{
    return float(FTransform.dx());
}
float TGPMatrix::OffsetY() const
{
    return float(FTransform.dy());
}

TStatus TGPMatrix::Reset()
{
    FTransform.reset();
    return SetStatus(TStatus::Ok);
}

// Shows its effect on a matrix that scales by 2 when Translate(10,0) is combined: prepended, (1,0)
// goes to (11,0) and then (22,0); appended, it goes to (2,0) and then (12,0).
TStatus TGPMatrix::Combine(const QTransform& op, TMatrixOrder order)
{
    // Qt's product a * b applies a first.
    FTransform = order == TMatrixOrder::Prepend ? op * FTransform : FTransform * op;
    return SetStatus(TStatus::Ok);
}

TStatus TGPMatrix::Multiply(const TGPMatrix& matrix, TMatrixOrder order)
{
    return Combine(matrix.FTransform, order);
}

TStatus TGPMatrix::Translate(float offsetX, float offsetY, TMatrixOrder order)
{
    return Combine(QTransform::fromTranslate(offsetX, offsetY), order);
}

TStatus TGPMatrix::Scale(float scaleX, float scaleY, TMatrixOrder order)
{
    return Combine(QTransform::fromScale(scaleX, scaleY), order);
}

TStatus TGPMatrix::Rotate(float angle, TMatrixOrder order)
{
    const double a = double(angle) * M_PI / 180.0;
    double c = std::cos(a), s = std::sin(a);
    // Exact quarter turns stay exact.
    if (std::fmod(double(angle), 90.0) == 0) {
        // The cosine of the double nearest to 90 degrees is about 6e-17, not 0; rounding gives 0
        // and 1 exactly, so axis-aligned shapes stay aligned.
        c = std::round(c);
        s = std::round(s);
    }
    return Combine(QTransform(c, s, -s, c, 0, 0), order);
}

TStatus TGPMatrix::RotateAt(float angle, const TGPPointF& center, TMatrixOrder order)
{
    // Built apart with Append, so that order applies to the whole turn and not to its three steps.
    // By 90 degrees about (10,10), (20,10) goes to (10,0), (0,10) and finally (10,20).
    TGPMatrix r;
    r.Translate(-center.X, -center.Y, TMatrixOrder::Append);
    r.Rotate(angle, TMatrixOrder::Append);
    r.Translate(center.X, center.Y, TMatrixOrder::Append);
    return Combine(r.FTransform, order);
}

TStatus TGPMatrix::Shear(float shearX, float shearY, TMatrixOrder order)
{
    return Combine(QTransform(1, shearY, shearX, 1, 0, 0), order);
}

TStatus TGPMatrix::Invert()
{
    bool ok = false;
    const QTransform inv = FTransform.inverted(&ok);
    // FTransform is still the old matrix here, so IsInvertible tests the source, and a refusal
    // leaves it untouched.
    if (!ok || !IsInvertible())
        return SetStatus(TStatus::InvalidParameter);
    FTransform = inv;
    return SetStatus(TStatus::Ok);
}

TStatus TGPMatrix::TransformPoints(TGPPointF* points, int count) const
{
    // A count of 0 succeeds, but a null pointer is refused even then.
    if (!points || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    for (int i = 0; i < count; ++i)
        points[i] = FromQPointF(FTransform.map(ToQPointF(points[i])));
    return SetStatus(TStatus::Ok);
}

TStatus TGPMatrix::TransformPoints(TGPPoint* points, int count) const
{
    if (!points || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    for (int i = 0; i < count; ++i) {
        const QPointF p = FTransform.map(QPointF(points[i].X, points[i].Y));
        points[i] = TGPPoint{GpRound(p.x()), GpRound(p.y())};
    }
    return SetStatus(TStatus::Ok);
}

TStatus TGPMatrix::TransformVectors(TGPPointF* points, int count) const
{
    if (!points || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    for (int i = 0; i < count; ++i) {
        // Dx and Dy are left out because a vector has no position: under scale 2 with offset
        // (10,10), (3,4) becomes (6,8), where a point would become (16,18).
        const double x = points[i].X, y = points[i].Y;
        points[i] = TGPPointF{float(FTransform.m11() * x + FTransform.m21() * y),
                              float(FTransform.m12() * x + FTransform.m22() * y)};
    }
    return SetStatus(TStatus::Ok);
}

bool TGPMatrix::IsInvertible() const
{
    // The bound is absolute: a scale of 1e-7 both ways has determinant 1e-14 and counts as
    // singular.
    const double det = FTransform.m11() * FTransform.m22() - FTransform.m12() * FTransform.m21();
    return std::isfinite(det) && std::abs(det) > 1e-12;
}

bool TGPMatrix::IsIdentity() const
{
    return FTransform.isIdentity();
}

bool TGPMatrix::Equals(const TGPMatrix& matrix) const
{
    return FTransform == matrix.FTransform;
}
