// Resource and command ids of the framework's test application. They are
// its own: the test application carries the framework's resources and these,
// none of the program's.
#pragma once

#include "framework/FrameworkIds.h"

#define IDR_MAINFRAME 128
#define IDR_NOTETYPE 129

// A document's command, and one that every target on the route has a
// handler for.
#define ID_NOTE_STAMP 32771
#define ID_NOTE_ROUTE 32773

// The status pane that shows how many notes are open.
#define ID_INDICATOR_NOTES 32801
