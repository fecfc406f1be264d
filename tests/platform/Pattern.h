// The small picture the platform tests write and the Linux-side oracle
// recomputes: a smooth gradient, so lossy JPEG stays within a tight bound.
#pragma once

namespace pattern {
constexpr int kWidth = 16;
constexpr int kHeight = 12;
inline unsigned char R(int x, int) { return static_cast<unsigned char>(x * 255 / (kWidth - 1)); }
inline unsigned char G(int, int y) { return static_cast<unsigned char>(y * 255 / (kHeight - 1)); }
inline unsigned char B(int x, int y) { return static_cast<unsigned char>((x + y) * 255 / (kWidth + kHeight - 2)); }
} // namespace pattern
