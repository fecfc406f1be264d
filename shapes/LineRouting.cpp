// The orthogonal router of a line. The first and the last vertex span a box;
// around it lies a grid of five positions per axis (box edge minus pad, box
// edge, centre, other box edge, other edge plus pad). The route is walked
// over that grid from one step out of the start to one step out of the end,
// turning toward the end, and its corners are then turned into world points.
#include <algorithm>
#include <cstdlib>

#include "model/Geometry.h"
#include "shapes/LineComponent.h"

namespace {

// The handle of GetRectAnchorPoint for each grid position, by y then x.
const int kAnchorTable[5][5] = {
    {HANDLE_TOPLEFT, HANDLE_TOPLEFT, HANDLE_TOP, HANDLE_TOPRIGHT, HANDLE_TOPRIGHT},
    {HANDLE_TOPLEFT, HANDLE_TOPLEFT, HANDLE_TOP, HANDLE_TOPRIGHT, HANDLE_TOPRIGHT},
    {HANDLE_LEFT, HANDLE_LEFT, HANDLE_CENTER, HANDLE_RIGHT, HANDLE_RIGHT},
    {HANDLE_BOTTOMLEFT, HANDLE_BOTTOMLEFT, HANDLE_BOTTOM, HANDLE_BOTTOMRIGHT, HANDLE_BOTTOMRIGHT},
    {HANDLE_BOTTOMLEFT, HANDLE_BOTTOMLEFT, HANDLE_BOTTOM, HANDLE_BOTTOMRIGHT, HANDLE_BOTTOMRIGHT},
};

const int kGridLast = 4;
const int kSlotCount = 6;

int Sign(LONG value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
int ClampToGrid(int position) { return std::min(std::max(position, 0), kGridLast); }
bool IsInsideBox(int position) { return position >= 1 && position <= 3; }

// A grid point of the route; an empty slot holds (-1, -1).
struct SSlot {
    int x;
    int y;
    bool IsEmpty() const { return x == -1 && y == -1; }
};

// Grid positions of the start and the end along one axis.
void EndPositions(LONG a, LONG b, int startDirection, int endDirection, int* pStart, int* pEnd)
{
    if (a < b) {
        *pStart = 1;
        *pEnd = 3;
    } else if (a > b) {
        *pStart = 3;
        *pEnd = 1;
    } else {
        *pStart = 2 + startDirection;
        *pEnd = 2 + endDirection;
    }
}

// The sign of a quarter turn that heads the walk toward slot 4.
int QuarterTurnSign(const SIZE& d, const SSlot& at, const SSlot& end)
{
    if (d.cx > 0)
        return at.y < end.y ? 1 : -1;
    if (d.cx < 0)
        return at.y >= end.y ? 1 : -1;
    if (d.cy > 0)
        return at.x < end.x ? 1 : -1;
    if (d.cy < 0)
        return at.x >= end.x ? 1 : -1;
    return 1;
}

} // namespace

void CLineComponent::GetDefaultEndDirections(SIZE* pStart, SIZE* pEnd)
{
    POINT first, last;
    GetVertexWorld(&first, 0);
    GetVertexWorld(&last, GetVertexCount() - 1);
    const LONG dx = last.x - first.x;
    const LONG dy = last.y - first.y;
    // Ties go vertical.
    if (std::labs(dx) > std::labs(dy)) {
        pStart->cx = dx > 0 ? 1 : -1;
        pEnd->cx = -pStart->cx;
    } else {
        pStart->cy = dy > 0 ? 1 : -1;
        pEnd->cy = -pStart->cy;
    }
}

POINT* CLineComponent::GetDetourPoint(POINT* pOut, int nY, int nX, const RECT& pads)
{
    POINT first, last;
    GetVertexWorld(&first, 0);
    GetVertexWorld(&last, GetVertexCount() - 1);
    RECT box = {std::min(first.x, last.x), std::min(first.y, last.y), std::max(first.x, last.x),
                std::max(first.y, last.y)};
    // Positions outside the box stand on the padded edges along their axis.
    if (!IsInsideBox(nX)) {
        box.left -= pads.left;
        box.right += pads.right;
    }
    if (!IsInsideBox(nY)) {
        box.top -= pads.top;
        box.bottom += pads.bottom;
    }
    return GetRectAnchorPoint(pOut, box, kAnchorTable[ClampToGrid(nY)][ClampToGrid(nX)]);
}

void CLineComponent::RouteOrthogonal(CPointArray* pRoute, SIZE start, SIZE end)
{
    if (!pRoute || m_vertices.empty())
        return;
    const RECT pads = GetPads();
    POINT a, b;
    GetVertexWorld(&a, 0);
    GetVertexWorld(&b, GetVertexCount() - 1);
    const SIZE s = {Sign(start.cx), Sign(start.cy)};
    const SIZE e = {Sign(end.cx), Sign(end.cy)};

    SSlot slots[kSlotCount];
    EndPositions(a.x, b.x, s.cx, e.cx, &slots[0].x, &slots[5].x);
    EndPositions(a.y, b.y, s.cy, e.cy, &slots[0].y, &slots[5].y);
    slots[1] = SSlot{slots[0].x + s.cx, slots[0].y + s.cy};
    slots[4] = SSlot{slots[5].x + e.cx, slots[5].y + e.cy};
    slots[2] = slots[3] = SSlot{-1, -1};

    // The walk, from slot 1 toward slot 4; a turn starts the next slot.
    int i = 1;
    SIZE d = s;
    bool moved = true;
    if (slots[1].y != slots[4].y && slots[1].x != slots[4].x) {
        while (i <= 4) {
            const SSlot& at = slots[i];
            const SSlot& target = slots[4];
            const POINT from = {at.x, at.y};
            const POINT ahead = {at.x + 10 * d.cx, at.y + 10 * d.cy};
            const POINT endFrom = {target.x, target.y};
            const POINT endAhead = {target.x + 10 * e.cx, target.y + 10 * e.cy};
            const bool crossing = SegmentsIntersect(from, ahead, endFrom, endAhead);
            const bool opposite = d.cx == -e.cx && d.cy == -e.cy;
            const bool same = d.cx == e.cx && d.cy == e.cy;
            if (!(moved && (crossing || same))) {
                if (!opposite && !same) {
                    d = e;
                } else {
                    const int sign = QuarterTurnSign(d, at, target);
                    d = SIZE{sign * d.cy, sign * d.cx};
                }
                slots[i + 1] = slots[i];
                ++i;
            }
            SSlot& step = slots[i];
            const SSlot before = step;
            step.y = ClampToGrid(step.y + d.cy);
            step.x = ClampToGrid(step.x + d.cx);
            moved = step.x != before.x || step.y != before.y;
            if (step.y == slots[4].y || step.x == slots[4].x)
                break;
        }
    }

    // The end step and the end move down behind the last walked slot.
    if (i < 4) {
        for (int k = i, u = 4; k < u && u < kSlotCount; ++k) {
            if (slots[k].IsEmpty()) {
                slots[k] = slots[u];
                slots[u] = SSlot{-1, -1};
                ++u;
            }
        }
    }
    const int m = kSlotCount - std::max(3 - i, 0);

    // The corners of the grid path become world points; one that coincides
    // with a point already on the route is left out.
    pRoute->Add(a);
    const int nFirst = pRoute->GetSize() - 1;
    for (int j = 1; j <= m - 2; ++j) {
        const SSlot& before = slots[j - 1];
        const SSlot& after = slots[j + 1];
        if (before.x == after.x || before.y == after.y)
            continue;
        POINT corner;
        GetDetourPoint(&corner, slots[j].y, slots[j].x, pads);
        bool known = false;
        for (int k = nFirst; k < pRoute->GetSize() && !known; ++k)
            known = pRoute->GetAt(k).x == corner.x && pRoute->GetAt(k).y == corner.y;
        if (!known)
            pRoute->Add(corner);
    }
    pRoute->Add(b);
}

void CLineComponent::Reroute(SIZE start, SIZE end)
{
    CPointArray route;
    RouteOrthogonal(&route, start, end);
    SetVertexCount(route.GetSize());
    CTransform full;
    GetFullTransform(&full);
    for (int k = 0; k < route.GetSize(); ++k)
        full.InverseTransformPoint(&m_vertices[static_cast<size_t>(k)], route[k].x, route[k].y);
}

void CLineComponent::MakeOrthogonal()
{
    SIZE start = {0, 0};
    SIZE end = {0, 0};
    GetDefaultEndDirections(&start, &end);
    Reroute(start, end);
}
