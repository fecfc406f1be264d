// COlePasteSpecialDialog: asks in which of the formats the clipboard (or a
// given data object) offers the data is to be pasted, or linked. The
// system's OLE dialog runs when it is there and no test drives the program's
// modal windows; otherwise a small dialog of the framework's own lists the
// formats on offer.
#pragma once

#include <windows.h>
#include <oledlg.h>

#include <deque>
#include <vector>

#include "framework/Dialog.h"
#include "framework/OleDataObject.h"
#include "framework/String.h"

class COlePasteSpecialDialog : public CDialog {
    DECLARE_DYNAMIC(COlePasteSpecialDialog)
public:
    enum Selection { pasteLink = 1, pasteNormal = 2, pasteStatic = 3, pasteOther = 4 };

    // pDataObject null: the clipboard.
    explicit COlePasteSpecialDialog(DWORD dwFlags = PSF_SELECTPASTE, COleDataObject* pDataObject = nullptr,
                                    CWnd* pParentWnd = nullptr);
    ~COlePasteSpecialDialog() override;

    // Offers a format: its name in the list and the text that the system's
    // dialog puts into its sentence on the result; dwFlags are OLEUIPASTE_* flags
    // (OLEUIPASTE_PASTE, OLEUIPASTE_LINKTYPE1 ... for links).
    void AddFormat(const FORMATETC& formatEtc, LPCSTR lpszFormat, LPCSTR lpszResult, DWORD dwFlags);
    // The same with the name from string nFormatID.
    void AddFormat(UINT cf, DWORD tymed, UINT nFormatID, BOOL bEnableIcon, BOOL bLink);
    // Embedded and (with bEnableLink) linked objects, metafile pictures,
    // device-independent bitmaps and bitmaps.
    void AddStandardFormats(BOOL bEnableLink = TRUE);

    // IDOK or IDCANCEL; -1 when the data cannot be read.
    INT_PTR DoModal() override;

    // The entry chosen (m_ps.arrPasteEntries index), and what kind of
    // pasting it means.
    int GetPasteIndex() const { return m_ps.nSelectedIndex; }
    const FORMATETC& GetSelectedFormat() const { return m_entries[static_cast<size_t>(m_ps.nSelectedIndex)].fmtetc; }
    UINT GetSelectionType() const;
    DVASPECT GetDrawAspect() const { return DVASPECT_CONTENT; }
    // The data the choice is to be taken from (no reference added).
    LPDATAOBJECT GetDataObject() const { return m_ps.lpSrcDataObj; }

    OLEUIPASTESPECIALA m_ps{};

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // The entries the data offers, as list box rows.
    std::vector<int> m_shown;
    std::vector<OLEUIPASTEENTRYA> m_entries;
    std::deque<CString> m_strings; // the entries' texts, where their pointers stay valid
    std::vector<UINT> m_linkTypes;
    CLIPFORMAT m_cfLinkSource;
    CLIPFORMAT m_cfEmbedSource;
    CLIPFORMAT m_cfEmbeddedObject;
    BOOL IsOffered(const OLEUIPASTEENTRYA& entry, BOOL bLink) const;
};
