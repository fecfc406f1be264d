// Library items made from dragged or pasted data, and items offered to a
// data source. Data may come from any program: every size is checked against
// the data before it is used.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "model/Component.h"

class CLibraryItem;
class COleDataObject;
class COleDataSource;

// An item from the first of "Diagram", CF_TEXT and CF_DIB the data holds;
// null when it holds none of them or what it holds cannot be read.
std::unique_ptr<CLibraryItem> MakeLibraryItemFromData(COleDataObject* pData, int nIconSize);
// Whether the data holds a format a library item can be made from.
BOOL CanMakeLibraryItemFrom(COleDataObject* pData);

// An item from the bytes of "Diagram" (the anchor, then the records) as a
// copy or drag of components writes them; null when they cannot be read.
std::unique_ptr<CLibraryItem> MakeLibraryItemFromDiagramBytes(std::vector<BYTE> bytes, UINT cfDiagram);

// An item for diagram components: its icon drawn from them, its name the
// first one's name, its item format this run's "Diagram".
std::unique_ptr<CLibraryItem> MakeLibraryItemFromComponents(CComponentList* pList);

// The item's own form, then each of its blocks.
void OfferLibraryItem(const CLibraryItem& item, COleDataSource* pSource);

// The item's name for a text: at most 64 bytes, never past the data's size,
// up to the first zero byte; bytes other than line breaks and printable
// ones become spaces.
CString LibraryNameFromText(const BYTE* pText, SIZE_T nSize);
