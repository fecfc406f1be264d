// A saved frame rectangle, transform and (for vertex shapes) points of a
// component, so that its geometry can be put back: every step of a drag
// starts again from it, and undoable commands store it.
#pragma once

#include <memory>
#include <vector>

#include "framework/Object.h"
#include "model/Transform.h"

class CComponent;

class CGeometrySnapshot : public CObject {
    DECLARE_SERIAL(CGeometrySnapshot)
public:
    // Takes the frame rectangle and a copy of the transform of the component;
    // with null, an empty rectangle and no transform.
    explicit CGeometrySnapshot(CComponent* pComponent = nullptr);
    ~CGeometrySnapshot() override;

    void Serialize(CArchive& ar) override;
    // The component's RestoreGeometry with this snapshot; 0 for null.
    virtual BOOL RestoreTo(CComponent* pComponent);

    const RECT& GetRect() const { return m_rcFrame; }
    void SetRect(const RECT& rect) { m_rcFrame = rect; }
    const CTransform* GetTransform() const { return m_pTransform.get(); }
    // Keeps a copy of the transform, or none.
    void SetTransform(const CTransform* pTransform);
    const POINT* GetPoints() const { return m_points.empty() ? nullptr : m_points.data(); }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // Copies the points; a count of 0 or less, or no array, leaves none.
    void SetPoints(const POINT* pPoints, int nCount);

private:
    RECT m_rcFrame = {0, 0, 0, 0};
    std::unique_ptr<CTransform> m_pTransform;
    std::vector<POINT> m_points;
};
