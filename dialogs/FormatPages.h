// The four pages of the Format sheet.
#pragma once

#include "dialogs/GeneralFormatPage.h"
#include "dialogs/LabelFormatPage.h"
#include "dialogs/ShapeFormatPage.h"
#include "dialogs/TextFormatPage.h"
