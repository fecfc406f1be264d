// The size and rectangle interface of a component.
#pragma once

#include "model/EngineObject.h"

class IBounds : public IEngineObject {
public:
    virtual SIZE* GetSize(SIZE* pOut) = 0;
    // *pOut receives the previous size; the top-left corner stays.
    virtual SIZE* SetSize(SIZE* pOut, int width, int height) = 0;
    virtual RECT* GetRect(RECT* pOut) = 0;
    virtual POINT* GetPosition(POINT* pOut) = 0;
    // Moves the top-left corner only; *pOut receives the previous one.
    virtual POINT* SetPosition(POINT* pOut, int x, int y) = 0;
    // Moves the whole rectangle; *pOut receives the new top-left corner.
    virtual POINT* Offset(POINT* pOut, int dx, int dy) = 0;

protected:
    ~IBounds() = default;
};
