// The commands that change where components stand and how large they are:
// moving by an offset, rotating about their centres, scaling and flipping,
// aligning with the dominant (last) component, giving them one width or
// height, and spacing them evenly. The diagram's editing operations compute
// the geometry; the commands keep what their undo needs.
#pragma once

#include <unordered_map>
#include <utility>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/GeometrySnapshotMap.h"
#include "document/MacroCommand.h"

// Listeners of a move, rotation or scale redraw the symbols connected to the
// components as well, since their connectors follow.
void AppendWithConnectedSymbols(CComponentList* pComponents, CComponentList* pList);

class CMoveCommand : public CDiagramCommand {
public:
    explicit CMoveCommand(IDiagramModel* pReceiver);
    int GetTypeID() override { return CMDTYPE_MOVE; }
    // The offset is first kept inside the page; what is left of it stays in
    // the command, so that the inverse and a redo move by exactly that.
    [[nodiscard]] int Execute() override;
    // Moves back by the offset, unconstrained: it returns to where the
    // constrained move started, inside the page or not.
    CDiagramCommand* CreateInverse() override;
    void AppendComponentsTo(CComponentList* pList) override;
    virtual CDiagramCommand* Clone();

    void SetOffset(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
    }
    int GetDx() const { return m_dx; }
    int GetDy() const { return m_dy; }

private:
    int m_dx = 0;
    int m_dy = 0;
    bool m_bKeepInPage = true;
};

class CRotateCommand : public CDiagramCommand {
public:
    explicit CRotateCommand(IDiagramModel* pReceiver);
    int GetTypeID() override { return CMDTYPE_ROTATE; }
    // Notes each component's centre and geometry, then rotates each about
    // its own centre.
    [[nodiscard]] int Execute() override;
    // Puts back the geometry from before the rotation: turning back by the
    // opposite angle would leave the floats of the transform a little off
    // for most angles. A component added since is turned back about the
    // centre it had then, or else its present one.
    [[nodiscard]] int Undo() override;
    void AppendComponentsTo(CComponentList* pList) override;
    void RemoveComponent(CComponent* pComponent) override;
    virtual CDiagramCommand* Clone();

    // Tenths of a degree.
    void SetAngle(int nAngle) { m_nAngle = nAngle; }
    int GetAngle() const { return m_nAngle; }
    // Kept only when both are positive.
    void SetAspect(int nWidth, int nHeight);

private:
    int m_nAngle = 0;
    int m_nAspectWidth = 1;
    int m_nAspectHeight = 1;
    std::unordered_map<CComponent*, std::pair<float, float>> m_centres;
    // Held by the command's own component list already.
    CGeometrySnapshotMap m_snapshots{false};
};

class CScaleCommand : public CDiagramCommand {
public:
    explicit CScaleCommand(IDiagramModel* pReceiver);
    int GetTypeID() override { return CMDTYPE_SCALE; }
    // Saves the components' geometry, then scales them.
    [[nodiscard]] int Execute() override;
    // Puts back the geometry saved by the last execution. Reciprocal factors
    // would be wrong where a component kept its proportions and cannot
    // undo a factor of 0.
    [[nodiscard]] int Undo() override;
    // A scale by the reciprocal factors about the mirrored handle (a flip
    // flips back); null when a factor is 0, which no scale reverses.
    CDiagramCommand* CreateInverse() override;
    void AppendComponentsTo(CComponentList* pList) override;
    void RemoveComponent(CComponent* pComponent) override;
    virtual CDiagramCommand* Clone();

    void SetFactors(float sx, float sy)
    {
        m_sx = sx;
        m_sy = sy;
    }
    float GetScaleX() const { return m_sx; }
    float GetScaleY() const { return m_sy; }
    void SetHandle(int nHandle) { m_nHandle = nHandle; }
    int GetHandle() const { return m_nHandle; }

private:
    float m_sx = 1.0f;
    float m_sy = 1.0f;
    int m_nHandle = 8;
    // Held by the command's own component list already.
    CGeometrySnapshotMap m_snapshots{false};
};

// One move sub-command per component, the i-th for the i-th component; each
// execution computes their offsets afresh from the dominant component.
class CAlignCommand : public CMacroCommand {
public:
    explicit CAlignCommand(IDiagramModel* pReceiver);
    int GetTypeID() override { return CMDTYPE_ALIGN; }
    [[nodiscard]] int Execute() override;
    void AddComponent(CComponent* pComponent) override;
    bool AddsComponentsPlainly() const override { return false; }
    void RemoveComponent(CComponent* pComponent) override;

    // 0 tops, 1 vertical centres, 2 bottoms, 3 left edges, 4 horizontal
    // centres, 5 right edges.
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }

private:
    int m_nMode = 3;
};

// The geometry of each component is saved when it is added and kept for the
// command's life; undo always returns to it.
class CSnapshotCommand : public CDiagramCommand {
public:
    explicit CSnapshotCommand(IDiagramModel* pReceiver);
    [[nodiscard]] int Undo() override;
    void AddComponent(CComponent* pComponent) override;
    bool AddsComponentsPlainly() const override { return false; }
    void RemoveComponent(CComponent* pComponent) override;

protected:
    // Clones share the snapshots taken for the original.
    void CopySnapshotsTo(CSnapshotCommand* pClone) const;

    CGeometrySnapshotMap m_snapshots{true};
};

class CSameSizeCommand : public CSnapshotCommand {
public:
    enum { Unchanged = -1 };
    explicit CSameSizeCommand(IDiagramModel* pReceiver) : CSnapshotCommand(pReceiver) {}
    int GetTypeID() override { return CMDTYPE_SAME_SIZE; }
    [[nodiscard]] int Execute() override;
    virtual CDiagramCommand* Clone();

    void SetWidth(int nWidth) { m_nWidth = nWidth; }
    void SetHeight(int nHeight) { m_nHeight = nHeight; }
    // The handle that moves; the opposite one stays.
    void SetHandle(int nHandle) { m_nHandle = nHandle; }

private:
    int m_nWidth = Unchanged;
    int m_nHeight = Unchanged;
    int m_nHandle = 0;
};

class CSpaceEvenlyCommand : public CSnapshotCommand {
public:
    enum { ModeNone = 0, ModeFixedGap = 1, ModeEven = 2 };
    explicit CSpaceEvenlyCommand(IDiagramModel* pReceiver) : CSnapshotCommand(pReceiver) {}
    int GetTypeID() override { return CMDTYPE_SPACE_EVENLY; }
    [[nodiscard]] int Execute() override;
    virtual CDiagramCommand* Clone();

    void SetHorizontal(int nMode, int nGap = 0)
    {
        m_nHorzMode = nMode;
        m_nHorzGap = nGap;
    }
    void SetVertical(int nMode, int nGap = 0)
    {
        m_nVertMode = nMode;
        m_nVertGap = nGap;
    }

private:
    int m_nHorzMode = ModeNone;
    int m_nVertMode = ModeNone;
    int m_nHorzGap = 0;
    int m_nVertGap = 0;
};
