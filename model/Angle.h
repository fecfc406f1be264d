// Angles in the engine are whole tenths of a degree, and pi is taken as
// 3.14159 in every conversion, held as a single-precision float.
#pragma once

const float kEnginePi = 3.14159f;
const float kDegreesToRadians = kEnginePi / 180.0f;
const float kRadiansToDegrees = 180.0f / kEnginePi;
