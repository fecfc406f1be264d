/*
 * Checks single property values: the bare base class, the boolean, integer, number and text kinds,
 * and the transform stored in the same kind of archive. Values go in and out through typed slots,
 * text, VARIANTs, Assign and Clone, and a kind that does not serve a slot must raise the
 * conversion error that RaisesPropCvt looks for. The archive tests write objects into a byte
 * vector, compare it with a literal layout and read it back whole, cut short or altered. Each test
 * builds its own values, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/BoolProperty.h"
#include "model/EngineGuids.h"
#include "model/IntProperty.h"
#include "model/NumberProperty.h"
#include "model/OleValue.h"
#include "model/StringProperty.h"
#include "model/Transform.h"

namespace {

TEST(Property, QueryCountAndOwnership)
{
    // The value is on the heap and starts with a count of 0, because the last Release below
    // destroys it. A stack object or an extra delete would break here.
    CProperty* pValue = new CNumberProperty(410);
    EXPECT_EQ(0, pValue->GetRefCount());
    void* pOut = nullptr;
    // A successful query adds no reference: after two of them the first AddRef below still returns
    // 1.
    EXPECT_TRUE(pValue->QueryInterface(IID_IEngineObject, &pOut));
    // The cast matters because pOut is a void pointer. With several base classes, each interface
    // can sit at its own address inside the object, so comparing with pValue itself could fail.
    EXPECT_EQ(static_cast<IEngineObject*>(pValue), pOut);
    EXPECT_TRUE(pValue->QueryInterface(IID_IEngineObject2, &pOut));
    EXPECT_EQ(static_cast<IRefCount*>(pValue), pOut);
    EXPECT_FALSE(pValue->QueryInterface(IID_IPropertyContainer, &pOut)); // not a group
    // The failed query must clear the pointer, which still held the result of the query before it.
    EXPECT_EQ(nullptr, pOut);

    EXPECT_TRUE(pValue->OwnsId(410));
    EXPECT_FALSE(pValue->OwnsId(411));
    EXPECT_EQ(1, pValue->AddRef());
    // Counting through the other interface reaches the same counter, so the count goes from 1 to 2
    // and does not start anew.
    EXPECT_EQ(2, static_cast<IRefCount*>(pValue)->AddRef());
    EXPECT_EQ(1, pValue->Release());
    EXPECT_EQ(0, pValue->Release()); // destroyed
}

TEST(Property, BareValueRaisesOnEveryTypedSlot)
{
    CProperty bare(7);
    CString text;
    LONG l;
    DWORD dw;
    VARIANT v;
    // The address of v goes to both GetVariant and SetVariant, so its type must be defined before
    // either reads it.
    VariantInit(&v);
    // Each call is wrapped on its own so that one raise does not hide the slots after it. A
    // failure prints the index in this list, counted from 0: 5 is GetText and 13 is FromText.
    const std::vector<std::function<void()>> slots = {
        [&] { bare.GetVariant(&v); },     [&] { bare.GetReservedValue(&l); }, [&] { bare.GetColorValue(&dw); },
        [&] { bare.GetScalarValue(&l); }, [&] { bare.GetLongValue(&l); },     [&] { bare.GetText(&text); },
        [&] { bare.SetVariant(&v); },     [&] { bare.SetReservedValue(1); },  [&] { bare.SetColorValue(1); },
        [&] { bare.SetScalarValue(1); },  [&] { bare.SetLongValue(1); },      [&] { bare.SetText("1"); },
        [&] { bare.ToText(&text); },      [&] { bare.FromText("1"); },
    };
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_TRUE(RaisesPropCvt(slots[i])) << i;

    // Assign of a bare value copies the id only.
    CProperty other(9);
    bare.Assign(&other, 0xFFFF);
    EXPECT_EQ(9, bare.GetId());
    // With the ids now both 9 there is nothing left to differ, as a bare property holds no value.
    EXPECT_TRUE(bare.IsEqual(&other));
}

// The exception is thrown and caught by pointer, so the handler has to dispose of it itself.
TEST(Property, ConversionErrorText)
{
    try {
        // Null will do as the target, since the boolean raises before it would write a colour.
        CBoolProperty(410).GetColorValue(nullptr);
        FAIL() << "no exception";
    } catch (CLVException* e) {
        char text[128];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text)));
        EXPECT_STREQ("Invalid data type supplied for property assignment", text);
        // Eight bytes hold seven characters and the terminator, so the message is cut to "Invalid"
        // and the call still succeeds. Only a size of 0, with no room even for the terminator,
        // reports failure.
        char small[8];
        EXPECT_TRUE(e->GetErrorMessage(small, sizeof(small)));
        EXPECT_STREQ("Invalid", small);
        EXPECT_FALSE(e->GetErrorMessage(small, 0));
        EXPECT_EQ(5197u, e->GetMessageId());
        // Both share the framework exception's run-time class.
        EXPECT_EQ(RUNTIME_CLASS(CException), e->GetRuntimeClass());
        // Framework exceptions caught by pointer are freed with Delete, which knows whether the
        // object is on the heap. Without this call it would leak.
        e->Delete();
    }
    // An exception made without a message has nothing to report, so the call fails although the
    // buffer has room.
    CLVException base;
    char text[16] = "unchanged";
    EXPECT_FALSE(base.GetErrorMessage(text, sizeof(text)));
}

// Which typed kinds each scalar serves: true serves, false raises.
TEST(ScalarProperty, TypedKindMatrix)
{
    // The ids 1 to 4 are arbitrary here; only the class of each value decides the outcome.
    CBoolProperty boolean(1);
    CIntProperty integer(2);
    CNumberProperty number(3);
    CStringProperty text(4);
    // This order fixes the columns of serves below: boolean, integer, number, text. A new kind
    // needs an entry here, a wider serves array and a higher loop limit.
    CProperty* values[] = {&boolean, &integer, &number, &text};
    const struct {
        const char* kind;
        bool serves[4];
        std::function<void(CProperty*)> call;
    } rows[] = {
        {"GetReserved",
         {false, false, false, false},
         [](CProperty* p) {
             LONG l;
             p->GetReservedValue(&l);
         }},
        {"SetReserved", {false, false, false, false}, [](CProperty* p) { p->SetReservedValue(1); }},
        {"GetColor",
         {false, true, false, false},
         [](CProperty* p) {
             DWORD d;
             p->GetColorValue(&d);
         }},
        {"SetColor", {false, true, false, false}, [](CProperty* p) { p->SetColorValue(1); }},
        {"GetScalar",
         {true, true, true, false},
         [](CProperty* p) {
             LONG l;
             p->GetScalarValue(&l);
         }},
        {"SetScalar", {true, true, true, false}, [](CProperty* p) { p->SetScalarValue(1); }},
        {"GetLong",
         {true, true, true, false},
         [](CProperty* p) {
             LONG l;
             p->GetLongValue(&l);
         }},
        {"SetLong", {true, true, true, false}, [](CProperty* p) { p->SetLongValue(1); }},
        {"GetText",
         {true, true, true, true},
         [](CProperty* p) {
             CString s;
             p->GetText(&s);
         }},
        {"SetText", {true, true, true, true}, [](CProperty* p) { p->SetText("1"); }},
    };
    // The rows share the four objects, so a setter row changes what later getter rows read. That
    // does no harm, because only raising or not raising is compared.
    for (const auto& row : rows) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!row.serves[i], RaisesPropCvt([&] { row.call(values[i]); })) << row.kind << " " << i;
    }
    // In an integer the colour and the long are one stored number: 0xFF00FF set as a colour reads
    // back as the long 16711935.
    integer.SetColorValue(0xFF00FF);
    DWORD color = 0;
    integer.GetColorValue(&color);
    EXPECT_EQ(0xFF00FFu, color);
    LONG l = 0;
    integer.GetLongValue(&l);
    EXPECT_EQ(0xFF00FF, l);
}

TEST(ScalarProperty, TextForms)
{
    // The whole text must be "yes", "true" or "1", in upper or lower case. Nothing is trimmed or
    // parsed as a number, so " 1", "2" and "11" all give 0.
    const struct {
        const char* text;
        LONG expected;
    } booleans[] = {
        {"yes", 1}, {"YES", 1}, {"yEs", 1}, {"True", 1}, {"TRUE", 1},  {"1", 1},
        {"on", 0},  {"2", 0},   {" 1", 0},  {"", 0},     {"false", 0}, {"11", 0},
    };
    for (const auto& b : booleans) {
        CBoolProperty value(410);
        // The 7 lies outside both possible results, so reading 0 or 1 afterwards proves that
        // SetText wrote the value.
        value.SetLongValue(7);
        value.SetText(b.text);
        EXPECT_EQ(b.expected, value.GetValue()) << "'" << b.text << "'";
    }
    CBoolProperty value(410);
    value.SetText(nullptr);
    EXPECT_EQ(0, value.GetValue());

    // The typed setters keep the number as given: 5 reads as TRUE.
    value.SetLongValue(5);
    EXPECT_EQ(5, value.GetValue());
    CString text;
    value.GetText(&text);
    EXPECT_STREQ("TRUE", text);
    value.SetLongValue(0);
    value.ToText(&text);
    EXPECT_STREQ("FALSE", text);

    // Parsing skips leading blanks, takes a sign and stops at the first character that is not a
    // digit: "12abc" gives 12 and "3.9" gives 3, not 4. Text without digits gives 0 and raises
    // nothing, unlike a VARIANT holding such text.
    const struct {
        const char* text;
        LONG expected;
    } numbers[] = {
        {"12abc", 12}, {"-7", -7}, {"abc", 0}, {"  +42", 42}, {"", 0}, {"3.9", 3},
    };
    for (const auto& n : numbers) {
        CIntProperty integer(320);
        // The integer goes through FromText and the number through SetText, so one table covers
        // both ways in.
        integer.FromText(n.text);
        EXPECT_EQ(n.expected, integer.GetValue()) << n.text;
        CNumberProperty number(370);
        number.SetText(n.text);
        EXPECT_EQ(n.expected, number.GetValue()) << n.text;
    }
    CNumberProperty number(370);
    number.SetLongValue(-12345);
    number.GetText(&text);
    EXPECT_STREQ("-12345", text);

    CStringProperty str(350);
    str.SetText("Basic Style");
    str.GetText(&text);
    EXPECT_STREQ("Basic Style", text);
    // Null counts as empty text and must remove "Basic Style", not leave it in place.
    str.SetText(nullptr);
    EXPECT_TRUE(str.GetValue().IsEmpty());
}

TEST(ScalarProperty, VariantOut)
{
    // A boolean leaves as VARIANT_TRUE, which is -1, for a stored 1 and for a stored 5 alike. The
    // integer kinds leave unchanged as VT_I4.
    const struct {
        CProperty* value;
        LONG stored;
        VARTYPE vt;
        LONG expected;
    } cases[] = {
        {new CBoolProperty(410), 1, VT_BOOL, VARIANT_TRUE},  {new CBoolProperty(410), 5, VT_BOOL, VARIANT_TRUE},
        {new CBoolProperty(410), 0, VT_BOOL, VARIANT_FALSE}, {new CIntProperty(320), -2, VT_I4, -2},
        {new CNumberProperty(370), 42, VT_I4, 42},
    };
    for (const auto& c : cases) {
        c.value->SetLongValue(c.stored);
        // A fresh guard is needed on each pass, since GetVariant refuses one that is already
        // filled.
        CVariantGuard out;
        c.value->GetVariant(out.Ptr());
        EXPECT_EQ(c.vt, out.Get().vt);
        // boolVal is 16 bits wide and lVal 32, so the member must match the type. Reading lVal for
        // a boolean would take in bytes that were not set for it.
        EXPECT_EQ(c.expected, c.vt == VT_BOOL ? out.Get().boolVal : out.Get().lVal);
        // A VARIANT that already holds something is refused.
        EXPECT_TRUE(RaisesPropCvt([&] { c.value->GetVariant(out.Ptr()); }));
        // No reference was ever taken, so the value is deleted directly and not released.
        delete c.value;
    }

    CStringProperty text(350);
    // The single byte E9 must come out as the UTF-16 character 00E9, which needs a code page where
    // the two agree, such as Windows-1252.
    text.SetText("Name \xE9");
    CVariantGuard out;
    text.GetVariant(out.Ptr());
    // An ASSERT, because bstrVal is no valid pointer when the type is anything else.
    ASSERT_EQ(VT_BSTR, out.Get().vt);
    EXPECT_STREQ(L"Name \u00E9", out.Get().bstrVal);
    // A non-empty VARIANT is left as it is, without an error.
    CVariantGuard busy;
    busy.Get().vt = VT_I4;
    busy.Get().lVal = 3;
    // Text differs from the numeric kinds here, which raise when given a filled VARIANT.
    text.GetVariant(busy.Ptr());
    EXPECT_EQ(VT_I4, busy.Get().vt);
    EXPECT_EQ(3, busy.Get().lVal);
}

// The result carries a new BSTR that must be freed once. The callers put it straight into a
// CVariantGuard.
VARIANT MakeBstr(LPCWSTR text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

TEST(ScalarProperty, VariantIn)
{
    CVariantGuard digits, letters, truth, number;
    // Assigning the structure frees nothing that was there before, so the guard has to be empty at
    // this point.
    digits.Get() = MakeBstr(L"42");
    letters.Get() = MakeBstr(L"x");
    truth.Get().vt = VT_BOOL;
    truth.Get().boolVal = VARIANT_TRUE;
    number.Get().vt = VT_I2;
    number.Get().iVal = -3;

    CNumberProperty value(370);
    value.SetVariant(digits.Ptr());
    EXPECT_EQ(42, value.GetValue());
    // "x" cannot be converted to a number and raises, whereas SetText would have stored 0 for it.
    // The conversion has to succeed before the value is touched.
    EXPECT_TRUE(RaisesPropCvt([&] { value.SetVariant(letters.Ptr()); }));
    EXPECT_EQ(42, value.GetValue()); // unchanged
    EXPECT_TRUE(RaisesPropCvt([&] { value.SetVariant(nullptr); }));
    CVariantGuard object; // an object that is not there converts to nothing
    object.Get().vt = VT_DISPATCH;
    object.Get().pdispVal = nullptr;
    EXPECT_TRUE(RaisesPropCvt([&] { value.SetVariant(object.Ptr()); }));
    EXPECT_EQ(42, value.GetValue());
    value.SetVariant(number.Ptr());
    EXPECT_EQ(-3, value.GetValue());
    // The VARIANT handed in is not changed by the conversion.
    EXPECT_EQ(VT_BSTR, digits.Get().vt);

    CBoolProperty boolean(410);
    boolean.SetVariant(truth.Ptr());
    EXPECT_EQ(1, boolean.GetValue()); // 1, not -1
    // Any non-zero number becomes 1 on this path, here -3. SetLongValue would keep the -3.
    boolean.SetVariant(number.Ptr());
    EXPECT_EQ(1, boolean.GetValue());
    EXPECT_TRUE(RaisesPropCvt([&] { boolean.SetVariant(letters.Ptr()); }));

    CStringProperty text(350);
    text.SetVariant(number.Ptr());
    EXPECT_STREQ("-3", text.GetValue());
    CVariantGuard wide;
    wide.Get() = MakeBstr(L"caf\u00E9");
    // The wide text is narrowed on the way in, the reverse of the conversion checked in
    // VariantOut.
    text.SetVariant(wide.Ptr());
    EXPECT_STREQ("caf\xE9", text.GetValue());
}

TEST(ScalarProperty, AssignCompareAndClone)
{
    CBoolProperty visible(410);
    visible.SetLongValue(1);
    CBoolProperty orthogonal(280);
    // The value is copied even with a mask of 0, and the id stays 280. The bare base class does
    // the opposite and takes the id.
    orthogonal.Assign(&visible, 0);
    EXPECT_EQ(280, orthogonal.GetId());
    EXPECT_EQ(1, orthogonal.GetValue());
    EXPECT_FALSE(orthogonal.IsEqual(&visible)); // ids differ

    CBoolProperty same(410);
    same.SetLongValue(1);
    EXPECT_TRUE(same.IsEqual(&visible));
    // Equal id and number, but another class: not equal.
    CIntProperty asInt(410);
    asInt.SetLongValue(1);
    EXPECT_FALSE(asInt.IsEqual(&visible));
    EXPECT_FALSE(visible.IsEqual(&asInt));

    CStringProperty upper(350), lower(350);
    upper.SetText("Name");
    lower.SetText("name");
    EXPECT_FALSE(upper.IsEqual(&lower));
    lower.Assign(&upper, 0xFFFF);
    EXPECT_TRUE(upper.IsEqual(&lower));
    CStringProperty fromNumber(350);
    // Assign converts between kinds: the integer 1 becomes the text "1". In the other direction
    // "Name" raises and does not turn into 0, as it would through FromText.
    fromNumber.Assign(&asInt, 0xFFFF);
    EXPECT_STREQ("1", fromNumber.GetValue());
    EXPECT_TRUE(RaisesPropCvt([&] { asInt.Assign(&upper, 0xFFFF); }));

    // This raises the count to 1 so that the clone's 0 shows the count is not copied. It is not
    // released again, because a Release down to 0 would destroy an object that lives on the stack.
    visible.AddRef();
    CProperty* pClone = visible.Clone();
    EXPECT_EQ(RUNTIME_CLASS(CBoolProperty), pClone->GetRuntimeClass());
    EXPECT_EQ(0, pClone->GetRefCount());
    EXPECT_TRUE(pClone->IsEqual(&visible));
    delete pClone;
    CProperty* pText = upper.Clone();
    EXPECT_TRUE(pText->IsEqual(&upper));
    delete pText;
}

TEST(ScalarProperty, ArchiveLayoutAndRoundTrip)
{
    CIntProperty color(320);
    color.SetColorValue(0xFF00FF);
    CStringProperty name(350);
    name.SetText("Box");
    // WriteObject puts a class record before the first object of each class, and writes only an
    // index for an object it has already stored.
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
        ar.WriteObject(&color);
        ar.WriteObject(&name);
        ar.WriteObject(&color); // a back-reference
    });
    // Classes and objects share one numbering from 1: the first class is 1, the colour 2, the
    // second class 3, the name 4. The third write is therefore just the index 2. Loading finds the
    // class by the name in its record, so a renamed class could no longer read these bytes.
    const std::vector<BYTE> expected = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '4',  '7', // new class, schema 1
        0x01, 0x00, 0x00, 0x00, 0x40, 0x01, 0x00, 0x00,      // schema word 1, id 320
        0xFF, 0x00, 0xFF, 0x00,                              // value
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '5',  '1', //
        0x01, 0x00, 0x00, 0x00, 0x5E, 0x01, 0x00, 0x00,      // schema word 1, id 350
        0x03, 'B',  'o',  'x',                               //
        0x02, 0x00,                                          // the first object again
    };
    EXPECT_EQ(expected, bytes);

    LoadFromBytes(bytes, [](CArchive& ar) {
        CProperty* pFirst = nullptr;
        CProperty* pSecond = nullptr;
        CProperty* pAgain = nullptr;
        ArchiveReadProperty(ar, pFirst);
        ArchiveReadProperty(ar, pSecond);
        ArchiveReadProperty(ar, pAgain);
        ASSERT_NE(nullptr, pFirst);
        EXPECT_EQ(RUNTIME_CLASS(CIntProperty), pFirst->GetRuntimeClass());
        EXPECT_EQ(320, pFirst->GetId()); // not the -1 of dynamic creation
        DWORD value = 0;
        pFirst->GetColorValue(&value);
        EXPECT_EQ(0xFF00FFu, value);
        // The index yields the same pointer, not a second copy, so freeing both would free one
        // object twice.
        EXPECT_EQ(pFirst, pAgain);
        ASSERT_NE(nullptr, pSecond);
        CString text;
        pSecond->GetText(&text);
        EXPECT_STREQ("Box", text);
        EXPECT_EQ(350, pSecond->GetId());
        // Nobody took them: the archive frees them when it closes.
    });
}

TEST(ScalarProperty, TruncatedArchivesFailCleanly)
{
    CStringProperty name(350);
    name.SetText("A longer name");
    CBoolProperty flag(410);
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
        ar.WriteObject(&name);
        ar.WriteObject(&flag);
    });
    // Tries every length from 0 to one byte short of the whole. Once the cut lies behind the first
    // object, that one loads and the second read has to raise.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        CProperty* pFirst = nullptr;
        CProperty* pSecond = nullptr;
        EXPECT_TRUE(LoadRaisesArchiveError(truncated, [&](CArchive& ar) {
            ArchiveReadProperty(ar, pFirst);
            ArchiveReadProperty(ar, pSecond);
        })) << cut;
    }
    // A text whose stored length is far beyond the bytes that follow (after
    // the class record, the schema word and the id).
    const size_t nLengthAt = 9 + 4 + 4;
    // Confirms the offset: "A longer name" has 13 characters, and 9 + 4 + 4 = 17 is where its
    // one-byte length stands.
    ASSERT_EQ(13, bytes[nLengthAt]);
    for (const std::vector<BYTE>& length :
         {std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F},
          std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, std::vector<BYTE>{0xFF, 0xFD, 0xFF}}) {
        std::vector<BYTE> hostile(bytes.begin(), bytes.begin() + nLengthAt);
        hostile.insert(hostile.end(), length.begin(), length.end());
        // The + 1 drops the old length byte, which the longer form replaces. The text and the flag
        // object follow unchanged.
        hostile.insert(hostile.end(), bytes.begin() + nLengthAt + 1, bytes.end());
        EXPECT_TRUE(LoadRaisesArchiveError(hostile, [](CArchive& ar) {
            CProperty* p = nullptr;
            ArchiveReadProperty(ar, p);
        }));
    }
    // A transform where a property value is expected is the wrong class.
    CTransform transform;
    // The bytes are complete and well formed, so only the check of the class can raise here.
    const std::vector<BYTE> wrong = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&transform); });
    EXPECT_TRUE(LoadRaisesArchiveError(wrong, [](CArchive& ar) {
        CProperty* p = nullptr;
        ArchiveReadProperty(ar, p);
    }));
}

TEST(Transform, ArchiveLayout)
{
    CTransform identity;
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&identity); });
    // A transform has neither schema word nor id: six floats follow the class record directly,
    // here 1, 0, 0, 1, 0, 0.
    const std::vector<BYTE> expected = {
        0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00, 'c',  '4',  '1', //
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(expected, bytes);

    CTransform turned;
    // A rotation gives fractions that would expose a loss of precision in the round trip.
    turned.RotateAt(300, 10, 20, 100, 40);
    const std::vector<BYTE> stored = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&turned); });
    LoadFromBytes(stored, [&](CArchive& ar) {
        CTransform* pLoaded = nullptr;
        ArchiveReadTransform(ar, pLoaded);
        ASSERT_NE(nullptr, pLoaded);
        // Compares the bits and not just the values, as the float must come back exactly as
        // stored.
        EXPECT_EQ(0, memcmp(&turned.m11, &pLoaded->m11, sizeof(float)));
        EXPECT_EQ(turned.m21, pLoaded->m21);
        EXPECT_EQ(turned.dy, pLoaded->dy);
        // Unlike the property values above, a loaded transform belongs to the caller and has to be
        // deleted.
        delete pLoaded;
    });
    for (size_t cut = 0; cut < stored.size(); ++cut) {
        EXPECT_TRUE(LoadRaisesArchiveError(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(cut)),
                                           [](CArchive& ar) {
                                               CTransform* p = nullptr;
                                               ArchiveReadTransform(ar, p);
                                           }))
            << cut;
    }
}

} // namespace
