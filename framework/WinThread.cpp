#include "framework/WinThread.h"

#include "framework/HandleMap.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BOOL CWinThread::OnIdle(LONG /*lCount*/)
{
    AfxDeleteTempMaps();
    return FALSE;
}
