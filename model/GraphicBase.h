// The drawable part shared by components and viewports: an IGraphic and an
// IBounds with their reference-count parts, and the bounds rectangle.
#pragma once

#include "model/IBounds.h"
#include "model/IGraphic.h"
#include "model/RefCount.h"

// IGraphic and IBounds both have an Offset with the same arguments but
// different meanings; these two parts give each its own name to override.
class CGraphicPart : public TInterfacePair<IGraphic> {
public:
    POINT* Offset(POINT* pOut, int dx, int dy) final { return OffsetGraphic(pOut, dx, dy); }

protected:
    virtual POINT* OffsetGraphic(POINT* pOut, int dx, int dy) = 0;
};

class CBoundsPart : public TInterfacePair<IBounds> {
public:
    POINT* Offset(POINT* pOut, int dx, int dy) final { return OffsetBounds(pOut, dx, dy); }

protected:
    virtual POINT* OffsetBounds(POINT* pOut, int dx, int dy) = 0;
};

class CGraphicBase : public CGraphicPart, public CBoundsPart {
public:
    CGraphicBase();
    ~CGraphicBase() override;

    IGraphic* GetGraphicInterface() { return static_cast<CGraphicPart*>(this); }
    IBounds* GetBoundsInterface() { return static_cast<CBoundsPart*>(this); }

    // IEngineObject: IGraphic answers with the IGraphic part; the two IBounds
    // ids and the two base identities answer with the IBounds part.
    bool QueryInterface(const GUID& iid, void** ppOut) override;

    // IRefCount of both pairs. A bare graphic base is not counted: it answers
    // 1 and lives as long as its owner keeps it.
    LONG AddRef() override;
    LONG Release() override;

    // IGraphic
    void Draw(CDC* pDC) override;
    void PrepareDC(CDC* pDC) override;
    void RestoreDC(CDC* pDC) override;
    SIZE* ScaleExtent(SIZE* pOut, int numX, int denX, int numY, int denY, BOOL bKeepCentre) override;
    int GetExtraRect(RECT* pOut) override;
    void Reserved() override;

    // IBounds
    SIZE* GetSize(SIZE* pOut) override;
    SIZE* SetSize(SIZE* pOut, int width, int height) override;
    RECT* GetRect(RECT* pOut) override;
    POINT* GetPosition(POINT* pOut) override;
    POINT* SetPosition(POINT* pOut, int x, int y) override;

protected:
    // IGraphic::Offset: moves the top-left corner through SetPosition.
    POINT* OffsetGraphic(POINT* pOut, int dx, int dy) override;
    // IBounds::Offset: moves the whole rectangle.
    POINT* OffsetBounds(POINT* pOut, int dx, int dy) override;
    // The bounds rectangle was moved or resized by SetPosition, SetSize or
    // OffsetBounds; nothing happens here.
    virtual void OnBoundsRectMoved();

    RECT m_rcBounds;
};
