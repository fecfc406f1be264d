#include <gtest/gtest.h>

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

} // namespace
