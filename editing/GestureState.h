// CGestureState: what the controller knows of the gesture the mouse is
// making, from the press to the release: where it started, what it hit, the
// offset and handle of a drag, the points a drawing tool collected, and the
// XOR feedback with the copies it draws. Every tool reads and writes it; the
// controller empties it when the gesture ends.
#pragma once

#include <windows.h>

#include <vector>

#include "editing/ControllerState.h"
#include "model/Component.h"
#include "model/TrackerSet.h"

class CComponent;

struct CGestureState {
    // Where the left button went down, in device pixels (moved along by
    // auto-scrolling) and in logical units (some tools snap and clamp it).
    POINT m_ptPressDevice = {0, 0};
    POINT m_ptPressLogical = {0, 0};
    // The point of the last mouse move, device pixels.
    POINT m_ptLastMouse = {0, 0};
    // What the last hit test found; not owned.
    CComponent* m_pHitComponent = nullptr;
    // The press hit a component that was selected already: a release
    // without a drag then decides what happens to the selection.
    BOOL m_bPressedOnSelected = FALSE;
    // The accumulated offset of a move, vertex, control-handle or port drag,
    // logical units.
    int m_nMoveDx = 0;
    int m_nMoveDy = 0;
    // The handle or vertex a drag started on, and the one under the mouse.
    int m_nPressedHandle = -1;
    int m_nHoveredHandle = -1;
    // The vertices a polyline, polygon, curve, closed curve or link tool
    // collected, logical units.
    std::vector<POINT> m_points;
    // The end point of the XOR feedback drawn last, so that it can be
    // erased; device pixels.
    POINT m_ptLastRubber = {0, 0};
    // The outlines of a running move, rotate, scale, vertex, control-handle
    // or port drag, with the deep copies they draw and the partners read
    // with them.
    CTrackerSet m_trackers;
    CComponentList m_trackingCopies;
    // The components a drag or an arrange command works on.
    CComponentList m_workList;
    CComponentList m_trackingPartners;
    // The Ready state the last press started from (select or rotate): the
    // state a cancelled drag returns to.
    ControllerState m_readyBeforePress = ControllerState::SelectReady;
};

class CDiagramController;

// The list's copies and their partners in the gesture's tracking lists, made
// through the private format's records; FALSE when that failed.
BOOL CopyForTracking(CDiagramController& controller, CGestureState& gesture, CComponentList* pList);
