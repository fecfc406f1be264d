// The watchdog and the loop over mutated inputs.
#include "MutationRun.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "framework/Exception.h"

namespace {

// Everything the watchdog and the crash filter read is prepared before the
// input runs, so that neither needs the heap when something goes wrong.
struct Watch {
    // Begin and End hold this while they change the fields, and the watchdog holds it while it
    // copies them, so it never pairs the start tick of one input with the flags of another.
    CRITICAL_SECTION lock;
    bool bActive = false;
    // False for seeds. The watchdog then skips the hang check but still applies the memory limit.
    bool bTimed = false;
    DWORD dwStart = 0;
    char szWho[200] = "";
    char szFile[160] = "";
    // Kept as a bare pointer, so the text has to outlive the input; a string literal does.
    const char* pszStage = "";
    // Borrowed from the caller of Begin, which must keep the bytes alive until End sets this back
    // to null. While it is null, Fatal writes no file.
    const unsigned char* pInput = nullptr;
    DWORD nInput = 0;
    Watch() { InitializeCriticalSection(&lock); }
};

// Built on first use, so the critical section is initialised before anyone can enter it.
Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

// Counts the mutated inputs of RunMutations; seeds and found inputs are left out.
unsigned long long g_nTotalInputs = 0;

// The commit charge at this moment, which can fall again, unlike MutationPeakBytes. A failed query
// gives 0 and so never trips the limit.
unsigned long long CurrentBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PagefileUsage : 0;
}

// Writes the input beside the test, reports and ends the process: what
// follows a crash, a hang or a runaway allocation cannot be trusted.
[[noreturn]] void Fatal(const char* pszKind, const char* pszDetail)
{
    Watch& w = TheWatch();
    if (w.pInput) {
        // CREATE_ALWAYS replaces a file left under the same name by an earlier run.
        HANDLE hFile = CreateFileA(w.szFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            DWORD nWritten = 0;
            WriteFile(hFile, w.pInput, w.nInput, &nWritten, nullptr);
            CloseHandle(hFile);
        }
    }
    std::fprintf(stdout, "\n[mutation] %s in %s while %s: %s\n[mutation] input kept as %s\n", pszKind, w.szWho,
                 w.pszStage, pszDetail, w.szFile);
    // TerminateProcess runs no exit handlers and flushes no C buffers, so the report would be lost
    // without this.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    // Keeps the [[noreturn]] promise should the call above ever come back.
    for (;;)
        Sleep(INFINITE);
}

// Reached for exceptions that no handler took. Between inputs there is nothing to name, so the
// search goes on to the default handling.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pInfo)
{
    char szDetail[96];
    std::snprintf(szDetail, sizeof szDetail, "exception 0x%08lX at %p",
                  static_cast<unsigned long>(pInfo->ExceptionRecord->ExceptionCode),
                  pInfo->ExceptionRecord->ExceptionAddress);
    if (TheWatch().bActive)
        Fatal("CRASH", szDetail);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Polls every 20 ms until the process ends. It copies the shared fields under the lock and judges
// them after letting go, so Begin and End wait briefly at most.
DWORD WINAPI WatchdogThread(LPVOID)
{
    for (;;) {
        Sleep(20);
        Watch& w = TheWatch();
        EnterCriticalSection(&w.lock);
        const bool bActive = w.bActive;
        const bool bTimed = w.bTimed;
        // Unsigned subtraction survives the wrap of the tick counter: a start of 0xFFFFFFF0 and a
        // present tick of 0x10 give 0x20, which is 32 ms.
        const DWORD dwElapsed = GetTickCount() - w.dwStart;
        LeaveCriticalSection(&w.lock);
        if (!bActive)
            continue;
        char szDetail[96];
        if (bTimed && dwElapsed > kMutationMillisecondsPerInput) {
            std::snprintf(szDetail, sizeof szDetail, "still running after %lu ms",
                          static_cast<unsigned long>(dwElapsed));
            Fatal("HANG", szDetail);
        }
        // The present charge is tested, not the peak: the peak never falls, so one costly input
        // would condemn all that follow it.
        const unsigned long long nBytes = CurrentBytes();
        if (nBytes > kMutationPeakBytes) {
            std::snprintf(szDetail, sizeof szDetail, "%llu MB committed", nBytes >> 20);
            Fatal("MEMORY", szDetail);
        }
    }
}

// Both entry points call this, and calls after the first do nothing. Closing the handle does not
// stop the thread, which runs until the process ends.
void StartWatchdog()
{
    static bool bStarted = false;
    if (bStarted)
        return;
    bStarted = true;
    SetUnhandledExceptionFilter(CrashFilter);
    HANDLE hThread = CreateThread(nullptr, 0, WatchdogThread, nullptr, 0, nullptr);
    if (hThread)
        CloseHandle(hThread);
}

// The seeds are not timed: the first drawing of a process also pays for
// starting the display driver and the fonts, which can take seconds on a
// loaded machine.
void Begin(const std::string& loader, unsigned iteration, size_t nSeed, const MutationBytes& input, bool bTimed)
{
    Watch& w = TheWatch();
    EnterCriticalSection(&w.lock);
    std::snprintf(w.szWho, sizeof w.szWho, "%s iteration %u (seed input %u, %u bytes)", loader.c_str(), iteration,
                  static_cast<unsigned>(nSeed), static_cast<unsigned>(input.size()));
    std::snprintf(w.szFile, sizeof w.szFile, "mutation-%s-%u.bin", loader.c_str(), iteration);
    // No copy is made, so the vector must be neither changed nor destroyed before End.
    w.pInput = input.data();
    w.nInput = static_cast<DWORD>(input.size());
    w.pszStage = "loading";
    w.dwStart = GetTickCount();
    w.bTimed = bTimed;
    w.bActive = true;
    LeaveCriticalSection(&w.lock);
}

// Stops the watch and answers the milliseconds since Begin. RunOne catches C++ exceptions, so its
// callers get here after a failed input too.
DWORD End()
{
    Watch& w = TheWatch();
    EnterCriticalSection(&w.lock);
    w.bActive = false;
    w.pInput = nullptr;
    const DWORD dwElapsed = GetTickCount() - w.dwStart;
    LeaveCriticalSection(&w.lock);
    return dwElapsed;
}

// An unset or empty variable gives the default. Text without leading digits gives 0, which as a
// number of rounds runs no mutated input at all.
unsigned EnvironmentNumber(const char* pszName, unsigned nDefault)
{
    const char* pszValue = std::getenv(pszName);
    if (!pszValue || !*pszValue)
        return nDefault;
    return static_cast<unsigned>(std::strtoul(pszValue, nullptr, 10));
}

// Runs one input, turning every exception that escapes into a failure.
bool RunOne(const MutationRunner& run, const MutationBytes& input, std::string* pError)
{
    try {
        // False with *pError still empty means an ordinary refusal; false with a text in it means
        // that an exception escaped. Callers tell the two apart by the text.
        return run(input);
    } catch (CException* e) {
        char szText[256] = "";
        // The message has to be copied out before Delete, which may free the exception object.
        e->GetErrorMessage(szText, sizeof szText);
        e->Delete();
        *pError = std::string("framework exception: ") + szText;
    } catch (const std::exception& e) {
        *pError = std::string("C++ exception: ") + e.what();
    } catch (...) {
        *pError = "unknown exception";
    }
    return false;
}

// The total, printed once all loaders have run.
class CMutationSummary : public testing::Environment {
public:
    void TearDown() override
    {
        std::printf("[mutation] %llu mutated inputs in total, peak commit %llu MB\n", g_nTotalInputs,
                    MutationPeakBytes() >> 20);
    }
};
// The initialiser registers the environment before main starts. Google Test owns the object from
// then on, so it must not be deleted here.
const testing::Environment* const g_pSummary = testing::AddGlobalTestEnvironment(new CMutationSummary);

} // namespace

void SetMutationStage(const char* pszStage) { TheWatch().pszStage = pszStage; }

unsigned long long MutationPeakBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakPagefileUsage : 0;
}

void RunMutations(const std::string& loader, const std::vector<MutationBytes>& seeds, const MutationRunner& run)
{
    StartWatchdog();
    // Returns from the function at once; without a seed the loop below would have nothing to pick
    // from.
    ASSERT_FALSE(seeds.empty()) << loader;
    for (size_t k = 0; k < seeds.size(); ++k) {
        // The suffix keeps file names apart: seed 0 of "bmp" would be kept as
        // mutation-bmp-seed-0.bin, iteration 0 as mutation-bmp-0.bin.
        Begin(loader + "-seed", static_cast<unsigned>(k), k, seeds[k], false);
        std::string error;
        const bool bAccepted = RunOne(run, seeds[k], &error);
        End();
        EXPECT_TRUE(bAccepted) << loader << ": seed input " << k << " is refused " << error;
    }

    const unsigned nFirst = EnvironmentNumber("LORVANE_MUTATION_FIRST", 0);
    const unsigned nRounds = EnvironmentNumber("LORVANE_MUTATION_ROUNDS", kDefaultMutationRounds);
    // If the process is over the limit before the first mutated input, none of them is blamed for
    // it.
    bool bMemoryReported = MutationPeakBytes() > kMutationPeakBytes;
    unsigned nAccepted = 0;
    DWORD dwSlowest = 0;
    unsigned nSlowest = nFirst;
    for (unsigned i = nFirst; i < nFirst + nRounds; ++i) {
        // A fresh generator for each iteration, set up from the loader and the number alone, so
        // that first 57 with 1 round repeats iteration 57 without the 57 before it.
        CMutationRandom random(MutationStream(loader, i));
        const size_t nSeed = random.Below(seeds.size());
        const MutationBytes input = Mutate(seeds[nSeed], random);
        Begin(loader, i, nSeed, input, true);
        std::string error;
        const bool bAccepted = RunOne(run, input, &error);
        const char* pszStage = TheWatch().pszStage;
        const DWORD dwElapsed = End();
        ++g_nTotalInputs;
        nAccepted += bAccepted ? 1 : 0;
        if (dwElapsed > dwSlowest) {
            dwSlowest = dwElapsed;
            nSlowest = i;
        }
        // Tests the text and not bAccepted, because a mutated input may rightly be refused.
        EXPECT_TRUE(error.empty()) << loader << " iteration " << i << " while " << pszStage << ": " << error;
        // Catches what falls between two polls of the watchdog, such as an input that ends after
        // 10010 ms.
        EXPECT_LE(dwElapsed, kMutationMillisecondsPerInput)
            << loader << " iteration " << i << " took " << dwElapsed << " ms";
        // The peak covers the whole run: only the first input over the limit
        // is the one to blame.
        if (!bMemoryReported && MutationPeakBytes() > kMutationPeakBytes) {
            bMemoryReported = true;
            ADD_FAILURE() << loader << " iteration " << i << " took the peak commit to " << (MutationPeakBytes() >> 20)
                          << " MB";
        }
    }
    std::printf("[mutation] %s: %u inputs from %u (%u accepted), slowest %lu ms (iteration %u)\n", loader.c_str(),
                nRounds, nFirst, nAccepted, static_cast<unsigned long>(dwSlowest), nSlowest);
}

void RunFoundInputs(const std::string& loader, const std::vector<MutationBytes>& inputs, const MutationRunner& run)
{
    StartWatchdog();
    for (size_t k = 0; k < inputs.size(); ++k) {
        Begin(loader + "-found", static_cast<unsigned>(k), k, inputs[k], true);
        std::string error;
        // The answer is dropped: a found input may be accepted or refused, as long as no exception
        // escapes and the limits hold.
        RunOne(run, inputs[k], &error);
        const char* pszStage = TheWatch().pszStage;
        const DWORD dwElapsed = End();
        EXPECT_TRUE(error.empty()) << loader << " found input " << k << " while " << pszStage << ": " << error;
        EXPECT_LE(dwElapsed, kMutationMillisecondsPerInput)
            << loader << " found input " << k << " took " << dwElapsed << " ms";
    }
    // Checked once, after the loop, so a failure names the loader but not the input. The peak also
    // includes whatever the process ran earlier.
    EXPECT_LE(MutationPeakBytes(), kMutationPeakBytes) << loader;
}
