// Entry point of Lorvane: the one application object, run by the
// framework's entry.
#include <windows.h>
#include "app/DiagramApp.h"

CDiagramApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
