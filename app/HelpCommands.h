// The help of the program: the HTML Help viewer (hhctrl.ocx, loaded when
// first needed) shown on the help file beside the program, and the free
// function that the dialogs' Help buttons call.
#pragma once

#include <windows.h>

// HtmlHelpA's shape; tests put their own in to see the requests.
using HtmlHelpProc = HWND(WINAPI*)(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData);
HtmlHelpProc SetHtmlHelpProc(HtmlHelpProc pProc);
// Hands the request to the viewer; null when there is no viewer.
HWND CallHtmlHelp(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData);

// Help Contents of the application (the Help buttons of the dialogs).
void ShowHelpContents();
