/*
 * Keeps one callback in a function-local static, built on first use, and calls it for each query;
 * an empty callback gives an empty string.
 */
#include "dialogs/DiagramsFolder.h"

#include <utility>

namespace {
DiagramsFolderSource& Source()
{
    static DiagramsFolderSource source;
    return source;
}
} // namespace

DiagramsFolderSource SetDiagramsFolderSource(DiagramsFolderSource source)
{
    DiagramsFolderSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

CString GetDiagramsFolder() { return Source() ? Source()() : CString(); }
