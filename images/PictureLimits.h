// How large a picture we agree to hold. Larger pictures are refused rather
// than attempted: a 32-bit process cannot hold them next to the rest of a
// diagram anyway. The image libraries are held to the same bound.
#pragma once

const unsigned long long kMaxPictureBytes = 256ull << 20;
