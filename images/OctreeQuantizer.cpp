/*
 * Builds a palette by sorting pixels into a colour tree that is merged as it grows. Pixels pass
 * from AddPixels through AddRow to AddColour, which calls Reduce while there are too many leaves.
 * The tree, the leaf count and the per-level lists of inner nodes must change together. GetPalette
 * only reads them.
 */
#include "images/OctreeQuantizer.h"

#include <algorithm>
#include <cstring>

// Depth stops at 8 because a channel has eight bits and the level lists have nine entries.
COctreeQuantizer::COctreeQuantizer(UINT maxColours, UINT colourBits)
    : maxColours(maxColours), colourBits(std::min(colourBits, 8u))
{}

// The tree goes down by its own nodes' members; a long chain is at most nine
// levels deep, so the recursive release of unique_ptr is enough.
COctreeQuantizer::~COctreeQuantizer() = default;

std::unique_ptr<COctreeQuantizer::Node> COctreeQuantizer::NewNode(UINT level)
{
    std::unique_ptr<Node> node(new Node);
    if (level == colourBits) {
        node->leaf = true;
        ++leafCount;
    } else {
        // The list borrows the node, which its parent owns; the newest node of a level is merged
        // first.
        node->nextReducible = reducible[level];
        reducible[level] = node.get();
    }
    return node;
}

void COctreeQuantizer::AddColour(BYTE red, BYTE green, BYTE blue)
{
    if (!root)
        root = NewNode(0);
    Node* node = root.get();
    // The descent may end early at a merged node, which then absorbs the colour.
    for (UINT level = 0; !node->leaf; ++level) {
        const BYTE mask = static_cast<BYTE>(0x80 >> level);
        // One bit of each channel picks the child: red 200, green 100, blue 50 give child 4 at
        // level 0 and 6 at level 1.
        const int child = ((red & mask) ? 4 : 0) | ((green & mask) ? 2 : 0) | ((blue & mask) ? 1 : 0);
        if (!node->children[child])
            node->children[child] = NewNode(level + 1);
        node = node->children[child].get();
    }
    ++node->pixelCount;
    node->redSum += red;
    node->greenSum += green;
    node->blueSum += blue;
    while (leafCount > maxColours)
        Reduce();
}

void COctreeQuantizer::Reduce()
{
    // The deepest level above the leaves that still has a node to merge.
    int level = static_cast<int>(colourBits) - 1;
    while (level > 0 && !reducible[level])
        --level;
    Node* node = level >= 0 ? reducible[level] : nullptr;
    // Lowering the count here also ends the caller's loop, which would otherwise never stop.
    if (!node) {
        // Nothing is left to merge (fewer colours than one leaf allows).
        leafCount = std::min(leafCount, maxColours);
        return;
    }
    // All deeper lists are empty, so this node's children are leaves and on no list; freeing them
    // leaves no dangling pointer.
    reducible[level] = node->nextReducible;
    UINT children = 0;
    for (std::unique_ptr<Node>& child : node->children)
        if (child) {
            node->pixelCount += child->pixelCount;
            node->redSum += child->redSum;
            node->greenSum += child->greenSum;
            node->blueSum += child->blueSum;
            child.reset();
            ++children;
        }
    node->leaf = true;
    // Three merged children become one leaf, so the count drops by 2; a single child frees none
    // and the caller merges again.
    leafCount -= children - 1;
}

BOOL COctreeQuantizer::AddPixels(const BITMAPINFOHEADER& header, const BYTE* bits)
{
    if (!bits || header.biBitCount != 24 || header.biCompression != BI_RGB || header.biWidth <= 0)
        return FALSE;
    const LONG width = header.biWidth;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rounded up to four bytes: 5 pixels take 15 bytes, stored as 16.
    const size_t rowSize = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    for (LONG y = 0; y < height; ++y)
        AddRow(bits + rowSize * y, width);
    return TRUE;
}

void COctreeQuantizer::AddRow(const BYTE* row, LONG width)
{
    for (LONG x = 0; x < width; ++x, row += 3)
        AddColour(row[2], row[1], row[0]);
}

void CGifPalette::Get(RGBQUAD entries[256]) const
{
    // White goes in first, as GetPalette overwrites only the entries it fills.
    std::memset(entries, 0xFF, 256 * sizeof(RGBQUAD));
    m_tree.GetPalette(entries, 256);
}

void COctreeQuantizer::WriteLeaves(const Node& node, RGBQUAD* entries, UINT capacity, UINT& written)
{
    if (node.leaf) {
        // Skipping a zero count avoids dividing by zero; the averages round down, so 10 and 13
        // give 11.
        if (written < capacity && node.pixelCount) {
            RGBQUAD& e = entries[written++];
            e.rgbBlue = static_cast<BYTE>(node.blueSum / node.pixelCount);
            e.rgbGreen = static_cast<BYTE>(node.greenSum / node.pixelCount);
            e.rgbRed = static_cast<BYTE>(node.redSum / node.pixelCount);
            e.rgbReserved = 0;
        }
        return;
    }
    for (const std::unique_ptr<Node>& child : node.children)
        if (child)
            WriteLeaves(*child, entries, capacity, written);
}

UINT COctreeQuantizer::GetPalette(RGBQUAD* entries, UINT capacity) const
{
    UINT written = 0;
    if (root && entries)
        WriteLeaves(*root, entries, capacity, written);
    return written;
}
