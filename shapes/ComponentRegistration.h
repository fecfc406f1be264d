// How a component class registers its property descriptors. Each class has
// one descriptor map for the whole run, which its IPropertyContainer answers.
// The map is filled at the end of each of the class's constructors until one
// fill has succeeded: first a copy of the base class's map (the base
// constructor, which runs first, has filled that one), then the class's own
// descriptors in their fixed order. A fill that fails leaves the map empty,
// and the next construction of the class tries again from scratch.
//
// DECLARE_COMPONENT_DESCRIPTORS leaves the class body in protected access:
// follow it with an access label. Each constructor of the class ends with
// DescribeClassProperties().
#pragma once

#include "model/Component.h"

#define DECLARE_COMPONENT_DESCRIPTORS(class_name)                                                                      \
public:                                                                                                                \
    static CDescriptorMap& GetClassDescriptorMap();                                                                    \
    CDescriptorMap* GetDescriptorMap() override { return &GetClassDescriptorMap(); }                                   \
                                                                                                                       \
protected:                                                                                                             \
    static bool DescribeClassProperties();

// base_map is the base class's map; describe_own(map, booleanChoices) adds
// the class's own descriptors and answers false at the first that fails.
#define IMPLEMENT_COMPONENT_DESCRIPTORS(class_name, base_map, describe_own)                                            \
    CDescriptorMap& class_name::GetClassDescriptorMap()                                                                \
    {                                                                                                                  \
        static CDescriptorMap map;                                                                                     \
        return map;                                                                                                    \
    }                                                                                                                  \
    bool class_name::DescribeClassProperties()                                                                         \
    {                                                                                                                  \
        return DescribeDerivedProperties(GetClassDescriptorMap(), base_map, describe_own);                             \
    }

// The own descriptors of a class whose map is a copy of its base's.
inline bool NoOwnDescriptors(CDescriptorMap&, CPropertyEnumList*) { return true; }
