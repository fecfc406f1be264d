// The scale drawing as the children of a diagram whose page it fills, for
// the benchmarks that show it in a viewport.
#pragma once

#include <vector>

#include "ScaleDrawing.h"
#include "document/DiagramDoc.h"
#include "document/DiagramModel.h"

// The layout of about nComponents top-level components: two boxes and one
// link per three.
inline SScaleLayout ScaleLayoutOf(int nComponents) { return SScaleLayout(nComponents * 2 / 3); }

// The diagram of ScaleLayoutOf(nComponents). One reference is held for the
// caller.
inline CDiagramModel* NewScaleDiagram(int nComponents, SScaleLayout* pLayout)
{
    *pLayout = ScaleLayoutOf(nComponents);
    CComponent* pBuilt = BuildScaleDrawing(*pLayout);
    std::vector<CComponent*> children;
    for (int i = 0; i < pBuilt->GetChildCount(); ++i) {
        children.push_back(pBuilt->GetChild(i));
        children.back()->AddRef();
    }
    pBuilt->RemoveAllChildren();
    pBuilt->Release();
    CDiagramModel* pDiagram = new CDiagramModel(nullptr);
    pDiagram->AddRef();
    pDiagram->SetPageSize(SIZE{pLayout->PageWidth(), pLayout->PageHeight()});
    for (CComponent* pChild : children) {
        pDiagram->AppendChild(pChild);
        pChild->Release();
    }
    return pDiagram;
}

// Saves the drawing of the layout (its page its size) as a diagram file
// through the document, as the program saves one; false when it cannot.
inline bool SaveScaleDocument(const SScaleLayout& layout, const char* pszPath)
{
    CComponent* pRoot = BuildScaleDrawing(layout);
    CDiagramDoc doc;
    if (!doc.OnNewDocument()) {
        pRoot->Release();
        return false;
    }
    CDiagramModel* pDiagram = doc.GetDiagram();
    pDiagram->SetPageSize(SIZE{layout.PageWidth(), layout.PageHeight()});
    // The drawing's components move from its root into the diagram.
    while (pRoot->GetChildCount() > 0) {
        CComponent* pChild = pRoot->GetChild(0);
        pChild->AddRef();
        pRoot->RemoveChildAt(0);
        pDiagram->AppendChild(pChild);
        pChild->Release();
    }
    pRoot->Release();
    return doc.OnSaveDocument(pszPath) != FALSE;
}
