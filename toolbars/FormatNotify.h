// The toolbars' side of the format messages: every toolbar and format box
// talks to the editing controller of the active diagram view only through
// WM_NOTIFY messages sent to that view (editing/FormatProtocol.h holds the
// codes and records).
#pragma once

#include <windows.h>

#include "editing/FormatProtocol.h"
#include "editing/FormatTarget.h"

class CWnd;

// What a toolbar learns on each idle update and hands to each of its format
// boxes: the four answers back to back.
struct FORMATSTATE {
    NMFORMATTEXT text;
    NMFORMATSHAPE shape;
    NMFORMATZOOM zoom;
    NMFORMATTOOLSTATE tool;
};

// The active view of the active child frame of the main window, as a format
// target; null when there is no main window, no active child or no diagram
// view in it.
IFormatTarget* GetActiveDiagramView();

// Sends the record (an NMHDR followed by the code's payload) from pSender to
// the active view. The header is filled here: the sender's window, its
// control id and the code. FALSE, and nothing sent, when there is no active
// view or the sender's id lies outside the range the view answers. TRUE
// otherwise; *pResult (when given) receives the message's result.
BOOL SendFormatNotify(CWnd* pSender, UINT nCode, NMHDR* pRecord, LRESULT* pResult = nullptr);
// The same with the header alone (FCN_RETURNFOCUS).
BOOL SendFormatCode(CWnd* pSender, UINT nCode);

// Asks the active view for one of the get codes. The record is zeroed first
// (a view that does not answer must not leave stale bytes to be read as an
// answer); only a result of 1 counts as an answer. FALSE leaves the record
// zeroed, so its valid word reads 0.
BOOL QueryFormat(CWnd* pSender, UINT nCode, NMHDR* pRecord, size_t cbRecord);

// The four queries of an idle update, in the order shape, text, zoom, tool
// state. Every record starts zeroed; the text record's cbSize is 60.
void QueryFormatState(CWnd* pSender, FORMATSTATE* pState);
