// The id of an interface a COM method is handed. Wine's marshaller hands it
// over at an address aligned for two bytes only, so it is copied before it
// is read: comparing it in place would read its words misaligned (and trap
// under the undefined-behaviour checks).
#pragma once

#include <windows.h>

#include <cstring>

inline IID AfxCopyIid(const IID* pIid)
{
    IID iid;
    std::memcpy(&iid, pIid, sizeof iid);
    return iid;
}
