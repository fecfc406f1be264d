// The engine's two-dimensional affine transform. A point (x, y) maps to
// x' = x*m11 + y*m21 + dx and y' = x*m12 + y*m22 + dy. Every change composes
// after the existing mapping: a point is first mapped by the old transform and
// then by the new step. Angles are whole tenths of a degree.
#pragma once

#include <windows.h>

#include "framework/Object.h"

// One row of the matrix: (m11, m12), (m21, m22) or (dx, dy).
struct CTransformRow {
    float& first;
    float& second;
};

class CTransform : public CObject {
    DECLARE_SERIAL(CTransform)
public:
    CTransform();
    CTransform(const CTransform& other);
    CTransform& operator=(const CTransform& other);
    ~CTransform() override;

    // The six floats m11, m12, m21, m22, dx, dy; nothing else. A factor that
    // is infinite or not a number ends loading in the archive's exception.
    void Serialize(CArchive& ar) override;

    void SetIdentity();
    // Row 0, 1 or 2 (any other index gives row 2).
    CTransformRow GetRow(int nIndex);

    void Translate(int tx, int ty);
    void TranslateF(float tx, float ty);
    void Scale(float sx, float sy);
    void ScaleAt(float sx, float sy, float cx, float cy);
    void Rotate(int nAngle);
    // Turns about (cx, cy) in a frame where the width x height box is square.
    void RotateAt(int nAngle, int cx, int cy, int width, int height);
    // *pOut := the mapping that applies other first and this second; pOut
    // may be this or &other.
    void Multiply(CTransform* pOut, const CTransform& other) const;

    void TransformPointF(float* x, float* y) const;
    // The integer forms round half away from zero into the coordinate range
    // (model/CoordinateRange.h), whatever the factors.
    POINT* TransformPoint(POINT* pOut, int x, int y) const;
    void TransformPoints(POINT* pPoints, int nCount) const;
    void TransformPointsTo(const POINT* pSource, POINT* pTarget, int nCount) const;
    // Without an inverse (a zero determinant) the point comes back unchanged.
    POINT* InverseTransformPoint(POINT* pOut, int x, int y) const;
    void InverseTransformPoints(POINT* pPoints, int nCount) const;

    float m11;
    float m12;
    float m21;
    float m22;
    float dx;
    float dy;
};

// Reads a transform written by WriteObject (null for none).
CArchive& ArchiveReadTransform(CArchive& ar, CTransform*& pTransform);
