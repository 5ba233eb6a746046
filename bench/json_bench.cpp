// Parses JSON texts into a tree and prints them back, with our library and two
// well-known ones side by side, then prints our time as a ratio of each peer's.
// The inputs are made here: a large game configuration, a long array of
// numbers and a text-heavy file full of escapes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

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

std::string NumberArray() {
    Numbers numbers;
    std::string text = "[";
    for (int i = 0; i < 300000; ++i) {
        if (i > 0) {
            text += ',';
        }
        switch (i % 4) {
            case 0:
                text += Whole(numbers.Between(-1000000, 1000000));
                break;
            case 1:
                text += Whole(numbers.Between(0, 255));
                break;
            case 2:
                text += Fraction(numbers, numbers.Between(1, 4));
                break;
            default:
                Append(text, "-", Fraction(numbers, 3), "e-", Whole(numbers.Between(1, 9)));
                break;
        }
    }
    text += "]";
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

struct Input {
    std::string name;
    std::string text;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> INPUTS = {
        {"config", GameConfiguration()},
        {"numbers", NumberArray()},
        {"strings", EscapedStrings()},
    };
    return INPUTS;
}

struct Tabby {
    static constexpr const char* NAME = "tabby";
    using Tree = tabby::JTokenPtr;
    static Tree Parse(const std::string& text) { return tabby::JToken::Parse(text); }
    static std::string Print(const Tree& tree) { return tree->ToString(); }
};

struct Rapid {
    static constexpr const char* NAME = "rapidjson";
    using Tree = std::unique_ptr<rapidjson::Document>;
    static Tree Parse(const std::string& text) {
        auto document = std::make_unique<rapidjson::Document>();
        document->Parse(text.c_str(), text.size());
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
};

struct Nlohmann {
    static constexpr const char* NAME = "nlohmann";
    using Tree = nlohmann::json;
    static Tree Parse(const std::string& text) { return nlohmann::json::parse(text); }
    static std::string Print(const Tree& tree) { return tree.dump(-1, ' ', true); }
};

template <class Library>
void ParseText(benchmark::State& state, const Input* input) {
    for (auto _ : state) {
        typename Library::Tree tree = Library::Parse(input->text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->text.size()));
}

template <class Library>
void PrintTree(benchmark::State& state, const Input* input) {
    typename Library::Tree tree = Library::Parse(input->text);
    size_t size = Library::Print(tree).size();
    for (auto _ : state) {
        std::string text = Library::Print(tree);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The same input and operation for every library one after another, so that a
// change in the machine's load between them skews the ratios least.
void RegisterAll() {
    for (const Input& input : Inputs()) {
        for (const char* operation : {"parse", "print"}) {
            auto add = [&]<class Library>(Library) {
                std::string name;
                Append(name, operation, "/", input.name, "/", Library::NAME);
                auto* run = std::string_view(operation) == "parse" ? ParseText<Library>
                                                                   : PrintTree<Library>;
                benchmark::RegisterBenchmark(name.c_str(), run, &input)
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("min", [](const std::vector<double>& times) {
                        return *std::min_element(times.begin(), times.end());
                    });
            };
            add(Tabby());
            add(Rapid());
            add(Nlohmann());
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

    void PrintRatios() const {
        std::printf("\nour time / peer's time (below 1 is faster)\n");
        std::printf("%-18s %12s %12s\n", "", "rapidjson", "nlohmann");
        for (const char* operation : {"parse", "print"}) {
            for (const Input& input : Inputs()) {
                std::string base;
                Append(base, operation, "/", input.name, "/");
                auto ours = _times.find(base + "tabby");
                auto rapid = _times.find(base + "rapidjson");
                auto nlohmann = _times.find(base + "nlohmann");
                if (ours == _times.end() || rapid == _times.end() || nlohmann == _times.end()) {
                    continue;
                }
                std::printf("%-18s %12.2f %12.2f\n", base.substr(0, base.size() - 1).c_str(),
                            ours->second / rapid->second, ours->second / nlohmann->second);
            }
        }
    }

private:
    std::map<std::string, double> _times;
};

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
