// CGesturePorts: the ports a gesture joins to. The connector tool's ends, a
// dragged connector end and the free ports a move brings together all ask
// here, with one tolerance and, for the length of a gesture, one finder
// that files every symbol's ports once.
#pragma once

#include <windows.h>

#include <memory>

class CDiagramController;
class CGesturePortFinder;
class CSnapPoint;

class CGesturePorts {
public:
    explicit CGesturePorts(CDiagramController& controller);
    CGesturePorts(const CGesturePorts&) = delete;
    CGesturePorts& operator=(const CGesturePorts&) = delete;
    ~CGesturePorts();

    // The port and the end under drag accept each other.
    BOOL IsUsablePort(CSnapPoint* pPort);
    CSnapPoint* FindUsablePort(POINT device);
    // The port FindPortAt gives at the logical point with the port
    // tolerance, from the finder the gesture keeps.
    CSnapPoint* FindGesturePort(POINT logical);
    CGesturePortFinder* GetGesturePorts();

    // The end of the connector that is drawn or dragged.
    CSnapPoint* m_pPortUnderDrag = nullptr;
    int m_nPortTolerance = 10;
    // Asked on every mouse move of the connector tool and of a dragged
    // connector end; dropped when the controller leaves those states.
    std::unique_ptr<CGesturePortFinder> m_pGesturePorts;

private:
    CDiagramController& m_controller;
};
