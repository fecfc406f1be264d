// The layers of a diagram as the component model sees them: a layer has a
// number and attribute bits (1 visible, 2 printed, 4 locked), which a
// component copies into its Layer flags. The diagram document implements
// both; the component model only reads them.
#pragma once

#include <windows.h>

class ILayer {
public:
    virtual int GetLayerNumber() const = 0;
    virtual DWORD GetLayerAttributes() const = 0;

protected:
    ~ILayer() = default;
};

class ILayerTable {
public:
    // The layer whose number equals nNumber, or null.
    virtual ILayer* FindLayer(int nNumber) = 0;

protected:
    ~ILayerTable() = default;
};
