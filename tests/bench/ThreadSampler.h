// A flat profile of the benchmark's own thread: with LORVANE_BENCH_SAMPLES
// naming a file, a second thread stops the measuring thread about once a
// millisecond while a CSampledScope lives, notes where it stood and lets it
// go on. At exit the addresses and their counts are written to the file, one
// "address count" line each, for addr2line to name, and the loaded modules
// as "module base size name" lines, to place the addresses outside the
// program:
//   tests/bench/name_samples.py build/tests/bench/document_bench.exe samples.txt
// Without the variable nothing is sampled and a scope costs one test.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>

class CThreadSampler {
public:
    static CThreadSampler& Get()
    {
        static CThreadSampler sampler;
        return sampler;
    }
    bool IsOn() const { return m_hTarget != nullptr; }
    void Arm(bool bOn) { ::InterlockedExchange(&m_nArmed, bOn ? 1 : 0); }

    ~CThreadSampler()
    {
        if (!m_hTarget)
            return;
        ::InterlockedExchange(&m_nStop, 1);
        ::WaitForSingleObject(m_hWorker, INFINITE);
        ::CloseHandle(m_hWorker);
        ::CloseHandle(m_hTarget);
        if (FILE* pFile = std::fopen(m_szPath, "w")) {
            for (const auto& entry : m_counts)
                std::fprintf(pFile, "%08llx %lu\n", static_cast<unsigned long long>(entry.first), entry.second);
            WriteModules(pFile);
            std::fclose(pFile);
        }
    }

private:
    CThreadSampler()
    {
        const char* pszPath = std::getenv("LORVANE_BENCH_SAMPLES");
        if (!pszPath || !*pszPath)
            return;
        std::snprintf(m_szPath, sizeof m_szPath, "%s", pszPath);
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &m_hTarget,
                          THREAD_ALL_ACCESS, FALSE, 0);
        m_hWorker = ::CreateThread(nullptr, 0, &CThreadSampler::Work, this, 0, nullptr);
    }
    CThreadSampler(const CThreadSampler&) = delete;
    CThreadSampler& operator=(const CThreadSampler&) = delete;

    // The modules' places, through kernel32's own exports of the process
    // status functions (no psapi.dll to link).
    static void WriteModules(FILE* pFile)
    {
        typedef BOOL(WINAPI * FEnum)(HANDLE, HMODULE*, DWORD, DWORD*);
        typedef BOOL(WINAPI * FInfo)(HANDLE, HMODULE, void*, DWORD);
        typedef DWORD(WINAPI * FName)(HANDLE, HMODULE, LPSTR, DWORD);
        struct SModuleInfo {
            void* pBase;
            DWORD nSize;
            void* pEntry;
        };
        const HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
        const FEnum pEnum = reinterpret_cast<FEnum>(::GetProcAddress(hKernel, "K32EnumProcessModules"));
        const FInfo pInfo = reinterpret_cast<FInfo>(::GetProcAddress(hKernel, "K32GetModuleInformation"));
        const FName pName = reinterpret_cast<FName>(::GetProcAddress(hKernel, "K32GetModuleBaseNameA"));
        HMODULE modules[512];
        DWORD nBytes = 0;
        if (!pEnum || !pInfo || !pName || !pEnum(::GetCurrentProcess(), modules, sizeof modules, &nBytes))
            return;
        for (DWORD i = 0; i < nBytes / sizeof(HMODULE) && i < 512; ++i) {
            SModuleInfo info = {};
            char szName[MAX_PATH] = {};
            if (pInfo(::GetCurrentProcess(), modules[i], &info, sizeof info) &&
                pName(::GetCurrentProcess(), modules[i], szName, sizeof szName))
                std::fprintf(pFile, "module %08llx %lu %s\n",
                             static_cast<unsigned long long>(reinterpret_cast<DWORD_PTR>(info.pBase)), info.nSize,
                             szName);
        }
    }

    static DWORD WINAPI Work(void* pThis)
    {
        CThreadSampler& self = *static_cast<CThreadSampler*>(pThis);
        while (!self.m_nStop) {
            ::Sleep(1);
            if (!self.m_nArmed)
                continue;
            if (::SuspendThread(self.m_hTarget) == DWORD(-1))
                continue;
            // Nothing is allocated while the thread stands still: it may be
            // holding the heap's lock.
            CONTEXT context = {};
            context.ContextFlags = CONTEXT_CONTROL;
            const BOOL bRead = ::GetThreadContext(self.m_hTarget, &context);
            ::ResumeThread(self.m_hTarget);
            if (bRead) {
#ifdef _WIN64
                ++self.m_counts[context.Rip];
#else
                ++self.m_counts[context.Eip];
#endif
            }
        }
        return 0;
    }

    HANDLE m_hTarget = nullptr;
    HANDLE m_hWorker = nullptr;
    volatile LONG m_nArmed = 0;
    volatile LONG m_nStop = 0;
    char m_szPath[MAX_PATH] = {};
    std::map<DWORD_PTR, unsigned long> m_counts;
};

// Samples the measuring thread while it lives, when bOn.
class CSampledScope {
public:
    explicit CSampledScope(bool bOn) : m_bOn(bOn && CThreadSampler::Get().IsOn())
    {
        if (m_bOn)
            CThreadSampler::Get().Arm(true);
    }
    ~CSampledScope()
    {
        if (m_bOn)
            CThreadSampler::Get().Arm(false);
    }
    CSampledScope(const CSampledScope&) = delete;
    CSampledScope& operator=(const CSampledScope&) = delete;

private:
    bool m_bOn;
};
