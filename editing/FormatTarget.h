// IFormatTarget: a diagram view as the toolbars see it: the window that
// answers the format messages (FormatProtocol.h) and the diagram whose
// layers and styles the format boxes list. The toolbars reach views only
// through this and the format messages.
#pragma once

#include <windows.h>

class CDiagramModel;

class IFormatTarget {
public:
    // The window the format messages go to; null before it is created.
    virtual HWND GetFormatWindow() const = 0;
    // The diagram shown, or null.
    virtual CDiagramModel* GetFormatDiagram() = 0;

protected:
    ~IFormatTarget() = default;
};
