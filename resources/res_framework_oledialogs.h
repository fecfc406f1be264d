// Resource ids of the framework's dialogs for embedded objects: their
// properties, the document's links, and converting an object's class.
#pragma once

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
