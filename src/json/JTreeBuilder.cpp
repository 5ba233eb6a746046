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
#include "json/TokenPool.h"

namespace tabby {

namespace {

// An object gets its members at its end, in one go and with the right
// capacity; an array gets its elements as they come.
struct OpenCollection {
    JCollection* collection;
    size_t first;  // an object's first entry in the pending list
};

}  // namespace

void JTreeBuilder::Fill(JObject* object, std::vector<Pending>& pending, size_t first) {
    object->Reserve(pending.size() - first);
    for (size_t i = first; i < pending.size(); ++i) {
        object->Store(std::move(pending[i].name), std::move(pending[i].token));
    }
    pending.resize(first);
}

JTokenPtr JTreeBuilder::Parse(std::string_view text) {
    JsonReader reader(text);
    if (!reader.Read()) {
        return nullptr;
    }
    return Build(reader);
}

JTokenPtr JTreeBuilder::Scalar(JsonReader& reader) {
    const auto& value = reader._scalar;
    switch (reader.Token()) {
        case JsonToken::Int:
            return NewToken<JInt>(std::get<int32_t>(value));
        case JsonToken::Long:
            if (std::holds_alternative<uint64_t>(value)) {
                throw JInvalidTypeException("Can not cast from UInt64 to JLong!");
            }
            return NewToken<JLong>(std::get<int64_t>(value));
        case JsonToken::Float:
            return NewToken<JFloat>(std::get<float>(value));
        case JsonToken::Double:
            return NewToken<JDouble>(std::get<double>(value));
        case JsonToken::String:
            return NewToken<JString>(std::string(reader._text));
        case JsonToken::Boolean:
            return NewToken<JBool>(std::get<bool>(value));
        case JsonToken::Null:
            return NewToken<JNull>();
        default:
            return nullptr;
    }
}

JTokenPtr JTreeBuilder::Build(JsonReader& reader) {
    auto open = [&]() -> JTokenPtr {
        if (reader.Token() == JsonToken::ObjectStart) {
            return NewToken<JObject>();
        }
        if (reader.Token() == JsonToken::ArrayStart) {
            return NewToken<JArray>();
        }
        return nullptr;
    };

    JTokenPtr root = open();
    if (root == nullptr) {
        return Scalar(reader);
    }
    std::vector<Pending> pending;
    std::vector<OpenCollection> stack{{static_cast<JCollection*>(root.get()), 0}};
    auto close = [&] {
        if (stack.back().collection->IsObject()) {
            Fill(static_cast<JObject*>(stack.back().collection), pending, stack.back().first);
        }
        stack.pop_back();
    };
    while (!stack.empty()) {
        if (!reader.Read()) {
            // Collections still open when the text ends keep what was read.
            while (!stack.empty()) {
                close();
            }
            break;
        }
        JCollection* current = stack.back().collection;
        JsonToken token = reader.Token();
        bool inObject = current->IsObject();
        if (token == (inObject ? JsonToken::ObjectEnd : JsonToken::ArrayEnd)) {
            close();
            continue;
        }
        std::string name;
        if (inObject) {
            if (token != JsonToken::PropertyName) {
                continue;
            }
            name.assign(reader._text);
            if (!reader.Read()) {
                while (!stack.empty()) {
                    close();
                }
                break;
            }
        }
        JTokenPtr value = open();
        auto* child = static_cast<JCollection*>(value.get());
        if (value == nullptr) {
            value = Scalar(reader);
            if (value == nullptr) {
                close();
                continue;
            }
        }
        if (inObject) {
            pending.push_back(Pending{std::move(name), std::move(value)});
        } else {
            static_cast<JArray*>(current)->_list.push_back(std::move(value));
        }
        if (child != nullptr) {
            stack.push_back({child, pending.size()});
        }
    }
    return root;
}

}  // namespace tabby
