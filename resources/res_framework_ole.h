// Resource ids of the framework's OLE container dialogs.
#pragma once

// Insert Object, when the system's dialog cannot serve: the insertable
// classes, of which a new object is made.
#define AFX_IDD_INSERTOBJECT 27700
#define AFX_IDC_INSERT_LIST 27701
