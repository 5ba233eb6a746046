/*
 * Turns the command line into an Options value, or throws std::invalid_argument with a message
 * meant for the user. Parse goes through the arguments once, left to right, letting helpers check
 * numbers and languages. Only after that does it test which options go together, so their order on
 * the command line does not matter. Usage holds the help text, which is kept in step with Parse by
 * hand.
 */
#include "app/Options.h"

#include <charconv>
#include <stdexcept>

namespace tabby {

namespace {

// Small enough that Parse can narrow an accepted count to int without loss.
constexpr std::uint64_t MAX_ROUNDS = 1000000;

// The whole text must be digits that fit in 64 bits. For "12x" the parser reads 12 and stops at
// the x, short of the end, so the text is refused; a sign, a leading space and an empty text are
// refused as well.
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
    // A name can parse and still give the enum's `unkonwn` value, which is no language to play in,
    // so it is refused like an unparsed one.
    if (!language || *language == LanguageEnum::unkonwn) {
        throw std::invalid_argument("--lang needs one of " + KnownLanguageNames() + ", not '" +
                                    text + "'");
    }
    return *language;
}

}  // namespace

Options Options::Parse(const std::vector<std::string>& args) {
    Options options;
    // rounds and scene have defaults, so their values cannot tell whether the user gave them.
    // These flags can, and the checks after the loop need to know.
    bool roundsGiven = false;
    bool sceneGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop does
        // not read it as an option. For "--seed 42 --fast", `i` goes from 0 to 1 here and the loop
        // goes on at 2. Each call uses up one argument, so a branch may call it once only. `arg`
        // still refers to the option afterwards, which keeps error messages right.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--version") {
            options.version = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            options.frames = Count(arg, value());
        } else if (arg == "--seed") {
            options.seed = Count(arg, value());
        } else if (arg == "--data-dir") {
            // An empty folder name would put the player's data in the current directory.
            if (value().empty()) {
                throw std::invalid_argument("--data-dir needs a folder, not an empty name");
            }
            // The call above has already moved `i` to the folder; calling value() again would take
            // the argument after it.
            options.dataDir = args[i];
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--scene") {
            options.scene = value();
            sceneGiven = true;
        } else if (arg == "--lang") {
            options.language = Language(value());
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--rounds") {
            std::uint64_t rounds = Count(arg, value());
            // Checked while still 64 bits wide: 4294967297 would otherwise typically turn into 1
            // when narrowed to int.
            if (rounds < 1 || rounds > MAX_ROUNDS) {
                throw std::invalid_argument("--rounds needs a number from 1 to " +
                                            std::to_string(MAX_ROUNDS));
            }
            options.rounds = static_cast<int>(rounds);
            roundsGiven = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--record") {
            options.record = value();
        } else if (arg == "--replay") {
            options.replay = value();
        } else if (arg == "--scenario") {
            options.scenario = value();
        } else {
            // Also reached by a stray word without dashes, as there are no positional arguments.
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    // Counts the tools asked for: --bot with --replay makes 2 and is refused, while 0 means an
    // ordinary run.
    int tools = (options.bot ? 1 : 0) + (options.replay ? 1 : 0) + (options.scenario ? 1 : 0);
    if (tools > 1) {
        throw std::invalid_argument("--bot, --replay and --scenario cannot be combined");
    }
    // When both were given without --bot, the message names --rounds.
    if ((roundsGiven || options.record) && !options.bot) {
        throw std::invalid_argument(std::string(roundsGiven ? "--rounds" : "--record") +
                                    " needs --bot");
    }
    // A scenario does not accept --fast; only the two runs that can be paced at real time do.
    if (options.fast && !options.bot && !options.replay) {
        throw std::invalid_argument("--fast needs --bot or --replay");
    }
    // Uses sceneGiven because `scene` is never empty, so even an explicit "--scene Menu" is
    // refused with a tool.
    if (tools > 0 && (options.screenshot || options.frames || sceneGiven)) {
        throw std::invalid_argument(
            "--screenshot, --frames and --scene do not go with --bot, --replay or --scenario");
    }
    return options;
}

// The defaults named here, such as Menu and 1 round, repeat the initial values in Options and must
// change with them. The 60 frames for a screenshot are not filled in by Parse, which leaves
// `frames` unset when the option is absent.
const char* Options::Usage() {
    return "usage: tabbyrows [options]\n"
           "  --headless        run without a window or sound\n"
           "  --frames N        stop after N frames\n"
           "  --seed S          seed the random generator (repeatable runs)\n"
           "  --data-dir DIR    keep the profile, saved round and logs in DIR\n"
           "  --screenshot FILE draw the frames offscreen (no display needed) and write\n"
           "                    the last one to FILE as PNG; --frames N sets how many (60)\n"
           "  --scene NAME      start in scene NAME: Menu (default, the home board), Game\n"
           "                    (straight in a round), Tutorial (the first round), Demo,\n"
           "                    or one dialog alone: Popup/Comment, Popup/Lock,\n"
           "                    Popup/Tutorial, Popup/Setting, Popup/Pause, Popup/Relive,\n"
           "                    Popup/ReliveForGems, Popup/Reward, Popup/GemStore, Screen/End,\n"
           "                    UI/KeloAdDialog, Account/Login, Account/Register,\n"
           "                    Account/FindPassword, Account/BindCard, Account/About,\n"
           "                    Account/QRCode\n"
           "  --lang L          play in language L as if the player had chosen it: zh, zht,\n"
           "                    en, fr, vi, jp, kr, de, ru, pt, es, it, nl or th\n"
           "  --bot             let the bot play whole rounds headless; one JSON line per\n"
           "                    round, then a summary line\n"
           "  --rounds N        how many rounds the bot plays (1)\n"
           "  --fast            step frames at once instead of at real time (--bot, --replay)\n"
           "  --record FILE     save the bot's every pointer event and the seed to FILE\n"
           "  --replay FILE     play a recorded game again, headless, with the same output\n"
           "  --scenario FILE   lay out the board FILE describes, make its moves and tool\n"
           "                    uses, and print the board, score, combos, rows raised,\n"
           "                    sounds and tools after each\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

}  // namespace tabby
