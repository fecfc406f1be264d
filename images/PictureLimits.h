// How large a picture we agree to hold. Larger pictures are refused rather
// than attempted: a picture is held several times over while it is read,
// converted, stored and copied, and all of that must fit beside a diagram
// in the 2 GB of a 32-bit process with room to spare. The image libraries
// are held to the same bound.
#pragma once

const unsigned long long kMaxPictureBytes = 128ull << 20;

// A picture up to this size may come from any file, however short: what a
// small file claims then costs little, and flat pictures that code well
// still open.
const unsigned long long kPictureBytesFromAnyFile = 16ull << 20;

// Whether a file of fileBytes bytes can stand for a picture of pictureBytes
// bytes when its coding packs at most `ratio` bytes of picture into one byte
// of the file. A header is only a claim: the readers ask this before they
// allocate, so that a few bytes cannot make them hold hundreds of megabytes.
// The best ratios of the codings the formats share: deflate codes a match
// of 258 bytes in two bits at the least; JPEG's Huffman code takes a bit at
// the least for each block of 64 samples of the widest component, whose
// pixels give three bytes of picture.
const unsigned long long kDeflateBestRatio = 1032;
const unsigned long long kJpegBestRatio = 8 * 64 * 3;

inline bool PlausiblePicture(unsigned long long pictureBytes, unsigned long long fileBytes, unsigned long long ratio)
{
    return pictureBytes <= kPictureBytesFromAnyFile || (pictureBytes + ratio - 1) / ratio <= fileBytes;
}
