// The object mapper over any text, into a type with every kind of member it
// maps: numbers of each width, text, enums, optionals, lists, maps and a chain
// of pointers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/JsonException.h"
#include "json/JsonMapper.h"

namespace {

enum class Kind : int32_t { Plain = 1, Electric = 6 };

struct Link {
    int value = 0;
    std::shared_ptr<Link> next;
};

struct Record {
    int level = 0;
    int64_t exp = 0;
    uint8_t small = 0;
    uint64_t big = 0;
    float speed = 0;
    double ratio = 0;
    bool on = false;
    std::string name;
    Kind kind = Kind::Plain;
    std::optional<int> best;
    std::vector<std::vector<int>> rows;
    std::map<std::string, double> prices;
    std::map<int, std::string> names;
    std::shared_ptr<Link> chain;
};

}  // namespace

namespace tabby {

template <>
struct JsonDescription<Link> {
    static constexpr const char* NAME = "Link";
    static void Describe(JsonMembers<Link>& members) {
        members.Field("value", &Link::value);
        members.Field("next", &Link::next);
    }
};

template <>
struct JsonDescription<Record> {
    static constexpr const char* NAME = "Record";
    static void Describe(JsonMembers<Record>& members) {
        members.Field("level", &Record::level);
        members.Field("exp", &Record::exp);
        members.Field("small", &Record::small);
        members.Field("big", &Record::big);
        members.Field("speed", &Record::speed);
        members.Field("ratio", &Record::ratio);
        members.Field("on", &Record::on);
        members.Field("name", &Record::name);
        members.Field("kind", &Record::kind);
        members.Field("best", &Record::best);
        members.Field("rows", &Record::rows);
        members.Field("prices", &Record::prices);
        members.Field("names", &Record::names);
        members.Field("chain", &Record::chain);
    }
};

}  // namespace tabby

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tabby::JsonMapper;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each reading either maps the text or throws JsonException; what was read
    // writes out again (the mapper reads a written fraction back only into a
    // float, so the written text is not read back).
    for (int type = 0; type < 3; ++type) {
        try {
            if (type == 0) {
                if (std::optional<Record> record = JsonMapper::ToObject<Record>(text)) {
                    JsonMapper::ToJson(*record);
                }
            } else if (type == 1) {
                JsonMapper::ToObject<std::vector<std::optional<int64_t>>>(text);
            } else {
                JsonMapper::ToObject<std::map<int8_t, std::vector<std::string>>>(text);
            }
        } catch (const tabby::JsonException&) {
        }
    }
    return 0;
}
