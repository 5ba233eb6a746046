/*
 * Turns the command line into an Options value and builds the usage text, both from the table
 * OPTIONS. Parse looks up each argument, takes the next one as its value when the entry names an
 * argument, and lets the entry's function write into a Reading. Which options go together is
 * checked only after the last argument, so those checks do not depend on the order given. Bad
 * input ends in std::invalid_argument with a message that names the option.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace tabby {

namespace {

// Must stay within the range of int, because --rounds casts to it once this bound has been
// checked.
constexpr std::uint64_t MAX_ROUNDS = 1000000;

// Takes digits only, and the whole text: "60" gives 60, while an empty text, "6x", "-1", "+1" and
// a number beyond 64 bits throw. The option's name is used just for the message.
std::uint64_t Count(const std::string& option, const std::string& text) {
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
    }
    return value;
}

LanguageEnum Language(const std::string& text) {
    auto language = ParseLanguage(text);
    // A text that parses to unkonwn is refused in the same way as one that does not parse at all.
    if (!language || *language == LanguageEnum::unkonwn) {
        throw std::invalid_argument("--lang needs one of " + KnownLanguageNames() + ", not '" +
                                    text + "'");
    }
    return *language;
}

// What the options say so far; their combinations are checked once all are read.
struct Reading {
    Options options;
    // These flags tell an option that was given from one left at its default. "--rounds 1" without
    // --bot has to be refused, although the number alone looks the same as the default.
    bool roundsGiven = false;
    bool sceneGiven = false;
};

// One option: how the usage lists it and what reading it does.
struct Option {
    const char* name;
    // Another spelling the parser takes, not listed; nullptr when none.
    const char* alias;
    // The name of the option's value in the usage; nullptr for an option without one.
    const char* argument;
    // Each line after the first goes under the first in the usage.
    const char* help;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in as arguments. The name is the spelling that was typed, and the value is empty for an
    // option without an argument.
    void (*read)(Reading& reading, const std::string& name, const std::string& value);
};

// The one list of options: the parser and the usage both read it, in this order.
const Option OPTIONS[] = {
    {"--headless", nullptr, nullptr, "run without a window or sound",
     [](Reading& r, const std::string&, const std::string&) { r.options.headless = true; }},
    {"--frames", nullptr, "N", "stop after N frames",
     [](Reading& r, const std::string& name, const std::string& value) {
         r.options.frames = Count(name, value);
     }},
    {"--seed", nullptr, "S", "seed the random generator (repeatable runs)",
     [](Reading& r, const std::string& name, const std::string& value) {
         r.options.seed = Count(name, value);
     }},
    {"--data-dir", nullptr, "DIR", "keep the profile, saved round and logs in DIR",
     [](Reading& r, const std::string&, const std::string& value) {
         // An empty folder name would put the player's data in the current directory.
         if (value.empty()) {
             throw std::invalid_argument("--data-dir needs a folder, not an empty name");
         }
         r.options.dataDir = value;
     }},
    {"--screenshot", nullptr, "FILE",
     "draw the frames offscreen (no display needed) and write\n"
     "the last one to FILE as PNG; --frames N sets how many (60)",
     [](Reading& r, const std::string&, const std::string& value) {
         r.options.screenshot = value;
     }},
    {"--scene", nullptr, "NAME",
     "start in scene NAME: Menu (default, the home board), Game\n"
     "(straight in a round), Tutorial (the first round), Demo,\n"
     "or one dialog alone: Popup/Comment, Popup/Lock,\n"
     "Popup/Tutorial, Popup/Setting, Popup/Pause, Popup/Confirm,\n"
     "Popup/Relive, Popup/ReliveForGems, Popup/Reward, Popup/GemStore,\n"
     "Popup/Stats, Screen/End, UI/KeloAdDialog, Account/Login,\n"
     "Account/Register, Account/FindPassword, Account/BindCard,\n"
     "Account/About, Account/QRCode; the bot plays Game unless told\n"
     "Menu (the tutorial for a new player, then rounds from the\n"
     "home board)",
     [](Reading& r, const std::string&, const std::string& value) {
         r.options.scene = value;
         // The flag keeps the scene through the bot's default at the end of Parse, so "--bot
         // --scene Menu" stays in Menu.
         r.sceneGiven = true;
     }},
    {"--lang", nullptr, "L",
     "play in language L as if the player had chosen it: zh, zht,\n"
     "en, fr, vi, jp, kr, de, ru, pt, es, it, nl or th",
     [](Reading& r, const std::string&, const std::string& value) {
         r.options.language = Language(value);
     }},
    {"--bot", nullptr, nullptr,
     "let the bot play whole rounds headless; one JSON line per\n"
     "round, then a summary line",
     [](Reading& r, const std::string&, const std::string&) { r.options.bot = true; }},
    {"--rounds", nullptr, "N", "how many rounds the bot plays (1)",
     [](Reading& r, const std::string& name, const std::string& value) {
         std::uint64_t rounds = Count(name, value);
         // The range is checked while the number still has 64 bits. Cast to a 32-bit int first,
         // 4294967297 would turn into 1 and pass.
         if (rounds < 1 || rounds > MAX_ROUNDS) {
             throw std::invalid_argument("--rounds needs a number from 1 to " +
                                         std::to_string(MAX_ROUNDS));
         }
         r.options.rounds = static_cast<int>(rounds);
         r.roundsGiven = true;
     }},
    {"--fast", nullptr, nullptr, "step frames at once instead of at real time (--bot, --replay)",
     [](Reading& r, const std::string&, const std::string&) { r.options.fast = true; }},
    {"--record", nullptr, "FILE",
     "save the seed and every pointer event to FILE: the bot's,\n"
     "or the player's in the window (frames of a fixed 1/60 s)",
     [](Reading& r, const std::string&, const std::string& value) { r.options.record = value; }},
    {"--replay", nullptr, "FILE", "play a recorded game again, headless, with the same output",
     [](Reading& r, const std::string&, const std::string& value) { r.options.replay = value; }},
    {"--scenario", nullptr, "FILE",
     "lay out the board FILE describes, make its moves and tool\n"
     "uses, and print the board, score, combos, rows raised,\n"
     "sounds and tools after each",
     [](Reading& r, const std::string&, const std::string& value) { r.options.scenario = value; }},
    {"--version", nullptr, nullptr,
     "print the version and the folder of the shipped files, and exit",
     [](Reading& r, const std::string&, const std::string&) { r.options.version = true; }},
    {"--help", "-h", nullptr, "print this text and exit",
     [](Reading& r, const std::string&, const std::string&) { r.options.help = true; }},
};

// Matches whole arguments only, so "--seed=5" is not found and Parse reports it as unknown. The
// pointer leads into the static table and stays valid after the call.
const Option* Find(const std::string& arg) {
    for (const Option& option : OPTIONS) {
        if (arg == option.name || (option.alias != nullptr && arg == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

// The option's name and value as the usage's first column shows them.
std::string Column(const Option& option) {
    std::string column = option.name;
    if (option.argument != nullptr) {
        column += std::string(" ") + option.argument;
    }
    return column;
}

}  // namespace

Options Options::Parse(const std::vector<std::string>& args) {
    Reading reading;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Option* option = Find(arg);
        if (option == nullptr) {
            throw std::invalid_argument("unknown option " + arg);
        }
        std::string value;
        if (option->argument != nullptr) {
            // True when the option is the last argument, with nothing left to be its value.
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            // The next argument is the value even if it begins with dashes, and moving the index
            // on keeps the loop from reading it as an option.
            value = args[++i];
        }
        // Options are applied in the order given, so for one that is repeated the last value
        // stays: "--seed 1 --seed 2" leaves 2.
        option->read(reading, arg, value);
    }
    // A reference and not a copy, used for reading only; the one change after the checks is made
    // through reading.options.
    const Options& options = reading.options;
    // Each of the three adds 1, so any two of them make at least 2 and are refused. Past that
    // check tools is 0 or 1.
    int tools = (options.bot ? 1 : 0) + (options.replay ? 1 : 0) + (options.scenario ? 1 : 0);
    if (tools > 1) {
        throw std::invalid_argument("--bot, --replay and --scenario cannot be combined");
    }
    if (reading.roundsGiven && !options.bot) {
        throw std::invalid_argument("--rounds needs --bot");
    }
    // The window records too; a replay, a scenario or a run without a player does not.
    if (options.record && !options.bot &&
        (options.headless || options.screenshot || options.replay || options.scenario)) {
        throw std::invalid_argument("--record needs --bot or the window");
    }
    if (options.fast && !options.bot && !options.replay) {
        throw std::invalid_argument("--fast needs --bot or --replay");
    }
    if (tools > 0 && (options.screenshot || options.frames)) {
        throw std::invalid_argument(
            "--screenshot and --frames do not go with --bot, --replay or --scenario");
    }
    if (reading.sceneGiven && (options.replay || options.scenario)) {
        throw std::invalid_argument("--scene does not go with --replay or --scenario");
    }
    // Done after the checks, and only when no scene was named, so the bot starts straight in a
    // round while other runs keep the default scene.
    if (options.bot && !reading.sceneGiven) {
        reading.options.scene = "Game";
    }
    return reading.options;
}

std::string Options::Usage() {
    // The help starts in this column, under itself on the lines that follow.
    constexpr size_t HELP_COLUMN = 20;
    const std::string indent = "  ";
    std::string usage = "usage: tabbyrows [options]\n";
    for (const Option& option : OPTIONS) {
        std::string line = indent + Column(option) + " ";
        // Pads the first column with spaces but does not cut it, as max keeps a longer line whole.
        // "--seed S" takes 11 characters with its indent and the space after it, and gets 9 more;
        // "--screenshot FILE" fills the 20 exactly.
        line.resize(std::max(line.size(), HELP_COLUMN), ' ');
        std::string_view help = option.help;
        // Writes each line that ends in a newline; the last one, or the only one, is written after
        // the loop. Once the first line is out, the left column is blank, so the name shows once.
        // The view moves along the literal without changing the table.
        for (size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
            usage += line + std::string(help.substr(0, end)) + "\n";
            line = std::string(HELP_COLUMN, ' ');
            help.remove_prefix(end + 1);
        }
        usage += line + std::string(help) + "\n";
    }
    return usage;
}

}  // namespace tabby
