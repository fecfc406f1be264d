/*
 * A double-click ends here in OpenLink, which answers FALSE, so a derived symbol that overrides
 * OpenLink gains a working link without touching FollowLink.
 */
#include "shapes/LinkSymbol.h"

#include "shapes/ClassSchemaWord.h"

IMPLEMENT_SERIAL_NAMED(CLinkSymbol, CSymbolComponent, 1 | VERSIONABLE_SCHEMA, "c1c")
IMPLEMENT_COMPONENT_DESCRIPTORS(CLinkSymbol, CSymbolComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kLinkSymbolSchema = 1;

} // namespace

CLinkSymbol::CLinkSymbol() { DescribeClassProperties(); }

CLinkSymbol::CLinkSymbol(const CLinkSymbol& other) : CSymbolComponent(other) { DescribeClassProperties(); }

CLinkSymbol::~CLinkSymbol() = default;

CComponent* CLinkSymbol::Clone() const { return new CLinkSymbol(*this); }

void CLinkSymbol::Serialize(CArchive& ar)
{
    // The schema word stands before the base record, both when storing and when loading; swapping
    // the two calls would misread existing archives.
    SerializeClassSchemaWord(ar, kLinkSymbolSchema);
    CSymbolComponent::Serialize(ar);
}

BOOL CLinkSymbol::FollowLink() { return OpenLink(); }

BOOL CLinkSymbol::OpenLink() { return FALSE; }
