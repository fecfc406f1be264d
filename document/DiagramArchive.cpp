// The diagram's part of the file: the model as a component with its whole
// tree, then the page setup, the background, the styles and the layers, and
// the records of the styles and layers themselves.
#include "document/DiagramModel.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "document/CommandTypes.h"
#include "model/Property.h"

IMPLEMENT_SERIAL_NAMED(CStyle, CObject, VERSIONABLE_SCHEMA | 1, "c70")
IMPLEMENT_SERIAL_NAMED(CLayer, CObject, VERSIONABLE_SCHEMA | 1, "c81")

namespace {

// A list's count as stored: 32 bits, each entry at least an object tag.
DWORD ReadListCount(CArchive& ar)
{
    DWORD nCount = 0;
    ar >> nCount;
    ar.CheckCount(nCount, 2);
    return nCount;
}

} // namespace

// ---- Styles and layers ----

void CStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1) << static_cast<DWORD>(m_properties.GetSize());
        for (int i = 0; i < m_properties.GetSize(); ++i)
            ar.WriteObject(m_properties[i]);
        return;
    }
    RemoveAllValues();
    DWORD nSchema = 0;
    ar >> nSchema;
    const DWORD nCount = ReadListCount(ar);
    for (DWORD i = 0; i < nCount; ++i)
        Append(static_cast<CProperty*>(ar.ReadNewObject(RUNTIME_CLASS(CProperty), FALSE)));
}

void CLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1) << m_strName << static_cast<LONG>(m_nId) << static_cast<LONG>(m_nAttributes)
           << static_cast<LONG>(m_nReserved);
        return;
    }
    DWORD nSchema = 0;
    LONG nId = 0, nAttributes = 0, nReserved = 0;
    ar >> nSchema >> m_strName >> nId >> nAttributes >> nReserved;
    m_nId = nId;
    m_nAttributes = nAttributes;
    m_nReserved = nReserved;
}

// ---- The model ----

void CDiagramModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CComponent::Serialize(ar);
        ar << static_cast<DWORD>(1);
        m_pageSetup.Serialize(ar);
        ar.WriteObject(m_pBackground.Get());
        ar << static_cast<DWORD>(m_styles.GetSize());
        for (int i = 0; i < m_styles.GetSize(); ++i)
            ar.WriteObject(m_styles[i]);
        ar << static_cast<DWORD>(m_layers.GetSize());
        for (int i = 0; i < m_layers.GetSize(); ++i)
            ar.WriteObject(m_layers[i]);
        m_nChanged = 0;
        return;
    }

    // Loading replaces, never adds to, what the model holds.
    RemoveAllChildren();
    m_idMap.RemoveAll();
    SetBackgroundQuietly(nullptr, FALSE);
    DeleteStyles();
    DeleteLayers();

    CComponent::Serialize(ar);
    DWORD nSchema = 0;
    ar >> nSchema;
    m_pageSetup.Serialize(ar);
    // The background belongs to the model alone: an object read before (a
    // child, say) cannot be it.
    SetBackgroundQuietly(static_cast<CComponent*>(ar.ReadNewObject(RUNTIME_CLASS(CComponent), TRUE)), FALSE);
    DWORD nCount = ReadListCount(ar);
    for (DWORD i = 0; i < nCount; ++i) {
        CStyle* pStyle = static_cast<CStyle*>(ar.ReadNewObject(RUNTIME_CLASS(CStyle), FALSE));
        pStyle->AddRef();
        m_styles.Add(pStyle);
    }
    nCount = ReadListCount(ar);
    for (DWORD i = 0; i < nCount; ++i) {
        CLayer* pLayer = static_cast<CLayer*>(ar.ReadNewObject(RUNTIME_CLASS(CLayer), FALSE));
        pLayer->AddRef();
        m_layers.Add(pLayer);
    }
    RecalcBounds();
    RebuildIndexWhenUsed();
    Notify(NOTIFY_PAGE_CHANGED);
    m_nChanged = 0;
}
