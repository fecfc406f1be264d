/*
 * Serves a document template as a COM class: the nested factory makes a document for each
 * successful CreateInstance, and the server object registers that factory and writes the class's
 * registry entries. ConnectTemplate stores the class id and the template in the factory, where
 * Register and UpdateRegistry read them, so it has to come first. Revoke ends the registration and
 * may be followed by a new Register.
 */
#include "framework/OleTemplateServer.h"

#include <cstdio>

#include "framework/ComGuard.h"
#include "framework/DocTemplate.h"
#include "framework/OleServerDoc.h"
#include "framework/WinApp.h"

namespace {

// Sets a value (the default one for a null name) of HKCU\Software\Classes\<key>.
BOOL SetUserClassesValue(const CString& strKey, LPCSTR lpszName, const CString& strValue)
{
    HKEY hKey = nullptr;
    // Opens the key when it exists and creates it, with missing parents, when it does not.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, CString("Software\\Classes\\") + strKey, 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size of REG_SZ data includes the terminating null, hence the + 1: the text "0" is stored
    // as two bytes.
    const LONG lResult = ::RegSetValueExA(hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)strValue),
                                          static_cast<DWORD>(strValue.GetLength() + 1));
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

} // namespace

// The factory the system calls for every new object of the class.
class COleTemplateServer::CFactory : public IClassFactory {
public:
    virtual ~CFactory() = default;
    CLSID m_clsid = CLSID_NULL;
    CDocTemplate* m_pTemplate = nullptr;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        return AfxQueryInterface(static_cast<IClassFactory*>(this), IID_IClassFactory, &riid, ppv);
    }
    // The server owns the factory for the program's whole life.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    // The fixed counts mean that no client's Release can delete the factory; the
    // COleTemplateServer destructor does that.
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        // An outer object asks for aggregation, which is refused; *ppv is already null by now, as
        // COM expects of a failed call.
        if (pOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        // This is the state before ConnectTemplate has supplied a template.
        if (m_pTemplate == nullptr)
            return E_UNEXPECTED;
        // C++ exceptions must not cross a COM call, so the work that can throw runs under
        // AfxComGuard.
        return AfxComGuard(
            [&]() -> HRESULT {
                // A new untitled document, not shown until a verb asks.
                auto* pDocument = dynamic_cast<COleServerDoc*>(m_pTemplate->OpenDocumentFile(nullptr, FALSE));
                if (pDocument == nullptr)
                    return E_OUTOFMEMORY;
                // Set before the interface goes out, so the document knows its class before the
                // container can call it.
                pDocument->SetServerClassID(m_clsid);
                return pDocument->GetObjectInterface(riid, ppv);
            },
            E_UNEXPECTED);
    }
    STDMETHODIMP LockServer(BOOL fLock) override
    {
        // Clients pair each TRUE with a later FALSE; the lock lets them keep the server running
        // while they hold no object.
        if (fLock)
            AfxOleLockApp();
        else
            AfxOleUnlockApp();
        return S_OK;
    }
};

COleTemplateServer::COleTemplateServer() : m_pFactory(new CFactory) {}

COleTemplateServer::~COleTemplateServer()
{
    // The registration must end before the factory is deleted: its reference count is fixed and
    // would not keep it alive for the system.
    Revoke();
    delete m_pFactory;
}

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate)
{
    m_pFactory->m_clsid = clsid;
    m_pFactory->m_pTemplate = pDocTemplate;
}

BOOL COleTemplateServer::Register()
{
    // A second registration would overwrite the cookie of the first, which could then no longer be
    // revoked.
    if (m_dwRegister != 0)
        return TRUE;
    return SUCCEEDED(::CoRegisterClassObject(m_pFactory->m_clsid, static_cast<IClassFactory*>(m_pFactory),
                                             CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &m_dwRegister));
}

void COleTemplateServer::Revoke()
{
    if (m_dwRegister != 0)
        ::CoRevokeClassObject(m_dwRegister);
    // Zero means not registered, so a repeated Revoke does nothing.
    m_dwRegister = 0;
}

CString COleTemplateServer::ClassIdString(REFCLSID clsid)
{
    // The text takes 38 characters, 32 digits, four hyphens and two braces, so with its null it
    // needs 39 bytes.
    char sz[40];
    std::snprintf(sz, sizeof(sz), "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                  clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
    return CString(sz);
}

BOOL COleTemplateServer::UpdateRegistry()
{
    CDocTemplate* pTemplate = m_pFactory->m_pTemplate;
    if (pTemplate == nullptr)
        return FALSE;
    CString strType, strTypeName, strShortName;
    // The file type id is required because it becomes a key name and the ProgID; the names below
    // have fallbacks. If only the id is given, the type name takes the id and the short name takes
    // the type name.
    if (!pTemplate->GetDocString(strType, CDocTemplate::regFileTypeId) || strType.IsEmpty())
        return FALSE;
    pTemplate->GetDocString(strTypeName, CDocTemplate::regFileTypeName);
    if (strTypeName.IsEmpty())
        strTypeName = strType;
    pTemplate->GetDocString(strShortName, CDocTemplate::fileNewName);
    if (strShortName.IsEmpty())
        strShortName = strTypeName;
    char szModule[MAX_PATH] = {};
    const DWORD nLength = ::GetModuleFileNameA(nullptr, szModule, MAX_PATH);
    // A path that does not fit is cut and reported with the buffer's size, so a length of MAX_PATH
    // is refused rather than registered as a broken path.
    if (nLength == 0 || nLength >= MAX_PATH)
        return FALSE;
    CString strProgram;
    // The quotes keep a path with spaces together when the system uses it as a command line.
    strProgram.Format("\"%s\"", szModule);
    CString strAppName = AfxGetApp() != nullptr ? CString(AfxGetApp()->m_pszAppName) : strShortName;

    const CString strClsid = ClassIdString(m_pFactory->m_clsid);
    const CString strKey = "CLSID\\" + strClsid;
    // Verbs: name, menu flags, verb flags (OLEVERBATTRIB_ONCONTAINERMENU).
    // Formats: clipboard format, aspect, medium, direction (get).
    CString strMetafilePict, strEnhMetafile;
    // With the system's constants this gives "3,1,32,1", and the enhanced metafile below
    // "14,1,64,1".
    strMetafilePict.Format("%d,%d,%d,%d", CF_METAFILEPICT, DVASPECT_CONTENT, TYMED_MFPICT, DATADIR_GET);
    strEnhMetafile.Format("%d,%d,%d,%d", CF_ENHMETAFILE, DVASPECT_CONTENT, TYMED_ENHMF, DATADIR_GET);
    struct Value {
        CString strKey;
        LPCSTR lpszName;
        CString strValue;
    };
    // Insertable works by the key being present. The enhanced metafile is listed at 0, ahead of
    // the metafile picture.
    const Value values[] = {
        {strKey, nullptr, strTypeName},
        {strKey + "\\LocalServer32", nullptr, strProgram},
        // The system's default handler stands for the object in the
        // container's process.
        {strKey + "\\InprocHandler32", nullptr, "ole32.dll"},
        {strKey + "\\ProgID", nullptr, strType},
        {strKey + "\\Insertable", nullptr, ""},
        {strKey + "\\DefaultIcon", nullptr, CString(szModule) + ",0"},
        {strKey + "\\AuxUserType\\2", nullptr, strShortName},
        {strKey + "\\AuxUserType\\3", nullptr, strAppName},
        {strKey + "\\Verb\\0", nullptr, "&Edit,0,2"},
        {strKey + "\\Verb\\1", nullptr, "&Open,0,2"},
        {strKey + "\\MiscStatus", nullptr, "0"},
        {strKey + "\\DataFormats\\DefaultFile", nullptr, strType},
        {strKey + "\\DataFormats\\GetSet\\0", nullptr, strEnhMetafile},
        {strKey + "\\DataFormats\\GetSet\\1", nullptr, strMetafilePict},
        {strType + "\\CLSID", nullptr, strClsid},
        {strType + "\\Insertable", nullptr, ""},
    };
    // The call stands to the left of && in the loop, so the remaining values are still written
    // after one fails, and a single failure makes the result FALSE.
    BOOL bAll = TRUE;
    for (const Value& value : values)
        bAll = SetUserClassesValue(value.strKey, value.lpszName, value.strValue) && bAll;
    return bAll;
}
