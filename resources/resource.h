// Resource and command ids of Lorvane.
#pragma once

#define IDR_MAINFRAME 128

#define AFX_IDS_APP_TITLE 0xE000
