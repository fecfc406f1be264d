// CMetafileComponent: an enhanced metafile shown in a rectangle of four
// vertices (top-left, top-right, bottom-right, bottom-left in its own frame),
// framed by the component's line and filled by its fill behind the picture.
// The picture is stretched over the axis-aligned bounds, so a turned
// component shows it upright in the box around the turned frame. In the
// archive the metafile travels as its own bytes, after the shape's record.
#pragma once

#include "shapes/ShapeComponent.h"

class ILengthConverter;

class CMetafileComponent : public CShapeComponent {
    DECLARE_SERIAL(CMetafileComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CMetafileComponent)
public:
    CMetafileComponent();
    // The source's shape and a copy of its metafile in memory.
    CMetafileComponent(const CMetafileComponent& other);
    CMetafileComponent& operator=(const CMetafileComponent&) = delete;
    // Deletes the metafile.
    ~CMetafileComponent() override;

    // The shape's record first, then the schema word, the byte count and
    // the metafile's bytes.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // The frame over the bounds, then (unless being dragged) the picture.
    void DrawShape(CDC* pDC) override;
    // Drawn through a saved DC: a played metafile may leave its records' state behind.
    BOOL CanDrawInPass() override;
    // The corner move that keeps the rectangle (shapes/RectangleCorners.h).
    int MoveVertex(int nIndex, int dx, int dy) override;

    // The four corners, default Line and Fill groups and the type name
    // "Metafile".
    BOOL Create(const RECT& rect);
    // Takes the handle when it is not null and none is held yet; otherwise
    // answers FALSE and the caller keeps it.
    BOOL SetMetafile(HENHMETAFILE hMetafile);
    // The system's answer to deleting the held metafile (FALSE when none is
    // held); the handle is kept when the deletion fails.
    BOOL DeleteMetafile();
    // Drops the held metafile and reads the EMF file; answers whether a
    // metafile is now held. A file that is not a sound metafile is refused.
    BOOL LoadFile(LPCSTR pszPath);
    // The metafile's header, at most nSize bytes of it; the bytes copied, 0
    // without a metafile.
    UINT GetHeader(ENHMETAHEADER* pHeader, UINT nSize);
    // The picture's natural rectangle (its frame) in the converter's logical
    // units, truncated toward zero. FALSE without a metafile or converter.
    BOOL GetFrameRect(ILengthConverter* pConverter, RECT* pOut);

    HENHMETAFILE GetMetafile() const { return m_hMetafile; }

private:
    HENHMETAFILE m_hMetafile = nullptr;
};
