/*
 * Offers the formats in which a data object can be pasted and records the choice in m_ps. Callers
 * add entries first; DoModal then hands the collected arrays to the system's dialog or shows a
 * list of its own, filtered by what the data object offers. Both leave an entry index and a link
 * flag, from which GetSelectionType derives the kind of paste. The index refers to the order in
 * which the entries were added.
 */
#include "framework/OlePasteSpecialDialog.h"

#include "framework/ModalSeam.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(COlePasteSpecialDialog, CDialog)

BEGIN_MESSAGE_MAP(COlePasteSpecialDialog, CDialog)
END_MESSAGE_MAP()

COlePasteSpecialDialog::COlePasteSpecialDialog(DWORD dwFlags, COleDataObject* pDataObject, CWnd* pParentWnd)
    : CDialog(AFX_IDD_PASTESPECIAL, pParentWnd)
{
    // Registering a name gives the same number in every program of the session, so these values
    // match the formats that other programs put on the clipboard.
    m_cfLinkSource = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Link Source"));
    m_cfEmbedSource = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Embed Source"));
    m_cfEmbeddedObject = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Embedded Object"));
    m_ps.cbStruct = sizeof(m_ps);
    m_ps.dwFlags = dwFlags;
    m_ps.nSelectedIndex = -1;
    // The destructor releases this pointer, so the dialog must hold a reference of its own.
    // Without a data object, DoModal turns to the clipboard.
    if (pDataObject != nullptr)
        m_ps.lpSrcDataObj = pDataObject->GetIDataObject(TRUE);
}

COlePasteSpecialDialog::~COlePasteSpecialDialog()
{
    if (m_ps.lpSrcDataObj != nullptr)
        m_ps.lpSrcDataObj->Release();
}

void COlePasteSpecialDialog::AddFormat(const FORMATETC& formatEtc, LPCSTR lpszFormat, LPCSTR lpszResult, DWORD dwFlags)
{
    // The entry stores bare pointers to the texts, so m_strings keeps them for as long as the
    // entries are in use.
    m_strings.emplace_back(lpszFormat);
    LPCSTR pszFormat = m_strings.back();
    m_strings.emplace_back(lpszResult);
    LPCSTR pszResult = m_strings.back();
    OLEUIPASTEENTRYA entry = {};
    entry.fmtetc = formatEtc;
    entry.lpstrFormatName = pszFormat;
    entry.lpstrResultText = pszResult;
    entry.dwFlags = dwFlags;
    m_entries.push_back(entry);
}

void COlePasteSpecialDialog::AddFormat(UINT cf, DWORD tymed, UINT nFormatID, BOOL bEnableIcon, BOOL bLink)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    FORMATETC fe = {static_cast<CLIPFORMAT>(cf), nullptr, DVASPECT_CONTENT, -1, tymed};
    DWORD dwFlags = OLEUIPASTE_PASTE;
    if (bLink) {
        // A link goes through the link source: it is the first link type.
        if (m_linkTypes.empty())
            m_linkTypes.push_back(m_cfLinkSource);
        // This flag means the first element of the link type array, which is why the link source
        // must be there. It replaces the paste flag, so such an entry makes linking possible but
        // gets no row in the framework's own list.
        dwFlags = OLEUIPASTE_LINKTYPE1;
    }
    if (bEnableIcon)
        dwFlags |= OLEUIPASTE_ENABLEICON;
    // The system's dialog puts the result text into its own sentence
    // ("...into your document as %s."): the text is the format's name.
    AddFormat(fe, strFormat, strFormat, dwFlags);
}

void COlePasteSpecialDialog::AddStandardFormats(BOOL bEnableLink)
{
    // The system's dialog names an object by its own description ("%s");
    // the framework's own list shows the format's kind.
    auto add = [&](CLIPFORMAT cf, DWORD tymed, UINT nNameID, DWORD dwFlags) {
        CString strName;
        strName.LoadString(nNameID);
        // No target device is given, and an index of -1 asks for the whole content.
        FORMATETC fe = {cf, nullptr, DVASPECT_CONTENT, -1, tymed};
        AddFormat(fe, strName, strName, dwFlags);
    };
    // Both embedded formats carry the same name, and the first one added wins in the framework's
    // own list. If a source offers both, the choice is therefore the embedded object and not the
    // embed source.
    add(m_cfEmbeddedObject, TYMED_ISTORAGE, AFX_IDS_PASTE_EMBEDDED, OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
    add(m_cfEmbedSource, TYMED_ISTORAGE, AFX_IDS_PASTE_EMBEDDED, OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
    if (bEnableLink) {
        if (m_linkTypes.empty())
            m_linkTypes.push_back(m_cfLinkSource);
        add(m_cfLinkSource, TYMED_ISTREAM, AFX_IDS_PASTE_LINKED, OLEUIPASTE_LINKTYPE1 | OLEUIPASTE_ENABLEICON);
    }
    AddFormat(CF_METAFILEPICT, TYMED_MFPICT, AFX_IDS_PASTE_METAFILE, TRUE, FALSE);
    AddFormat(CF_ENHMETAFILE, TYMED_ENHMF, AFX_IDS_PASTE_ENHMETAFILE, TRUE, FALSE);
    AddFormat(CF_DIB, TYMED_HGLOBAL, AFX_IDS_PASTE_DIB, TRUE, FALSE);
    AddFormat(CF_BITMAP, TYMED_GDI, AFX_IDS_PASTE_BITMAP, TRUE, FALSE);
}

UINT COlePasteSpecialDialog::GetSelectionType() const
{
    // The link flag is tested first because the framework's own dialog leaves the index on a paste
    // entry even when the user chose to link.
    if (m_ps.fLink)
        return pasteLink;
    // This also covers -1, the index before anything has been chosen.
    if (m_ps.nSelectedIndex < 0 || static_cast<size_t>(m_ps.nSelectedIndex) >= m_entries.size())
        return pasteOther;
    const CLIPFORMAT cf = m_entries[static_cast<size_t>(m_ps.nSelectedIndex)].fmtetc.cfFormat;
    if (cf == m_cfEmbedSource || cf == m_cfEmbeddedObject)
        return pasteNormal;
    if (cf == CF_METAFILEPICT || cf == CF_ENHMETAFILE || cf == CF_DIB || cf == CF_BITMAP)
        return pasteStatic;
    return pasteOther;
}

// Asks the data object whether it can supply the entry, either as itself or as a link. An entry
// whose flags do not allow the wanted way is turned down without asking.
BOOL COlePasteSpecialDialog::IsOffered(const OLEUIPASTEENTRYA& entry, BOOL bLink) const
{
    if (m_ps.lpSrcDataObj == nullptr)
        return FALSE;
    // The query works on a copy, so putting in the link source for a link leaves the entry's own
    // format unchanged.
    FORMATETC fe = entry.fmtetc;
    if (bLink) {
        if ((entry.dwFlags & (OLEUIPASTE_LINKTYPE1 | OLEUIPASTE_LINKANYTYPE)) == 0)
            return FALSE;
        fe.cfFormat = m_cfLinkSource;
        fe.tymed = TYMED_ISTREAM;
    } else if ((entry.dwFlags & OLEUIPASTE_PASTE) == 0) {
        return FALSE;
    }
    // Only S_OK counts, since S_FALSE would pass a SUCCEEDED test.
    return m_ps.lpSrcDataObj->QueryGetData(&fe) == S_OK;
}

INT_PTR COlePasteSpecialDialog::DoModal()
{
    if (m_ps.lpSrcDataObj == nullptr) {
        COleDataObject clipboard;
        if (!clipboard.AttachClipboard())
            return -1;
        // The pointer has to outlast the local clipboard object. It stays in m_ps, so a second
        // DoModal offers the same data and does not read the clipboard again.
        m_ps.lpSrcDataObj = clipboard.GetIDataObject(TRUE);
    }
    // The array pointers are taken only now because adding an entry can move a vector's storage.
    // No format may be added while the dialog runs.
    m_ps.arrPasteEntries = m_entries.empty() ? nullptr : m_entries.data();
    m_ps.cPasteEntries = static_cast<int>(m_entries.size());
    m_ps.arrLinkTypes = m_linkTypes.empty() ? nullptr : m_linkTypes.data();
    m_ps.cLinkTypes = static_cast<int>(m_linkTypes.size());
    m_ps.nSelectedIndex = -1;
    m_ps.fLink = FALSE;

    // The system's dialog, unless a test drives the modal windows (it could
    // not reach that one) or the system has none.
    if (!AfxHasModalHook()) {
        using PasteSpecialFn = UINT(WINAPI*)(LPOLEUIPASTESPECIALA);
        HMODULE hModule = ::LoadLibraryA("oledlg.dll");
        // The entry point's real type, through the generic function type.
        FARPROC fp = hModule != nullptr ? ::GetProcAddress(hModule, "OleUIPasteSpecialA") : nullptr;
        auto pfn = reinterpret_cast<PasteSpecialFn>(reinterpret_cast<void (*)()>(fp));
        // 0 is neither OK nor cancel, so without the library or its entry point the framework's
        // own dialog runs.
        UINT nResult = 0;
        if (pfn != nullptr) {
            m_ps.hWndOwner = AfxGetModalOwner(m_pParentWnd);
            nResult = AfxRunSystemDialog(m_ps.hWndOwner, [&] { return pfn(&m_ps); });
        }
        if (hModule != nullptr)
            ::FreeLibrary(hModule);
        if (nResult == OLEUI_OK)
            return IDOK;
        if (nResult == OLEUI_CANCEL)
            return IDCANCEL;
        // Any other answer is the system's failure: ours serves.
        m_ps.nSelectedIndex = -1;
        m_ps.fLink = FALSE;
    }
    return CDialog::DoModal();
}

BOOL COlePasteSpecialDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    BOOL bLinkable = FALSE;
    // One linkable entry is enough to enable the link button, which applies to the list as a
    // whole.
    for (const OLEUIPASTEENTRYA& entry : m_entries)
        bLinkable = bLinkable || IsOffered(entry, TRUE);
    // The caller's wish to start with linking is honoured only if the source can be linked.
    const BOOL bLink = bLinkable && (m_ps.dwFlags & PSF_SELECTPASTELINK) != 0;
    ::CheckRadioButton(m_hWnd, AFX_IDC_PASTE_PASTE, AFX_IDC_PASTE_LINK,
                       bLink ? AFX_IDC_PASTE_LINK : AFX_IDC_PASTE_PASTE);
    ::EnableWindow(::GetDlgItem(m_hWnd, AFX_IDC_PASTE_LINK), bLinkable);
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_PASTE_LIST);
    m_shown.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!IsOffered(m_entries[i], FALSE))
            continue;
        // An object offered in two ways shows once.
        if (::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(m_entries[i].lpstrFormatName)) != LB_ERR)
            continue;
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_entries[i].lpstrFormatName));
        // Rows are fewer than entries, so m_shown maps a row back to its entry, provided the list
        // keeps the order of adding. With links enabled, the standard formats put the embedded
        // object at 0 and the DIB at 5; a source offering just these two gives {0, 5}, and
        // choosing row 1 sets nSelectedIndex to 5, a static paste.
        m_shown.push_back(static_cast<int>(i));
    }
    ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !m_shown.empty());
    return TRUE;
}

void COlePasteSpecialDialog::OnOK()
{
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_PASTE_LIST);
    const LRESULT nRow = ::SendMessageA(hList, LB_GETCURSEL, 0, 0);
    // Without a valid row the dialog stays open and m_ps keeps the values DoModal gave it.
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_shown.size())
        return;
    m_ps.nSelectedIndex = m_shown[static_cast<size_t>(nRow)];
    m_ps.fLink = ::IsDlgButtonChecked(m_hWnd, AFX_IDC_PASTE_LINK) == BST_CHECKED;
    EndDialog(IDOK);
}
