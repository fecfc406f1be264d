// The Edit menu's object item: the verbs of the selected embedded object, in
// the form every Windows container shows them.
#pragma once

#include <windows.h>

class CMenu;
class COleClientItem;

// Replaces the item at position iMenuItem of pMenu with the verbs of
// pClient's object: one verb becomes "<Verb> <Short type name> &Object"
// (command nIDVerbMin + verb number); several (or one with Convert) become a
// popup "<Short type name> &Object" of the verbs, followed by a separator and
// "&Convert..." when nIDConvert is not 0. Only verbs meant for the
// container's menu whose commands fall in nIDVerbMin..nIDVerbMax are shown
// (nIDVerbMax 0: nIDVerbMin + 15). An object without such verbs (and no
// Convert) gives a disabled "<Short type name> &Object", no object at all a
// disabled "&Object", both of command nIDVerbMin.
void AfxOleSetEditMenu(COleClientItem* pClient, CMenu* pMenu, UINT iMenuItem, UINT nIDVerbMin, UINT nIDVerbMax = 0,
                       UINT nIDConvert = 0);
