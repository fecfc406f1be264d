/*
 * Makes the preview view creatable at run time, adding no behaviour.
 */
#include "toolbarkit/KitPrintPreviewView.h"

IMPLEMENT_DYNCREATE(CKitPrintPreviewView, CPreviewView)

CKitPrintPreviewView::CKitPrintPreviewView() = default;

CKitPrintPreviewView::~CKitPrintPreviewView() = default;
