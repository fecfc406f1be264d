// What the control wrappers share: the common controls' classes are
// registered once per process before the first window of their group is
// made, every wrapper creates its child the same way, and item texts of an
// unknown length are read the same way.
#pragma once

#include <windows.h>
#include <functional>

class CEdit;
class CString;
class CWnd;

namespace afx_detail {

// Registers the common-control classes of the ICC_ flags given; groups that
// are registered already cost nothing. FALSE when the system refuses.
BOOL InitCommonControlGroups(DWORD dwICC);

// Makes pWnd a child window of the system class lpszClass on pParentWnd with
// the control id nID (the classes of dwICC registered first). FALSE when a
// window is attached already, the class is missing or the system refuses.
BOOL CreateControl(CWnd* pWnd, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, DWORD dwICC = 0);

// Reads the text of item nIndex of a list or combo box into rString: the
// length from msgLen first, then the text from msgText. Empty when the index
// is out of range.
void GetItemString(HWND hWnd, UINT msgLen, UINT msgText, int nIndex, CString& rString);

// Reads a text whose length the control does not tell: read(buffer, size)
// writes at most size - 1 characters and a NUL and answers how many it wrote
// (negative for none); the buffer grows until the text fits with room to
// spare, up to a megabyte.
CString ReadGrowingText(const std::function<int(LPSTR lpszBuffer, int nSize)>& read);

// The wrapper of a label editor that a list or tree view made: a CEdit of
// ours that hooked it, else the temporary wrapper of its handle, through
// which only the edit's message members are called. Null for no editor.
CEdit* EditOf(HWND hEdit);

} // namespace afx_detail
