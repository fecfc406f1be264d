// Recording a component into an enhanced metafile and counting the records
// of the GDI calls it made.
#pragma once

#include <map>

#include "framework/MetaFileDC.h"
#include "model/Component.h"

inline int CALLBACK CountEnhMetaRecord(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    ++(*reinterpret_cast<std::map<DWORD, int>*>(lParam))[pRecord->iType];
    return 1;
}

// Record type -> how many records of it the component's drawing left.
inline std::map<DWORD, int> RecordComponent(CComponent& component)
{
    std::map<DWORD, int> counts;
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr))
        return counts;
    component.GetGraphicInterface()->Draw(&dc);
    HENHMETAFILE hEmf = dc.CloseEnhanced();
    ::EnumEnhMetaFile(nullptr, hEmf, CountEnhMetaRecord, &counts, nullptr);
    ::DeleteEnhMetaFile(hEmf);
    return counts;
}

inline int BezierRecords(std::map<DWORD, int>& counts)
{
    return counts[EMR_POLYBEZIER] + counts[EMR_POLYBEZIER16] + counts[EMR_POLYBEZIERTO] + counts[EMR_POLYBEZIERTO16];
}

inline int PolygonRecords(std::map<DWORD, int>& counts) { return counts[EMR_POLYGON] + counts[EMR_POLYGON16]; }
