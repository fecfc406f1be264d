// The start of the real Lorvane.exe as a user meets it, each start a process
// of its own, Wine's desktop kept up by another process as a user's is:
//
// - a plain start: from the process's creation to the first window of the
//   program on the screen (the splash), to the main window shown and to the
//   first time the program answers a message after that (its message loop
//   runs: the start-up chooser waits for the user); beside it the same of
//   startup_empty_gui.exe, a program with the same imports that shows one
//   window and does nothing else;
// - a start with a stored diagram of N components (the scale drawing,
//   ScaleDiagram.h) on the command line, to the first paint of the diagram
//   (the property the diagram view sets on the main window, in the program's
//   own count from its creation), and the same with a diagram of three
//   components, whose difference is the open and first paint of the N;
//   beside it the program's own count from the moment it began to open the
//   diagram to that first paint (the property it sets on the main window
//   before it opens the file), which holds no difference of two starts.
//
// The starts alternate; raw times, medians and ratios are printed.
//
//   wine startup_bench.exe [runs [N...]]   5 runs, N = 10,000 and 100,000
//   wine startup_bench.exe make N          writes startup_N.lvd
//   wine startup_bench.exe --desktop       holds Wine's desktop until ended
// Lorvane.exe is found two folders up (the build folder), or at the path in
// the variable LORVANE_EXE.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "framework/MessageBox.h"

namespace {

const char kMainClass[] = "LorvaneClass";
const char kEmptyClass[] = "LorvaneStartupEmpty";
const char kFirstPaintProp[] = "LorvaneFirstPaint";
const char kOpenBeginProp[] = "LorvaneOpenBegin";
const double kTimeout = 300;

std::string FileName(int n) { return "startup_" + std::to_string(n) + ".lvd"; }

std::string Folder()
{
    char sz[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string path(sz, n);
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string FullPath(const std::string& name)
{
    char sz[MAX_PATH];
    const DWORD n = ::GetFullPathNameA(name.c_str(), MAX_PATH, sz, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(sz, n) : name;
}

struct SFind {
    DWORD dwProcess;
    const char* pszClass; // null: any window
    HWND hWnd;
};

BOOL CALLBACK FindVisible(HWND hWnd, LPARAM lParam)
{
    auto* pFind = reinterpret_cast<SFind*>(lParam);
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess != pFind->dwProcess || !::IsWindowVisible(hWnd))
        return TRUE;
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (pFind->pszClass && lstrcmpA(szClass, pFind->pszClass) != 0)
        return TRUE;
    pFind->hWnd = hWnd;
    return FALSE;
}

HWND VisibleWindow(DWORD dwProcess, const char* pszClass)
{
    SFind find = {dwProcess, pszClass, nullptr};
    ::EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&find));
    return find.hWnd;
}

// One start's figures in seconds from the creation of the process; -1 for
// what did not happen.
struct SStart {
    double first = -1;      // the first visible window of the process
    double main = -1;       // its main window visible
    double answers = -1;    // the main window answered a message
    double painted = -1;    // the diagram painted, seen from here
    double paintedOwn = -1; // the same, in the program's own count
    double openOwn = -1;    // the open of the diagram began, the program's own count
    double exited = -1;     // the process ended after the main window was closed
};

// Starts the program and watches it until it answers (and, with bPaint,
// until its diagram is painted); then closes it (bClose) or ends it.
bool Watch(const std::string& exe, const std::string& args, const char* pszClass, bool bPaint, bool bClose,
           SStart* pStart)
{
    std::string command = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    const double t0 = BenchNow();
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    bool bOk = false;
    HWND hMain = nullptr;
    for (;;) {
        const double t = BenchNow() - t0;
        if (pStart->first < 0 && VisibleWindow(process.dwProcessId, nullptr))
            pStart->first = t;
        if ((hMain = VisibleWindow(process.dwProcessId, pszClass)) != nullptr) {
            pStart->main = t;
            break;
        }
        if (t > kTimeout || ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            break;
        ::Sleep(1);
    }
    // The diagram is painted while the main window is first updated,
    // before the program answers.
    while (hMain && bPaint) {
        const double t = BenchNow() - t0;
        if (HANDLE hValue = ::GetPropA(hMain, kFirstPaintProp)) {
            pStart->painted = t;
            pStart->paintedOwn = double(reinterpret_cast<ULONG_PTR>(hValue)) / 1000;
            if (HANDLE hOpen = ::GetPropA(hMain, kOpenBeginProp))
                pStart->openOwn = double(reinterpret_cast<ULONG_PTR>(hOpen)) / 1000;
            break;
        }
        if (t > kTimeout || !::IsWindow(hMain)) {
            hMain = nullptr;
            break;
        }
        ::Sleep(1);
    }
    DWORD_PTR nResult = 0;
    if (hMain && ::SendMessageTimeoutA(hMain, WM_NULL, 0, 0, SMTO_NORMAL, DWORD(kTimeout * 1000), &nResult)) {
        pStart->answers = BenchNow() - t0;
        bOk = true;
    }
    if (bOk && bClose) {
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        bOk = ::WaitForSingleObject(process.hProcess, DWORD(kTimeout * 1000)) == WAIT_OBJECT_0;
        pStart->exited = BenchNow() - t0;
    }
    // The program's windows wait for the user: it is ended, as nothing of
    // it is measured after this.
    if (::WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 0);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return bOk;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct SSeries {
    const char* pszName;
    std::vector<double> runs;
    void Print() const
    {
        std::printf("  %-38s", pszName);
        for (double t : runs)
            std::printf(" %6.0f", t * 1000);
        std::printf("   median %6.0f ms\n", Median(runs) * 1000);
    }
};

// Keeps Wine's desktop up in a process of its own while the benchmark runs.
struct CDesktopHolder {
    PROCESS_INFORMATION process = {};
    CDesktopHolder()
    {
        char szSelf[MAX_PATH];
        ::GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
        std::string command = std::string("\"") + szSelf + "\" --desktop";
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process))
            return;
        for (int i = 0; i < 10000 && !::FindWindowA("Static", "desktop"); ++i)
            ::Sleep(1);
    }
    ~CDesktopHolder()
    {
        if (process.hProcess) {
            ::TerminateProcess(process.hProcess, 0);
            ::WaitForSingleObject(process.hProcess, INFINITE);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    }
    CDesktopHolder(const CDesktopHolder&) = delete;
    CDesktopHolder& operator=(const CDesktopHolder&) = delete;
};

int PlainStarts(const std::string& lorvane, const std::string& empty, int nRuns)
{
    SSeries emptyShown = {"empty: window shown"}, emptyAnswers = {"empty: answers"},
            emptyExit = {"empty: closed and ended"};
    SSeries first = {"Lorvane: first window (splash)"}, shown = {"Lorvane: main window shown"},
            answers = {"Lorvane: answers (the chooser waits)"};
    int nFailed = 0;
    // One start of each first, not counted: files in the cache.
    SStart warm;
    Watch(empty, "", kEmptyClass, false, true, &warm);
    Watch(lorvane, "", kMainClass, false, false, &warm);
    for (int i = 0; i < nRuns; ++i) {
        SStart e, l;
        // Each round starts with the other program than the last.
        for (int k = 0; k < 2; ++k) {
            if ((k + i) % 2 == 0)
                nFailed += !Watch(empty, "", kEmptyClass, false, true, &e);
            else
                nFailed += !Watch(lorvane, "", kMainClass, false, false, &l);
        }
        emptyShown.runs.push_back(e.main);
        emptyAnswers.runs.push_back(e.answers);
        emptyExit.runs.push_back(e.exited);
        first.runs.push_back(l.first);
        shown.runs.push_back(l.main);
        answers.runs.push_back(l.answers);
    }
    std::printf("plain start, ms from the process's creation (%d runs):\n", nRuns);
    for (const SSeries* p : {&emptyShown, &emptyAnswers, &emptyExit, &first, &shown, &answers})
        p->Print();
    std::printf("  Lorvane / empty: first window %.2f, main window shown %.2f, answers %.2f\n",
                Median(first.runs) / Median(emptyShown.runs), Median(shown.runs) / Median(emptyShown.runs),
                Median(answers.runs) / Median(emptyAnswers.runs));
    std::fflush(stdout);
    return nFailed;
}

int OpenStarts(const std::string& lorvane, const std::vector<int>& sizes, int nRuns)
{
    int nFailed = 0;
    std::vector<int> all = {3};
    all.insert(all.end(), sizes.begin(), sizes.end());
    for (int n : all) {
        double seconds = 0;
        if (RunChild("make " + std::to_string(n), &seconds) != 0) {
            std::printf("N = %d: the file could not be made\n", n);
            return nFailed + 1;
        }
    }
    std::vector<std::string> names;
    for (int n : all)
        names.push_back("N = " + std::to_string(n) + ": first paint");
    std::vector<SSeries> own, seen, answers, fromOpen;
    for (size_t k = 0; k < all.size(); ++k) {
        own.push_back({names[k].c_str()});
        seen.push_back({"  the same, seen from here"});
        answers.push_back({"  answers"});
        fromOpen.push_back({"  open to first paint, own count"});
    }
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string args = "\"" + FullPath(FileName(all[k])) + "\"";
        SStart warm;
        Watch(lorvane, args, kMainClass, true, false, &warm);
        for (int i = 0; i < nRuns; ++i) {
            SStart s;
            nFailed += !Watch(lorvane, args, kMainClass, true, false, &s);
            own[k].runs.push_back(s.paintedOwn);
            seen[k].runs.push_back(s.painted);
            answers[k].runs.push_back(s.answers);
            fromOpen[k].runs.push_back(s.openOwn >= 0 && s.paintedOwn >= 0 ? s.paintedOwn - s.openOwn : -1);
        }
    }
    std::printf("start with a diagram file, ms from the process's creation (%d runs; the first paint in the "
                "program's own count):\n",
                nRuns);
    for (size_t k = 0; k < all.size(); ++k) {
        own[k].Print();
        seen[k].Print();
        answers[k].Print();
        fromOpen[k].Print();
    }
    // The start with 3 components is the same start without the drawing:
    // what lies beyond it is the open and first paint of the N.
    const double base = Median(own[0].runs);
    for (size_t k = 1; k < all.size(); ++k)
        std::printf("  N = %d: open to first paint (beyond the start with 3 components) %.0f ms\n", all[k],
                    (Median(own[k].runs) - base) * 1000);
    for (size_t k = 2; k < all.size(); ++k)
        std::printf("  N = %d / N = %d: whole %.2f, open to first paint %.2f\n", all[k], all[k - 1],
                    Median(own[k].runs) / Median(own[k - 1].runs),
                    (Median(own[k].runs) - base) / (Median(own[k - 1].runs) - base));
    for (size_t k = 2; k < all.size(); ++k)
        std::printf("  N = %d / N = %d: open to first paint in the program's own count %.0f / %.0f ms = %.2f\n", all[k],
                    all[k - 1], Median(fromOpen[k].runs) * 1000, Median(fromOpen[k - 1].runs) * 1000,
                    Median(fromOpen[k].runs) / Median(fromOpen[k - 1].runs));
    std::fflush(stdout);
    return nFailed;
}

} // namespace

int main(int argc, char** argv)
{
    if (IsDesktopRun(argc, argv))
        return HoldDesktop();
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "message: %s\n", lpszText);
        return IDOK;
    });
    if (argc == 3 && std::string(argv[1]) == "make")
        return SaveScaleDocument(ScaleLayoutOf(std::atoi(argv[2])), FileName(std::atoi(argv[2])).c_str()) ? 0 : 2;
    const int nRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (argc <= 2)
        sizes = {10000, 100000};
    const char* pszExe = std::getenv("LORVANE_EXE");
    const std::string lorvane = pszExe && *pszExe ? pszExe : Folder() + "..\\..\\Lorvane.exe";
    const std::string empty = Folder() + "startup_empty_gui.exe";
    if (::GetFileAttributesA(lorvane.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("%s is missing\n", lorvane.c_str());
        return 2;
    }
    CDesktopHolder desktop;
    int nFailed = PlainStarts(lorvane, empty, nRuns);
    if (sizes.front() > 0)
        nFailed += OpenStarts(lorvane, sizes, nRuns);
    return nFailed;
}
