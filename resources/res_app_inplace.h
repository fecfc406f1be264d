// The diagram kind's OLE resources: menus and accelerators while an object
// embedded in a diagram is active in place (1034), while the program edits
// an embedded diagram in its own window (1031) and while it edits one in
// place in another program's window (1032, with its toolbar).
#pragma once

#define IDR_DIAGRAM_SRVR_EMB 1031
#define IDR_DIAGRAM_SRVR_IP 1032
#define IDR_DIAGRAM_CNTR_IP 1034
