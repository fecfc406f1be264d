// The property groups that a newly drawn closed shape starts with.
#pragma once

class CComponent;

// A Line group (20) and a Fill group (30) of default values, put through the
// component's property store (replacing groups it already has).
void PutDefaultLineAndFill(CComponent& component);

// An Edit group (50) of default permissions except CanRotate, put through the
// component's property store: the components that can never be turned.
void PutUnrotatableEditGroup(CComponent& component);
