#include "document/Layer.h"

#include "resources/resource.h"

CLayer::CLayer(LPCSTR pszName)
{
    if (pszName)
        m_strName = pszName;
    else
        m_strName.LoadString(IDS_LAYER_BASIC);
}

CLayer* CLayer::Clone() const
{
    CLayer* pCopy = new CLayer(m_strName);
    pCopy->m_nId = m_nId;
    pCopy->m_nAttributes = m_nAttributes;
    return pCopy;
}
