/*
 * Links a symbol to another document by path and title. FindOpenDocument, which compares titles
 * within the document template, is what the setters and OpenLink rest on: it decides whether they
 * act on an open document or only on the stored strings and the file. Without a template nothing
 * is found or opened.
 */
#include "shapes/HyperlinkSymbol.h"

#include <mbstring.h>

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/View.h"

IMPLEMENT_SERIAL_NAMED(CHyperlinkSymbol, CLinkSymbol, 1 | VERSIONABLE_SCHEMA, "c1d")
IMPLEMENT_COMPONENT_DESCRIPTORS(CHyperlinkSymbol, CLinkSymbol::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kHyperlinkSchema = 1;
// The longest file title that a path lends the link.
const UINT kTitleBufferSize = 256;

} // namespace

CHyperlinkSymbol::CHyperlinkSymbol(CDocTemplate* pTemplate) : m_pDocTemplate(pTemplate) { DescribeClassProperties(); }

CHyperlinkSymbol::CHyperlinkSymbol(const CHyperlinkSymbol& other) : CLinkSymbol(other) { DescribeClassProperties(); }

CHyperlinkSymbol::~CHyperlinkSymbol() = default;

CComponent* CHyperlinkSymbol::Clone() const { return new CHyperlinkSymbol(*this); }

void CHyperlinkSymbol::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kHyperlinkSchema << m_strPath << m_strTitle;
    } else {
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
        // Path and title are read in the order they were written, ahead of the base part.
        ar >> m_strPath >> m_strTitle;
    }
    CLinkSymbol::Serialize(ar);
}

CDocTemplate* CHyperlinkSymbol::GetDocTemplate() { return m_pDocTemplate; }
void CHyperlinkSymbol::SetDocTemplate(CDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

CDocument* CHyperlinkSymbol::FindOpenDocument()
{
    if (!m_pDocTemplate || m_strTitle.IsEmpty())
        return nullptr;
    POSITION position = m_pDocTemplate->GetFirstDocPosition();
    while (position) {
        // GetNextDoc moves the position on and sets it to null after the last document, which ends
        // the loop.
        CDocument* pDocument = m_pDocTemplate->GetNextDoc(position);
        if (pDocument && _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(pDocument->GetTitle())),
                                 reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(m_strTitle))) == 0)
            return pDocument;
    }
    return nullptr;
}

void CHyperlinkSymbol::SetTitle(LPCSTR lpszTitle)
{
    // Stored before the search, so the document looked for is one already open under the new
    // title, not the old one.
    m_strTitle = lpszTitle;
    if (CDocument* pDocument = FindOpenDocument())
        pDocument->SetTitle(m_strTitle);
}

void CHyperlinkSymbol::SetPath(LPCSTR lpszPath)
{
    // The search uses the old title and so must run before the title changes. SetPathName gives
    // the document a new title, which is why it is read back afterwards.
    if (CDocument* pDocument = FindOpenDocument()) {
        pDocument->SetPathName(lpszPath, TRUE);
        m_strPath = lpszPath;
        m_strTitle = pDocument->GetTitle();
        return;
    }
    m_strPath = lpszPath;
    char szTitle[kTitleBufferSize];
    // A result of 0 means success; otherwise the old title stays beside the new path.
    if (AfxGetFileTitle(lpszPath, szTitle, kTitleBufferSize) == 0)
        SetTitle(szTitle);
}

BOOL CHyperlinkSymbol::OpenLink()
{
    if (!m_pDocTemplate)
        return FALSE;
    if (CDocument* pDocument = FindOpenDocument()) {
        POSITION position = pDocument->GetFirstViewPosition();
        CView* pView = position ? pDocument->GetNextView(position) : nullptr;
        // An open document without a view makes the call fail; the file is not opened a second
        // time.
        if (!pView)
            return FALSE;
        // The view's parent is the document's child frame.
        ::BringWindowToTop(::GetParent(pView->GetSafeHwnd()));
        pView->SetFocus();
        return TRUE;
    }
    CDocument* pOpened = m_pDocTemplate->OpenDocumentFile(m_strPath, TRUE);
    if (!pOpened)
        return FALSE;
    // Link and document end up with the same title, so the next call finds the document open.
    if (m_strTitle.IsEmpty())
        m_strTitle = pOpened->GetTitle();
    else
        pOpened->SetTitle(m_strTitle);
    return TRUE;
}
