#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyIds.h"

#include "model/BoolProperty.h"
#include "model/IntProperty.h"
#include "model/PropertyPool.h"
#include "model/StringProperty.h"

namespace {

TEST(PropertyPool, SharesEqualValues)
{
    CPropertyPool pool;
    CBoolProperty first(410);
    first.SetLongValue(1);
    CBoolProperty second(410);
    second.SetLongValue(1);

    CProperty* pShared = pool.Intern(&first);
    ASSERT_NE(nullptr, pShared);
    EXPECT_NE(&first, pShared); // a clone enters the pool, never the caller's value
    EXPECT_EQ(0, first.GetRefCount());
    EXPECT_EQ(2, pShared->GetRefCount()); // the pool's and the caller's
    EXPECT_EQ(pShared, pool.Intern(&second));
    EXPECT_EQ(1, pool.GetCount());
    EXPECT_EQ(3, pShared->GetRefCount());

    // Other ids, other values, other classes: separate entries.
    CBoolProperty orthogonal(280);
    orthogonal.SetLongValue(1);
    CProperty* pOrthogonal = pool.Intern(&orthogonal);
    CBoolProperty hidden(410);
    CProperty* pHidden = pool.Intern(&hidden);
    CIntProperty asInt(410);
    asInt.SetLongValue(1);
    CProperty* pInt = pool.Intern(&asInt);
    EXPECT_EQ(4, pool.GetCount());
    EXPECT_NE(pShared, pOrthogonal);
    EXPECT_NE(pShared, pHidden);
    EXPECT_NE(pShared, pInt);

    // When every user is gone the value stays pooled and comes back.
    pShared->Release();
    pShared->Release();
    EXPECT_EQ(1, pShared->GetRefCount());
    EXPECT_EQ(pShared, pool.Intern(&second));
    pShared->Release();

    // Purge drops only what the pool alone holds.
    pool.Purge();
    EXPECT_EQ(3, pool.GetCount());
    CBoolProperty again(410);
    again.SetLongValue(1);
    CProperty* pNew = pool.Intern(&again);
    EXPECT_EQ(4, pool.GetCount());
    pNew->Release();
    pOrthogonal->Release();
    pHidden->Release();
    // pInt stays referenced past the pool's end, then goes with our release.
    EXPECT_EQ(nullptr, pool.Intern(nullptr));
    (void)pInt;
}

TEST(PropertyPool, ValuesOutliveThePool)
{
    CProperty* pKept = nullptr;
    {
        CPropertyPool pool;
        CStringProperty name(350);
        name.SetText("Basic Style");
        pKept = pool.Intern(&name);
        EXPECT_EQ(2, pKept->GetRefCount());
    }
    EXPECT_EQ(1, pKept->GetRefCount());
    EXPECT_EQ(0, pKept->Release());

    EXPECT_EQ(GetPropertyPool(), GetPropertyPool());
}

TEST(PropertyPool, FindsEqualsAmongManyDistinctValues)
{
    CPropertyPool pool;
    std::vector<CProperty*> held;
    auto intern = [&](const CProperty& value) {
        held.push_back(pool.Intern(&value));
        return held.back();
    };
    std::vector<CProperty*> names, numbers;
    for (int i = 0; i < 2000; ++i) {
        CStringProperty name(340);
        name.SetText(CString("Box ") + CString(std::to_string(i).c_str()));
        names.push_back(intern(name));
        CNumberProperty number(430);
        number.SetValue(i);
        numbers.push_back(intern(number));
    }
    EXPECT_EQ(4000, pool.GetCount());
    for (int i = 1999; i >= 0; --i) {
        CStringProperty name(340);
        name.SetText(CString("Box ") + CString(std::to_string(i).c_str()));
        EXPECT_EQ(names[static_cast<size_t>(i)], intern(name));
        CNumberProperty number(430);
        number.SetValue(i);
        EXPECT_EQ(numbers[static_cast<size_t>(i)], intern(number));
    }
    EXPECT_EQ(4000, pool.GetCount());

    // Groups built apart with equal fields are one value; each field that
    // differs makes another.
    CLineProperties line(PROPID_LINE), sameLine(PROPID_LINE), wider(PROPID_LINE);
    wider.SetLogicalWidth(7, nullptr);
    EXPECT_EQ(intern(line), intern(sameLine));
    EXPECT_NE(intern(line), intern(wider));
    CFontProperties font(PROPID_FONT), italic(PROPID_FONT);
    italic.SetItalic(1);
    CFontProperties arial(PROPID_FONT);
    arial.SetFaceName("Courier New");
    EXPECT_EQ(intern(font), intern(CFontProperties(PROPID_FONT)));
    EXPECT_NE(intern(font), intern(arial));
    EXPECT_NE(intern(font), intern(italic));
    EXPECT_EQ(4005, pool.GetCount());

    // Purged values leave the table too: an equal one enters anew.
    for (CProperty* p : held)
        p->Release();
    held.clear();
    pool.Purge();
    EXPECT_EQ(0, pool.GetCount());
    CStringProperty name(340);
    name.SetText("Box 7");
    CProperty* pAgain = pool.Intern(&name);
    EXPECT_EQ(1, pool.GetCount());
    EXPECT_EQ(2, pAgain->GetRefCount());

    // A pooled value changed in place against the rules still leaves the
    // pool when it is purged.
    pAgain->SetText("Changed");
    pAgain->Release();
    pool.Purge();
    EXPECT_EQ(0, pool.GetCount());
    CProperty* pFresh = pool.Intern(&name);
    EXPECT_EQ(1, pool.GetCount());
    EXPECT_EQ(2, pFresh->GetRefCount());
    pFresh->Release();
}

TEST(PropertyPool, ALargeTableGivenUpServesTheNextPoolEmpty)
{
    // The tables of large pools are kept for the next pool of their size:
    // what the first pool held must be gone from the second's.
    for (int round = 0; round < 3; ++round) {
        CPropertyPool pool;
        std::vector<CProperty*> held;
        for (int i = 0; i < 6000; ++i) {
            CStringProperty name(340);
            name.SetText(CString("Box ") + CString(std::to_string(i).c_str()));
            held.push_back(pool.Intern(&name));
            ASSERT_EQ(2, held.back()->GetRefCount()) << "round " << round << ", name " << i;
        }
        EXPECT_EQ(6000, pool.GetCount());
        for (CProperty* p : held)
            p->Release();
        // Purged, the pool gives its large table back and takes a small one.
        if (round == 1) {
            pool.Purge();
            EXPECT_EQ(0, pool.GetCount());
        }
    }
}

TEST(PropertyPool, ABareValueMatchesItsIdAsThoughScannedInOrder)
{
    // The bare value class equals every value of its id: interned first, it
    // is what later values of that id find; interned after an equal of
    // another class, that one is found first.
    CPropertyPool pool;
    CProperty bare(500);
    CProperty* pBare = pool.Intern(&bare);
    CBoolProperty flag(500);
    EXPECT_EQ(pBare, pool.Intern(&flag));
    CProperty bareAgain(500);
    EXPECT_EQ(pBare, pool.Intern(&bareAgain));
    CBoolProperty other(501);
    CProperty* pOther = pool.Intern(&other);
    CProperty bareOther(501);
    CProperty* pBareOther = pool.Intern(&bareOther);
    EXPECT_NE(pOther, pBareOther);
    EXPECT_EQ(pOther, pool.Intern(&other));
    EXPECT_EQ(3, pool.GetCount());
    for (CProperty* p : {pBare, pBare, pBare, pOther, pOther, pBareOther})
        p->Release();
}

} // namespace
