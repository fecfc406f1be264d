/*
 * Writes a report file when the program faults, and offers dialogs to read and mail it.
 * InstallCrashHandler prepares the paths and the version line in fixed globals and registers
 * CrashFilter. On a fault, CrashFilter has WriteCrashReport append the exception, registers and
 * call stack to the file, runs the program again as the report's viewer, closes the main window
 * and ends the process. CCrashReportDlg opens the report in Notepad or mails it through MAPI, with
 * a description that CCrashSendDlg asks for.
 */
#include "app/CrashReport.h"

#include <imagehlp.h>
#include <mapi.h>

#include <cstdio>
#include <cstring>

#include "app/FileVersionInfo.h"
#include "app/SysInfo.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "framework/Wnd.h"
#include "resources/resource.h"

const char kCrashReportSwitch[] = "CrashReport";
const char kInduceFaultSwitch[] = "InduceFault";

namespace {
// The support address of the maker, to which reports are mailed.
const char kSupportAddress[] = "SMTP:support@brenmoor-systems.example";

// Fixed at installation, so that the faulting process needs nothing but
// its stack to write a report.
char g_szReportPath[MAX_PATH] = "";
char g_szProgramPath[MAX_PATH] = "";
char g_szVersionLine[128] = "";
// The filter set before this one, null if there was none. CrashFilter hands on to it what it does
// not report, and UninstallCrashHandler puts it back.
LPTOP_LEVEL_EXCEPTION_FILTER g_pPreviousFilter = nullptr;
// Becomes 1 with the first report. It is exchanged atomically because two threads can fault at the
// same moment, and only one of them may write the file.
volatile LONG g_nReported = 0;
char g_szMessage[512];

// The report is written through one fixed buffer, line by line.
class CReportWriter {
public:
    explicit CReportWriter(HANDLE hFile) : m_hFile(hFile) {}
    void Write(LPCSTR lpszText)
    {
        DWORD dwWritten = 0;
        ::WriteFile(m_hFile, lpszText, static_cast<DWORD>(std::strlen(lpszText)), &dwWritten, nullptr);
    }
    template <typename... Args>
    void Format(LPCSTR lpszFormat, Args... args)
    {
        // A line longer than 1023 characters is cut. The arguments pass through unchecked, so
        // their sizes have to match the specifiers; hence the casts to unsigned long and unsigned
        // long long at the calls.
        std::snprintf(m_szLine, sizeof(m_szLine), lpszFormat, args...);
        Write(m_szLine);
    }

private:
    HANDLE m_hFile;
    char m_szLine[1024];
};

// Looks in the table first, so 0xC0000005 gives ACCESS_VIOLATION without a call into the system.
// For a code not listed it takes the message text of NTDLL.DLL, or an empty string if there is
// none; that text lasts until the next such code.
LPCSTR ExceptionName(DWORD dwCode)
{
    static const struct {
        DWORD code;
        const char* name;
    } kNames[] = {
        {0x80000001, "GUARD_PAGE"},
        {0x80000002, "DATATYPE_MISALIGNMENT"},
        {0x80000003, "BREAKPOINT"},
        {0x80000004, "SINGLE_STEP"},
        {0xC0000005, "ACCESS_VIOLATION"},
        {0xC0000006, "IN_PAGE_ERROR"},
        {0xC0000008, "INVALID_HANDLE"},
        {0xC000001D, "ILLEGAL_INSTRUCTION"},
        {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
        {0xC0000026, "INVALID_DISPOSITION"},
        {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
        {0xC000008D, "FLT_DENORMAL_OPERAND"},
        {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
        {0xC000008F, "FLT_INEXACT_RESULT"},
        {0xC0000090, "FLT_INVALID_OPERATION"},
        {0xC0000091, "FLT_OVERFLOW"},
        {0xC0000092, "FLT_STACK_CHECK"},
        {0xC0000093, "FLT_UNDERFLOW"},
        {0xC0000094, "INT_DIVIDE_BY_ZERO"},
        {0xC0000095, "INT_OVERFLOW"},
        {0xC0000096, "PRIV_INSTRUCTION"},
        {0xC00000FD, "STACK_OVERFLOW"},
    };
    for (const auto& n : kNames)
        if (n.code == dwCode)
            return n.name;
    g_szMessage[0] = 0;
    ::FormatMessageA(FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_HMODULE, ::GetModuleHandleA("NTDLL.DLL"),
                     dwCode, 0, g_szMessage, sizeof(g_szMessage), nullptr);
    return g_szMessage;
}

// The module, section (from 1) and offset in it of a code address; FALSE
// (section and offset 0, no module) when it lies in none.
BOOL GetLogicalAddress(const void* pAddress, LPSTR lpszModule, DWORD cchModule, DWORD* pSection, ULONG_PTR* pOffset)
{
    *pSection = 0;
    *pOffset = 0;
    lpszModule[0] = 0;
    MEMORY_BASIC_INFORMATION mbi = {};
    if (!::VirtualQuery(pAddress, &mbi, sizeof(mbi)) || !mbi.AllocationBase)
        return FALSE;
    // A loaded module's image is one allocation that starts at its module handle, so the
    // allocation base serves as the handle. For heap or stack memory the name lookup fails, and
    // the address counts as outside the modules.
    HMODULE hModule = static_cast<HMODULE>(mbi.AllocationBase);
    if (!::GetModuleFileNameA(hModule, lpszModule, cchModule)) {
        lpszModule[0] = 0;
        return FALSE;
    }
    const BYTE* pBase = static_cast<const BYTE*>(mbi.AllocationBase);
    const IMAGE_DOS_HEADER* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    if (pDos->e_magic != IMAGE_DOS_SIGNATURE)
        return FALSE;
    const IMAGE_NT_HEADERS* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
    if (pNt->Signature != IMAGE_NT_SIGNATURE)
        return FALSE;
    // Sections are placed by their offset from the image base. With base 0x400000, address
    // 0x401234 and a first section of 0x5000 bytes at 0x1000, rva is 0x1234 and the result is
    // section 1, offset 0x234.
    const ULONG_PTR rva = reinterpret_cast<ULONG_PTR>(pAddress) - reinterpret_cast<ULONG_PTR>(pBase);
    const IMAGE_SECTION_HEADER* pSection0 = IMAGE_FIRST_SECTION(pNt);
    for (unsigned i = 0; i < pNt->FileHeader.NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER& s = pSection0[i];
        const DWORD dwStart = s.VirtualAddress;
        // The size in the file is rounded up to the file alignment, while the size in memory is
        // larger when a section has much uninitialised data, so the greater of the two counts.
        const DWORD dwLength = s.SizeOfRawData > s.Misc.VirtualSize ? s.SizeOfRawData : s.Misc.VirtualSize;
        if (rva >= dwStart && rva <= dwStart + dwLength) {
            *pSection = i + 1;
            *pOffset = rva - dwStart;
            return TRUE;
        }
    }
    // Reached for an address in the image but in none of its sections, such as one in the headers.
    // The module name stays filled in while section and offset stay 0.
    return FALSE;
}

#if defined(__i386__)
#define LV_REG(ctx, r) ((ctx)->E##r)
const DWORD kMachine = IMAGE_FILE_MACHINE_I386;
typedef STACKFRAME LVSTACKFRAME;
typedef IMAGEHLP_SYMBOL LVSYMBOL;
typedef DWORD LVADDR;
const char kStackWalkName[] = "StackWalk";
const char kFunctionTableName[] = "SymFunctionTableAccess";
const char kModuleBaseName[] = "SymGetModuleBase";
const char kSymFromAddrName[] = "SymGetSymFromAddr";
#else
#define LV_REG(ctx, r) ((ctx)->R##r)
const DWORD kMachine = IMAGE_FILE_MACHINE_AMD64;
typedef STACKFRAME64 LVSTACKFRAME;
typedef IMAGEHLP_SYMBOL64 LVSYMBOL;
typedef DWORD64 LVADDR;
const char kStackWalkName[] = "StackWalk64";
const char kFunctionTableName[] = "SymFunctionTableAccess64";
const char kModuleBaseName[] = "SymGetModuleBase64";
const char kSymFromAddrName[] = "SymGetSymFromAddr64";
#endif

typedef BOOL(WINAPI* SymInitializeProc)(HANDLE, PCSTR, BOOL);
typedef BOOL(WINAPI* SymCleanupProc)(HANDLE);
typedef PVOID(WINAPI* FunctionTableProc)(HANDLE, LVADDR);
typedef LVADDR(WINAPI* ModuleBaseProc)(HANDLE, LVADDR);
// The memory reader and the address translator are not given (null).
typedef BOOL(WINAPI* StackWalkProc)(DWORD, HANDLE, HANDLE, LVSTACKFRAME*, PVOID, void*, FunctionTableProc,
                                    ModuleBaseProc, void*);
typedef BOOL(WINAPI* SymFromAddrProc)(HANDLE, LVADDR, LVADDR*, LVSYMBOL*);

// The entry points are looked up at run time, so that a machine lacking one of them still gets a
// report, with the stack from WriteFrameChain. One null pointer fails the whole load, which is why
// WriteSymbolStack calls through them without testing.
struct CStackWalkLibrary {
    SymInitializeProc pSymInitialize = nullptr;
    SymCleanupProc pSymCleanup = nullptr;
    StackWalkProc pStackWalk = nullptr;
    FunctionTableProc pFunctionTable = nullptr;
    ModuleBaseProc pModuleBase = nullptr;
    SymFromAddrProc pSymFromAddr = nullptr;

    BOOL Load()
    {
        HMODULE hLib = ::LoadLibraryA("IMAGEHLP.DLL");
        if (!hLib)
            return FALSE;
        pSymInitialize = Proc<SymInitializeProc>(hLib, "SymInitialize");
        pSymCleanup = Proc<SymCleanupProc>(hLib, "SymCleanup");
        pStackWalk = Proc<StackWalkProc>(hLib, kStackWalkName);
        pFunctionTable = Proc<FunctionTableProc>(hLib, kFunctionTableName);
        pModuleBase = Proc<ModuleBaseProc>(hLib, kModuleBaseName);
        pSymFromAddr = Proc<SymFromAddrProc>(hLib, kSymFromAddrName);
        return pSymInitialize && pSymCleanup && pStackWalk && pFunctionTable && pModuleBase && pSymFromAddr;
    }
    // The entry point's real type, through the generic function type.
    template <class F>
    static F Proc(HMODULE hLib, LPCSTR lpszName)
    {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(hLib, lpszName)));
    }
};

// Takes the context as a copy, because the walk updates it frame by frame and the caller's record
// has to keep the registers of the fault.
void WriteSymbolStack(CReportWriter& out, CStackWalkLibrary& lib, CONTEXT context)
{
    out.Write("\r\nCall stack:\r\nAddress   Frame\r\n");
    LVSTACKFRAME frame = {};
    // The walk is seeded with the registers of the fault, so its first line is the faulting
    // instruction and not this handler.
    frame.AddrPC.Offset = LV_REG(&context, ip);
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrStack.Offset = LV_REG(&context, sp);
    frame.AddrStack.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = LV_REG(&context, bp);
    frame.AddrFrame.Mode = AddrModeFlat;
    // The symbol structure ends in a name array of which it declares only the first character; the
    // 512 extra bytes behind it take the rest.
    union {
        LVSYMBOL symbol;
        BYTE bytes[sizeof(LVSYMBOL) + 512];
    } buffer;
    for (int nDepth = 0; nDepth < 256; ++nDepth) {
        // The current thread is the right one because an exception filter runs on the thread that
        // faulted. A frame address of 0 marks the end of the stack.
        if (!lib.pStackWalk(kMachine, ::GetCurrentProcess(), ::GetCurrentThread(), &frame, &context, nullptr,
                            lib.pFunctionTable, lib.pModuleBase, nullptr) ||
            frame.AddrFrame.Offset == 0)
            break;
        out.Format("%08llX  %08llX  ", static_cast<unsigned long long>(frame.AddrPC.Offset),
                   static_cast<unsigned long long>(frame.AddrFrame.Offset));
        std::memset(&buffer, 0, sizeof(buffer));
        buffer.symbol.SizeOfStruct = sizeof(LVSYMBOL);
        buffer.symbol.MaxNameLength = 512;
        LVADDR displacement = 0;
        if (lib.pSymFromAddr(::GetCurrentProcess(), frame.AddrPC.Offset, &displacement, &buffer.symbol)) {
            out.Format("%s+%llX\r\n", buffer.symbol.Name, static_cast<unsigned long long>(displacement));
        } else {
            char szModule[MAX_PATH];
            DWORD dwSection = 0;
            ULONG_PTR offset = 0;
            // Without a symbol the address is given as section and offset, which can be looked up
            // in a linker map later. A failed lookup still prints, as 0000:00000000.
            GetLogicalAddress(reinterpret_cast<const void*>(static_cast<ULONG_PTR>(frame.AddrPC.Offset)), szModule,
                              MAX_PATH, &dwSection, &offset);
            out.Format("%04lX:%08llX %s\r\n", static_cast<unsigned long>(dwSection),
                       static_cast<unsigned long long>(offset), szModule);
        }
    }
}

// Tells whether a frame pointer can point into a stack: the memory has to be committed and
// writable, and both words there, the caller's frame and the return address, have to lie inside
// the region.
BOOL IsWritableFrame(ULONG_PTR frame)
{
    MEMORY_BASIC_INFORMATION mbi = {};
    if (!::VirtualQuery(reinterpret_cast<const void*>(frame), &mbi, sizeof(mbi)) || mbi.State != MEM_COMMIT)
        return FALSE;
    const DWORD dwWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const ULONG_PTR end = reinterpret_cast<ULONG_PTR>(mbi.BaseAddress) + mbi.RegionSize;
    // With 4-byte words and a region ending at 0x130000, frame 0x12FFF8 just passes, since its 8
    // bytes end exactly there; 0x12FFFC does not.
    return (mbi.Protect & dwWritable) && frame + 2 * sizeof(ULONG_PTR) <= end;
}

// Walks the stack without the symbol library by following saved frame pointers, so functions that
// use the base pointer for something else can be missing or end the list early.
void WriteFrameChain(CReportWriter& out, const CONTEXT& context)
{
    out.Write("\r\nCall stack:\r\nAddress   Frame     Logical addr  Module\r\n");
    ULONG_PTR pc = LV_REG(&context, ip);
    ULONG_PTR frame = LV_REG(&context, bp);
    for (int nDepth = 0; nDepth < 256; ++nDepth) {
        char szModule[MAX_PATH];
        DWORD dwSection = 0;
        ULONG_PTR offset = 0;
        GetLogicalAddress(reinterpret_cast<const void*>(pc), szModule, MAX_PATH, &dwSection, &offset);
        out.Format("%08llX  %08llX  %04lX:%08llX %s\r\n", static_cast<unsigned long long>(pc),
                   static_cast<unsigned long long>(frame), static_cast<unsigned long>(dwSection),
                   static_cast<unsigned long long>(offset), szModule);
        // The current line is already written when the checks come, so even a useless frame
        // pointer leaves the faulting address in the report.
        if (frame % sizeof(ULONG_PTR) != 0 || !IsWritableFrame(frame))
            break;
        const ULONG_PTR* pFrame = reinterpret_cast<const ULONG_PTR*>(frame);
        const ULONG_PTR next = pFrame[0];
        pc = pFrame[1];
        // The stack grows towards lower addresses, so a caller's frame has to lie above the
        // current one. Insisting on that also keeps a damaged chain from running in circles.
        if (next % sizeof(ULONG_PTR) != 0 || next <= frame || !IsWritableFrame(next))
            break;
        frame = next;
    }
}

// Apart from the system version and the processor count, a value is printed only when its query
// succeeds, so a failure shortens a line instead of putting a wrong number in it.
void WriteSystemSection(CReportWriter& out)
{
    CSysInfo info;
    out.Write("\r\nSystems info ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n");
    DWORD dwPlatform = 0, dwMajor = 0, dwMinor = 0, dwBuild = 0;
    info.GetOSVersion(&dwPlatform, &dwMajor, &dwMinor);
    out.Format("Operating system: %s %lu.%lu", dwPlatform == VER_PLATFORM_WIN32_NT ? "Windows NT" : "Windows",
               static_cast<unsigned long>(dwMajor), static_cast<unsigned long>(dwMinor));
    if (info.GetBuildNumber(&dwBuild))
        out.Format(", build %lu", static_cast<unsigned long>(dwBuild));
    CString strPack;
    if (info.GetServicePack(&strPack)) {
        CString strTrimmed = strPack;
        strTrimmed.Trim();
        if (!strTrimmed.IsEmpty())
            out.Format(", platform Info %s", static_cast<LPCSTR>(strPack));
    }
    out.Write("\r\n");

    DWORD dwCount = 1;
    info.GetProcessorCount(&dwCount);
    if (dwCount == 1)
        out.Write("Processor: ");
    else
        out.Format("Processors: %d\r\nPrimary processor: ", static_cast<int>(dwCount));
    int nType = -1;
    if (info.GetProcessorType(&nType))
        out.Format(" %s", CSysInfo::GetProcessorName(nType));
    DWORD dwMHz = 0;
    if (info.GetCPUSpeed(0, &dwMHz))
        out.Format(", %d MHz", static_cast<int>(dwMHz));
    BOOL bMath = FALSE;
    if (info.HasMathCoprocessor(&bMath))
        out.Format(", Math CoProcessor %s", bMath ? "Present" : "Not present");
    out.Write("\r\n");

    out.Write("Display: ");
    BOOL bSmall = FALSE;
    if (info.IsSmallFonts(&bSmall))
        out.Format(" %s", bSmall ? "Small fonts" : "Large fonts");
    int cx = 0, cy = 0, nBits = 0;
    if (info.GetResolution(&cx, &cy))
        out.Format(", Resolution %u x %u", cx, cy);
    if (info.GetColorDepth(&nBits, nullptr))
        out.Format(", Colors (%u bits)", nBits);
    if (info.GetMaxResolution(&cx, &cy))
        out.Format(", Max Resolution %u x %u", cx, cy);
    out.Write("\r\n");

    SIZE_T total = 0, avail = 0;
    out.Write("Memory:\r\n Physical Memory ");
    if (info.GetTotalPhys(&total))
        out.Format("Total %llu  KB", static_cast<unsigned long long>(total / 1024));
    if (info.GetAvailPhys(&avail))
        out.Format(", Free %llu  KB", static_cast<unsigned long long>(avail / 1024));
    out.Write("\r\n Swap File ");
    if (info.GetTotalPageFile(&total))
        out.Format("Total %llu  KB", static_cast<unsigned long long>(total / 1024));
    if (info.GetAvailPageFile(&avail))
        out.Format(", Free %llu  KB", static_cast<unsigned long long>(avail / 1024));
    out.Write("\r\n Virtual Memory ");
    if (info.GetTotalVirtual(&total))
        out.Format("Total %llu  KB", static_cast<unsigned long long>(total / 1024));
    if (info.GetAvailVirtual(&avail))
        out.Format(", Free %llu  KB", static_cast<unsigned long long>(avail / 1024));
    DWORD dwSystem = 0, dwGdi = 0, dwUser = 0;
    if (info.GetFreeResources(0, &dwSystem) && info.GetFreeResources(1, &dwGdi) && info.GetFreeResources(2, &dwUser))
        out.Format("\r\n Resources Free System Resources %u %%, Free GDI Resources %u %%, Free USER Resources %u %%",
                   static_cast<unsigned>(dwSystem), static_cast<unsigned>(dwGdi), static_cast<unsigned>(dwUser));
    out.Write("\r\n\r\n");
}

// Starts the program again to show the report's dialog and waits until the
// user has closed it: the faulting process's own heap and windows may be
// damaged, a fresh process's are not.
void RunReportViewer()
{
    char szCommand[3 * MAX_PATH];
    std::snprintf(szCommand, sizeof(szCommand), "\"%s\" /%s \"%s\"", g_szProgramPath, kCrashReportSwitch,
                  g_szReportPath);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (::CreateProcessA(g_szProgramPath, szCommand, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ::CloseHandle(pi.hThread);
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::CloseHandle(pi.hProcess);
    }
}

// The report's window has gone: the main window takes the keyboard again,
// and the activation that follows is handled, before it asks anything, so
// that its prompts come up above it and not behind it. Bounded: one second
// at most.
void BringBackMainWindow(HWND hMain)
{
    ::SetForegroundWindow(hMain);
    // Differences of tick counts are unsigned, so they stay right when the counter wraps to 0:
    // from 0xFFFFFF00 to 0x100 is 0x200, or 512 ms.
    const DWORD dwStart = ::GetTickCount();
    DWORD dwQuietSince = dwStart;
    MSG msg;
    while (::GetTickCount() - dwStart < 1000) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message has been taken off the queue here, so it is posted again for
            // whichever loop reads the queue next.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            dwQuietSince = ::GetTickCount();
        }
        // Ends early once the window is in front and no message has come for 200 ms. The wait
        // below is limited to 50 ms, so that both conditions are tested again even if nothing
        // arrives.
        if (::GetForegroundWindow() == hMain && ::GetTickCount() - dwQuietSince >= 200)
            return;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// How long a faulted process may take, from its report on, to show the
// report and close its windows (save prompts included) before it is ended:
// a close that hangs on damaged state must not keep it alive.
const DWORD kFaultedLifeMs = 10 * 60 * 1000;

// Has its own thread, so it works even when the faulted one hangs in a close. The exception code
// travels in the pointer argument and becomes the exit code, the same one that CrashFilter ends
// the process with.
DWORD WINAPI EndFaultedProcessLater(LPVOID pCode)
{
    ::Sleep(kFaultedLifeMs);
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(reinterpret_cast<ULONG_PTR>(pCode)));
    return 0;
}
} // namespace

// Replaces the extension of the file name by RPT or appends it: C:\Apps\Tool.exe gives
// C:\Apps\Tool.RPT, and Tool gives Tool.RPT. Returns FALSE and leaves the output alone if there is
// no room for four more characters and the closing null.
BOOL MakeReportPath(LPCSTR lpszProgram, LPSTR lpszOut, size_t cchOut)
{
    const size_t n = std::strlen(lpszProgram);
    if (n + 5 > cchOut)
        return FALSE;
    std::memcpy(lpszOut, lpszProgram, n + 1);
    const char* pName = std::strrchr(lpszOut, '\\');
    const char* pSlash = std::strrchr(lpszOut, '/');
    // The later separator of the two wins, so that the dot in C:\my.dir\Tool is not taken for the
    // start of an extension.
    if (!pName || (pSlash && pSlash > pName))
        pName = pSlash;
    pName = pName ? pName + 1 : lpszOut;
    char* pDot = std::strrchr(const_cast<char*>(pName), '.');
    // A dot that opens the name is no extension: .tool becomes .tool.RPT.
    if (pDot && pDot != pName)
        std::strcpy(pDot + 1, "RPT");
    else
        std::strcat(lpszOut, ".RPT");
    return TRUE;
}

LPCSTR GetCrashReportPath() { return g_szReportPath; }

void ResetCrashReporterForTests() { g_nReported = 0; }

CString MakeViewerCommandLine(LPCSTR lpszViewer, LPCSTR lpszFile)
{
    CString str;
    str.Format("\"%s\" \"%s\"", lpszViewer, lpszFile);
    return str;
}

void InstallCrashHandler()
{
    const DWORD n = ::GetModuleFileNameA(nullptr, g_szProgramPath, MAX_PATH);
    // A length of MAX_PATH means that the path was cut. The empty report path then switches
    // reporting off, as CrashFilter passes faults on when it finds none.
    if (n == 0 || n >= MAX_PATH || !MakeReportPath(g_szProgramPath, g_szReportPath, MAX_PATH))
        g_szReportPath[0] = 0;
    // The version line is ready before anything can go wrong.
    const CString strVersion = GetProgramVersionText();
    std::snprintf(g_szVersionLine, sizeof(g_szVersionLine), "%s\r\n", static_cast<LPCSTR>(strVersion));
    // Registered last, when what CrashFilter reads is in place. Call UninstallCrashHandler before
    // installing again, or CrashFilter would become its own predecessor.
    g_pPreviousFilter = ::SetUnhandledExceptionFilter(&CrashFilter);
}

void UninstallCrashHandler() { ::SetUnhandledExceptionFilter(g_pPreviousFilter); }

// Writes from the file's current position and leaves the handle open, so the caller chooses to
// append and does the closing. Exception and registers go out before the stack walk, so they are
// in the file even if the walk itself faults.
void WriteCrashReport(HANDLE hFile, EXCEPTION_POINTERS* pExceptionInfo)
{
    CReportWriter out(hFile);
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    out.Format("//Report started %02u/%02u/%02u %02u:%02u:%02u "
               "=====================================================\r\n\r\n",
               now.wMonth, now.wDay, now.wYear % 100, now.wHour, now.wMinute, now.wSecond);
    const EXCEPTION_RECORD* pRecord = pExceptionInfo->ExceptionRecord;
    out.Format("Exception code: %08lX %s\r\n", static_cast<unsigned long>(pRecord->ExceptionCode),
               ExceptionName(pRecord->ExceptionCode));
    char szModule[MAX_PATH];
    DWORD dwSection = 0;
    ULONG_PTR offset = 0;
    GetLogicalAddress(pRecord->ExceptionAddress, szModule, MAX_PATH, &dwSection, &offset);
    out.Format("Fault address:  %08llX %02lX:%08llX %s\r\n",
               static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(pRecord->ExceptionAddress)),
               static_cast<unsigned long>(dwSection), static_cast<unsigned long long>(offset), szModule);
    out.Write(g_szVersionLine);

    const CONTEXT* c = pExceptionInfo->ContextRecord;
    out.Write("\r\nRegisters:\r\n");
#if defined(__i386__)
    out.Format("EAX:%08lX\r\nEBX:%08lX\r\nECX:%08lX\r\nEDX:%08lX\r\nESI:%08lX\r\nEDI:%08lX\r\n", c->Eax, c->Ebx, c->Ecx,
               c->Edx, c->Esi, c->Edi);
    out.Format("CS:EIP:%04lX:%08lX\r\n", c->SegCs, c->Eip);
    out.Format("SS:ESP:%04lX:%08lX  EBP:%08lX\r\n", c->SegSs, c->Esp, c->Ebp);
    out.Format("DS:%04lX  ES:%04lX  FS:%04lX  GS:%04lX\r\n", c->SegDs, c->SegEs, c->SegFs, c->SegGs);
    out.Format("Flags:%08lX\r\n", c->EFlags);
#else
    out.Format("RAX:%016llX\r\nRBX:%016llX\r\nRCX:%016llX\r\nRDX:%016llX\r\nRSI:%016llX\r\nRDI:%016llX\r\n", c->Rax,
               c->Rbx, c->Rcx, c->Rdx, c->Rsi, c->Rdi);
    out.Format("CS:RIP:%04X:%016llX\r\n", c->SegCs, c->Rip);
    out.Format("SS:RSP:%04X:%016llX  RBP:%016llX\r\n", c->SegSs, c->Rsp, c->Rbp);
    out.Format("DS:%04X  ES:%04X  FS:%04X  GS:%04X\r\n", c->SegDs, c->SegEs, c->SegFs, c->SegGs);
    out.Format("Flags:%08lX\r\n", static_cast<unsigned long>(c->EFlags));
#endif

    // The library stays loaded; its symbol handler lives for one report.
    static CStackWalkLibrary s_library;
    static const BOOL s_bLoaded = s_library.Load();
    if (!s_bLoaded || !s_library.pSymInitialize(::GetCurrentProcess(), nullptr, TRUE)) {
        ::OutputDebugStringA("IMAGEHLP.DLL or its exported procs not found");
        WriteFrameChain(out, *c);
        return;
    }
    WriteSymbolStack(out, s_library, *c);
    // Pairs with SymInitialize, so that a later report in this process can initialise the symbol
    // handler again.
    s_library.pSymCleanup(::GetCurrentProcess());
    WriteSystemSection(out);
    out.Write("//Report ended =====================================================\r\n");
}

// Reports the first fault, then closes the program down. A fault without a report path, after the
// first one, or with a file that cannot be opened goes to the previous filter instead.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pExceptionInfo)
{
    auto chain = [pExceptionInfo]() -> LONG {
        return g_pPreviousFilter ? g_pPreviousFilter(pExceptionInfo) : EXCEPTION_CONTINUE_SEARCH;
    };
    // The exchange comes second, so that a process without a report path does not set the flag. A
    // further fault, for instance while the main window closes below, finds 1 and is passed on.
    if (!g_szReportPath[0] || ::InterlockedExchange(&g_nReported, 1) != 0)
        return chain();
    const DWORD dwCode = pExceptionInfo->ExceptionRecord->ExceptionCode;
    {
        CWaitCursor wait;
        // Earlier reports stay, as writing starts at the file's end. Share mode 0 keeps others
        // from opening the file until the handle is closed, so that has to happen before the
        // viewer starts.
        HANDLE hFile = ::CreateFileA(g_szReportPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return chain();
        ::SetFilePointer(hFile, 0, nullptr, FILE_END);
        WriteCrashReport(hFile, pExceptionInfo);
        ::CloseHandle(hFile);
        // The time limit starts before the viewer, because both the viewer and the closing can
        // wait for the user without end. Closing the thread's handle does not stop the thread.
        HANDLE hWatch = ::CreateThread(nullptr, 0, &EndFaultedProcessLater,
                                       reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(dwCode)), 0, nullptr);
        if (hWatch)
            ::CloseHandle(hWatch);
        RunReportViewer();
        // The main frame's closing keeps this run's settings and workspace
        // and asks about every changed diagram.
        if (CWnd* pMain = AfxGetMainWnd()) {
            const HWND hMain = pMain->GetSafeHwnd();
            if (::IsWindow(hMain)) {
                BringBackMainWindow(hMain);
                // Asked again because the messages handled meanwhile may have destroyed the
                // window.
                if (::IsWindow(hMain))
                    ::SendMessageA(hMain, WM_CLOSE, 0, 0);
            }
        }
    }
    // Running the faulting instruction again would only fault again and
    // hand the process to the system's crash handling, a second dialog
    // that waits for nobody: the process ends here, reported and closed.
    ::TerminateProcess(::GetCurrentProcess(), dwCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// ---- The report's dialogs ----

BEGIN_MESSAGE_MAP(CCrashReportDlg, CDialog)
ON_BN_CLICKED(IDC_CRASH_VIEW_REPORT, &CCrashReportDlg::OnViewReport)
ON_BN_CLICKED(IDC_CRASH_SEND, &CCrashReportDlg::OnSendReport)
END_MESSAGE_MAP()

CCrashReportDlg::CCrashReportDlg(LPCSTR lpszReportPath, CWnd* pParent)
    : CDialog(IDD_CRASH_REPORT, pParent), m_strReportPath(lpszReportPath)
{
}

CCrashReportDlg::~CCrashReportDlg() = default;

BOOL CCrashReportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    char szMapi[MAX_PATH];
    // Mail needs both the MAPI entry in the MAIL section of WIN.INI and a library that can be
    // found; with either missing, the Send button is disabled.
    const BOOL bMail = ::GetProfileIntA("MAIL", "MAPI", 0) != 0 &&
                       ::SearchPathA(nullptr, "MAPI32.DLL", nullptr, MAX_PATH, szMapi, nullptr) != 0;
    if (CWnd* pSend = GetDlgItem(IDC_CRASH_SEND))
        pSend->EnableWindow(bMail);
    if (CWnd* pTell = GetDlgItem(IDC_CRASH_TELL_US)) {
        LOGFONTA lf = {};
        HFONT hFont = reinterpret_cast<HFONT>(pTell->SendMessage(WM_GETFONT));
        if (!hFont)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        if (::GetObjectA(hFont, sizeof(lf), &lf)) {
            lf.lfWeight = FW_BOLD;
            // A member holds the font, because the control goes on drawing with it after this
            // function returns.
            m_boldFont.CreateFontIndirect(&lf);
            pTell->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.m_hObject), TRUE);
        }
    }
    // The keyboard starts on the default choice: Send when it can.
    GotoDlgCtrl(GetDlgItem(bMail ? IDC_CRASH_SEND : IDOK));
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // first control.
    return FALSE;
}

// Starts Notepad on the report and returns without waiting, so the dialog stays usable beside it.
// If Notepad cannot be found, nothing happens.
void CCrashReportDlg::OnViewReport()
{
    char szNotepad[MAX_PATH];
    if (!::SearchPathA(nullptr, "notepad.exe", nullptr, MAX_PATH, szNotepad, nullptr))
        return;
    CString strCommand = MakeViewerCommandLine(szNotepad, m_strReportPath);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (::CreateProcessA(szNotepad, const_cast<LPSTR>(static_cast<LPCSTR>(strCommand)), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, &si, &pi)) {
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
}

// Puts the description first and the report's text after it. If the report cannot be opened, the
// note holds only the description and the line breaks.
CString CCrashReportDlg::MakeNoteText(const CString& strDescription, LPCSTR lpszReportPath)
{
    CString strNote = strDescription;
    strNote += "\r\n\n";
    if (FILE* pFile = std::fopen(lpszReportPath, "r")) {
        char szPiece[256];
        size_t n;
        // One byte of the buffer stays free for the closing null, so a text of 600 characters
        // comes in pieces of 255, 255 and 90.
        while ((n = std::fread(szPiece, 1, 255, pFile)) > 0) {
            szPiece[n] = 0;
            strNote += szPiece;
        }
        std::fclose(pFile);
    }
    return strNote;
}

void CCrashReportDlg::OnSendReport()
{
    CCrashSendDlg ask(this);
    // The earlier text goes in, so a further attempt starts from it; only OK brings the edited
    // text back.
    ask.m_strDescription = m_strDescription;
    if (ask.DoModal() == IDOK)
        m_strDescription = ask.m_strDescription;

    CWaitCursor wait;
    HMODULE hMapi = ::LoadLibraryA("MAPI32.DLL");
    if (!hMapi) {
        AfxMessageBox(IDS_MAPI_LOAD_FAILED);
        return;
    }
    auto pSendMail =
        reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void (*)()>(::GetProcAddress(hMapi, "MAPISendMail")));
    if (!pSendMail) {
        AfxMessageBox(IDS_MAPI_INVALID);
        ::FreeLibrary(hMapi);
        return;
    }
    // The MAPI structures below hold bare pointers into these strings, so the strings have to live
    // until pSendMail returns.
    CString strName = "Technical Support Department";
    CString strAddress = kSupportAddress;
    CString strSubject = "Lorvane: An Exception has occurred";
    CString strNote = MakeNoteText(m_strDescription, m_strReportPath);
    MapiRecipDesc recipient = {};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = const_cast<LPSTR>(static_cast<LPCSTR>(strName));
    recipient.lpszAddress = const_cast<LPSTR>(static_cast<LPCSTR>(strAddress));
    MapiMessage message = {};
    message.lpszSubject = const_cast<LPSTR>(static_cast<LPCSTR>(strSubject));
    message.lpszNoteText = const_cast<LPSTR>(static_cast<LPCSTR>(strNote));
    message.nRecipCount = 1;
    message.lpRecips = &recipient;

    // The mail system's dialogs are modal to this one.
    HWND hWndOwner = m_hWnd;
    ::EnableWindow(hWndOwner, FALSE);
    const ULONG nResult = pSendMail(0, reinterpret_cast<ULONG_PTR>(hWndOwner), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    ::EnableWindow(hWndOwner, TRUE);
    ::SetActiveWindow(hWndOwner);
    ::SetFocus(hWndOwner);
    // A mail given up by the user or a failed logon ends without a message here.
    if (nResult != SUCCESS_SUCCESS && nResult != MAPI_USER_ABORT && nResult != MAPI_E_LOGIN_FAILURE)
        AfxMessageBox(IDS_MAPI_SEND_FAILED);
    ::FreeLibrary(hMapi);
    // Closes the dialog whatever pSendMail answered; a missing library or entry point has returned
    // earlier and left it open.
    EndDialog(IDOK);
}

CCrashSendDlg::CCrashSendDlg(CWnd* pParent) : CDialog(IDD_CRASH_SEND, pParent) {}

// Works in both directions: the text that OnSendReport put into m_strDescription goes to the box,
// and what the user typed comes back the same way.
void CCrashSendDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CRASH_DESCRIPTION, m_edtDescription);
    DDX_Text(pDX, IDC_CRASH_DESCRIPTION, m_strDescription);
}
