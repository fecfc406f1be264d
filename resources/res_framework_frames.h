// Resource ids of the framework's frame windows and control bars.
#pragma once

// Status texts of the system menu's commands: AFX_IDS_SCFIRST plus the
// command's offset from SC_SIZE in steps of 16.
#define AFX_IDS_SCFIRST 0xEF00
#define AFX_IDS_SCSIZE 0xEF00
#define AFX_IDS_SCMOVE 0xEF01
#define AFX_IDS_SCMINIMIZE 0xEF02
#define AFX_IDS_SCMAXIMIZE 0xEF03
#define AFX_IDS_SCNEXTWINDOW 0xEF04
#define AFX_IDS_SCPREVWINDOW 0xEF05
#define AFX_IDS_SCCLOSE 0xEF06
#define AFX_IDS_SCRESTORE 0xEF12
#define AFX_IDS_SCTASKLIST 0xEF13
// Status text of the window menu's list of child windows.
#define AFX_IDS_MDICHILD 0xEF1F

// Printing and print preview.
#define AFX_IDD_PREVIEW_TOOLBAR 2015
#define AFX_IDD_PRINTDLG 0x7802
#define AFX_IDC_PRINT_DOCNAME 0xE0C4
#define AFX_IDC_PRINT_PRINTERNAME 0xE0C5
#define AFX_IDC_PRINT_PORTNAME 0xE0C6
#define AFX_IDC_PRINT_PAGENUM 0xE0C7
#define AFX_IDS_PRINTONPORT 0xF06A
#define AFX_IDS_ONEPAGE 0xF06B
#define AFX_IDS_TWOPAGE 0xF06C
#define AFX_IDS_PRINTPAGENUM 0xF06D
#define AFX_IDS_PREVIEWPAGEDESC 0xF06E
#define AFX_IDS_PRINTDEFAULT 0xF06F
#define AFX_IDP_FAILED_TO_START_PRINT 0xF10B
#define AFX_IDP_NO_PRINTER 0xF10C
#define AFX_IDP_COMMAND_FAILURE 0xF109
