// A flat profile of the benchmark's own thread: with LORVANE_BENCH_SAMPLES
// naming a file, a second thread stops the measuring thread about once a
// millisecond while a CSampledScope lives, notes where it stood and lets it
// go on. At exit the addresses and their counts are written to the file, one
// "address count" line each, for addr2line to name:
//   scripts/bench-profile.sh build/tests/bench/document_bench.exe samples.txt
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
