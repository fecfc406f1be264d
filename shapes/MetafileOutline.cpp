/*
 * Recognises a DC that records a metafile and offers the drawing for it, in which COutline
 * flattens the Bezier chain and each resulting polygon goes out as one GDI call.
 */
#include "shapes/MetafileOutline.h"

#include "framework/DC.h"
#include "model/Outline.h"

bool IsMetafileDC(CDC* pDC)
{
    if (!pDC)
        return false;
    if (pDC->GetDeviceCaps(TECHNOLOGY) == DT_METAFILE)
        return true;
    const DWORD nType = ::GetObjectType(pDC->GetSafeHdc());
    return nType == OBJ_ENHMETADC || nType == OBJ_METADC;
}

void DrawBezierAsPolygons(CDC* pDC, const POINT* pPoints, int nCount, bool bClosed)
{
    COutline outline;
    if (bClosed)
        outline.SetClosedBezier(pPoints, nCount);
    else
        outline.SetBezier(pPoints, nCount);
    for (int i = 0; i < outline.GetPolygonCount(); ++i) {
        const COutlinePolygon& polygon = outline.GetPolygon(i);
        // Polygons without points are skipped, so no empty call is made.
        if (polygon.GetCount() > 0)
            pDC->Polygon(polygon.GetPoints(), polygon.GetCount());
    }
}
