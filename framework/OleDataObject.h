// COleDataObject: the reading side of data transfer: attached to the
// clipboard or to the IDataObject of a drop, it says which formats are there
// and hands their data over. Data from another program is outside data: the
// blocks handed over are checked before they are used, and their sizes are
// those of the blocks, never a size the data claims.
#pragma once

#include <ole2.h>

#include "framework/Object.h"

class CFile;

class COleDataObject {
public:
    COleDataObject() = default;
    // Releases the data object when it was attached with bAutoRelease.
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads lpDataObject; with bAutoRelease the object takes over the
    // caller's reference.
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    // Lets the data object go (releasing it when owned).
    void Release();
    // Reads what is on the clipboard now; FALSE when it cannot be had.
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);

    // The formats on offer, one at a time.
    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

    // Whether cfFormat is there (in a medium of lpFormatEtc's, or any).
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The data in a medium the caller releases (ReleaseStgMedium).
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // The data as a global block of the caller's (GlobalFree), or null. A
    // block the giver keeps for itself is copied.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // The data as a file to read, from a global block or a stream; the
    // caller deletes it. Null when the format is not there.
    CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

private:
    static FORMATETC MakeFormatEtc(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymed);
    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
