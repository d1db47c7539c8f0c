#pragma once
// 3 x 2 affine matrix for row vectors: x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
// Operations combine with the present matrix before it (prepend, the default: the new
// operation is applied to points first) or after it (append). Angles are degrees; a positive
// angle turns clockwise in the y-down coordinates of drawing.
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <QTransform>

#include <memory>

class TGPMatrix : public TGPObject {
public:
    TGPMatrix();
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
    // Maps the rectangle onto the parallelogram of three points: top-left, top-right,
    // bottom-left. An empty rectangle gives the identity and status InvalidParameter.
    TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg);
    explicit TGPMatrix(const QTransform& transform);

    std::unique_ptr<TGPMatrix> Clone() const;

    // Elements in the order M11, M12, M21, M22, Dx, Dy.
    TStatus GetElements(float* m) const;
    TStatus SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float OffsetX() const;
    float OffsetY() const;

    TStatus Reset();
    TStatus Multiply(const TGPMatrix& matrix, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus Translate(float offsetX, float offsetY, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus Scale(float scaleX, float scaleY, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus Rotate(float angle, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus RotateAt(float angle, const TGPPointF& center, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus Shear(float shearX, float shearY, TMatrixOrder order = TMatrixOrder::Prepend);
    // Fails with InvalidParameter and leaves the matrix unchanged when it is singular.
    TStatus Invert();

    TStatus TransformPoints(TGPPointF* points, int count = 1) const;
    TStatus TransformPoints(TGPPoint* points, int count = 1) const;
    TStatus TransformVectors(TGPPointF* points, int count = 1) const;

    bool IsInvertible() const;
    bool IsIdentity() const;
    bool Equals(const TGPMatrix& matrix) const;

    const QTransform& ToQTransform() const { return FTransform; }
    void SetQTransform(const QTransform& transform) { FTransform = transform; }

private:
    TStatus Combine(const QTransform& op, TMatrixOrder order);
    QTransform FTransform;
};
