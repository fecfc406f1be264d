// The scale drawing as the children of a diagram whose page it fills, for
// the benchmarks that show it in a viewport.
#pragma once

#include <vector>

#include "ScaleDrawing.h"
#include "document/DiagramModel.h"

// About nComponents top-level components (two boxes and one link per
// three). One reference is held for the caller.
inline CDiagramModel* NewScaleDiagram(int nComponents, SScaleLayout* pLayout)
{
    *pLayout = SScaleLayout(nComponents * 2 / 3);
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
