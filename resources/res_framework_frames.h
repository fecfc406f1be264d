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
