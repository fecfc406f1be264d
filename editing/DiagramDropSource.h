// CDiagramDropSource: the source side of a drag of diagram components; it
// only chooses the cursors. CDiagramDrag: the record of the drag that runs
// now, through which a drop target of this program tells the source what it
// took.
#pragma once

#include <vector>

#include "framework/OleDropSource.h"

class CDiagramModel;

class CDiagramDropSource : public COleDropSource {
public:
    CDiagramDropSource() = default;
    // The move cursor (3024) and the copy cursor (3025) of the program's
    // resources; the system's own for any other effect or a cursor that is
    // not there.
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
};

// One drag of a diagram's components, current from construction to
// destruction (the drag loop is modal: one drag at a time). The drop target
// that takes the data confirms the ids of the components it inserted; the
// source deletes only confirmed components after a move.
class CDiagramDrag {
public:
    explicit CDiagramDrag(CDiagramModel* pSource);
    ~CDiagramDrag();
    CDiagramDrag(const CDiagramDrag&) = delete;
    CDiagramDrag& operator=(const CDiagramDrag&) = delete;

    // The drag that runs now, or null.
    static CDiagramDrag* GetCurrent();

    CDiagramModel* GetSource() const { return m_pSource; }
    // The drop landed in the source diagram itself, which moved the
    // components there.
    BOOL IsDroppedOnSource() const { return m_bDroppedOnSource; }
    void SetDroppedOnSource(BOOL bDropped) { m_bDroppedOnSource = bDropped; }
    void Confirm(int nId) { m_confirmed.push_back(nId); }
    BOOL IsConfirmed(int nId) const;

private:
    CDiagramModel* m_pSource;
    CDiagramDrag* m_pPrevious;
    BOOL m_bDroppedOnSource = FALSE;
    std::vector<int> m_confirmed;
};
