// Resource ids of the toolbar kit.
#pragma once

// The kit's own strings.
#define IDS_KIT_CHEVRON 9590

// The test bars, their menu and commands (used by the kit's tests only).
#define IDR_KIT_TEST_TOOLBAR 9601
#define IDR_KIT_TEST_TOOLBAR2 9602
#define IDR_KIT_TEST_TRUNCATED 9603
#define IDR_KIT_TEST_MENU 9604
#define IDR_KIT_TEST_CONTEXT 9605
#define IDR_KIT_TEST_BADVERSION 9606
#define ID_KIT_TEST_RED 9611
#define ID_KIT_TEST_GREEN 9612
#define ID_KIT_TEST_BLUE 9613
#define ID_KIT_TEST_CROSS 9614
#define ID_KIT_TEST_CUT 9615
#define ID_KIT_TEST_COPY 9616
#define ID_KIT_TEST_PASTE 9617
#define ID_KIT_TEST_PANE 9620
