// The commands that edit vertex shapes point by point: inserting a vertex,
// removing one, moving one with the shape's own constraint (a rectangle stays
// a rectangle) and moving one freely (a control handle). Each addresses the
// vertex by its index in every component's vertex list; a connector's is
// that of its path.
#pragma once

#include <unordered_map>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/GeometrySnapshotMap.h"

class CInsertPointCommand : public CDiagramCommand {
public:
    explicit CInsertPointCommand(IDiagramModel* pReceiver);
    int GetTypeID() override { return CMDTYPE_INSERT_POINT; }
    [[nodiscard]] int Execute() override;
    // Removes the vertex at the same index.
    CDiagramCommand* CreateInverse() override;
    virtual CDiagramCommand* Clone();

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    // In the diagram's logical coordinates.
    void SetPoint(POINT point) { m_point = point; }

private:
    int m_nIndex = 0;
    POINT m_point = {0, 0};
};

class CRemovePointCommand : public CDiagramCommand {
public:
    explicit CRemovePointCommand(IDiagramModel* pReceiver);
    int GetTypeID() override { return CMDTYPE_REMOVE_POINT; }
    // Saves the vertex of each component, then removes it. Only a vertex
    // that really went is kept for the undo.
    [[nodiscard]] int Execute() override;
    // Puts each removed vertex back where it was.
    [[nodiscard]] int Undo() override;
    void RemoveComponent(CComponent* pComponent) override;
    virtual CDiagramCommand* Clone();

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }

private:
    int m_nIndex = 0;
    std::unordered_map<CComponent*, POINT> m_removed;
};

// A vertex moved by an offset through the shape's own vertex move, or
// (bFree) through its free move; the inverse moves it back the same way.
class CMovePointCommand : public CDiagramCommand {
public:
    // Saves the components' geometry, then moves the vertex.
    [[nodiscard]] int Execute() override;
    // Puts back the geometry the last execution saved: moving back by the
    // offset would land a unit off in a turned shape, or elsewhere where the
    // shape's constraint bent the move.
    [[nodiscard]] int Undo() override;
    CDiagramCommand* CreateInverse() override;
    void RemoveComponent(CComponent* pComponent) override;
    virtual CDiagramCommand* Clone();

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    void SetOffset(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
    }

protected:
    CMovePointCommand(IDiagramModel* pReceiver, bool bFree);
    // A new command of the same class on the same receiver.
    virtual CMovePointCommand* NewOfSameClass() = 0;

private:
    bool m_bFree;
    int m_nIndex = 0;
    int m_dx = 0;
    int m_dy = 0;
    // Held by the command's own component list already.
    CGeometrySnapshotMap m_snapshots{false};
};

class CEditPointsCommand : public CMovePointCommand {
public:
    explicit CEditPointsCommand(IDiagramModel* pReceiver) : CMovePointCommand(pReceiver, false) {}
    int GetTypeID() override { return CMDTYPE_EDIT_POINTS; }

protected:
    CMovePointCommand* NewOfSameClass() override { return new CEditPointsCommand(m_pReceiver); }
};

class CComponentEditCommand : public CMovePointCommand {
public:
    explicit CComponentEditCommand(IDiagramModel* pReceiver) : CMovePointCommand(pReceiver, true) {}
    int GetTypeID() override { return CMDTYPE_COMPONENT_EDIT; }

protected:
    CMovePointCommand* NewOfSameClass() override { return new CComponentEditCommand(m_pReceiver); }
};
