// A view that a test owns (on the stack or in a smart pointer): it draws
// nothing and, unlike the views frames make, does not delete itself when its
// window goes.
#pragma once

#include "framework/View.h"

class COwnedView : public CView {
protected:
    void OnDraw(CDC*) override {}
    void PostNcDestroy() override {}
};
