// The help of the program: the HTML Help viewer (hhctrl.ocx, loaded when
// first needed) shown on the help file beside the program. The dialogs' Help
// buttons reach it through ShowHelpContents (dialogs/ShowHelpContents.h).
#pragma once

#include <windows.h>

#include "dialogs/ShowHelpContents.h"

// HtmlHelpA's shape; tests put their own in to see the requests.
using HtmlHelpProc = HWND(WINAPI*)(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData);
HtmlHelpProc SetHtmlHelpProc(HtmlHelpProc pProc);
// Hands the request to the viewer; null when there is no viewer.
HWND CallHtmlHelp(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData);
