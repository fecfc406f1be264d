// What a text's in-place editor needs of the viewport it is opened in: the
// window that hosts the viewport (the editor's parent) and the zoom, whose
// vertical percentage scales the editor's font. The diagram's viewport
// implements it.
#pragma once

#include "model/IViewportZoom.h"

class CWnd;

class ITextEditorViewport : public IViewportZoom {
public:
    virtual CWnd* GetHostWnd() = 0;

protected:
    ~ITextEditorViewport() = default;
};
