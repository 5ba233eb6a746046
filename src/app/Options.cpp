#include "app/Options.h"

#include <charconv>
#include <stdexcept>

namespace tabby {

namespace {

std::uint64_t Count(const std::string& option, const std::string& text) {
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
    }
    return value;
}

}  // namespace

Options Options::Parse(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            options.dataDir = value();
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--scene") {
            options.scene = value();
        } else if (arg == "--lang") {
            options.language = value();
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    return options;
}

const char* Options::Usage() {
    return "usage: tabbyrows [options]\n"
           "  --headless        run without a window or sound\n"
           "  --frames N        stop after N frames\n"
           "  --seed S          seed the random generator (repeatable runs)\n"
           "  --data-dir DIR    keep the profile, saved round and logs in DIR\n"
           "  --screenshot FILE draw the frames offscreen (no display needed) and write\n"
           "                    the last one to FILE as PNG; --frames N sets how many (60)\n"
           "  --scene NAME      start in scene NAME: Game (default) or Demo\n"
           "  --lang L          show texts in language L (en, zh-cn, zh-tw, ja, ko, th, ru, ...)\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

}  // namespace tabby
