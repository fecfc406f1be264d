// What every change of components' geometry ends with, in the diagram's
// operations and in the commands that put geometry back: the connections of
// the changed symbols follow, and each component keeps the rectangle it had
// before as its previous bounds, which views repaint.
#pragma once

#include <vector>

#include "model/Component.h"
#include "model/PointerMap.h"

class CGeometryChange {
public:
    // Notes the rectangles before the change. One map serves the whole
    // change, so that a connection between two changed symbols is not
    // dragged by either of them.
    explicit CGeometryChange(CComponentList* pList);
    CGeometryChange(const CGeometryChange&) = delete;
    CGeometryChange& operator=(const CGeometryChange&) = delete;

    // After the change: connections follow, previous bounds are stored.
    void Finish();

private:
    CComponentList* m_pList;
    std::vector<RECT> m_before;
    CPointerMap m_map;
};
