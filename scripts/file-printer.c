/* Installs the tests' printer into a Wine prefix: Wine's PostScript driver
   with its own generic printer description, on a port that Wine's spooler
   maps to a file (HKCU\Software\Wine\Printing\Spooler). It is not made
   the default printer: the unit tests run as on a machine without one, and
   a test that prints makes it the default (HKCU\Software\Microsoft\
   Windows NT\CurrentVersion\Windows, value Device). Built and run once per
   template prefix by wine-session.sh.

   file-printer NAME PORT */
#include <windows.h>
#include <winspool.h>

#include <stdio.h>

static const char kDriver[] = "Wine PostScript Driver";

/* Wine's spooler keeps a generic PostScript printer description as a
   resource of its own; the driver reads it from the driver's data file. */
static int WriteGenericPpd(const char* path)
{
    HMODULE module = LoadLibraryExA("winspool.drv", NULL, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC res = module ? FindResourceA(module, MAKEINTRESOURCEA(1), "PPDFILE") : NULL;
    HGLOBAL data = res ? LoadResource(module, res) : NULL;
    const void* bytes = data ? LockResource(data) : NULL;
    DWORD size = res ? SizeofResource(module, res) : 0;
    FILE* f;
    if (!bytes || !size)
        return 0;
    f = fopen(path, "wb");
    if (!f)
        return 0;
    if (fwrite(bytes, 1, size, f) != size) {
        fclose(f);
        return 0;
    }
    return fclose(f) == 0;
}

int main(int argc, char** argv)
{
    char ppd[MAX_PATH];
    DRIVER_INFO_3A driver;
    PRINTER_INFO_2A printer;
    HANDLE handle;
    if (argc < 3) {
        fprintf(stderr, "usage: file-printer NAME PORT\n");
        return 2;
    }
    GetTempPathA(sizeof(ppd), ppd);
    lstrcatA(ppd, "generic.ppd");
    if (!WriteGenericPpd(ppd)) {
        fprintf(stderr, "file-printer: no generic printer description\n");
        return 1;
    }
    ZeroMemory(&driver, sizeof(driver));
    driver.cVersion = 3;
    driver.pName = (char*)kDriver;
    driver.pDriverPath = (char*)"wineps.drv";
    driver.pDataFile = ppd;
    driver.pConfigFile = (char*)"wineps.drv";
    driver.pDefaultDataType = (char*)"RAW";
    if (!AddPrinterDriverExA(NULL, 3, (BYTE*)&driver, APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
        fprintf(stderr, "file-printer: the driver was not installed (%lu)\n", GetLastError());
        return 1;
    }
    ZeroMemory(&printer, sizeof(printer));
    printer.pPrinterName = argv[1];
    printer.pPortName = argv[2];
    printer.pDriverName = (char*)kDriver;
    printer.pDatatype = (char*)"RAW";
    printer.pPrintProcessor = (char*)"WinPrint";
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    handle = AddPrinterA(NULL, 2, (BYTE*)&printer);
    if (!handle && GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
        fprintf(stderr, "file-printer: the printer was not added (%lu)\n", GetLastError());
        return 1;
    }
    if (handle)
        ClosePrinter(handle);
    return 0;
}
