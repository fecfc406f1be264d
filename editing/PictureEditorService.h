// IPictureEditor: how the editing controller runs the picture editor, which
// lives in a library above it. The application installs the editor at
// start-up; without one the picture commands are disabled.
#pragma once

#include <windows.h>

class CWnd;

class IPictureEditor {
public:
    virtual ~IPictureEditor() = default;
    // Runs the editor modally over pParent on a copy of hPicture (null: a
    // new blank picture), with the picture's transparency. TRUE on OK: then
    // *phResult holds a new bitmap the caller owns, and bTransparent and
    // crKey the editor's transparency. FALSE on Cancel or when the picture
    // could not be opened; nothing is changed then.
    // bAllowResize FALSE keeps the picture at its size: the editor offers
    // no resize.
    virtual BOOL EditPicture(CWnd* pParent, HBITMAP hPicture, BOOL& bTransparent, COLORREF& crKey,
                             HBITMAP* phResult, BOOL bAllowResize = TRUE) = 0;
};

// The installed editor, or null.
IPictureEditor* GetPictureEditor();
// Installs the editor (null removes it) and answers the one it replaces.
IPictureEditor* SetPictureEditor(IPictureEditor* pEditor);
