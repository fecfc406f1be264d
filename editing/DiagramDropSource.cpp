/*
 * Chooses the cursor shown while diagram components are dragged, and keeps a file-wide pointer to
 * the running drag record: each record puts itself there when built and restores its predecessor
 * when destroyed.
 */
#include "editing/DiagramDropSource.h"

#include <algorithm>

#include "framework/Resource.h"
#include "resources/res_app.h"

namespace {

CDiagramDrag* g_pCurrentDrag = nullptr;

} // namespace

SCODE CDiagramDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    // The scroll bit can accompany copy or move; left in, neither comparison below would match.
    const DROPEFFECT effect = dropEffect & ~DROPEFFECT_SCROLL;
    const UINT nCursor = effect == DROPEFFECT_MOVE ? IDC_MOVE_DRAG : effect == DROPEFFECT_COPY ? IDC_COPY_DRAG : 0;
    HCURSOR hCursor = nCursor != 0 ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nCursor)) : nullptr;
    if (hCursor == nullptr)
        return DRAGDROP_S_USEDEFAULTCURSORS;
    ::SetCursor(hCursor);
    return S_OK;
}

CDiagramDrag::CDiagramDrag(CDiagramModel* pSource) : m_pSource(pSource), m_pPrevious(g_pCurrentDrag)
{
    g_pCurrentDrag = this;
}

CDiagramDrag::~CDiagramDrag() { g_pCurrentDrag = m_pPrevious; }

CDiagramDrag* CDiagramDrag::GetCurrent() { return g_pCurrentDrag; }

BOOL CDiagramDrag::IsConfirmed(int nId) const
{
    return std::find(m_confirmed.begin(), m_confirmed.end(), nId) != m_confirmed.end();
}
