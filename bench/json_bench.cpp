// Parses JSON texts into a tree, reads every value of the tree and prints it
// back, with our library and three well-known ones side by side, then prints
// each case's fastest time per library and ours as a ratio of RapidJSON's and
// simdjson's. A parsed tree of ours is a tape of values whose tokens are made
// when they are first read, so a parse alone leaves work for later that the
// others do while parsing: the read cases count it. Most inputs are made here:
// a large game configuration (compact, indented, and indented with comments),
// a long array of numbers, a text-heavy file full of escapes and a small
// statistics event; one is the shipped tuning configuration.
//
// Fastest of 7 interleaved repetitions (--benchmark_repetitions=7
// --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
// on the 15-core build machine, one run of every case (load average 5.6 at the
// start, 1.0 at the end), 2027-01-03; times in ms:
//
//                           tabby  rapidjson   nlohmann   simdjson    /rapid     /simd
//   parse/config           1.4332     1.7266    10.7319     0.5431      0.83      2.64
//   parse/indented         2.0626     2.2029    12.3057     0.6249      0.94      3.30
//   parse/commented        2.4074     2.5657    13.2840        n/a      0.94       n/a
//   parse/shipped          0.0049     0.0052     0.0247     0.0016      0.94      3.08
//   parse/message          0.0003     0.0004     0.0016     0.0002      0.93      1.66
//   parse/numbers          3.2994     3.6581    21.8343     2.5770      0.90      1.28
//   parse/strings          3.4479     3.9916    13.1503     2.3829      0.86      1.45
//   read/config            3.1931     1.9778    12.3332     1.0383      1.61      3.08
//   read/indented          3.9439     2.4330    13.0200     1.1761      1.62      3.35
//   read/commented         4.3242     2.6858    16.5218        n/a      1.61       n/a
//   read/shipped           0.0123     0.0065     0.0249     0.0036      1.90      3.45
//   read/message           0.0006     0.0004     0.0017     0.0003      1.57      2.21
//   read/numbers           6.6127     4.7034    22.2724     3.5514      1.41      1.86
//   read/strings           4.9968     3.9353    13.2946     2.4032      1.27      2.08
//   print/config           1.6528     2.3132     2.7743     1.5766      0.71      1.05
//   print/shipped          0.0036     0.0037     0.0046     0.0035      0.97      1.01
//   print/message          0.0002     0.0004     0.0005     0.0003      0.65      0.91
//   print/numbers          5.6590     8.6644     7.8101     7.6385      0.65      0.74
//   print/doubles          3.7561     7.5671     5.1734        n/a      0.50       n/a
//   print/strings          4.3649     4.9157    10.5963     2.8530      0.89      1.53
//
// The parsed tree of the configuration takes 1.58 bytes per input byte
// (RapidJSON's 2.6, nlohmann's 7.2, simdjson's 13.7 with its parser), 12 once
// every value has been read and has its token; none of it is held after the
// tree is freed, at 64 MB too. The read cases are bound by those tokens: with
// the heap told to keep what is freed (GLIBC_TUNABLES trim and mmap thresholds
// set high), a parse and read of the configuration took about half the time,
// the rest being the first touch of fresh memory for every run. That holds for
// a new process only: here, once the memory report has freed its large trees,
// the heap keeps and reuses the memory of each freed tree, and more repetitions
// of read/config add no page faults at all, so these read times are the work
// of making the tokens and their cache misses. Offering the arena's large
// chunks large pages (madvise) halved a new process's repeated reads but made
// its first one two to three times slower, the system compacting memory to
// find the pages, and made the reads here no faster.
// To compare two builds, run them under paths of the same length: the
// escaped-strings cases moved by a fifth with the length of the program's
// path alone (it shifts the stack's alignment).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <malloc.h>
#include <simdjson.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "engine/base/Paths.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "json/JToken.h"

namespace {

// A small fixed generator, so that every run measures the same texts.
class Numbers {
public:
    uint32_t Next() {
        _state = _state * 1664525u + 1013904223u;
        return _state >> 8;
    }
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1));
    }

private:
    uint32_t _state = 12345;
};

template <class... Parts>
void Append(std::string& out, const Parts&... parts) {
    (out.append(parts), ...);
}

std::string Whole(int value) {
    return std::to_string(value);
}

std::string Fraction(Numbers& numbers, int decimals) {
    std::string text = Whole(numbers.Between(0, 999));
    text += '.';
    for (int i = 0; i < decimals; ++i) {
        text += static_cast<char>('0' + numbers.Between(0, 9));
    }
    text.back() = static_cast<char>('1' + numbers.Between(0, 8));
    return text;
}

std::string GameConfiguration() {
    Numbers numbers;
    std::string text = "{\"game_level\":[";
    for (int level = 1; level <= 4000; ++level) {
        Append(text, level > 1 ? "," : "", "{\"level\":", Whole(level),
               ",\"score\":", Whole(level * 1250), ",\"multiple\":", Fraction(numbers, 2),
               ",\"block_type\":[");
        for (int i = 0; i < 5; ++i) {
            Append(text, i > 0 ? "," : "", Whole(numbers.Between(1, 100)));
        }
        Append(text, "],\"block_attribute\":[", Fraction(numbers, 3), ",", Fraction(numbers, 3),
               "],\"row_length\":[2,3,4,5,6],\"block_length\":[0.4,0.3,0.2,0.1],\"name\":\"Level ",
               Whole(level), "\",\"tip\":\"Clear rows faster to earn more gems\",\"boss\":",
               level % 10 == 0 ? "true" : "false", "}");
    }
    text += "],\"out_level\":[";
    for (int level = 1; level <= 2000; ++level) {
        Append(text, level > 1 ? "," : "", "{\"level\":", Whole(level),
               ",\"exp\":", Whole(numbers.Between(100, 90000)),
               ",\"reward_tool\":[1,0,2],\"reward_gem\":", Whole(numbers.Between(0, 50)),
               ",\"title\":\"Apprentice\"}");
    }
    text += "],\"gem_store\":[";
    for (int item = 0; item < 200; ++item) {
        Append(text, item > 0 ? "," : "", "{\"id\":\"gem_pack_", Whole(item),
               "\",\"gems\":", Whole(item * 10 + 10), ",\"price\":", Fraction(numbers, 2),
               ",\"enabled\":true,\"badge\":null}");
    }
    text += "]}";
    return text;
}

std::string EscapedStrings() {
    static const char* const PIECES[] = {
        "The cat slides the block", "\\n",          "\\\"quoted\\\"", "caf\\u00e9",
        "\xe7\x8c\xab\xe5\x92\xaa", "\\t",          "\\\\path\\\\",   "\\ud83d\\ude3a",
        "r\xc3\xa9sum\xc3\xa9",     "plain words ", "\\/slash",       "\\u4e2d\\u6587"};
    Numbers numbers;
    std::string text = "{\"texts\":[";
    for (int i = 0; i < 40000; ++i) {
        text += (i > 0 ? ",\"" : "\"");
        int count = numbers.Between(3, 8);
        for (int j = 0; j < count; ++j) {
            text += PIECES[numbers.Between(0, 11)];
        }
        text += '"';
    }
    text += "]}";
    return text;
}

// A statistics event as the game sends one: small texts show fixed costs.
std::string StatisticsEvent() {
    return R"({"event":"level_complete","session":"5f2c9a7e-1b3d-4e8f-9a6c-2d7e8f0a1b3c",)"
           R"("time":1766543210123,"level":12,"score":48250,"multiple":1.25,"moves":37,)"
           R"("gems":[3,0,5],"tool":"hammer","relive":false,"lang":"en"})";
}

std::string ShippedConfiguration() {
    std::filesystem::path path = tabby::Paths::AssetsDir() / "config.json";
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file || text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return text;
}

// The compact text laid out as people write it: a member or element per line,
// two spaces per level.
std::string Indented(std::string_view compact) {
    std::string text;
    int depth = 0;
    auto newLine = [&] {
        text += '\n';
        text.append(static_cast<size_t>(depth) * 2, ' ');
    };
    bool inString = false;
    for (size_t i = 0; i < compact.size(); ++i) {
        char c = compact[i];
        if (inString) {
            text += c;
            if (c == '\\') {
                text += compact[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '{':
            case '[':
                text += c;
                if (compact[i + 1] == '}' || compact[i + 1] == ']') {
                    text += compact[++i];
                } else {
                    ++depth;
                    newLine();
                }
                break;
            case '}':
            case ']':
                --depth;
                newLine();
                text += c;
                break;
            case ',':
                text += c;
                newLine();
                break;
            case ':':
                text += ": ";
                break;
            default:
                inString = c == '"';
                text += c;
                break;
        }
    }
    return text;
}

// The indented text with the comments of a hand-kept file: a block comment
// at the top, a line comment before every list and after every level.
std::string Commented(const std::string& indented) {
    std::string text =
        "/* Tuning of the rounds, the level rewards and the gem store.\n"
        "   Levels are listed in order; every field is read when the game starts. */\n";
    std::istringstream lines(indented);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.ends_with("[")) {
            size_t indent = line.find_first_not_of(' ');
            Append(text, std::string(indent, ' '), "// one entry per line\n");
        }
        text += line;
        if (line.find("\"level\": ") != std::string::npos) {
            text += "  // the level this row tunes";
        }
        text += '\n';
    }
    return text;
}

enum class Operation { Parse, Read, Print };
constexpr Operation OPERATIONS[] = {Operation::Parse, Operation::Read, Operation::Print};

const char* NameOf(Operation operation) {
    switch (operation) {
        case Operation::Parse:
            return "parse";
        case Operation::Read:
            return "read";
        default:
            return "print";
    }
}

// A text, or numbers that each library puts into a tree of its own.
struct Input {
    std::string name;
    std::string text;
    std::vector<double> doubles;
    // Printing is measured where the tree is one that no input before has.
    bool print = true;
    bool comments = false;

    bool Has(Operation operation) const {
        return operation == Operation::Print ? print : doubles.empty();
    }
};

// What a walk over a whole tree read: every member name and string as text,
// every number as a double, booleans as 0 or 1.
struct Totals {
    size_t values = 0;
    size_t textBytes = 0;
    unsigned textMarks = 0;
    double sum = 0;
    double magnitude = 0;

    void Text(std::string_view text) {
        ++values;
        textBytes += text.size();
        textMarks += text.empty() ? 0u : static_cast<unsigned char>(text.back());
    }
    void Number(double value) {
        ++values;
        sum += value;
        magnitude += std::fabs(value);
    }
    void Null() { ++values; }

    // Our parse keeps fractions as floats, the others as doubles.
    bool Matches(const Totals& other) const {
        return values == other.values && textBytes == other.textBytes &&
               textMarks == other.textMarks &&
               std::fabs(sum - other.sum) <= 1e-6 * std::max(magnitude, 1.0);
    }
};

struct Tabby {
    static constexpr const char* NAME = "tabby";
    static constexpr bool COMMENTS = true;
    static constexpr bool BUILDS = true;
    using Tree = tabby::JTokenPtr;
    static Tree Parse(const std::string& text) { return tabby::JToken::Parse(text); }
    static Tree ParseExact(const std::string& text) { return Parse(text); }
    static bool Parsed(const Tree& tree) { return tree != nullptr; }
    static Tree Build(const std::vector<double>& values) {
        auto array = std::make_shared<tabby::JArray>();
        array->Reserve(values.size());
        for (double value : values) {
            array->Add(value);
        }
        return array;
    }
    static std::string Print(const Tree& tree) { return tree->ToString(); }
    static void Walk(const tabby::JToken& token, Totals& totals) {
        switch (token.Type()) {
            case tabby::JType::Object:
                for (const tabby::JTokenPtr& member : static_cast<const tabby::JObject&>(token)) {
                    totals.Text(member->Name());
                    Walk(*member, totals);
                }
                break;
            case tabby::JType::Array:
                for (const tabby::JTokenPtr& element : static_cast<const tabby::JArray&>(token)) {
                    Walk(*element, totals);
                }
                break;
            case tabby::JType::Number:
                totals.Number(token.AsDouble());
                break;
            case tabby::JType::String:
                totals.Text(token.AsString());
                break;
            case tabby::JType::Bool:
                totals.Number(token.AsBool() ? 1 : 0);
                break;
            default:
                totals.Null();
                break;
        }
    }
    static const auto& Root(const Tree& tree) { return *tree; }
};

struct Rapid {
    static constexpr const char* NAME = "rapidjson";
    static constexpr bool COMMENTS = true;
    static constexpr bool BUILDS = true;
    using Tree = std::unique_ptr<rapidjson::Document>;
    // Comments allowed, as our reader allows them.
    static Tree Parse(const std::string& text) {
        return ParseWith<rapidjson::kParseCommentsFlag>(text);
    }
    // By default it reads some numbers a unit in the last place off, and then
    // prints them with 17 digits; this is how it reads them as the others do.
    static Tree ParseExact(const std::string& text) {
        return ParseWith < rapidjson::kParseCommentsFlag |
               rapidjson::kParseFullPrecisionFlag > (text);
    }
    template <unsigned FLAGS>
    static Tree ParseWith(const std::string& text) {
        auto document = std::make_unique<rapidjson::Document>();
        document->Parse<FLAGS>(text.c_str(), text.size());
        return document;
    }
    static bool Parsed(const Tree& tree) { return !tree->HasParseError(); }
    static Tree Build(const std::vector<double>& values) {
        auto document = std::make_unique<rapidjson::Document>();
        document->SetArray();
        document->Reserve(static_cast<rapidjson::SizeType>(values.size()),
                          document->GetAllocator());
        for (double value : values) {
            document->PushBack(value, document->GetAllocator());
        }
        return document;
    }
    // Escaped to ASCII like ours.
    static std::string Print(const Tree& tree) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(
            buffer);
        tree->Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }
    static void Walk(const rapidjson::Value& value, Totals& totals) {
        switch (value.GetType()) {
            case rapidjson::kObjectType:
                for (const auto& member : value.GetObject()) {
                    totals.Text({member.name.GetString(), member.name.GetStringLength()});
                    Walk(member.value, totals);
                }
                break;
            case rapidjson::kArrayType:
                for (const rapidjson::Value& element : value.GetArray()) {
                    Walk(element, totals);
                }
                break;
            case rapidjson::kNumberType:
                totals.Number(value.GetDouble());
                break;
            case rapidjson::kStringType:
                totals.Text({value.GetString(), value.GetStringLength()});
                break;
            case rapidjson::kTrueType:
            case rapidjson::kFalseType:
                totals.Number(value.GetBool() ? 1 : 0);
                break;
            default:
                totals.Null();
                break;
        }
    }
    static const auto& Root(const Tree& tree) { return *tree; }
};

struct Nlohmann {
    static constexpr const char* NAME = "nlohmann";
    static constexpr bool COMMENTS = true;
    static constexpr bool BUILDS = true;
    using Tree = nlohmann::json;
    // Comments allowed, as our reader allows them.
    static Tree Parse(const std::string& text) {
        return nlohmann::json::parse(text, nullptr, true, true);
    }
    static Tree ParseExact(const std::string& text) { return Parse(text); }
    static bool Parsed(const Tree& tree) { return !tree.is_discarded(); }
    static Tree Build(const std::vector<double>& values) {
        Tree array = nlohmann::json::array();
        for (double value : values) {
            array.push_back(value);
        }
        return array;
    }
    static std::string Print(const Tree& tree) { return tree.dump(-1, ' ', true); }
    static void Walk(const nlohmann::json& value, Totals& totals) {
        switch (value.type()) {
            case nlohmann::json::value_t::object:
                for (const auto& [name, member] :
                     value.get_ref<const nlohmann::json::object_t&>()) {
                    totals.Text(name);
                    Walk(member, totals);
                }
                break;
            case nlohmann::json::value_t::array:
                for (const nlohmann::json& element : value) {
                    Walk(element, totals);
                }
                break;
            case nlohmann::json::value_t::number_integer:
            case nlohmann::json::value_t::number_unsigned:
            case nlohmann::json::value_t::number_float:
                totals.Number(value.get<double>());
                break;
            case nlohmann::json::value_t::string:
                totals.Text(value.get_ref<const std::string&>());
                break;
            case nlohmann::json::value_t::boolean:
                totals.Number(value.get<bool>() ? 1 : 0);
                break;
            default:
                totals.Null();
                break;
        }
    }
    static const Tree& Root(const Tree& tree) { return tree; }
};

// The DOM of simdjson, with a parser of its own for each text, as each of
// the others makes a new document. It reads no comments and builds no trees
// from values, so it sits out those cases.
struct Simd {
    static constexpr const char* NAME = "simdjson";
    static constexpr bool COMMENTS = false;
    static constexpr bool BUILDS = false;
    struct Tree {
        std::unique_ptr<simdjson::dom::parser> parser = std::make_unique<simdjson::dom::parser>();
        simdjson::dom::element root;
        simdjson::error_code error = simdjson::SUCCESS;
    };
    // The texts have room for its padding, so it reads them where they are.
    static Tree Parse(const std::string& text) {
        Tree tree;
        tree.error = tree.parser->parse(text).get(tree.root);
        return tree;
    }
    static Tree ParseExact(const std::string& text) { return Parse(text); }
    static bool Parsed(const Tree& tree) { return tree.error == simdjson::SUCCESS; }
    static std::string Print(const Tree& tree) { return simdjson::to_string(tree.root); }
    static void Walk(simdjson::dom::element value, Totals& totals) {
        switch (value.type()) {
            case simdjson::dom::element_type::OBJECT:
                for (simdjson::dom::key_value_pair member : simdjson::dom::object(value)) {
                    totals.Text(member.key);
                    Walk(member.value, totals);
                }
                break;
            case simdjson::dom::element_type::ARRAY:
                for (simdjson::dom::element element : simdjson::dom::array(value)) {
                    Walk(element, totals);
                }
                break;
            case simdjson::dom::element_type::INT64:
                totals.Number(static_cast<double>(int64_t(value)));
                break;
            case simdjson::dom::element_type::UINT64:
                totals.Number(static_cast<double>(uint64_t(value)));
                break;
            case simdjson::dom::element_type::DOUBLE:
                totals.Number(double(value));
                break;
            case simdjson::dom::element_type::STRING:
                totals.Text(std::string_view(value));
                break;
            case simdjson::dom::element_type::BOOL:
                totals.Number(bool(value) ? 1 : 0);
                break;
            default:
                totals.Null();
                break;
        }
    }
    static simdjson::dom::element Root(const Tree& tree) { return tree.root; }
};

template <class Library>
Totals ReadTree(const typename Library::Tree& tree) {
    Totals totals;
    Library::Walk(Library::Root(tree), totals);
    return totals;
}

// The tree that a print case prints: the text parsed with every number
// correctly rounded, or the numbers put into a new array.
template <class Library>
typename Library::Tree TreeOf(const Input& input) {
    if constexpr (Library::BUILDS) {
        if (!input.doubles.empty()) {
            return Library::Build(input.doubles);
        }
    }
    return Library::ParseExact(input.text);
}

// Whether the library takes part in the operation on the input.
template <class Library>
bool Takes(const Input& input, Operation operation) {
    if (!input.Has(operation)) {
        return false;
    }
    if (operation == Operation::Print) {
        return Library::BUILDS || input.doubles.empty();
    }
    return Library::COMMENTS || !input.comments;
}

// The numbers of a JSON text as their significant digits, in order: "0.0125",
// "1.25e-2" and "1.25E-02" all give "125".
std::vector<std::string> DigitsOf(std::string_view text) {
    constexpr std::string_view MANTISSA = "-+.0123456789";
    constexpr std::string_view EXPONENT = "eE-+0123456789";
    std::vector<std::string> numbers;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            for (++i; text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::string digits;
            for (; i < text.size() && MANTISSA.find(text[i]) != std::string_view::npos; ++i) {
                if (text[i] >= '0' && text[i] <= '9' && (text[i] != '0' || !digits.empty())) {
                    digits += text[i];
                }
            }
            while (i < text.size() && EXPONENT.find(text[i]) != std::string_view::npos) {
                ++i;
            }
            numbers.push_back(digits.substr(0, digits.find_last_not_of('0') + 1));
        } else {
            ++i;
        }
    }
    return numbers;
}

// Per number of the input, whether the libraries print it with the same digits.
std::vector<bool> PrintedAlike(const Input& input) {
    std::vector<std::string> ours = DigitsOf(Tabby::Print(TreeOf<Tabby>(input)));
    std::vector<std::string> rapid = DigitsOf(Rapid::Print(TreeOf<Rapid>(input)));
    std::vector<std::string> nlohmann = DigitsOf(Nlohmann::Print(TreeOf<Nlohmann>(input)));
    std::vector<std::string> simd =
        input.doubles.empty() ? DigitsOf(Simd::Print(TreeOf<Simd>(input))) : ours;
    std::vector<bool> alike(ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        alike[i] = ours[i] == rapid.at(i) && ours[i] == nlohmann.at(i) && ours[i] == simd.at(i);
    }
    return alike;
}

// The first `count` values that `next` makes and that all three libraries
// print with the same digits, tried in arrays that `arrayOf` makes. Our floats
// print with 7 digits and our doubles with 15; the others print the shortest
// form they find that reads back as the same double (Grisu2, which may take up
// to 17 digits): values where the forms differ would compare unlike work.
template <class Value>
std::vector<Value> KeepPrintedAlike(
    size_t count, const std::function<Value()>& next,
    const std::function<Input(const std::vector<Value>&)>& arrayOf) {
    constexpr size_t TRIAL = 4096;
    std::vector<Value> kept;
    while (kept.size() < count) {
        std::vector<Value> trial;
        for (size_t i = 0; i < TRIAL; ++i) {
            trial.push_back(next());
        }
        std::vector<bool> alike = PrintedAlike(arrayOf(trial));
        for (size_t i = 0; i < TRIAL && kept.size() < count; ++i) {
            if (alike[i]) {
                kept.push_back(trial[i]);
            }
        }
    }
    return kept;
}

std::string ArrayText(const std::vector<std::string>& values) {
    std::string text = "[";
    for (const std::string& value : values) {
        Append(text, text.size() > 1 ? "," : "", value);
    }
    return text + "]";
}

// The next number of the long array: whole numbers of up to 7 digits and
// fractions of up to 7 significant digits, a quarter of them with an exponent.
std::string NextNumber(Numbers& numbers, int index) {
    switch (index % 4) {
        case 0:
            return Whole(numbers.Between(-1000000, 1000000));
        case 1:
            return Whole(numbers.Between(0, 255));
        case 2:
            return Fraction(numbers, numbers.Between(1, 4));
        default: {
            std::string text;
            Append(text, "-", Fraction(numbers, 3), "e-", Whole(numbers.Between(1, 9)));
            return text;
        }
    }
}

std::string NumberArray() {
    Numbers numbers;
    int index = 0;
    std::vector<std::string> values = KeepPrintedAlike<std::string>(
        300000, [&] { return NextNumber(numbers, index++); },
        [](const std::vector<std::string>& texts) { return Input{"", ArrayText(texts), {}}; });
    return ArrayText(values);
}

// Doubles of 15 significant digits, the most our writer prints, over a wide
// range of magnitudes; the others print them in a form that reads back as the
// same double, which is mostly the same digits.
std::vector<double> Doubles() {
    Numbers numbers;
    auto next = [&] {
        std::string text = numbers.Between(0, 1) == 0 ? "-" : "";
        Append(text, Whole(numbers.Between(1, 9)), ".");
        for (int digit = 0; digit < 13; ++digit) {
            text += static_cast<char>('0' + numbers.Between(0, 9));
        }
        Append(text, Whole(numbers.Between(1, 9)), "e", Whole(numbers.Between(-8, 12)));
        return std::strtod(text.c_str(), nullptr);
    };
    return KeepPrintedAlike<double>(
        100000, next, [](const std::vector<double>& values) { return Input{"", "", values}; });
}

const std::vector<Input>& Inputs() {
    static const std::vector<Input> INPUTS = [] {
        std::string configuration = GameConfiguration();
        std::string indented = Indented(configuration);
        std::string commented = Commented(indented);
        std::vector<Input> inputs{
            {"config", std::move(configuration), {}},
            {"indented", std::move(indented), {}, false},
            {"commented", std::move(commented), {}, false, true},
            {"shipped", ShippedConfiguration(), {}},
            {"message", StatisticsEvent(), {}},
            {"numbers", NumberArray(), {}},
            {"doubles", "", Doubles()},
            {"strings", EscapedStrings(), {}},
        };
        for (Input& input : inputs) {
            input.text.reserve(input.text.size() + simdjson::SIMDJSON_PADDING);
        }
        return inputs;
    }();
    return INPUTS;
}

template <class Library>
void ParseText(benchmark::State& state, const Input* input) {
    for (auto _ : state) {
        typename Library::Tree tree = Library::Parse(input->text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->text.size()));
}

template <class Library>
void ReadText(benchmark::State& state, const Input* input) {
    for (auto _ : state) {
        typename Library::Tree tree = Library::Parse(input->text);
        Totals totals = ReadTree<Library>(tree);
        benchmark::DoNotOptimize(totals);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->text.size()));
}

template <class Library>
void PrintTree(benchmark::State& state, const Input* input) {
    typename Library::Tree tree = TreeOf<Library>(*input);
    size_t size = Library::Print(tree).size();
    for (auto _ : state) {
        std::string text = Library::Print(tree);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

std::vector<std::string> Sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// Checks that a library does the same work as ours on an input: it accepts
// the text, reads the same values from it and prints the same digits.
template <class Library>
bool SameAsOurs(const Input& input) {
    bool same = true;
    auto complain = [&](const char* what) {
        std::fprintf(stderr, "%s: %s and tabby differ in %s\n", input.name.c_str(), Library::NAME,
                     what);
        same = false;
    };
    if (Takes<Library>(input, Operation::Parse)) {
        if (!Library::Parsed(Library::Parse(input.text))) {
            complain("what they accept");
            return false;
        }
        if (!ReadTree<Library>(Library::Parse(input.text))
                 .Matches(ReadTree<Tabby>(Tabby::Parse(input.text)))) {
            complain("the values they read");
        }
    }
    // Sorted, as nlohmann's objects print their members in name order.
    if (Takes<Library>(input, Operation::Print) &&
        Sorted(DigitsOf(Library::Print(TreeOf<Library>(input)))) !=
            Sorted(DigitsOf(Tabby::Print(TreeOf<Tabby>(input))))) {
        complain("the digits they print");
    }
    return same;
}

// Bytes that the heap has handed out and not had back, large blocks included.
size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Copies of the generated configuration in one array, at least `bytes` long.
std::string LargeConfiguration(size_t bytes) {
    const std::string& one = Inputs()[0].text;
    std::string text = "[";
    while (text.size() < bytes) {
        Append(text, text.size() > 1 ? "," : "", one);
    }
    text += ']';
    text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    return text;
}

// The heap a library's tree of the text takes, per byte of the text, and what
// is still held once the tree is freed. Ours is measured parsed, and again
// with every value read, when every token has been made.
template <class Library>
void ReportMemory(const std::string& text, bool readAll) {
    size_t before = HeapInUse();
    size_t tree = 0;
    {
        typename Library::Tree parsed = Library::Parse(text);
        if (readAll) {
            Totals totals = ReadTree<Library>(parsed);
            benchmark::DoNotOptimize(totals);
        }
        tree = HeapInUse() - before;
    }
    auto held =
        static_cast<double>(static_cast<long long>(HeapInUse()) - static_cast<long long>(before));
    std::printf("  %-10s %-12s %7.2f bytes per input byte  %8.2f MB held after freeing\n",
                Library::NAME, readAll ? "every value" : "parsed",
                static_cast<double>(tree) / static_cast<double>(text.size()), held / 1e6);
}

void ReportMemory() {
    constexpr size_t LARGE = 64 << 20;
    const std::string large = LargeConfiguration(LARGE);
    for (const std::string* text : {&Inputs()[0].text, &large}) {
        std::printf("memory of the tree of a %.1f MB configuration:\n",
                    static_cast<double>(text->size()) / 1e6);
        ReportMemory<Tabby>(*text, false);
        ReportMemory<Tabby>(*text, true);
        ReportMemory<Rapid>(*text, false);
        ReportMemory<Nlohmann>(*text, false);
        ReportMemory<Simd>(*text, false);
    }
}

// One object of `count` members, all under one key or each under its own: the
// time to parse them grows with the count alone (the complexity reported).
std::string WideObject(int64_t count, bool repeated) {
    std::string text = "{";
    for (int64_t i = 0; i < count; ++i) {
        Append(text, i > 0 ? "," : "", "\"k", repeated ? "" : std::to_string(i),
               "\":", std::to_string(i));
    }
    return text + "}";
}

void ParseWideObject(benchmark::State& state, bool repeated) {
    std::string text = WideObject(state.range(0), repeated);
    for (auto _ : state) {
        tabby::JTokenPtr tree = tabby::JToken::Parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetComplexityN(state.range(0));
}

void RegisterWideObjects() {
    constexpr int64_t FEWEST = 1 << 12;
    constexpr int64_t MOST = 1 << 20;
    for (bool repeated : {true, false}) {
        benchmark::RegisterBenchmark(repeated ? "keys/repeated" : "keys/distinct", ParseWideObject,
                                     repeated)
            ->RangeMultiplier(4)
            ->Range(FEWEST, MOST)
            ->Unit(benchmark::kMillisecond)
            ->Complexity(benchmark::oN);
    }
}

// The same input and operation for every library one after another, so that a
// change in the machine's load between them skews the ratios least.
void RegisterAll() {
    for (const Input& input : Inputs()) {
        // Small texts take microseconds.
        benchmark::TimeUnit unit = input.text.size() + input.doubles.size() < 100000
                                       ? benchmark::kMicrosecond
                                       : benchmark::kMillisecond;
        for (Operation operation : OPERATIONS) {
            if (!input.Has(operation)) {
                continue;
            }
            auto add = [&]<class Library>(Library) {
                if (!Takes<Library>(input, operation)) {
                    return;
                }
                std::string name;
                Append(name, NameOf(operation), "/", input.name, "/", Library::NAME);
                auto* run = operation == Operation::Parse  ? ParseText<Library>
                            : operation == Operation::Read ? ReadText<Library>
                                                           : PrintTree<Library>;
                benchmark::RegisterBenchmark(name.c_str(), run, &input)
                    ->Unit(unit)
                    ->ComputeStatistics("min", [](const std::vector<double>& times) {
                        return *std::min_element(times.begin(), times.end());
                    });
            };
            add(Tabby());
            add(Rapid());
            add(Nlohmann());
            add(Simd());
        }
    }
}

// Prints as usual and keeps each run's time, for the ratios at the end. With
// repetitions it keeps the fastest: on a shared machine the slower runs
// measure the neighbours as much as the code.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
                _times[run.benchmark_name()] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "min") {
                std::string name = run.benchmark_name();
                _times[name.substr(0, name.rfind('_'))] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Each case's fastest time per library, and ours as a ratio of RapidJSON's,
    // the goal being at most 1, and of simdjson's, the next peer to chase.
    void PrintRatios() const {
        constexpr const char* LIBRARIES[] = {"tabby", "rapidjson", "nlohmann", "simdjson"};
        std::printf(
            "\nfastest time per case (ms); ours / peer's (the goal: at most 1 to rapidjson)\n");
        std::printf("%-18s %10s %10s %10s %10s %9s %9s\n", "", "tabby", "rapidjson", "nlohmann",
                    "simdjson", "/rapid", "/simd");
        for (Operation operation : OPERATIONS) {
            for (const Input& input : Inputs()) {
                std::string base;
                Append(base, NameOf(operation), "/", input.name, "/");
                double times[4] = {};
                for (int i = 0; i < 4; ++i) {
                    auto found = _times.find(base + LIBRARIES[i]);
                    times[i] = found != _times.end() ? found->second : 0;
                }
                if (times[0] == 0 || times[1] == 0) {
                    continue;
                }
                std::printf("%-18s", base.substr(0, base.size() - 1).c_str());
                for (double time : times) {
                    // Times are in each case's own unit; ms for all in the table.
                    double ms =
                        time / (input.text.size() + input.doubles.size() < 100000 ? 1000 : 1);
                    if (time == 0) {
                        std::printf(" %10s", "n/a");
                    } else {
                        std::printf(" %10.4f", ms);
                    }
                }
                std::printf(" %9.2f", times[0] / times[1]);
                if (times[3] == 0) {
                    std::printf(" %9s", "n/a");
                } else {
                    std::printf(" %9.2f", times[0] / times[3]);
                }
                std::printf("%s\n", times[0] > times[1] ? "  missed" : "");
            }
        }
    }

private:
    std::map<std::string, double> _times;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Input& input : Inputs()) {
        if (!(SameAsOurs<Rapid>(input) && SameAsOurs<Nlohmann>(input) && SameAsOurs<Simd>(input))) {
            return 1;
        }
    }
    ReportMemory();
    RegisterAll();
    RegisterWideObjects();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
