// The drawing interface of a component or viewport.
#pragma once

#include "model/EngineObject.h"

class CDC;

class IGraphic : public IEngineObject {
public:
    virtual void Draw(CDC* pDC) = 0;
    virtual void PrepareDC(CDC* pDC) = 0;
    virtual void RestoreDC(CDC* pDC) = 0;
    virtual ~IGraphic() = default;
    // Moves the top-left corner by (dx, dy); *pOut receives the previous one.
    virtual POINT* Offset(POINT* pOut, int dx, int dy) = 0;
    // Scales width and height by numX/denX and numY/denY, about the centre
    // when bKeepCentre is set; *pOut receives the previous size.
    virtual SIZE* ScaleExtent(SIZE* pOut, int numX, int denX, int numY, int denY, BOOL bKeepCentre) = 0;
    // Room the object draws beyond its bounds.
    virtual int GetExtraRect(RECT* pOut) = 0;
    virtual void Reserved() = 0;
};
