// Resource and command ids of Lorvane. Each subsystem keeps its ids in a
// header of its own, so that the string table and dialogs grow side by side.
#pragma once

#define IDR_MAINFRAME 128

#include "framework/FrameworkIds.h"
#include "res_model.h"
#include "res_modelgroups.h"
#include "res_modelcomponent.h"
#include "res_images.h"
#include "res_app.h"
#include "res_shapes.h"
#include "res_document.h"
#include "res_toolbarkit.h"
#include "res_editing.h"
#include "res_toolbars.h"
#include "res_dialogs_common.h"
#include "res_dialogs_format.h"
#include "res_dialogs_options.h"
#include "res_dialogs_small.h"
#include "res_dialogs_pagesetup.h"
#include "res_dialogs_customize.h"
#include "res_painteditor.h"
#include "res_libraries.h"
#include "res_appshell.h"
#include "res_app_userimages.h"
#include "res_app_inplace.h"
