// Reading the records of a large paste: N rectangles written as the
// clipboard's component records, then read back as a paste does, after a
// first list of partners of the same size. Reports the time of the write and
// of each read; a reader that checked duplicates by searching its lists
// would grow with the square of N.
//
// Run by hand under Wine, e.g.
//   wine build/tests/bench/paste_records_bench.exe [records]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "BenchClock.h"
#include "editing/DiagramRecords.h"
#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/MemFile.h"
#include "shapes/RectangleComponent.h"

namespace {

// The rectangles stay alive in pList until the archive is closed: the
// archive knows objects by their address.
void WriteRectangles(CArchive& ar, int nCount, CComponentList* pList)
{
    CComponentList& list = *pList;
    for (int i = 0; i < nCount; ++i) {
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->AddRef();
        pRect->CreatePlain(i % 700, i / 700, i % 700 + 20, i / 700 + 10);
        list.Add(pRect);
    }
    WriteComponentRecords(ar, &list, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    const int nCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    CMemFile file;
    double tWrite = 0.0;
    {
        const double t0 = BenchNow();
        CComponentList first, second;
        CArchive ar(&file, CArchive::store);
        WriteRectangles(ar, nCount, &first);
        WriteRectangles(ar, nCount, &second);
        ar.Close();
        tWrite = BenchNow() - t0;
        ReleaseReadComponents(&first);
        ReleaseReadComponents(&second);
    }
    file.SeekToBegin();
    CComponentList partners, read;
    double tPartners = 0.0, tRead = 0.0;
    try {
        CArchive ar(&file, CArchive::load);
        double t0 = BenchNow();
        ReadComponentRecords(ar, &partners);
        tPartners = BenchNow() - t0;
        t0 = BenchNow();
        ReadComponentRecords(ar, &read, &partners);
        tRead = BenchNow() - t0;
        ar.Close();
    } catch (CException* e) {
        char szText[256] = "";
        e->GetErrorMessage(szText, sizeof szText);
        e->Delete();
        std::printf("reading failed: %s\n", szText);
        return 1;
    }
    std::printf("records %d: write %.1f ms (both lists), read partners %.1f ms, read paste %.1f ms\n", nCount,
                tWrite * 1000.0, tPartners * 1000.0, tRead * 1000.0);
    ReleaseReadComponents(&read);
    ReleaseReadComponents(&partners);
    return read.GetSize() == 0 ? 0 : 1;
}
