// The tab positions of hosted controls: one counter for the whole program,
// from 0. Each control component that enters a diagram, also from a file,
// takes the next number, so the controls are visited in the order in which
// they arrived.
#pragma once

// Answers the current number and moves the counter on.
int TakeNextTabIndex();
