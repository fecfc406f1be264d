#include "CrashReport.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Written straight to the handle: the crash may have happened inside the C
// library's stream code, which holds its locks.
void Say(const char* text)
{
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

void SayFrame(int n, ULONG_PTR address)
{
    char line[MAX_PATH + 64];
    char module[MAX_PATH] = "?";
    HMODULE hModule = nullptr;
    if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCSTR>(address), &hModule) &&
        ::GetModuleFileNameA(hModule, module, sizeof module)) {
        const char* name = std::strrchr(module, '\\');
        std::snprintf(line, sizeof line, "[crash]   #%d %s+0x%llx\n", n, name ? name + 1 : module,
                      static_cast<unsigned long long>(address - reinterpret_cast<ULONG_PTR>(hModule)));
    } else {
        std::snprintf(line, sizeof line, "[crash]   #%d 0x%llx\n", n, static_cast<unsigned long long>(address));
    }
    Say(line);
}

LONG WINAPI ReportAndEnd(EXCEPTION_POINTERS* pInfo)
{
    const DWORD code = pInfo->ExceptionRecord->ExceptionCode;
    char line[96];
    std::snprintf(line, sizeof line, "[crash] unhandled exception 0x%08lx\n", static_cast<unsigned long>(code));
    Say(line);
#ifdef _WIN64
    // The stack walked from the faulting frame by the unwind tables.
    CONTEXT context = *pInfo->ContextRecord;
    for (int n = 0; n < 48 && context.Rip != 0; ++n) {
        SayFrame(n, context.Rip);
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION pFunction = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (!pFunction) { // a leaf function: its return address is on top
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += 8;
            continue;
        }
        PVOID pHandlerData = nullptr;
        DWORD64 establisher = 0;
        ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, pFunction, &context, &pHandlerData,
                           &establisher, nullptr);
    }
#else
    SayFrame(0, reinterpret_cast<ULONG_PTR>(pInfo->ExceptionRecord->ExceptionAddress));
#endif
    // Ends the process from within: its exit status is the exception code
    // (Wine keeps its low byte, or 1 where that is 0).
    ::TerminateProcess(::GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

// A trap (an illegal instruction: every undefined-behaviour check of the
// checked build ends in one) is reported before any handler sees it: Wine
// quietly ignores an exception in a window procedure or hook that the
// system called back, and the program would go on as if nothing happened.
LONG WINAPI ReportTrap(EXCEPTION_POINTERS* pInfo)
{
    if (pInfo->ExceptionRecord->ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION)
        return ReportAndEnd(pInfo);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void InstallCrashReport()
{
    ::SetUnhandledExceptionFilter(&ReportAndEnd);
    ::AddVectoredExceptionHandler(1, &ReportTrap);
}
