/*
 * Keeps a two-dimensional mapping in six floats, changes it in place and maps points through it.
 * Each step acts on the output of the mapping so far, so the order of calls matters: ScaleAt and
 * RotateAt shift their centre to the origin, apply the step and shift back. Factors and offsets
 * stay in float throughout; only the integer point forms round, once per point, at the end.
 * Nothing derived is cached, so a factor written directly or through GetRow counts from the next
 * call.
 */
#include "model/Transform.h"

#include <cmath>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "model/Angle.h"
#include "model/CoordinateRange.h"
#include "model/Rounding.h"

namespace {
const float kIdentity[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
}

IMPLEMENT_SERIAL_NAMED(CTransform, CObject, 0, "c41")

CTransform::CTransform() { SetIdentity(); }

// The base part starts afresh; only the six factors are copied, here and in the assignment.
CTransform::CTransform(const CTransform& other)
    : CObject(), m11(other.m11), m12(other.m12), m21(other.m21), m22(other.m22), dx(other.dx), dy(other.dy)
{}

CTransform& CTransform::operator=(const CTransform& other)
{
    m11 = other.m11;
    m12 = other.m12;
    m21 = other.m21;
    m22 = other.m22;
    dx = other.dx;
    dy = other.dy;
    return *this;
}

CTransform::~CTransform() = default;

void CTransform::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m11 << m12 << m21 << m22 << dx << dy;
        return;
    }
    // The values carry no tags, so this order is the format and must match the storing branch.
    ar >> m11 >> m12 >> m21 >> m22 >> dx >> dy;
    // No operation of the program makes an infinite or undefined factor; a
    // file that holds one is damaged. Large finite factors are allowed: the
    // points they map are rounded into the coordinate range.
    for (float value : {m11, m12, m21, m22, dx, dy}) {
        if (!std::isfinite(value))
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    }
}

CArchive& ArchiveReadTransform(CArchive& ar, CTransform*& pTransform)
{
    pTransform = static_cast<CTransform*>(ar.ReadObject(RUNTIME_CLASS(CTransform)));
    return ar;
}

void CTransform::SetIdentity()
{
    m11 = kIdentity[0];
    m12 = kIdentity[1];
    m21 = kIdentity[2];
    m22 = kIdentity[3];
    dx = kIdentity[4];
    dy = kIdentity[5];
}

// The row refers to the fields themselves: writing to it changes this transform, and it must not
// outlive it.
CTransformRow CTransform::GetRow(int nIndex)
{
    switch (nIndex) {
    case 0:
        return CTransformRow{m11, m12};
    case 1:
        return CTransformRow{m21, m22};
    default:
        return CTransformRow{dx, dy};
    }
}

void CTransform::Translate(int tx, int ty)
{
    dx += static_cast<float>(tx);
    dy += static_cast<float>(ty);
}

void CTransform::TranslateF(float tx, float ty)
{
    dx += tx;
    dy += ty;
}

void CTransform::Scale(float sx, float sy)
{
    if (sx == 1.0f && sy == 1.0f)
        return;
    // The offset is scaled with the factors because scaling follows the existing mapping: a dx of
    // 10 scaled by 2 becomes 20. m11, m21 and dx feed x and take sx; the other three feed y and
    // take sy.
    m11 *= sx;
    m21 *= sx;
    dx *= sx;
    m12 *= sy;
    m22 *= sy;
    dy *= sy;
}

void CTransform::ScaleAt(float sx, float sy, float cx, float cy)
{
    // Moving (cx, cy) to the origin first makes it the one point that scaling leaves in place.
    // With cx 10 and sx 2, x = 15 goes to 5, then 10, then 20, while x = 10 stays 10.
    TranslateF(-cx, -cy);
    Scale(sx, sy);
    TranslateF(cx, cy);
}

void CTransform::Rotate(int nAngle)
{
    float c;
    float s;
    // Quarter turns get exact factors; the cosine of a rounded 90 degrees is not quite zero and
    // would leave a slight slant. Angles are not reduced to one turn first, so 2700 takes the
    // computed branch although it equals -900.
    switch (nAngle) {
    case 0:
        c = 1.0f;
        s = 0.0f;
        break;
    case 900:
        c = 0.0f;
        s = 1.0f;
        break;
    case 1800:
        c = -1.0f;
        s = 0.0f;
        break;
    case -900:
        c = 0.0f;
        s = -1.0f;
        break;
    default: {
        const double radians = nAngle * 0.1 * kDegreesToRadians;
        c = static_cast<float>(std::cos(radians));
        s = static_cast<float>(std::sin(radians));
        break;
    }
    }
    // All six results are worked out before any is stored, since each pair needs both old values.
    // At 900 a point that mapped to (10, 0) now maps to (0, 10).
    const float n11 = c * m11 - s * m12;
    const float n12 = c * m12 + s * m11;
    const float n21 = c * m21 - s * m22;
    const float n22 = c * m22 + s * m21;
    const float ndx = c * dx - s * dy;
    const float ndy = c * dy + s * dx;
    m11 = n11;
    m12 = n12;
    m21 = n21;
    m22 = n22;
    dx = ndx;
    dy = ndy;
}

void CTransform::RotateAt(int nAngle, int cx, int cy, int width, int height)
{
    const float fcx = static_cast<float>(cx);
    const float fcy = static_cast<float>(cy);
    // A degenerate box has no aspect to normalise.
    if (width == height || width == 0 || height == 0) {
        TranslateF(-fcx, -fcy);
        Rotate(nAngle);
        TranslateF(fcx, fcy);
        return;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    if (width > height)
        sy = static_cast<float>(width) / static_cast<float>(height);
    else
        sx = static_cast<float>(height) / static_cast<float>(width);
    // Stretching the shorter side makes the box square, so a quarter turn maps the box onto
    // itself. For 200 x 100, sy is 2: the corner (100, 50) from the centre becomes (100, 100),
    // turns by 900 to (-100, 100) and shrinks back to (-100, 50). The shrinking must follow the
    // turn and undo exactly the first scale.
    TranslateF(-fcx, -fcy);
    Scale(sx, sy);
    Rotate(nAngle);
    Scale(1.0f / sx, 1.0f / sy);
    TranslateF(fcx, fcy);
}

void CTransform::Multiply(CTransform* pOut, const CTransform& other) const
{
    const CTransform& a = *this;
    const CTransform& b = other;
    // Built aside because pOut may be one of the operands, whose old factors are needed up to the
    // last line.
    CTransform result;
    result.m11 = b.m11 * a.m11 + b.m12 * a.m21;
    result.m12 = b.m11 * a.m12 + b.m12 * a.m22;
    result.m21 = b.m21 * a.m11 + b.m22 * a.m21;
    result.m22 = b.m21 * a.m12 + b.m22 * a.m22;
    result.dx = b.dx * a.m11 + b.dy * a.m21 + a.dx;
    result.dy = b.dx * a.m12 + b.dy * a.m22 + a.dy;
    *pOut = result;
}

void CTransform::TransformPointF(float* x, float* y) const
{
    // Both inputs are saved first: y needs the x from before the mapping.
    const float fx = *x;
    const float fy = *y;
    *x = fx * m11 + fy * m21 + dx;
    *y = fx * m12 + fy * m22 + dy;
}

POINT* CTransform::TransformPoint(POINT* pOut, int x, int y) const
{
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    TransformPointF(&fx, &fy);
    pOut->x = RoundToCoordinate(fx);
    pOut->y = RoundToCoordinate(fy);
    return pOut;
}

void CTransform::TransformPoints(POINT* pPoints, int nCount) const { TransformPointsTo(pPoints, pPoints, nCount); }

void CTransform::TransformPointsTo(const POINT* pSource, POINT* pTarget, int nCount) const
{
    if (!pSource || !pTarget)
        return;
    for (int i = 0; i < nCount; ++i) {
        POINT mapped;
        // The coordinates go in by value, so source and target may be the same array, as
        // TransformPoints has it.
        TransformPoint(&mapped, pSource[i].x, pSource[i].y);
        pTarget[i] = mapped;
    }
}

POINT* CTransform::InverseTransformPoint(POINT* pOut, int x, int y) const
{
    const float det = m11 * m22 - m21 * m12;
    // A determinant that overflowed or is undefined is treated like zero, so the division below
    // never gets one.
    if (det == 0.0f || !std::isfinite(det)) {
        pOut->x = x;
        pOut->y = y;
        return pOut;
    }
    // The offset was added last, so it comes off first; the 2 x 2 part is then inverted. With m11
    // = 2, m22 = 4, dx = 10 and the rest zero, (30, 8) becomes (20, 8), and dividing by the
    // determinant 8 gives (10, 2).
    const float X = static_cast<float>(x) - dx;
    const float Y = static_cast<float>(y) - dy;
    pOut->x = RoundToCoordinate((m22 * X - m21 * Y) / det);
    pOut->y = RoundToCoordinate((m11 * Y - m12 * X) / det);
    return pOut;
}

void CTransform::InverseTransformPoints(POINT* pPoints, int nCount) const
{
    if (!pPoints)
        return;
    for (int i = 0; i < nCount; ++i) {
        POINT mapped;
        InverseTransformPoint(&mapped, pPoints[i].x, pPoints[i].y);
        pPoints[i] = mapped;
    }
}
