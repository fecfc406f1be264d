// The items of the tree-list control. Each item owns its children and its
// cells; the control owns the root. The item's own fields travel in a TVITEM
// record so that a notification can copy them whole.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "framework/Font.h"
#include "framework/String.h"

// Attribute flags of a cell.
enum {
    TLC_IMAGE = 1,
    TLC_FONT = 2,
    TLC_COLOR = 4,
    TLC_TEXT = 8,
};

// What an item shows in one column from 1 upwards.
struct CTreeListCell {
    int nColumn = 0;
    UINT nFlags = 0;
    CString strText;
    int nImage = -1;
    CFont font; // the cell's own copy
    COLORREF crText = 0;
    UINT nDrawFlags = DT_END_ELLIPSIS;

    CTreeListCell() = default;
    CTreeListCell(const CTreeListCell&) = delete;
    CTreeListCell& operator=(const CTreeListCell&) = delete;
};

class CTreeListItem {
public:
    CTreeListItem()
    {
        m_item.mask = TVIF_TEXT | TVIF_HANDLE;
        m_item.hItem = reinterpret_cast<HTREEITEM>(this);
        m_item.iImage = I_IMAGECALLBACK;
        m_item.iSelectedImage = I_IMAGECALLBACK;
    }
    ~CTreeListItem() { SetText(nullptr); }
    CTreeListItem(const CTreeListItem&) = delete;
    CTreeListItem& operator=(const CTreeListItem&) = delete;

    HTREEITEM Handle() { return reinterpret_cast<HTREEITEM>(this); }
    BOOL IsCallbackText() const { return m_item.pszText == LPSTR_TEXTCALLBACK; }
    LPCSTR Text() const { return IsCallbackText() || !m_item.pszText ? "" : m_item.pszText; }
    // An owned copy, or the callback value as such.
    void SetText(LPCSTR pszText)
    {
        if (m_item.pszText && !IsCallbackText())
            delete[] m_item.pszText;
        m_item.pszText = nullptr;
        if (pszText == LPSTR_TEXTCALLBACK) {
            m_item.pszText = LPSTR_TEXTCALLBACK;
        } else if (pszText) {
            const size_t n = ::strlen(pszText) + 1;
            m_item.pszText = new char[n];
            ::memcpy(m_item.pszText, pszText, n);
        }
    }
    CTreeListCell* FindCell(int nColumn)
    {
        for (auto& p : m_cells)
            if (p->nColumn == nColumn)
                return p.get();
        return nullptr;
    }
    CTreeListCell* GetCell(int nColumn)
    {
        if (CTreeListCell* p = FindCell(nColumn))
            return p;
        m_cells.push_back(std::make_unique<CTreeListCell>());
        m_cells.back()->nColumn = nColumn;
        return m_cells.back().get();
    }
    CTreeListItem* LastChild() { return m_pLastChild; }

    TVITEMA m_item = {};
    BOOL m_bShown = TRUE;
    BOOL m_bExpanded = FALSE;
    BOOL m_bExpandedOnce = FALSE;
    CTreeListItem* m_pParent = nullptr;
    CTreeListItem* m_pNext = nullptr;
    CTreeListItem* m_pPrev = nullptr;
    CTreeListItem* m_pFirstChild = nullptr;
    // Kept with the links, so that appending under a parent with many
    // children does not walk them all.
    CTreeListItem* m_pLastChild = nullptr;
    std::vector<std::unique_ptr<CTreeListCell>> m_cells;
    // Where the item's row was last found: a guess checked before use, so
    // that finding a row does not walk every row of a long list (rows that
    // come or go before it move it by a few places).
    int m_nRowHint = -1;
};
