// The text component: defaults, descriptors, the flag word, the archive
// record, the turn of four-vertex shapes, the corner move and the sizing.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "framework/Archive.h"
#include "model/ModelTestSupport.h"
#include "model/FontProperties.h"
#include "model/PropertyDescriptor.h"

namespace {

// Goes through WriteObject, so the bytes open with the runtime class tag ahead of the component's
// own record. The tests that patch or cut the bytes count their offsets from that tag.
std::vector<BYTE> StoreText(CComponent* pComponent)
{
    return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
}

// Asks for the base class CComponent, so the class found in the archive decides what is built. The
// caller releases the result.
CTextComponent* LoadText(const std::vector<BYTE>& bytes)
{
    return LoadCounted<CTextComponent>(bytes, RUNTIME_CLASS(CComponent));
}

// Narrows the name one character at a time, which is exact for the plain ASCII names expected
// here. A null BSTR gives an empty string, since the loop tests it before asking for its length.
// The string is freed here, so a caller has nothing to release.
std::string NameOf(CPropertyDescriptor* pDescriptor)
{
    BSTR name = pDescriptor->GetName();
    std::string text;
    for (UINT i = 0; name && i < ::SysStringLen(name); ++i)
        text += static_cast<char>(name[i]);
    ::SysFreeString(name);
    return text;
}

// Wraps the out parameter so that the rectangle can stand directly inside an EXPECT_EQ.
RECT UnrotatedOf(CShapeComponent& shape)
{
    RECT rc;
    shape.GetUnrotatedRect(rc);
    return rc;
}

// Turns a shape about the centre of its bounds.
void Turn(CShapeComponent& shape, int nAngle)
{
    // The angle is in tenths of a degree, so 900 is a quarter turn. Dividing by 2.0f keeps a half
    // unit in the centre when the bounds have an odd width or height; RECT{10, 20, 110, 60} turns
    // about (60, 40).
    const RECT& bounds = shape.GetBoundsRect();
    shape.Rotate(nAngle, (bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f, 1, 1);
    shape.UpdateBounds(nullptr, FALSE);
}

} // namespace

TEST(TextComponent, DefaultsPropertiesAndDescriptors)
{
    CTextComponent* pText = NewHeld<CTextComponent>();
    EXPECT_STREQ("Text", pText->GetText());
    // A new text has its four vertices from the start, all on the origin, so the code that asks
    // for four-vertex shapes accepts it before any rectangle is set.
    EXPECT_EQ((std::vector<POINT>(4, POINT{0, 0})), VerticesOf(*pText));
    EXPECT_TRUE(pText->IsClosedShape());
    EXPECT_EQ(1, LongOf(*pText, PROPID_AUTOSIZE));
    EXPECT_EQ(0, LongOf(*pText, PROPID_WORDBREAK));
    EXPECT_EQ(0, LongOf(*pText, PROPID_MULTILINE));
    EXPECT_EQ(1, LongOf(*pText, PROPID_HORZ_ALIGN));
    EXPECT_EQ(4, LongOf(*pText, PROPID_VERT_ALIGN));
    for (int nGroup : {PROPID_LINE, PROPID_FILL, PROPID_FONT})
        EXPECT_NE(nullptr, pText->FindProperty(nGroup, FALSE)) << nGroup;
    // The word is the sum of the defaults: 1 for the horizontal alignment, 4 for the vertical one
    // and 0x20 because Multiline is 0. Wordbreak is 0 and so adds no 0x10.
    EXPECT_EQ(0x25u, pText->GetTextFlags());

    // The shape's descriptors and the eight of the text.
    CDescriptorMap& map = CTextComponent::GetClassDescriptorMap();
    // Counting relative to the shape's own map keeps this check valid when the shape gains or
    // loses a descriptor.
    EXPECT_EQ(CShapeComponent::GetClassDescriptorMap().GetCount() + 8, map.GetCount());
    struct Expected {
        int nId;
        const char* pszName;
        VARTYPE vt;
        int nFlags;
        bool bChoices;
    };
    // Three kinds of entry are told apart: groups have no value type and flag 16, the booleans
    // have flag 8 and a list of choices, and the alignments are plain numbers with flag 1 and no
    // list.
    const Expected expected[] = {
        {PROPID_FILL, "Fill", VT_EMPTY, 16, false},        {PROPID_LINE, "Line", VT_EMPTY, 16, false},
        {PROPID_FONT, "Font", VT_EMPTY, 16, false},        {PROPID_AUTOSIZE, "AutoSize", VT_BOOL, 8, true},
        {PROPID_WORDBREAK, "Wordbreak", VT_BOOL, 8, true}, {PROPID_MULTILINE, "Multiline", VT_BOOL, 8, true},
        {PROPID_HORZ_ALIGN, "HorzAlign", VT_I4, 1, false}, {PROPID_VERT_ALIGN, "VertAlign", VT_I4, 1, false},
    };
    for (const Expected& e : expected) {
        CPropertyDescriptor* pDescriptor = map.FindDescriptor(e.nId);
        // An assertion and not an expectation, because the lines below dereference the pointer.
        ASSERT_NE(nullptr, pDescriptor) << e.nId;
        EXPECT_EQ(e.pszName, NameOf(pDescriptor));
        EXPECT_EQ(e.vt, pDescriptor->GetVarType()) << e.nId;
        EXPECT_EQ(e.nFlags, pDescriptor->GetFlags()) << e.nId;
        EXPECT_EQ(e.bChoices, pDescriptor->GetEnumList() != nullptr) << e.nId;
    }
    // Compares addresses: the object hands out the one map of its class and not a copy.
    EXPECT_EQ(&map, pText->GetDescriptorMap());

    // A clone copies the text and the vertices.
    pText->SetText("Copied");
    pText->SetRect(RECT{1, 2, 30, 40});
    CTextComponent* pClone = static_cast<CTextComponent*>(pText->Clone());
    // The test takes a reference of its own on the clone and gives it back with the Release below.
    pClone->AddRef();
    // The static_cast above checks nothing at run time; this line confirms that the clone really
    // is a text and not just a shape.
    EXPECT_EQ(RUNTIME_CLASS(CTextComponent), pClone->GetRuntimeClass());
    EXPECT_STREQ("Copied", pClone->GetText());
    EXPECT_EQ(VerticesOf(*pText), VerticesOf(*pClone));
    pClone->Release();

    // A null text is taken as an empty one, so GetText still answers a string that can be
    // compared.
    pText->SetText(nullptr);
    EXPECT_STREQ("", pText->GetText());
    pText->Release();
}

TEST(TextComponent, TheFlagWordFollowsTheProperties)
{
    struct Case {
        LONG horz, vert, multiline, wordbreak;
        DWORD flags;
    };
    // The alignments go into the word unchanged, Wordbreak 1 adds 0x10 and Multiline 0 adds 0x20.
    // The fourth row, for example, is 1 + 4 + 0x10 + 0x20 = 0x35, and the first is 2 + 8 + 0x20 =
    // 0x2A.
    const Case cases[] = {
        {2, 8, 0, 0, 0x2A}, {2, 8, 1, 0, 0x0A}, {0, 0, 1, 1, 0x10},
        {1, 4, 0, 1, 0x35}, {0, 0, 0, 2, 0x20}, // only the value 1 wraps
    };
    for (const Case& c : cases) {
        CTextComponent* pText = NewText("x", RECT{0, 0, 10, 10}, c.multiline, c.wordbreak);
        pText->SetLongValue(PROPID_HORZ_ALIGN, c.horz);
        pText->SetLongValue(PROPID_VERT_ALIGN, c.vert);
        EXPECT_EQ(c.flags, pText->GetTextFlags()) << c.horz << " " << c.vert << " " << c.multiline;
        pText->Release();
    }
    // Missing properties add nothing: single line, left, top.
    CTextComponent* pText = NewText("x", RECT{0, 0, 10, 10}, 1, 1);
    // The text was made with both switches on, so its word had 0x10 set and 0x20 clear. Taking the
    // properties away must turn both round, which shows that the answer does not come from the
    // earlier values.
    for (int nId : {PROPID_WORDBREAK, PROPID_MULTILINE, PROPID_HORZ_ALIGN, PROPID_VERT_ALIGN})
        pText->RemoveProperty(nId);
    EXPECT_EQ(0x20u, pText->GetTextFlags());
    pText->Release();
}

TEST(TextComponent, TheRecordIsSchemaTextThenTheShape)
{
    CTextComponent* pText = NewText("Hi\r\nyou", RECT{1, 2, 30, 40}, 1);
    std::vector<BYTE> bytes = StoreText(pText);
    // The class tag fills bytes 0 to 8, the text schema word 9 to 12 and the length byte is at 13.
    // With seven characters of text the shape's record starts at 21, its vertex count is at 25 and
    // the head ends after 65 bytes. The vertices run from the top-left corner to the right and
    // round to the bottom-left.
    const std::vector<BYTE> head = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '3',  '8', // new class c38, schema 1
        0x01, 0x00, 0x00, 0x00,                              // text schema word
        0x07, 'H',  'i',  '\r', '\n', 'y',  'o',  'u',       // the text
        0x01, 0x00, 0x00, 0x00,                              // shape schema word
        0x04, 0x00, 0x00, 0x00,                              // four vertices
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,      // (1, 2)
        0x1E, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,      // (30, 2)
        0x1E, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,      // (30, 40)
        0x01, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,      // (1, 40)
        0x00, 0x00, 0x00, 0x00,                              // no control points
    };
    // Strictly greater, since the record goes on after the control points. It also keeps the
    // iterator arithmetic on the next line inside the vector.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(head, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())));

    CTextComponent* pLoaded = LoadText(bytes);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_STREQ("Hi\r\nyou", pLoaded->GetText());
    EXPECT_EQ(VerticesOf(*pText), VerticesOf(*pLoaded));
    EXPECT_EQ(1, LongOf(*pLoaded, PROPID_MULTILINE));
    // The bytes after the head are not spelled out above; storing the loaded text again and
    // comparing the whole record covers them.
    EXPECT_EQ(bytes, StoreText(pLoaded));
    pLoaded->Release();

    // Any schema word is read; 1 is written back.
    std::vector<BYTE> other = bytes;
    // Offset 9 is the low byte of the text schema word, the first byte after the class tag.
    other[9] = 9;
    pLoaded = LoadText(other);
    ASSERT_NE(nullptr, pLoaded);
    // Equality with the unpatched bytes shows that the 9 was not kept anywhere in the component.
    EXPECT_EQ(bytes, StoreText(pLoaded));
    pLoaded->Release();

    // Cut short anywhere, the load ends in the archive exception.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // The lengths run from 0 to one byte less than the record, so cuts inside the class tag,
        // the text, the points and the rest are all tried. The full length is left out because it
        // loads.
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_TRUE(LoadRaisesArchiveError(cut,
                                           [](CArchive& ar) {
                                               CComponent* pComponent =
                                                   static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
                                               // Reached only when the read did not raise; the pair
                                               // then frees the object, so a failed expectation
                                               // does not leave it behind.
                                               pComponent->AddRef();
                                               pComponent->Release();
                                           }))
            << "cut at " << length;
    }
    pText->Release();
}

TEST(TextComponent, AHostileTextLengthIsRefused)
{
    CTextComponent* pText = NewText("Hi", RECT{1, 2, 30, 40});
    const std::vector<BYTE> bytes = StoreText(pText);
    // The length byte at 13 becomes a 32-bit length far beyond the archive.
    std::vector<BYTE> hostile(bytes.begin(), bytes.begin() + 13);
    // A length byte of 0xFF says that a 16-bit length follows, and 0xFFFF there says that a 32-bit
    // one follows. The last four bytes, low byte first, make 0x7FFFFFF0.
    for (BYTE b : {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F})
        hostile.push_back(b);
    // Byte 16 is the first after the old length byte and the two characters of "Hi", so the rest
    // of the record follows the new length unchanged.
    hostile.insert(hostile.end(), bytes.begin() + 16, bytes.end());
    EXPECT_TRUE(LoadRaisesArchiveError(hostile, [](CArchive& ar) {
        CComponent* pComponent = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        pComponent->AddRef();
        pComponent->Release();
    }));
    pText->Release();
}

TEST(TextComponent, AStoredTextWithoutFourVerticesIsHarmless)
{
    CTextComponent* pText = NewText("Hi there", RECT{1, 2, 30, 40}, 1, 1);
    std::vector<BYTE> bytes = StoreText(pText);
    pText->Release();
    // Two vertices instead of four: the count at 25 and the last two points
    // dropped.
    const size_t nCountOffset = 9 + 4 + 9 + 4;
    // The class tag takes 9 bytes, the text schema word 4, the length byte with eight characters 9
    // and the shape schema word 4, which puts the count at offset 26. It is stored low byte first,
    // so changing one byte turns 4 into 2.
    bytes[nCountOffset] = 2;
    // A point takes 8 bytes. Skipping the count and the first two points leaves (1, 2) and (30,
    // 2), and the 16 bytes of the other two go.
    bytes.erase(bytes.begin() + static_cast<long>(nCountOffset + 4 + 16),
                bytes.begin() + static_cast<long>(nCountOffset + 4 + 32));
    CTextComponent* pLoaded = LoadText(bytes);
    ASSERT_NE(nullptr, pLoaded);
    // The calls below are about a shape with two vertices, so the test stops here if the load
    // repaired or refused the record.
    ASSERT_EQ(2, pLoaded->GetVertexCount());
    CArialDC dc;
    SIZE size;
    pLoaded->MeasureText(&size, dc.DC());
    // AutoSize answers the number of vertices it found, and a number other than 4 means that it
    // changed nothing.
    EXPECT_EQ(2, pLoaded->AutoSize(TEXTSIZE_KEEP_CENTER, dc.DC()));
    RECT rc;
    // The rectangle is not initialised before the call, so the zeros are an answer and not a
    // leftover.
    EXPECT_EQ((RECT{0, 0, 0, 0}), pLoaded->GetUnrotatedRect(rc));
    pLoaded->SetUnrotatedRect(RECT{0, 0, 5, 5});
    EXPECT_EQ(2, pLoaded->GetVertexCount());
    // Index 1 exists, so the refusal with code 3 comes from the vertex count and not from the
    // index.
    EXPECT_EQ(3, pLoaded->MoveVertex(1, 5, 5));
    pLoaded->GetGraphicInterface()->Draw(dc.DC());
    pLoaded->Release();
}

TEST(FourVertexShape, TheTurnIsReadFromTheFirstEdge)
{
    struct Case {
        int nTurn;
        int nAngle;
    };
    // A turn of -1350 is answered as 2250, the same direction one full turn of 3600 further on,
    // while -900 comes back as it is. Code that compares angles therefore has to bring both to one
    // range first.
    const Case cases[] = {{0, 0}, {900, 900}, {1800, 1800}, {-900, -900}, {450, 450}, {-1350, 2250}};
    for (const Case& c : cases) {
        CTextComponent* pText = NewText("x", RECT{10, 20, 110, 60});
        // The row with 0 skips the turn altogether, so it covers a shape that has not been given
        // any rotation.
        if (c.nTurn != 0)
            Turn(*pText, c.nTurn);
        EXPECT_EQ(c.nAngle, pText->GetRotationAngle()) << c.nTurn;
        pText->Release();
    }
    // The first two vertices on one point give 0; a vertical edge gives +-90.
    CShapeComponent* pShape = NewShape({{5, 5}, {5, 5}, {9, 9}, {1, 9}});
    // An edge of no length has no direction, and the later vertices are not consulted for one.
    EXPECT_EQ(0, pShape->GetRotationAngle());
    pShape->Release();
    pShape = NewShape({{5, 5}, {5, -5}});
    // The edge runs from y 5 to y -5, towards smaller y, and that counts as a negative quarter
    // turn. Two vertices are enough for this question.
    EXPECT_EQ(-900, pShape->GetRotationAngle());
    pShape->Release();
    // The turn comes from the parents' transforms too.
    CShapeComponent* pParent = NewShape({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CTextComponent* pChild = NewText("x", RECT{10, 20, 110, 60});
    pParent->AppendChild(pChild);
    // Only the parent is turned; the child's own vertices form the same upright rectangle as
    // before.
    Turn(*pParent, 900);
    EXPECT_EQ(900, pChild->GetRotationAngle());
    pChild->Release();
    pParent->Release();
}

TEST(FourVertexShape, TheUnrotatedRectangleSurvivesTurnsAndComesBack)
{
    CTextComponent* pText = NewText("x", RECT{10, 20, 110, 60});
    EXPECT_EQ((RECT{10, 20, 110, 60}), UnrotatedOf(*pText));
    // Quarter and half turns keep the edges parallel to the axes, while 300, -450 and 1234 leave
    // them slanted, where rounding to whole units shows.
    for (int nAngle : {900, 300, 1800, -450, 1234}) {
        CTextComponent* pTurned = NewText("x", RECT{10, 20, 110, 60});
        Turn(*pTurned, nAngle);
        const RECT before = UnrotatedOf(*pTurned);
        // The source rectangle is 100 by 40. Up to two units of difference are allowed because the
        // coordinates are whole numbers and pass through the rotation.
        EXPECT_NEAR(100, before.right - before.left, 2) << nAngle;
        EXPECT_NEAR(40, before.bottom - before.top, 2) << nAngle;
        // Differs from the first rectangle in size, 120 by 80, and in centre, (30, 45), so a call
        // that only moved or only resized the shape would be caught.
        const RECT wanted = {-30, 5, 90, 85};
        pTurned->SetUnrotatedRect(wanted);
        pTurned->UpdateBounds(nullptr, FALSE);
        const RECT after = UnrotatedOf(*pTurned);
        EXPECT_NEAR(wanted.left, after.left, 2) << nAngle;
        EXPECT_NEAR(wanted.top, after.top, 2) << nAngle;
        EXPECT_NEAR(wanted.right, after.right, 2) << nAngle;
        EXPECT_NEAR(wanted.bottom, after.bottom, 2) << nAngle;
        // Both sides are brought into 0 to 3599 before they are compared: a turn of -450 is
        // expected as 3150, and an answer of -450 becomes 3150 too.
        EXPECT_NEAR(nAngle < 0 ? nAngle + 3600 : nAngle, (pTurned->GetRotationAngle() + 3600) % 3600, 2);
        // The vertices stay an upright rectangle in the shape's frame.
        const std::vector<POINT> v = VerticesOf(*pTurned);
        // Vertices 0 and 3 share the left side, 1 and 2 the right, 0 and 1 the top, 2 and 3 the
        // bottom. The turn thus stays in the transform and does not leak into the vertices.
        EXPECT_TRUE(v[0].x == v[3].x && v[1].x == v[2].x && v[0].y == v[1].y && v[2].y == v[3].y) << nAngle;
        pTurned->Release();
    }
    pText->Release();
}

TEST(FourVertexShape, ACornerMoveTakesItsEdgesAlong)
{
    struct Case {
        int nIndex, dx, dy, nCode;
        RECT rect;
    };
    const RECT start = {10, 20, 50, 60};
    // Corners count from the top-left clockwise. Corner 0 moved by (5, -5) takes the left side
    // from 10 to 15 and the top from 20 to 15. Code 1 means the width would become zero, as when
    // corner 1 moves 40 to the left and 50 meets 10; code 2 is the same for the height, and 3
    // refuses an index outside 0 to 3.
    const Case cases[] = {
        {0, 5, -5, 0, {15, 15, 50, 60}},
        {1, 5, -5, 0, {10, 15, 55, 60}},
        {2, 5, 5, 0, {10, 20, 55, 65}},
        {3, -5, 5, 0, {5, 20, 50, 65}},
        {1, -40, 0, 1, start},
        {2, 0, -40, 2, start},
        {3, 40, 0, 1, start},
        {4, 1, 1, 3, start},
        {-1, 1, 1, 3, start},
    };
    for (const Case& c : cases) {
        CTextComponent* pText = NewText("x", start);
        EXPECT_EQ(c.nCode, pText->MoveVertex(c.nIndex, c.dx, c.dy)) << c.nIndex << " " << c.dx;
        RECT rc;
        // After a refusal the rectangle must be the starting one, so a move is applied as a whole
        // or not at all.
        EXPECT_EQ(c.rect, pText->GetRect(rc)) << c.nIndex << " " << c.dx;
        const std::vector<POINT> v = VerticesOf(*pText);
        EXPECT_TRUE(v[0].x == v[3].x && v[1].x == v[2].x && v[0].y == v[1].y && v[2].y == v[3].y);
        pText->Release();
    }
    // Zero width and zero height together are refused outright.
    CShapeComponent* pFlat = NewText("x", RECT{10, 20, 50, 20});
    // The height is already 0, and moving the right side from 50 to 10 would take the width as
    // well.
    EXPECT_EQ(3, pFlat->MoveVertex(1, -40, 0));
    pFlat->Release();
    // With its own transform, the move is taken into the frame first.
    CTextComponent* pMoved = NewText("x", start);
    CTransform* pTransform = new CTransform;
    pTransform->Scale(2.0f, 2.0f);
    pMoved->SetTransform(pTransform);
    // The scale of 2 halves the move to (5, 10) in the shape's frame, so the right side goes from
    // 50 to 55 and the bottom from 60 to 70.
    EXPECT_EQ(0, pMoved->MoveVertex(2, 10, 20));
    RECT rc;
    EXPECT_EQ((RECT{10, 20, 55, 70}), pMoved->GetRect(rc));
    pMoved->Release();
}

TEST(TextSizing, AutoSizeFitsMarginsBorderAndText)
{
    CArialDC dc;
    CTextComponent* pText = NewText("Hello", RECT{100, 100, 300, 300});
    SIZE border, text;
    RECT margins;
    pText->GetBorderSize(&border, dc.DC());
    pText->GetTextMargins(&margins, dc.DC());
    pText->MeasureText(&text, dc.DC());
    // The expected size is built from the same three measurements that the component offers to
    // others, so the test does not depend on the metrics of the installed font.
    const LONG width = margins.left + margins.right + text.cx + border.cx;
    const LONG height = margins.top + margins.bottom + text.cy + border.cy;
    // Makes sure that the DC really measured the word; with a width near zero the comparisons
    // below would say little.
    ASSERT_GT(text.cx, 10);

    EXPECT_EQ(4, pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC()));
    EXPECT_EQ((RECT{100, 100, 100 + width, 100 + height}), UnrotatedOf(*pText));
    // The bounds follow.
    EXPECT_EQ(100 + width, pText->GetBoundsRect().right);

    pText->SetRect(RECT{100, 100, 300, 300});
    pText->AutoSize(TEXTSIZE_KEEP_CENTER, dc.DC());
    // The old centre is (200, 200). The right side is taken as left plus width and not as centre
    // plus half, so an odd size loses nothing: a width of 61 gives 170 to 231.
    EXPECT_EQ((RECT{200 - width / 2, 200 - height / 2, 200 - width / 2 + width, 200 - height / 2 + height}),
              UnrotatedOf(*pText));

    // Any other mode keeps the rectangle.
    pText->SetRect(RECT{100, 100, 300, 300});
    pText->AutoSize(3, dc.DC());
    EXPECT_EQ((RECT{100, 100, 300, 300}), UnrotatedOf(*pText));

    // With word breaks the width stays and only the height follows.
    pText->SetLongValue(PROPID_WORDBREAK, 1);
    pText->SetLongValue(PROPID_MULTILINE, 1);
    pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC());
    // The box is 200 wide, enough for "Hello" on one line, so the height expected below is still
    // that of a single line.
    EXPECT_EQ(300, UnrotatedOf(*pText).right);
    EXPECT_EQ(100 + height, UnrotatedOf(*pText).bottom);
    pText->Release();
}

TEST(TextSizing, EmptyTextsAndTheScreenWithoutADC)
{
    CArialDC dc;
    TEXTMETRICA metrics;
    // The component's own font decides; read it as the sizing does.
    CTextComponent* pText = NewText("", RECT{0, 0, 0, 0}, 1);
    SIZE border, text;
    RECT margins;
    pText->GetBorderSize(&border, dc.DC());
    pText->GetTextMargins(&margins, dc.DC());
    pText->MeasureText(&text, dc.DC());
    {
        // The font is made from the component's own Font group for this DC, and the block owns it.
        std::unique_ptr<CFont> font(
            static_cast<CFontProperties*>(pText->FindProperty(PROPID_FONT, FALSE))->CreateFont(dc.DC()));
        CFont* pOld = dc.DC()->SelectObject(font.get());
        dc.DC()->GetTextMetrics(&metrics);
        // The old font goes back before the block ends, because a font must not be deleted while
        // it is selected into a DC.
        dc.DC()->SelectObject(pOld);
    }
    // An empty multi-line text still takes one average character in width and one line in height,
    // so the box does not collapse.
    EXPECT_EQ(metrics.tmAveCharWidth, text.cx);
    EXPECT_EQ(metrics.tmHeight + metrics.tmExternalLeading, text.cy);
    EXPECT_EQ(2 * metrics.tmAveCharWidth, margins.left);
    EXPECT_EQ(2 * metrics.tmAveCharWidth, margins.right);
    pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC());
    EXPECT_EQ((RECT{0, 0, margins.left + margins.right + metrics.tmAveCharWidth + border.cx,
                    metrics.tmHeight + metrics.tmExternalLeading + margins.top + margins.bottom + border.cy}),
              UnrotatedOf(*pText));
    // Single line: the text part is one unit wide.
    pText->SetLongValue(PROPID_MULTILINE, 0);
    pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC());
    // Same margins and border as before, but the text now adds 1 in place of the average character
    // width.
    EXPECT_EQ(margins.left + margins.right + 1 + border.cx, UnrotatedOf(*pText).right);

    // Without a DC the screen measures; a screen memory DC answers the same.
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    pText->SetText("Screen");
    pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, &screen);
    const RECT withScreen = UnrotatedOf(*pText);
    // Setting the rectangle to zero forces the call without a DC to work out the size itself and
    // not just leave the earlier result standing.
    pText->SetRect(RECT{0, 0, 0, 0});
    EXPECT_EQ(4, pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, nullptr));
    EXPECT_EQ(withScreen, UnrotatedOf(*pText));
    pText->Release();

    // Not four vertices: nothing changes, the count is answered.
    CTextComponent* pOdd = NewText("x", RECT{0, 0, 10, 10});
    const POINT three[] = {{0, 0}, {5, 0}, {5, 5}};
    pOdd->SetVertexPoints(three, 3);
    // Both calls answer the vertex count, here 3, where a sized text answers 4.
    EXPECT_EQ(3, pOdd->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC()));
    EXPECT_EQ(3, pOdd->GrowToText(TEXTSIZE_KEEP_TOPLEFT, dc.DC()));
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {5, 0}, {5, 5}}), VerticesOf(*pOdd));
    pOdd->Release();
}

TEST(TextSizing, GrowToTextOnlyGrowsAndHonoursAutoSize)
{
    CArialDC dc;
    CTextComponent* pText = NewText("Hello there", RECT{100, 100, 110, 110});
    pText->AutoSize(TEXTSIZE_KEEP_TOPLEFT, dc.DC());
    // The reference for the rest of the test: the exact fit with its top-left corner on (100,
    // 100).
    const RECT fit = UnrotatedOf(*pText);

    // Too small on both axes: grows to the fit, about the top-left corner.
    pText->SetRect(RECT{100, 100, 110, 110});
    EXPECT_EQ(4, pText->GrowToText(TEXTSIZE_KEEP_TOPLEFT, dc.DC()));
    EXPECT_EQ(fit, UnrotatedOf(*pText));
    // Wider and taller than needed: kept.
    pText->SetRect(RECT{100, 100, 1000, 1000});
    pText->GrowToText(TEXTSIZE_KEEP_CENTER, dc.DC());
    EXPECT_EQ((RECT{100, 100, 1000, 1000}), UnrotatedOf(*pText));
    // Wide but too low: only the height is re-centred.
    pText->SetRect(RECT{100, 100, 1000, 102});
    pText->GrowToText(TEXTSIZE_KEEP_CENTER, dc.DC());
    const LONG height = fit.bottom - fit.top;
    // The low box runs from 100 to 102, so its middle is 101. A height of 16 would give 93 to 109,
    // while left and right keep their 100 and 1000.
    EXPECT_EQ((RECT{100, 101 - height / 2, 1000, 101 - height / 2 + height}), UnrotatedOf(*pText));

    // AutoSize 0 switches growing off.
    pText->SetLongValue(PROPID_AUTOSIZE, 0);
    pText->SetRect(RECT{100, 100, 110, 110});
    // The answer is 0 here and not the vertex count, so a caller can tell that growing is switched
    // off.
    EXPECT_EQ(0, pText->GrowToText(TEXTSIZE_KEEP_TOPLEFT, dc.DC()));
    EXPECT_EQ((RECT{100, 100, 110, 110}), UnrotatedOf(*pText));
    pText->Release();
}

TEST(TextSizing, CreateMakesAPointTextOrARectangleText)
{
    CArialDC dc;
    CTextComponent* pPoint = NewHeld<CTextComponent>();
    EXPECT_TRUE(pPoint->Create(200, 100, dc.DC()));
    const RECT rc = UnrotatedOf(*pPoint);
    EXPECT_GT(rc.right - rc.left, 10);
    // Create sizes the text about the given point; one unit of slack covers the halving of an odd
    // width or height.
    EXPECT_NEAR(200, (rc.left + rc.right) / 2, 1);
    EXPECT_NEAR(100, (rc.top + rc.bottom) / 2, 1);
    CString type;
    pPoint->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Text", type);
    EXPECT_EQ(rc.right, pPoint->GetBoundsRect().right);
    pPoint->Release();

    CTextComponent* pRect = NewHeld<CTextComponent>();
    // The rectangle is 2 by 2, too small for a text, and it is taken as given: this way of
    // creating does not fit the box.
    EXPECT_TRUE(pRect->CreateInRect(RECT{5, 6, 7, 8}, dc.DC()));
    EXPECT_EQ((std::vector<POINT>{{5, 6}, {7, 6}, {7, 8}, {5, 8}}), VerticesOf(*pRect));
    pRect->Release();
}
