// The editing controller's states. A tool command only sets a Ready state;
// the mouse handlers of the current state do the work. The main frame shows
// each state's status text, and "Ready" for -1, which a deactivated view
// sends.
#pragma once

enum class ControllerState : int {
    SelectReady = 0,
    SelectRectStart = 1,
    SelectRectTracking = 2,
    RotateReady = 3,
    RotateStart = 4,
    Rotating = 5,
    MoveStart = 6,
    Moving = 7,
    ScaleStart = 8,
    Scaling = 9,
    ControlStart = 10,
    Controlling = 11,
    RectangleReady = 12,
    RectangleStart = 13,
    RectangleTracking = 14,
    TextReady = 15,
    TextStart = 16,
    TextTracking = 17,
    LineReady = 18,
    LineStart = 19,
    LineTracking = 20,
    PolylineReady = 21,
    PolylineStart = 22,
    PolylineTracking = 23,
    PolygonReady = 24,
    PolygonStart = 25,
    PolygonTracking = 26,
    PolycurveReady = 27,
    PolycurveStart = 28,
    PolycurveTracking = 29,
    ClosedCurveReady = 30,
    ClosedCurveStart = 31,
    ClosedCurveTracking = 32,
    EllipseReady = 33,
    EllipseStart = 34,
    EllipseTracking = 35,
    ImageReady = 36,
    OleObjectReady = 37,
    OleObjectStart = 38,
    OleObjectTracking = 39,
    SnapPointReady = 40,
    PortMoveStart = 41,
    PortMoving = 42,
    SymbolInsertReady = 43,
    SymbolDrawReady = 44,
    SymbolDrawStart = 45,
    SymbolDrawing = 46,
    VertexMoveStart = 47,
    VertexMoving = 48,
    LinkReady = 49,
    LinkStart = 50, // no operation enters it; it keeps its number and text
    LinkDrawing = 51,
    ZoomReady = 52,
    ZoomRectStart = 53,
    ZoomRectTracking = 54,
    PanReady = 55,
    PanStart = 56,
    Panning = 57,
};

constexpr int CONTROLLER_STATE_COUNT = 58;

// Whether n names a state; the status bar ignores anything else but -1.
inline bool IsControllerState(int n) { return n >= 0 && n < CONTROLLER_STATE_COUNT; }
