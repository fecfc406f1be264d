// The tools that change the view (zoom by clicks or by a rectangle, pan by
// dragging), the zoom steps the zoom commands share, and the placement of a
// symbol template by a click or in a dragged rectangle.
#include <algorithm>

#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "resources/resource.h"

// ---- Zoom steps ----

int CDiagramController::GetNextZoomStep(int nIn)
{
    if (m_zoomLadder.empty())
        return 100;
    const int z = m_pViewport ? m_pViewport->GetZoom().cx : 100;
    const int n = static_cast<int>(m_zoomLadder.size());
    if (nIn) {
        for (int j = 0; j < n; ++j) {
            if (m_zoomLadder[j] >= z)
                return m_zoomLadder[std::min(j + 1, n - 1)];
        }
        return m_zoomLadder[n - 1];
    }
    for (int k = n - 1; k >= 0; --k) {
        if (m_zoomLadder[k] <= z)
            return m_zoomLadder[std::max(k - 1, 0)];
    }
    return m_zoomLadder[0];
}

void CDiagramController::SetZoomPercent(int nPercent)
{
    if (!m_pViewport)
        return;
    const POINT before = m_pViewport->GetScrollRangeOrigin();
    m_pViewport->SetZoom(nPercent, nPercent);
    if (m_selection.GetSize() == 0) {
        // The logical point at the top-left corner stays there; only a
        // moved start of the scroll range moves the view.
        const POINT after = m_pViewport->GetScrollRangeOrigin();
        m_pViewport->ScrollTo(after.x - before.x, after.y - before.y);
    } else {
        m_pViewport->ScrollToComponents(m_selection.GetList());
    }
    RefreshTextEditor();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}

// ---- Symbol placement ----

void CDiagramController::SetTemplate(CComponent* pTemplate) { m_pTemplate = CRefPtr<CComponent>(pTemplate); }
