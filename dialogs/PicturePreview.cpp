#include "dialogs/PicturePreview.h"

#include <algorithm>
#include <atomic>

#include "framework/DC.h"

namespace {
// A decode on a thread of its own, so that a picture that takes too long
// can be left behind. The worker and the preview share the job; whichever
// lets go last frees it.
struct DecodeJob {
    CString strPath;
    std::unique_ptr<CDib> pResult;
    std::atomic<int> nRefs{2};

    void Release()
    {
        if (--nRefs == 0)
            delete this;
    }
};

DWORD WINAPI DecodeThread(LPVOID lpParam)
{
    DecodeJob* pJob = static_cast<DecodeJob*>(lpParam);
    pJob->pResult.reset(CDib::Load(pJob->strPath, TRUE));
    pJob->Release();
    return 0;
}

// One decode at a time: while one that was left behind still runs, later
// files show nothing rather than pile up more work.
std::atomic<bool> g_bDecoding{false};

DWORD WINAPI RunDecode(LPVOID lpParam)
{
    DecodeThread(lpParam);
    g_bDecoding = false;
    return 0;
}
} // namespace

void CPicturePreview::SetPicture(CDib* pDib)
{
    m_bLoaded = FALSE;
    if (pDib != nullptr && m_dib.CopyFrom(*pDib))
        m_bLoaded = TRUE;
}

void CPicturePreview::LoadFile(LPCSTR lpszPath)
{
    m_bLoaded = FALSE;
    m_dib.Clear();
    if (lpszPath == nullptr || *lpszPath == '\0')
        return;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszPath, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || data.nFileSizeHigh != 0 ||
        data.nFileSizeLow > kMaxFileBytes)
        return;

    bool bExpected = false;
    if (!g_bDecoding.compare_exchange_strong(bExpected, true))
        return;
    DecodeJob* pJob = new DecodeJob;
    pJob->strPath = lpszPath;
    // The worker clears the flag when it ends, whoever waits for it.
    HANDLE hThread = ::CreateThread(nullptr, 0, &RunDecode, pJob, 0, nullptr);
    if (hThread == nullptr) {
        g_bDecoding = false;
        delete pJob;
        return;
    }
    const BOOL bDone = ::WaitForSingleObject(hThread, m_dwMaxDecodeMs) == WAIT_OBJECT_0;
    ::CloseHandle(hThread);
    if (bDone && pJob->pResult && !pJob->pResult->IsEmpty() && m_dib.TakeOver(*pJob->pResult))
        m_bLoaded = TRUE;
    pJob->Release();
}

CRect CPicturePreview::GetFitRect(int w, int h, int areaW, int areaH) const
{
    if (w <= 0 || h <= 0 || areaW <= 0 || areaH <= 0)
        return CRect(0, 0, 0, 0);
    double s = 1.0;
    if (m_bScaleToFit || w > areaW || h > areaH)
        s = std::min(static_cast<double>(areaW) / w, static_cast<double>(areaH) / h);
    const int cx = static_cast<int>(w * s);
    const int cy = static_cast<int>(h * s);
    const int left = (areaW - cx) / 2;
    const int top = (areaH - cy) / 2;
    return CRect(left, top, left + cx, top + cy);
}

void CPicturePreview::Draw(CDC* pDC, int x, int y, int cx, int cy)
{
    if (!m_bLoaded || pDC == nullptr)
        return;
    CRect rc = GetFitRect(m_dib.GetWidth(), m_dib.GetHeight(), cx, cy);
    rc.OffsetRect(x, y);
    const RECT src = {0, 0, m_dib.GetWidth(), m_dib.GetHeight()};
    m_dib.DrawStretched(pDC, &rc, &src);
}
