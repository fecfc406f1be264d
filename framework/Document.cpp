#include "framework/Document.h"

#include <commdlg.h>

#include <algorithm>

#include "framework/DocTemplate.h"
#include "framework/View.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

namespace {

// Positions of the view list are its indexes plus one, so that null ends it.
POSITION IndexToPosition(size_t nIndex) { return reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nIndex) + 1); }
size_t PositionToIndex(POSITION position) { return static_cast<size_t>(reinterpret_cast<ULONG_PTR>(position)) - 1; }

} // namespace

CDocument::~CDocument()
{
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName;
    char szTitle[_MAX_PATH];
    if (AfxGetFileTitle(lpszPathName, szTitle, _MAX_PATH) == 0)
        SetTitle(szTitle);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this)
        return;
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const { return m_views.empty() ? nullptr : IndexToPosition(0); }

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    const size_t nIndex = PositionToIndex(rPosition);
    if (nIndex >= m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = nIndex + 1 < m_views.size() ? IndexToPosition(nIndex + 1) : nullptr;
    return m_views[nIndex];
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

UINT AfxGetFileTitle(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax)
{
    if (!lpszPathName || !lpszTitle || nMax == 0 || nMax > 0xFFFF)
        return static_cast<UINT>(-1);
    // GetFileTitle answers 0 once the title is copied, the size it needs when
    // the buffer is too small and a negative value for a path it refuses.
    const short nResult = ::GetFileTitleA(lpszPathName, lpszTitle, static_cast<WORD>(nMax));
    if (nResult == 0)
        return 0;
    lpszTitle[0] = '\0';
    return static_cast<UINT>(static_cast<int>(nResult));
}
