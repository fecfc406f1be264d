// A container of our own embeds Lorvane diagrams the way another program
// does: it starts Lorvane.exe /Regserver once, then creates the diagram's
// class out of process (the system starts Lorvane.exe -Embedding), asks for
// its extent and presentation, and hears through its site and sinks when
// the diagram is saved or closed.
//
// LORVANE_CONTAINER_SHOW names a folder: the shown-diagram case then opens
// the diagram's window and waits for a user (the end-to-end test) to draw in
// it and save, leaving the presentation it received there.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DiagramClassId.h"
#include "framework/ComIid.h"

namespace {

std::string ProgramPath()
{
    std::string path = LORVANE_EXE;
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Runs the program with the arguments and waits for it to end.
DWORD RunProgram(const std::string& strArguments)
{
    std::string command = "\"" + ProgramPath() + "\" " + strArguments;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return static_cast<DWORD>(-1);
    DWORD dwExit = static_cast<DWORD>(-2);
    if (::WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &dwExit);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return dwExit;
}

std::string ClassesValue(const std::string& strKey)
{
    char sz[MAX_PATH * 2] = {};
    LONG cb = sizeof(sz);
    if (::RegQueryValueA(HKEY_CURRENT_USER, ("Software\\Classes\\" + strKey).c_str(), sz, &cb) != ERROR_SUCCESS)
        return std::string();
    return sz;
}

const char kClassKey[] = "CLSID\\{F968F0A5-CDFE-4B26-A261-EF338A7F01E9}";

// Copies a key of the user's classes with everything under it to the same
// place under HKEY_CLASSES_ROOT. Wine's COM looks up classes only there: it
// does not merge HKCU\Software\Classes into HKEY_CLASSES_ROOT as Windows
// does, so the keys the program wrote for its user are mirrored for it.
bool MirrorUserClassKey(const std::string& strKey)
{
    HKEY hFrom = nullptr, hTo = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\Classes\\" + strKey).c_str(), 0, KEY_READ, &hFrom) !=
        ERROR_SUCCESS)
        return false;
    bool bOk = ::RegCreateKeyExA(HKEY_CLASSES_ROOT, strKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hTo,
                                 nullptr) == ERROR_SUCCESS;
    for (DWORD i = 0; bOk; ++i) {
        char szName[256];
        DWORD cchName = sizeof(szName), dwType = 0;
        BYTE data[1024];
        DWORD cbData = sizeof(data);
        if (::RegEnumValueA(hFrom, i, szName, &cchName, nullptr, &dwType, data, &cbData) != ERROR_SUCCESS)
            break;
        bOk = ::RegSetValueExA(hTo, szName, 0, dwType, data, cbData) == ERROR_SUCCESS;
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char szName[256];
        DWORD cchName = sizeof(szName);
        if (::RegEnumKeyExA(hFrom, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(szName);
    }
    if (hTo != nullptr)
        ::RegCloseKey(hTo);
    ::RegCloseKey(hFrom);
    for (const std::string& strSub : subkeys)
        bOk = MirrorUserClassKey(strKey + "\\" + strSub) && bOk;
    return bOk;
}

// Deletes a key of HKEY_CLASSES_ROOT with everything under it.
void DeleteClassKey(const std::string& strKey)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char szName[256];
        DWORD cchName = sizeof(szName);
        if (::RegEnumKeyExA(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(szName);
    }
    ::RegCloseKey(hKey);
    for (const std::string& strSub : subkeys)
        DeleteClassKey(strKey + "\\" + strSub);
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, strKey.c_str());
}

// Pumps messages until the condition holds or the time is up.
template <class F>
bool PumpUntil(F done, DWORD dwMilliseconds)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > dwMilliseconds)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

// The container's site for one object and its sink: it saves the object
// into the container's storage when asked and counts what it hears.
class CContainerSite : public IOleClientSite, public IAdviseSink {
public:
    LPSTORAGE m_lpStorage = nullptr;
    LPOLEOBJECT m_lpObject = nullptr;
    int m_nSaveObject = 0, m_nSaveFailed = 0, m_nOnSave = 0, m_nOnClose = 0, m_nOnDataChange = 0;
    int m_nShowWindow = 0;
    // The presentation that came with the last data change.
    HENHMETAFILE m_hLastPicture = nullptr;

    STDMETHODIMP QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IAdviseSink))
            *ppv = static_cast<IAdviseSink*>(this);
        else
            return E_NOINTERFACE;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SaveObject() override
    {
        ++m_nSaveObject;
        IPersistStorage* pPersist = nullptr;
        if (m_lpObject == nullptr || FAILED(m_lpObject->QueryInterface(IID_IPersistStorage, (void**)&pPersist))) {
            ++m_nSaveFailed;
            return E_FAIL;
        }
        HRESULT hr = ::OleSave(pPersist, m_lpStorage, TRUE);
        pPersist->SaveCompleted(nullptr);
        pPersist->Release();
        if (SUCCEEDED(hr))
            hr = m_lpStorage->Commit(STGC_DEFAULT);
        if (FAILED(hr))
            ++m_nSaveFailed;
        return hr;
    }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override
    {
        *ppmk = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override
    {
        *ppContainer = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override
    {
        ++m_nShowWindow;
        return S_OK;
    }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP_(void) OnDataChange(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        ++m_nOnDataChange;
        if (pFormat != nullptr && pFormat->cfFormat == CF_ENHMETAFILE && pMedium != nullptr &&
            pMedium->tymed == TYMED_ENHMF && pMedium->hEnhMetaFile != nullptr) {
            if (m_hLastPicture != nullptr)
                ::DeleteEnhMetaFile(m_hLastPicture);
            m_hLastPicture = ::CopyEnhMetaFileA(pMedium->hEnhMetaFile, nullptr);
        }
    }
    STDMETHODIMP_(void) OnViewChange(DWORD, LONG) override {}
    STDMETHODIMP_(void) OnRename(IMoniker*) override {}
    STDMETHODIMP_(void) OnSave() override { ++m_nOnSave; }
    STDMETHODIMP_(void) OnClose() override { ++m_nOnClose; }
};

// How many pixels of the picture, played into a white bitmap of the size,
// are not white.
int InkOf(HENHMETAFILE hPicture, int cx, int cy, const char* pszBitmapPath = nullptr)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    RECT rc = {0, 0, cx, cy};
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::PlayEnhMetaFile(hDC, hPicture, &rc);
    ::GdiFlush();
    int nInk = 0;
    const auto* pPixels = static_cast<const DWORD*>(pBits);
    for (int i = 0; i < cx * cy; ++i)
        if ((pPixels[i] & 0xFFFFFF) != 0xFFFFFF)
            ++nInk;
    if (pszBitmapPath != nullptr) {
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        file.bfSize = file.bfOffBits + cx * cy * 4;
        if (FILE* pFile = std::fopen(pszBitmapPath, "wb")) {
            std::fwrite(&file, sizeof(file), 1, pFile);
            std::fwrite(&bmi.bmiHeader, sizeof(bmi.bmiHeader), 1, pFile);
            std::fwrite(pBits, 4, static_cast<size_t>(cx) * cy, pFile);
            std::fclose(pFile);
        }
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return nInk;
}

bool HasStream(LPSTORAGE lpStorage, const wchar_t* pszName, std::string* pFirstBytes = nullptr)
{
    IStream* pStream = nullptr;
    if (FAILED(lpStorage->OpenStream(pszName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
        return false;
    if (pFirstBytes != nullptr) {
        char sz[32] = {};
        ULONG cb = 0;
        pStream->Read(sz, sizeof(sz), &cb);
        pFirstBytes->assign(sz, cb);
    }
    pStream->Release();
    return true;
}

class OleContainerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        // The program writes its class where it writes its file types.
        ASSERT_EQ(0u, RunProgram("/Regserver"));
        s_strProgId = ClassesValue(std::string(kClassKey) + "\\ProgID");
        ASSERT_TRUE(MirrorUserClassKey(kClassKey));
        ASSERT_TRUE(!s_strProgId.empty() && MirrorUserClassKey(s_strProgId));
    }
    // The mirror goes again: the later tests of the run share the prefix,
    // and the program writes nothing for every user of the machine.
    static void TearDownTestSuite()
    {
        DeleteClassKey(kClassKey);
        if (!s_strProgId.empty())
            DeleteClassKey(s_strProgId);
    }
    static std::string s_strProgId;

    void SetUp() override
    {
        ASSERT_EQ(S_OK, ::StgCreateDocfile(nullptr,
                                           STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                                           0, &m_site.m_lpStorage));
    }
    void TearDown() override
    {
        if (m_site.m_lpObject != nullptr) {
            m_site.m_lpObject->Close(OLECLOSE_NOSAVE);
            m_site.m_lpObject->Release();
        }
        if (m_site.m_hLastPicture != nullptr)
            ::DeleteEnhMetaFile(m_site.m_hLastPicture);
        m_site.m_lpStorage->Release();
    }

    // A new diagram embedded in the container's storage, running.
    void CreateDiagram()
    {
        // The program that served the previous case may still be ending:
        // while it goes, the system answers that the class is not there.
        HRESULT hr = E_FAIL;
        for (int nTry = 0; nTry < 40; ++nTry) {
            hr = ::OleCreate(CLSID_LorvaneDiagram, IID_IOleObject, OLERENDER_DRAW, nullptr,
                             static_cast<IOleClientSite*>(&m_site), m_site.m_lpStorage,
                             reinterpret_cast<void**>(&m_site.m_lpObject));
            if (hr != REGDB_E_CLASSNOTREG && hr != CO_E_SERVER_EXEC_FAILURE)
                break;
            PumpUntil([] { return false; }, 250);
            // The failed creation left its streams: a new storage.
            m_site.m_lpStorage->Release();
            ASSERT_EQ(S_OK, ::StgCreateDocfile(nullptr,
                                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE |
                                                   STGM_DELETEONRELEASE,
                                               0, &m_site.m_lpStorage));
        }
        ASSERT_EQ(S_OK, hr) << std::hex << hr;
        ASSERT_EQ(S_OK, ::OleRun(m_site.m_lpObject));
        DWORD dwConnection = 0;
        ASSERT_EQ(S_OK, m_site.m_lpObject->Advise(static_cast<IAdviseSink*>(&m_site), &dwConnection));
        IDataObject* pData = nullptr;
        ASSERT_EQ(S_OK, m_site.m_lpObject->QueryInterface(IID_IDataObject, (void**)&pData));
        FORMATETC format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
        ASSERT_EQ(S_OK, pData->DAdvise(&format, 0, static_cast<IAdviseSink*>(&m_site), &dwConnection));
        pData->Release();
    }

    HENHMETAFILE GetPicture(HRESULT* phr)
    {
        IDataObject* pData = nullptr;
        *phr = m_site.m_lpObject->QueryInterface(IID_IDataObject, (void**)&pData);
        if (FAILED(*phr))
            return nullptr;
        FORMATETC format = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
        STGMEDIUM medium = {};
        *phr = pData->GetData(&format, &medium);
        pData->Release();
        if (FAILED(*phr))
            return nullptr;
        HENHMETAFILE hPicture = ::CopyEnhMetaFileA(medium.hEnhMetaFile, nullptr);
        ::ReleaseStgMedium(&medium);
        return hPicture;
    }

    CContainerSite m_site;
};

std::string OleContainerTest::s_strProgId;

TEST_F(OleContainerTest, RegistersItsClassForTheUser)
{
    const std::string strServer = ClassesValue(std::string(kClassKey) + "\\LocalServer32");
    EXPECT_NE(std::string::npos, strServer.find("Lorvane.exe")) << strServer;
    const std::string strProgId = ClassesValue(std::string(kClassKey) + "\\ProgID");
    ASSERT_FALSE(strProgId.empty());
    EXPECT_EQ("{F968F0A5-CDFE-4B26-A261-EF338A7F01E9}", ClassesValue(strProgId + "\\CLSID"));
    EXPECT_EQ("&Edit,0,2", ClassesValue(std::string(kClassKey) + "\\Verb\\0"));
    EXPECT_EQ("14,1,64,1", ClassesValue(std::string(kClassKey) + "\\DataFormats\\GetSet\\0"));
}

// An empty diagram: the default extent, a presentation without ink, and on
// Close the change notice: the container's site saves the object into its
// storage and its sink hears the data change, the save and the close.
TEST_F(OleContainerTest, NewDiagramReportsItsExtentAndSavesIntoTheContainerOnClose)
{
    CreateDiagram();
    ASSERT_NE(nullptr, m_site.m_lpObject);
    SIZEL extent = {};
    ASSERT_EQ(S_OK, m_site.m_lpObject->GetExtent(DVASPECT_CONTENT, &extent));
    EXPECT_EQ(6000, extent.cx);
    EXPECT_EQ(6000, extent.cy);

    HRESULT hr = E_FAIL;
    HENHMETAFILE hPicture = GetPicture(&hr);
    ASSERT_EQ(S_OK, hr) << std::hex << hr;
    ENHMETAHEADER header = {};
    ASSERT_NE(0u, ::GetEnhMetaFileHeader(hPicture, sizeof(header), &header));
    EXPECT_EQ(6000, header.rclFrame.right - header.rclFrame.left);
    EXPECT_EQ(0, InkOf(hPicture, 60, 60));
    ::DeleteEnhMetaFile(hPicture);

    IDataObject* pData = nullptr;
    ASSERT_EQ(S_OK, m_site.m_lpObject->QueryInterface(IID_IDataObject, (void**)&pData));
    FORMATETC pict = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    EXPECT_EQ(S_OK, pData->QueryGetData(&pict));
    FORMATETC text = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    EXPECT_EQ(DV_E_FORMATETC, pData->GetData(&text, &medium));
    pData->Release();

    // A new diagram is modified: closing it saves it first.
    ASSERT_EQ(S_OK, m_site.m_lpObject->Close(OLECLOSE_SAVEIFDIRTY));
    EXPECT_EQ(1, m_site.m_nSaveObject);
    EXPECT_EQ(0, m_site.m_nSaveFailed);
    EXPECT_EQ(1, m_site.m_nOnSave);
    EXPECT_GE(m_site.m_nOnDataChange, 1);
    EXPECT_TRUE(PumpUntil([&] { return m_site.m_nOnClose > 0; }, 10000));
    std::string strContents;
    ASSERT_TRUE(HasStream(m_site.m_lpStorage, L"Contents", &strContents));
    EXPECT_EQ(std::string("\x10Lorvane Document"), strContents.substr(0, 17));
    EXPECT_TRUE(HasStream(m_site.m_lpStorage, L"\005SummaryInformation"));
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(S_OK, ::ReadClassStg(m_site.m_lpStorage, &clsid));
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_LorvaneDiagram));
}

// The saved object loads again from the container's storage; the closed
// object's calls fail instead of reaching a document that is gone.
TEST_F(OleContainerTest, SavedDiagramLoadsAgainFromTheContainersStorage)
{
    CreateDiagram();
    ASSERT_NE(nullptr, m_site.m_lpObject);
    ASSERT_EQ(S_OK, m_site.m_lpObject->Close(OLECLOSE_SAVEIFDIRTY));
    m_site.m_lpObject->Release();
    m_site.m_lpObject = nullptr;

    ASSERT_EQ(S_OK, ::OleLoad(m_site.m_lpStorage, IID_IOleObject, static_cast<IOleClientSite*>(&m_site),
                              reinterpret_cast<void**>(&m_site.m_lpObject)));
    // The program that served the closed object may still be ending.
    HRESULT hr = E_FAIL;
    for (int nTry = 0; nTry < 40 && (hr = ::OleRun(m_site.m_lpObject)) == REGDB_E_CLASSNOTREG; ++nTry)
        PumpUntil([] { return false; }, 250);
    ASSERT_EQ(S_OK, hr);
    SIZEL extent = {};
    EXPECT_EQ(S_OK, m_site.m_lpObject->GetExtent(DVASPECT_CONTENT, &extent));
    EXPECT_EQ(6000, extent.cx);
    IPersistStorage* pPersist = nullptr;
    ASSERT_EQ(S_OK, m_site.m_lpObject->QueryInterface(IID_IPersistStorage, (void**)&pPersist));
    // Just loaded: nothing to save.
    EXPECT_EQ(S_FALSE, pPersist->IsDirty());
    pPersist->Release();
    const int nSaves = m_site.m_nSaveObject;
    ASSERT_EQ(S_OK, m_site.m_lpObject->Close(OLECLOSE_SAVEIFDIRTY));
    EXPECT_EQ(nSaves, m_site.m_nSaveObject);
}

// Run by the end-to-end test: the diagram's window opens, a user draws in
// it and saves, and the container receives the new presentation.
TEST_F(OleContainerTest, ShownDiagramSavedByTheUserUpdatesTheContainer)
{
    const char* pszOut = std::getenv("LORVANE_CONTAINER_SHOW");
    if (pszOut == nullptr || *pszOut == '\0')
        GTEST_SKIP() << "run by the end-to-end test";
    const std::string strOut = pszOut;
    CreateDiagram();
    ASSERT_NE(nullptr, m_site.m_lpObject);
    ASSERT_EQ(S_OK, m_site.m_lpObject->DoVerb(OLEIVERB_SHOW, nullptr, static_cast<IOleClientSite*>(&m_site), 0,
                                              nullptr, nullptr));
    std::printf("container: shown\n");
    std::fflush(stdout);
    ASSERT_TRUE(PumpUntil([&] { return m_site.m_nOnSave > 0; }, 120000)) << "no save notice";
    EXPECT_EQ(1, m_site.m_nSaveObject);
    EXPECT_EQ(0, m_site.m_nSaveFailed);
    ASSERT_NE(nullptr, m_site.m_hLastPicture) << "no presentation came with the data change";
    SIZEL extent = {};
    ASSERT_EQ(S_OK, m_site.m_lpObject->GetExtent(DVASPECT_CONTENT, &extent));
    EXPECT_NE(6000, extent.cx);
    const int cx = extent.cx * 96 / 2540, cy = extent.cy * 96 / 2540;
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);
    const std::string strBitmap = strOut + "\\container_presentation.bmp";
    EXPECT_GT(InkOf(m_site.m_hLastPicture, cx, cy, strBitmap.c_str()), cx * cy / 50);
    HRESULT hr = E_FAIL;
    HENHMETAFILE hPicture = GetPicture(&hr);
    ASSERT_EQ(S_OK, hr);
    ::DeleteEnhMetaFile(::CopyEnhMetaFileA(hPicture, (strOut + "\\container_presentation.emf").c_str()));
    ::DeleteEnhMetaFile(hPicture);
    ASSERT_EQ(S_OK, m_site.m_lpObject->Close(OLECLOSE_SAVEIFDIRTY));
    EXPECT_TRUE(PumpUntil([&] { return m_site.m_nOnClose > 0; }, 10000));
    std::printf("container: closed\n");
}

} // namespace
