// CKitPrintPreviewView: the kit's print preview view, the one the program's
// views ask for when they show their pages. It is the framework's preview
// view: the kit's frames put away their docking bars in preview mode like
// any other control bar, so the view needs nothing of its own.
#pragma once

#include "framework/PreviewView.h"

class CKitPrintPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CKitPrintPreviewView)
public:
    CKitPrintPreviewView();
    ~CKitPrintPreviewView() override;
};
