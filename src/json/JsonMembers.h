#pragma once

#include <string>
#include <vector>

#include "json/JsonMetadata.h"

namespace tabby {

// Describes a type to the object mapper: specialise JsonDescription for it and
// list its public members, properties (a getter and a setter, either may be
// null) and fields:
//
//   template <>
//   struct JsonDescription<Profile> {
//       static constexpr const char* NAME = "Profile";
//       static void Describe(JsonMembers<Profile>& members) {
//           members.Property("Level", &Profile::Level, &Profile::SetLevel);
//           members.Field("name", &Profile::name);
//           members.Field("cache", &Profile::cache, JsonIgnoreAttribute{});
//       }
//   };
//
// The mapper writes properties first, then fields, each in the order listed.
// A type without a description has no members: it reads and writes as {}.
template <class T>
struct JsonDescription;

template <class T>
class JsonMembers {
public:
    template <class M>
    void Field(std::string name, M T::* field);
    template <class M>
    void Field(std::string, M T::*, JsonIgnoreAttribute) {}
    template <class Getter, class Setter>
    void Property(std::string name, Getter getter, Setter setter);
    template <class Getter, class Setter>
    void Property(std::string, Getter, Setter, JsonIgnoreAttribute) {}

    // Properties first, then fields.
    std::vector<PropertyMetadata> Members() const;

private:
    std::vector<PropertyMetadata> _properties;
    std::vector<PropertyMetadata> _fields;
};

}  // namespace tabby
