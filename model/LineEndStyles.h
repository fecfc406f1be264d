// The 39 line-end styles, made by number through CreateLineEnd. A style that
// extends another shares its points and differs in how it draws; the filled
// circle, diamond, arrow and triangle styles extend their hollow twins.
#pragma once
#include "model/LineEnd.h"

// Gives each line-end number a class of its own. A style derived straight from CLineEnd passes its
// length and width to the base; one that extends another style takes over that size through its
// defaulted constructor. Where a class overrides only Draw, the virtual GetPoints brings it the
// parent's list, so a change to a parent's points or size also changes its children. Every class
// overrides Clone with its own type, because an inherited Clone would make an object of the
// parent's style.
class CLineEndStyle1 : public CLineEnd {
public:
    CLineEndStyle1() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle1(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Takes only the size, 10 by 8, from its parent; both the points and the drawing are its own, a
// notched arrowhead.
class CLineEndStyle2 : public CLineEndStyle1 {
public:
    CLineEndStyle2() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle2(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// The notched arrowhead filled with the line's brush.
class CLineEndStyle3 : public CLineEndStyle2 {
public:
    CLineEndStyle3() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle3(*this); }
    void Draw(CDC* pDC) override;
};

class CLineEndStyle4 : public CLineEnd {
public:
    // Six long and eight wide: the back corners lie at u = -6 and v = -4 and 4, so the head is
    // wider than long.
    CLineEndStyle4() : CLineEnd(6, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle4(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// The short arrowhead filled with the line's brush.
class CLineEndStyle5 : public CLineEndStyle4 {
public:
    CLineEndStyle5() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle5(*this); }
    void Draw(CDC* pDC) override;
};

// Extends the short arrowhead for its size of 6 by 8 only; its own points turn the triangle round.
class CLineEndStyle6 : public CLineEndStyle4 {
public:
    CLineEndStyle6() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle6(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Inherits through two levels: the points from its parent, the size from CLineEndStyle4.
class CLineEndStyle7 : public CLineEndStyle6 {
public:
    CLineEndStyle7() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle7(*this); }
    void Draw(CDC* pDC) override;
};

class CLineEndStyle8 : public CLineEnd {
public:
    // Equal length and width make the figure a square.
    CLineEndStyle8() : CLineEnd(8, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle8(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// The same square, filled with the line's brush.
class CLineEndStyle9 : public CLineEndStyle8 {
public:
    CLineEndStyle9() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle9(*this); }
    void Draw(CDC* pDC) override;
};

class CLineEndStyle10 : public CLineEnd {
public:
    // The two sizes have to stay equal for a circle: the box is not turned with the line, so
    // unequal ones would give an ellipse that ignores its direction.
    CLineEndStyle10() : CLineEnd(8, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle10(*this); }
    void Draw(CDC* pDC) override;
    // Answers 0, so AddToOutline hands over an empty polygon for this style and for
    // CLineEndStyle11.
    int GetPoints(POINT* pPoints) const override;

protected:
    // Protected, so that the filled circle can draw in the same box.
    void GetEllipseRect(RECT& rect) const;
};

class CLineEndStyle11 : public CLineEndStyle10 {
public:
    CLineEndStyle11() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle11(*this); }
    void Draw(CDC* pDC) override;
};

class CLineEndStyle12 : public CLineEnd {
public:
    // The length of 12 splits into two halves of 6 around the diamond's widest place.
    CLineEndStyle12() : CLineEnd(12, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle12(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// The same diamond, filled with the line's brush.
class CLineEndStyle13 : public CLineEndStyle12 {
public:
    CLineEndStyle13() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle13(*this); }
    void Draw(CDC* pDC) override;
};

// A slash across the line; its outline is the box whose diagonal is drawn.
class CLineEndStyle14 : public CLineEnd {
public:
    CLineEndStyle14() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle14(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

class CLineEndStyle15 : public CLineEnd {
public:
    // GetLength answers 10, although the points reach back only half the width, 4 units.
    CLineEndStyle15() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle15(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Two bars, both behind the end point.
class CLineEndStyle16 : public CLineEnd {
public:
    CLineEndStyle16() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle16(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Three evenly spaced bars, the last one a full length behind the end.
class CLineEndStyle17 : public CLineEnd {
public:
    CLineEndStyle17() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle17(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Two prongs that spread from a point on the line towards the end.
class CLineEndStyle18 : public CLineEnd {
public:
    CLineEndStyle18() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle18(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// The same two prongs, with a bar through the point where they meet.
class CLineEndStyle19 : public CLineEnd {
public:
    CLineEndStyle19() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle19(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

class CLineEndStyle20 : public CLineEnd {
public:
    // Of the 14 units the circle takes 8, its diameter, and the prongs in front of it the other 6.
    CLineEndStyle20() : CLineEnd(14, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle20(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

class CLineEndStyle21 : public CLineEnd {
public:
    // As long as the style before it, with a bar in place of the prongs.
    CLineEndStyle21() : CLineEnd(14, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle21(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

class CLineEndStyle22 : public CLineEnd {
public:
    // The circle reaches 4 units back from the end, which leaves 6 for bars; this style uses only
    // the first position.
    CLineEndStyle22() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle22(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Two bars behind the circle, from a list of 8 points.
class CLineEndStyle23 : public CLineEnd {
public:
    CLineEndStyle23() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle23(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Three bars behind the circle; its 10 points are as many as MaxPoints allows, so a further bar
// would need a larger limit.
class CLineEndStyle24 : public CLineEnd {
public:
    CLineEndStyle24() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle24(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

class CLineEndStyle25 : public CLineEnd {
public:
    // Longer than the barred circles: 14 less the radius of 4 leaves 10 units for the diamond.
    CLineEndStyle25() : CLineEnd(14, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle25(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Draws the one-bar list with a filled circle.
class CLineEndStyle26 : public CLineEndStyle22 {
public:
    CLineEndStyle26() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle26(*this); }
    void Draw(CDC* pDC) override;
};

// Draws the two-bar list with a filled circle.
class CLineEndStyle27 : public CLineEndStyle23 {
public:
    CLineEndStyle27() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle27(*this); }
    void Draw(CDC* pDC) override;
};

// Draws the three-bar list with a filled circle.
class CLineEndStyle28 : public CLineEndStyle24 {
public:
    CLineEndStyle28() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle28(*this); }
    void Draw(CDC* pDC) override;
};

// Only the circle is filled here; the diamond stays hollow as in the parent.
class CLineEndStyle29 : public CLineEndStyle25 {
public:
    CLineEndStyle29() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle29(*this); }
    void Draw(CDC* pDC) override;
};

class CLineEndStyle30 : public CLineEnd {
public:
    // Each of the two heads gets half of the length, 5 units.
    CLineEndStyle30() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle30(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// The double arrowhead with both heads filled, as they are one polygon.
class CLineEndStyle31 : public CLineEndStyle30 {
public:
    CLineEndStyle31() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle31(*this); }
    void Draw(CDC* pDC) override;
};

// An open arrow with a bar behind it.
class CLineEndStyle32 : public CLineEnd {
public:
    CLineEndStyle32() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle32(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Two open arrows in a row with a bar behind them, 9 points in all.
class CLineEndStyle33 : public CLineEnd {
public:
    CLineEndStyle33() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle33(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// A hollow circle with a triangle whose tip touches it and whose base lies at the far end.
class CLineEndStyle34 : public CLineEnd {
public:
    CLineEndStyle34() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle34(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Fills the circle and leaves the triangle hollow.
class CLineEndStyle35 : public CLineEndStyle34 {
public:
    CLineEndStyle35() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle35(*this); }
    void Draw(CDC* pDC) override;
};

// The triangle turned round: its base is at the circle and its tip points back along the line.
class CLineEndStyle36 : public CLineEnd {
public:
    CLineEndStyle36() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle36(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// Fills the circle only; the triangle stays hollow.
class CLineEndStyle37 : public CLineEndStyle36 {
public:
    CLineEndStyle37() = default;
    CLineEnd* Clone() const override { return new CLineEndStyle37(*this); }
    void Draw(CDC* pDC) override;
};

// A square bracket with its back 10 units behind the end and its arms reaching forward to it.
class CLineEndStyle38 : public CLineEnd {
public:
    CLineEndStyle38() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle38(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};

// A single bar at the end point itself, unlike CLineEndStyle15, whose bar stands behind it.
class CLineEndStyle39 : public CLineEnd {
public:
    CLineEndStyle39() : CLineEnd(10, 8) {}
    CLineEnd* Clone() const override { return new CLineEndStyle39(*this); }
    void Draw(CDC* pDC) override;
    int GetPoints(POINT* pPoints) const override;
};
