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

namespace {

struct OpenCollection {
    JCollection* collection;
    size_t first;  // its first entry in the pending list
};

}  // namespace

void JTreeBuilder::Fill(JCollection* collection, std::vector<Pending>& pending, size_t first) {
    if (collection->IsObject()) {
        auto* object = static_cast<JObject*>(collection);
        object->Reserve(pending.size() - first);
        for (size_t i = first; i < pending.size(); ++i) {
            object->Store(std::move(pending[i].name), std::move(pending[i].token));
        }
    } else {
        auto* array = static_cast<JArray*>(collection);
        array->Reserve(pending.size() - first);
        for (size_t i = first; i < pending.size(); ++i) {
            array->_list.push_back(std::move(pending[i].token));
        }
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
            return std::make_shared<JInt>(std::get<int32_t>(value));
        case JsonToken::Long:
            if (std::holds_alternative<uint64_t>(value)) {
                throw JInvalidTypeException("Can not cast from UInt64 to JLong!");
            }
            return std::make_shared<JLong>(std::get<int64_t>(value));
        case JsonToken::Float:
            return std::make_shared<JFloat>(std::get<float>(value));
        case JsonToken::Double:
            return std::make_shared<JDouble>(std::get<double>(value));
        case JsonToken::String:
            return std::make_shared<JString>(std::string(reader._text));
        case JsonToken::Boolean:
            return std::make_shared<JBool>(std::get<bool>(value));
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
    std::vector<Pending> pending;
    std::vector<OpenCollection> stack{{static_cast<JCollection*>(root.get()), 0}};
    // Collections still open when the text ends keep what was read.
    auto closeAll = [&] {
        while (!stack.empty()) {
            Fill(stack.back().collection, pending, stack.back().first);
            stack.pop_back();
        }
    };
    while (!stack.empty()) {
        if (!reader.Read()) {
            closeAll();
            break;
        }
        JCollection* current = stack.back().collection;
        JsonToken token = reader.Token();
        std::string name;
        if (current->IsObject()) {
            if (token == JsonToken::ObjectEnd) {
                Fill(stack.back().collection, pending, stack.back().first);
                stack.pop_back();
                continue;
            }
            if (token != JsonToken::PropertyName) {
                continue;
            }
            name.assign(reader._text);
            if (!reader.Read()) {
                closeAll();
                break;
            }
        } else if (token == JsonToken::ArrayEnd) {
            Fill(stack.back().collection, pending, stack.back().first);
            stack.pop_back();
            continue;
        }
        JTokenPtr value = open();
        auto* child = static_cast<JCollection*>(value.get());
        if (value == nullptr) {
            value = Scalar(reader);
        }
        if (value == nullptr) {
            Fill(stack.back().collection, pending, stack.back().first);
            stack.pop_back();
            continue;
        }
        pending.push_back(Pending{std::move(name), std::move(value)});
        if (child != nullptr) {
            stack.push_back({child, pending.size()});
        }
    }
    return root;
}

}  // namespace tabby
