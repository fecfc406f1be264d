// Resource and command ids of the framework: its strings, dialogs, frame and
// bar ids and standard commands. The framework owns them; the program's
// resource script includes this header and carries the resources they name.
#pragma once

#define AFX_IDS_APP_TITLE 0xE000

// Send Mail (and the crash report's mail): the texts shown when the mail
// system cannot be used.
#define IDS_MAPI_LOAD_FAILED 25000
#define IDS_MAPI_INVALID 25001
#define IDS_MAPI_SEND_FAILED 25002

// Exceptions, files and general texts.

// Texts of the framework's exceptions: file causes at AFX_IDP_FILE_NONE + cause,
// archive causes at AFX_IDP_ARCH_NONE + cause.
#define AFX_IDP_NO_ERROR_AVAILABLE 0xF190
#define AFX_IDS_MEMORY_EXCEPTION 0xF191
#define AFX_IDS_NOT_SUPPORTED_EXCEPTION 0xF192
#define AFX_IDS_RESOURCE_EXCEPTION 0xF193
#define AFX_IDS_UNNAMED_FILE 0xF194
#define AFX_IDP_FILE_NONE 0xF1A0
#define AFX_IDP_ARCH_NONE 0xF1B0

// Ids of the framework's windows, menus and commands: the standard
// command ids that menus, accelerators and toolbars name, the standard window
// ids of bars and panes, and the framework's own prompts.

// File commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_UPDATE 0xE10A
#define ID_FILE_SAVE_COPY_AS 0xE10B
#define ID_FILE_SEND_MAIL 0xE10C
#define ID_FILE_MRU_FIRST 0xE110
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_FILE_MRU_LAST 0xE11F

// Edit commands.
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_PASTE_LINK 0xE126
#define ID_EDIT_PASTE_SPECIAL 0xE127
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C

// Window commands and the first child window of the MDI window menu.
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_SPLIT 0xE135
#define AFX_IDM_FIRST_MDICHILD 0xFF00

// Application commands.
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

// Pane navigation and print preview.
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define ID_PREVIEW_CLOSE 0xE300
#define ID_PREVIEW_NUMPAGE 0xE301
#define ID_PREVIEW_NEXT 0xE302
#define ID_PREVIEW_PREV 0xE303
#define ID_PREVIEW_PRINT 0xE304
#define ID_PREVIEW_ZOOMIN 0xE305
#define ID_PREVIEW_ZOOMOUT 0xE306

// Status bar indicators.
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// Showing and hiding bars.
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_VIEW_REBAR 0xE804

// Standard window ids of bars and panes.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_RESIZE_BAR 0xE803
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_HSCROLL_FIRST 0xEA00
#define AFX_IDW_VSCROLL_FIRST 0xEA10
#define AFX_IDW_SIZE_BOX 0xEA20
#define AFX_IDW_PANE_SAVE 0xEA21

// The framework's status texts.
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_HELPMODEMESSAGE 0xE002
#define AFX_IDS_APP_TITLE_EMBEDDING 0xE003
#define AFX_IDS_COMPANY_NAME 0xE004
#define AFX_IDS_OBJ_TITLE_INPLACE 0xE005

// Embedded-object commands of the Edit menu.
#define ID_OLE_INSERT_NEW 0xE200
#define ID_OLE_EDIT_LINKS 0xE201
#define ID_OLE_EDIT_CONVERT 0xE202
#define ID_OLE_EDIT_CHANGE_ICON 0xE203
#define ID_OLE_EDIT_PROPERTIES 0xE204
#define ID_OLE_VERB_FIRST 0xE210
#define ID_OLE_VERB_LAST 0xE21F

// Ids of the framework's documents, their files and the file dialog.
// The numbers are the framework's own, which callers and saved help contexts
// rely on.

// Titles and filters of the file dialog, and the name of a new document.
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDS_SAVEFILECOPY 0xF004

// Prompts of opening, saving and closing documents.
#define AFX_IDP_INVALID_FILENAME 0xF100
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDP_FAILED_INVALID_FORMAT 0xF120
#define AFX_IDP_FAILED_INVALID_PATH 0xF121
#define AFX_IDP_FAILED_DISK_FULL 0xF122
#define AFX_IDP_FAILED_ACCESS_READ 0xF123
#define AFX_IDP_FAILED_ACCESS_WRITE 0xF124
#define AFX_IDP_FAILED_IO_ERROR_READ 0xF125
#define AFX_IDP_FAILED_IO_ERROR_WRITE 0xF126

// Ids of the framework's frame windows and control bars.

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

// Ids of the framework's dialogs and property sheets.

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

// Ids of the framework's OLE container dialogs.

// Insert Object, when the system's dialog cannot serve: the insertable
// classes, of which a new object is made.
#define AFX_IDD_INSERTOBJECT 27700
#define AFX_IDC_INSERT_LIST 27701

// Ids of the framework's dialogs for embedded objects: their
// properties, the document's links, and converting an object's class.

// Object properties: the type, the size, and the scale to show it at.
#define AFX_IDD_OBJECTPROPERTIES 27710
#define AFX_IDC_OBJPROP_TYPE 27711
#define AFX_IDC_OBJPROP_SIZE 27712
#define AFX_IDC_OBJPROP_SCALE 27713
#define AFX_IDC_OBJPROP_SCALE_SPIN 27714
#define AFX_IDC_OBJPROP_RELATIVE 27715

// Links: the document's linked objects and what can be done to each.
#define AFX_IDD_EDITLINKS 27720
#define AFX_IDC_LINKS_LIST 27721
#define AFX_IDC_LINKS_AUTOMATIC 27722
#define AFX_IDC_LINKS_MANUAL 27723
#define AFX_IDC_LINKS_UPDATE_NOW 27724
#define AFX_IDC_LINKS_OPEN_SOURCE 27725
#define AFX_IDC_LINKS_CHANGE_SOURCE 27726
#define AFX_IDC_LINKS_BREAK 27727
#define AFX_IDC_LINKS_SOURCE 27728

// Convert: another class to convert the object to, or to activate it as.
#define AFX_IDD_CONVERT 27730
#define AFX_IDC_CONVERT_CURRENT 27731
#define AFX_IDC_CONVERT_TO 27732
#define AFX_IDC_CONVERT_ACTIVATE_AS 27733
#define AFX_IDC_CONVERT_LIST 27734
#define AFX_IDC_CONVERT_RESULT 27735

// Texts of these dialogs.
#define AFX_IDS_OBJPROP_SCALE_RANGE 27740
#define AFX_IDS_LINK_AUTOMATIC 27741
#define AFX_IDS_LINK_MANUAL 27742
#define AFX_IDS_LINK_UNAVAILABLE 27743
#define AFX_IDS_LINK_UPDATE_FAILED 27744
#define AFX_IDS_CONVERT_FAILED 27745
#define AFX_IDS_CONVERT_RESULT_TO 27746
#define AFX_IDS_CONVERT_RESULT_AS 27747
#define AFX_IDS_OBJPROP_SIZE 27748
#define AFX_IDS_LINK_SOURCE_FILTER 27749
