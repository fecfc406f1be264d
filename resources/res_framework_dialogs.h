// Resource ids of the framework's dialogs and property sheets.
#pragma once

// The prompts of dialog data exchange, under the framework's own ids.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

// The Paste Special dialog of the framework's own.
#define AFX_IDD_PASTESPECIAL 0x7803
#define AFX_IDC_PASTE_LIST 0xE0D0
#define AFX_IDC_PASTE_PASTE 0xE0D1
#define AFX_IDC_PASTE_LINK 0xE0D2
#define AFX_IDS_PASTE_EMBEDDED 0xF070
#define AFX_IDS_PASTE_LINKED 0xF071
#define AFX_IDS_PASTE_METAFILE 0xF072
#define AFX_IDS_PASTE_ENHMETAFILE 0xF073
#define AFX_IDS_PASTE_DIB 0xF074
#define AFX_IDS_PASTE_BITMAP 0xF075
