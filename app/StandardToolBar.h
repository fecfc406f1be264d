// CStandardToolBar: the main frame's Standard bar (files, printing, clipboard, undo,
// help). Its New and Open buttons become menu buttons with the next toolbar
// work; here they are plain buttons.
#pragma once

#include "app/AppToolBar.h"

class CStandardToolBar : public CAppToolBar {};
