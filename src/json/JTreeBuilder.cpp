#include "json/JTreeBuilder.h"

#include <vector>

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JInvalidTypeException.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonReader.h"

namespace tabby {

JTokenPtr JTreeBuilder::Parse(std::string_view text) {
    JsonReader reader(text);
    if (!reader.Read()) {
        return nullptr;
    }
    return Build(reader);
}

JTokenPtr JTreeBuilder::Scalar(JsonReader& reader) {
    JVariant& value = reader._value;
    switch (reader.Token()) {
        case JsonToken::Int:
            return std::make_shared<JInt>(value.Get<int32_t>());
        case JsonToken::Long:
            if (value.Is<uint64_t>()) {
                throw JInvalidTypeException("Can not cast from UInt64 to JLong!");
            }
            return std::make_shared<JLong>(value.Get<int64_t>());
        case JsonToken::Float:
            return std::make_shared<JFloat>(value.Get<float>());
        case JsonToken::Double:
            return std::make_shared<JDouble>(value.Get<double>());
        case JsonToken::String:
            return std::make_shared<JString>(std::move(value.Get<std::string>()));
        case JsonToken::Boolean:
            return std::make_shared<JBool>(value.Get<bool>());
        case JsonToken::Null:
            return std::make_shared<JNull>();
        default:
            return nullptr;
    }
}

JTokenPtr JTreeBuilder::Build(JsonReader& reader) {
    auto open = [&]() -> JTokenPtr {
        if (reader.Token() == JsonToken::ObjectStart) {
            return std::make_shared<JObject>();
        }
        if (reader.Token() == JsonToken::ArrayStart) {
            return std::make_shared<JArray>();
        }
        return nullptr;
    };

    JTokenPtr root = open();
    if (root == nullptr) {
        return Scalar(reader);
    }
    // The collections being filled, innermost last.
    std::vector<JCollection*> open_collections{static_cast<JCollection*>(root.get())};
    while (!open_collections.empty() && reader.Read()) {
        JCollection* current = open_collections.back();
        JsonToken token = reader.Token();
        std::string name;
        if (current->IsObject()) {
            if (token == JsonToken::ObjectEnd) {
                open_collections.pop_back();
                continue;
            }
            if (token != JsonToken::PropertyName) {
                continue;
            }
            name = std::move(reader._value.Get<std::string>());
            if (!reader.Read()) {
                break;
            }
            token = reader.Token();
        } else if (token == JsonToken::ArrayEnd) {
            open_collections.pop_back();
            continue;
        }
        JTokenPtr value = open();
        JCollection* child = static_cast<JCollection*>(value.get());
        if (value == nullptr) {
            value = Scalar(reader);
        }
        if (value == nullptr) {
            open_collections.pop_back();
            continue;
        }
        if (current->IsObject()) {
            static_cast<JObject*>(current)->Set(name, std::move(value));
        } else {
            static_cast<JArray*>(current)->Add(std::move(value));
        }
        if (child != nullptr) {
            open_collections.push_back(child);
        }
    }
    return root;
}

}  // namespace tabby
