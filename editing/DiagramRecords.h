// The records of the private clipboard format "Diagram", and the components
// made from the plain formats other programs offer (text, enhanced metafile,
// device-independent bitmap). Clipboard and drag data may come from any
// program: every count, size and class read here is checked against the data
// before it is used, and a reader ends in the archive's exception or a null
// result, never in an over-read.
#pragma once

#include <windows.h>

#include <vector>

#include "model/Component.h"

class CArchive;
class CComponent;
class COleDataObject;
class CUnitScale;
class CMetafileComponent;

// A counted list of records: the count, then per component its object and
// the product of its ancestors' transforms. Connections of a symbol that
// lead outside pKept are left out of the data; the symbol has them again
// when this returns, also when writing throws.
void WriteComponentRecords(CArchive& ar, CComponentList* pList, CObjectList<class CConnection*>* pKept);

// The records of "Diagram": the list's components, each once (with what
// each carries, a symbol's labels, when bCarried), and before them the
// components at the far ends of the connections the written symbols keep
// that are not written themselves, nor parts of written ones.
void WriteDiagramRecords(CArchive& ar, CComponentList* pList, BOOL bCarried);

// Reads one counted list written as above and appends the components, each
// with one reference of the caller's, its transform multiplied by the one
// read and its bounds recomputed. Only drawn components are taken: another
// class, a null record, the diagram root, a component read twice or one
// that already has a parent ends in the archive's exception, and then
// nothing read by this call is kept.
// pSeen lists components read before from the same archive.
void ReadComponentRecords(CArchive& ar, CComponentList* pOut, CComponentList* pSeen = nullptr);

// What the components read keep of the partners read with them: a label
// keeps its owner only when the owner was read as well, and the connections
// that lead to a partner go. The partners are then let go.
void DropPartners(CComponentList* pRead, CComponentList* pPartners);

// The union of the components' bounds, each taken with left <= right and
// top <= bottom.
RECT UnionOfComponentBounds(CComponentList* pList);

// Appends what travels with each listed component (a symbol's labels) and
// is not listed yet, in the order the components carry it.
void AddCarried(CComponentList* pList);

// Releases the reference the reader took on each listed component and
// empties the list.
void ReleaseReadComponents(CComponentList* pList);

// A point text at (0, 0) holding the data's CF_TEXT, or null.
CComponent* MakeTextFromData(COleDataObject* pData);
// A picture holding the data's CF_ENHMETAFILE, as large as the metafile's
// frame in the unit scale's logical units; null when there is none.
CComponent* MakeMetafileFromData(COleDataObject* pData, CUnitScale* pScale);
// The same from the data's CF_METAFILEPICT, turned into an enhanced
// metafile. bFromClipboard: the data object is the clipboard's.
CComponent* MakeMetafileFromPictData(COleDataObject* pData, CUnitScale* pScale, BOOL bFromClipboard);
// A picture that takes over the enhanced metafile (deleted when it cannot);
// null for a null handle.
CComponent* MakeMetafileComponent(HENHMETAFILE hPicture, CUnitScale* pScale);
// Sizes the picture to its metafile's frame in the unit scale's logical
// units (kept as it is without a scale or an empty frame).
void FitMetafileToFrame(CMetafileComponent* pPicture, CUnitScale* pScale);
// A picture holding the data's CF_DIB, or null. With bBitmapFor16 a 16-bit
// DIB, one with masks or compression, or a missing one is taken from the
// data's CF_BITMAP instead.
// bFromClipboard: the data
// object is the clipboard's.
CComponent* MakeImageFromData(COleDataObject* pData, BOOL bBitmapFor16, BOOL bFromClipboard);

// A BMP file image of a packed DIB of nSize bytes (header, colour table,
// pixels); FALSE when the header and colour table do not fit the block. The
// pixels copied are those the header claims, never more than the block
// holds.
BOOL BuildBmpFileImage(const BYTE* pDib, SIZE_T nSize, std::vector<BYTE>* pFile);
