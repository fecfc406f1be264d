// COctreeQuantizer: chooses at most a given number of colours for a true-colour
// picture. Every pixel descends an octree by the bits of its red, green and
// blue values; whenever there are more leaves than colours, the deepest node
// still waiting to be merged takes its children's counts and sums and becomes
// a leaf. The palette is the average colour of each leaf.
#pragma once

#include <windows.h>

#include <memory>

class COctreeQuantizer {
public:
    // colourBits is the depth of the leaves, at most 8.
    COctreeQuantizer(UINT maxColours, UINT colourBits);
    virtual ~COctreeQuantizer();
    COctreeQuantizer(const COctreeQuantizer&) = delete;
    COctreeQuantizer& operator=(const COctreeQuantizer&) = delete;

    // Feeds every pixel of 24-bit rows (blue, green, red; each row padded to
    // a multiple of 4 bytes). Other depths and compressed pictures are not
    // fed and give FALSE.
    BOOL AddPixels(const BITMAPINFOHEADER& header, const BYTE* bits);
    // Feeds width pixels of blue, green and red bytes.
    void AddRow(const BYTE* row, LONG width);
    void AddColour(BYTE red, BYTE green, BYTE blue);

    // Writes the leaves' average colours in tree order into at most `capacity`
    // entries and answers how many it wrote.
    UINT GetPalette(RGBQUAD* entries, UINT capacity) const;
    UINT GetLeafCount() const { return leafCount; }

private:
    struct Node {
        bool leaf = false;
        DWORD pixelCount = 0;
        // 64 bits: a large picture of one colour overflows 32-bit sums.
        ULONGLONG redSum = 0;
        ULONGLONG greenSum = 0;
        ULONGLONG blueSum = 0;
        std::unique_ptr<Node> children[8];
        Node* nextReducible = nullptr;
    };
    static const UINT kMaxLevels = 9;

    std::unique_ptr<Node> NewNode(UINT level);
    void Reduce();
    static void WriteLeaves(const Node& node, RGBQUAD* entries, UINT capacity, UINT& written);

    std::unique_ptr<Node> root;
    UINT leafCount = 0;
    Node* reducible[kMaxLevels] = {};
    UINT maxColours;
    UINT colourBits;
};

// The 256 colours of a picture written as GIF: an octree of seven levels fed
// every pixel, rows from the bottom up as a picture holds them; entries the
// tree does not fill stay white.
class CGifPalette {
public:
    CGifPalette() : m_tree(256, 7) {}
    void AddRow(const BYTE* row, LONG width) { m_tree.AddRow(row, width); }
    void Get(RGBQUAD entries[256]) const;

private:
    COctreeQuantizer m_tree;
};
