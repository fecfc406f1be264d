// CTrackedComponent: one component of an interactive drag with the geometry
// it had when the button went down. Every step of the drag puts that
// geometry back first and applies the whole offset, angle, scaling or vertex
// move again, so successive mouse moves never add up.
#pragma once

#include <memory>

#include "framework/Object.h"

class CComponent;
class CGeometrySnapshot;

class CTrackedComponent : public CObject {
    DECLARE_SERIAL(CTrackedComponent)
public:
    explicit CTrackedComponent(CComponent* pComponent = nullptr);
    CTrackedComponent(const CTrackedComponent&) = delete;
    CTrackedComponent& operator=(const CTrackedComponent&) = delete;
    ~CTrackedComponent() override;

    // The component, then its snapshot, as objects.
    void Serialize(CArchive& ar) override;

    // ---- The tracked operations, in table order ----
    // Nothing without a component; the component's constraint may adjust
    // the offset.
    virtual void MoveBy(int dx, int dy);
    // About the anchor of the saved frame for the handle code.
    virtual void Rotate(int nAngle, int nHandle, int width, int height);
    virtual void Scale(float sx, float sy, int nHandle);
    // The codes of the vertex interface: 0 done, 1 zero width, 2 zero
    // height, 3 refused (also without a component or a vertex interface).
    virtual int MoveVertex(int nIndex, int dx, int dy);
    // The move of a control handle: the component is marked as tracked
    // during it, so that it measures from the values at the drag's start.
    virtual int MoveVertexFree(int nIndex, int dx, int dy);

    // Takes a reference on the component and saves its geometry; the same
    // component again changes nothing.
    void SetComponent(CComponent* pComponent);
    CComponent* GetComponent() const { return m_pComponent; }
    CGeometrySnapshot* GetSnapshot() const { return m_pSnapshot.get(); }

private:
    // Puts the saved geometry back; false when there is nothing to track.
    BOOL Restore();
    template <class FMove>
    int MoveVertexWith(FMove move);
    void ReleaseComponent();

    CComponent* m_pComponent = nullptr; // one reference held
    std::unique_ptr<CGeometrySnapshot> m_pSnapshot;
};
