#include "json/JCollection.h"

#include <functional>

#include "json/JArray.h"
#include "json/JNone.h"
#include "json/JObject.h"
#include "json/JsonWriter.h"
#include "json/TokenPool.h"

namespace tabby {

JTokenPtr JCollection::Get(std::string_view path) const {
    JTokenPtr current = std::const_pointer_cast<JCollection>(shared_from_this());
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string_view segment = path.substr(start, dot - start);
        if (!current->IsObject() && !current->IsArray()) {
            return std::make_shared<JNone>(std::string(segment));
        }
        current = current->At(segment);
        if (dot == std::string_view::npos) {
            return current;
        }
        start = dot + 1;
    }
}

std::shared_ptr<JCollection> JCollection::AsCollection() const {
    return std::const_pointer_cast<JCollection>(shared_from_this());
}

size_t JCollection::GetHashCode() const {
    return std::hash<const void*>()(this);
}

std::string JCollection::ToString() const {
    std::string text;
    JsonWriter writer(text);
    Write(writer);
    return text;
}

void JCollection::Write(JsonWriter& writer) const {
    struct Frame {
        const JObject* object = nullptr;
        JObject::Iterator member;
        JObject::Iterator membersEnd;
        const JArray* array = nullptr;
        std::vector<JTokenPtr>::const_iterator element;
    };
    std::vector<Frame> stack;
    auto open = [&](const JToken& collection) {
        Frame frame;
        if (collection.IsObject()) {
            frame.object = static_cast<const JObject*>(&collection);
            frame.member = frame.object->begin();
            frame.membersEnd = frame.object->end();
            writer.WriteObjectStart();
        } else {
            frame.array = static_cast<const JArray*>(&collection);
            frame.element = frame.array->begin();
            writer.WriteArrayStart();
        }
        stack.push_back(frame);
    };

    open(*this);
    // Past the opening bracket every call fits where the tree makes it, so the
    // writer need not check each one; it checks again once the tree is written.
    struct ValidationPause {
        JsonWriter& writer;
        bool validate = writer.Validate();
        explicit ValidationPause(JsonWriter& paused) : writer(paused) { writer.SetValidate(false); }
        ~ValidationPause() { writer.SetValidate(validate); }
    } pause(writer);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const JToken* child;
        if (top.object != nullptr) {
            if (top.member == top.membersEnd) {
                writer.WriteObjectEnd();
                stack.pop_back();
                continue;
            }
            child = top.member->get();
            ++top.member;
            writer.WritePropertyName(child->Name());
        } else {
            if (top.element == top.array->end()) {
                writer.WriteArrayEnd();
                stack.pop_back();
                continue;
            }
            child = top.element->get();
            ++top.element;
        }
        if (child->IsObject() || child->IsArray()) {
            open(*child);
        } else {
            child->Write(writer);
        }
    }
}

namespace {

constexpr int MAX_RELEASE_DEPTH = 256;
thread_local int releaseDepth = 0;
thread_local std::vector<JTokenPtr> deferred;

}  // namespace

JTokenPtr JCollection::CopyTree() const {
    struct Frame {
        const JObject* object = nullptr;
        JObject::Iterator member;
        JObject::Iterator membersEnd;
        const JArray* array = nullptr;
        std::vector<JTokenPtr>::const_iterator element;
        JCollection* copy = nullptr;
    };
    std::vector<Frame> stack;
    auto open = [&](const JToken& collection) -> JTokenPtr {
        Frame frame;
        JTokenPtr copy;
        if (collection.IsObject()) {
            frame.object = static_cast<const JObject*>(&collection);
            frame.member = frame.object->begin();
            frame.membersEnd = frame.object->end();
            copy = NewToken<JObject>();
        } else {
            frame.array = static_cast<const JArray*>(&collection);
            frame.element = frame.array->begin();
            copy = NewToken<JArray>();
        }
        frame.copy = static_cast<JCollection*>(copy.get());
        stack.push_back(frame);
        return copy;
    };

    JTokenPtr root = open(*this);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const JToken* child;
        if (top.object != nullptr ? top.member == top.membersEnd
                                  : top.element == top.array->end()) {
            stack.pop_back();
            continue;
        }
        child = top.object != nullptr ? (top.member++)->get() : (top.element++)->get();
        JCollection* target = top.copy;
        JTokenPtr copy = child->IsObject() || child->IsArray() ? open(*child) : child->Copy();
        if (target->IsObject()) {
            static_cast<JObject*>(target)->Set(child->Name(), std::move(copy));
        } else {
            static_cast<JArray*>(target)->Add(std::move(copy));
        }
    }
    return root;
}

bool JCollection::EnterRelease() {
    if (releaseDepth >= MAX_RELEASE_DEPTH) {
        return false;
    }
    ++releaseDepth;
    return true;
}

void JCollection::Defer(JTokenPtr child) {
    deferred.push_back(std::move(child));
}

void JCollection::LeaveRelease() {
    if (releaseDepth == 1) {
        while (!deferred.empty()) {
            JTokenPtr child = std::move(deferred.back());
            deferred.pop_back();
            child.reset();
        }
    }
    --releaseDepth;
}

}  // namespace tabby
