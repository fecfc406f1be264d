/*
 * Copies toolbar button objects without knowing their concrete class: Clone creates the object
 * through its run-time class and the virtual CopyFrom fills it.
 */
#include "toolbarkit/KitToolbarButton.h"

IMPLEMENT_DYNCREATE(CKitToolbarButton, CObject)

CKitToolbarButton::CKitToolbarButton(UINT nID, int iImage, LPCSTR lpszText)
    : m_nID(nID), m_iImage(iImage), m_strText(lpszText != nullptr ? lpszText : "")
{
}

// A derived class with fields of its own must override this, or Clone leaves them at their
// defaults.
void CKitToolbarButton::CopyFrom(const CKitToolbarButton& src)
{
    m_nID = src.m_nID;
    m_iImage = src.m_iImage;
    m_strText = src.m_strText;
    m_bLocked = src.m_bLocked;
    m_bTextRequired = src.m_bTextRequired;
}

std::unique_ptr<CKitToolbarButton> CKitToolbarButton::Clone() const
{
    CObject* pObject = GetRuntimeClass()->CreateObject();
    std::unique_ptr<CKitToolbarButton> pCopy(static_cast<CKitToolbarButton*>(pObject));
    if (pCopy != nullptr)
        pCopy->CopyFrom(*this);
    return pCopy;
}

BOOL CKitToolbarButton::OnDropDown(CWnd*, const RECT&) { return FALSE; }
