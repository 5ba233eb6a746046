/*
 * Turns a recorded game into JSON text and back, and moves that text to and from files. Save
 * writes what ToJsonText makes; Load hands the file's text to FromJsonText along with its name,
 * which then stands in the error messages. Reading is strict: unknown members, values out of range
 * and events out of order end in an exception, and the replay relies on that order.
 */
#include "app/InputRecording.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/JsonFields.h"
#include "engine/base/AtomicFile.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

namespace {

// FromJsonText compares with the same words, so a change here needs the same change there.
const char* TypeName(InputRecording::Type type) {
    switch (type) {
        case InputRecording::Type::Down:
            return "down";
        case InputRecording::Type::Move:
            return "move";
        case InputRecording::Type::Up:
            return "up";
    }
    return "";
}

}  // namespace

// Compact, with one event per line, so that a recording reads and compares
// well in a text editor.
std::string InputRecording::ToJsonText() const {
    auto head = std::make_shared<JObject>();
    head->Set("seed", std::to_string(seed));
    head->Set("scene", scene);
    auto screen = std::make_shared<JArray>();
    screen->Add(screenWidth);
    screen->Add(screenHeight);
    head->Set("screen", screen);
    head->Set("frameTime", static_cast<double>(frameTime));
    head->Set("frames", static_cast<std::int64_t>(frames));
    std::string text = head->ToString();
    // Takes off the closing brace so that the events can follow as one more member: {"frames":9}
    // goes on as {"frames":9,"events":[ and the last line of the text closes both. This relies on
    // the brace being the last character.
    text.pop_back();
    text += ",\"events\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        auto item = std::make_shared<JObject>();
        item->Set("frame", static_cast<std::int64_t>(event.frame));
        item->Set("type", TypeName(event.type));
        item->Set("x", static_cast<double>(event.point.x));
        item->Set("y", static_cast<double>(event.point.y));
        // The separator goes before each event, so no comma is left after the last one.
        text += (i == 0 ? "\n" : ",\n") + item->ToString();
    }
    text += "\n]}";
    return text;
}

InputRecording InputRecording::FromJsonText(const std::string& text, const std::string& source) {
    JsonFields top = JsonFields::Parse(text, source);
    top.AllowOnly({"seed", "scene", "screen", "frameTime", "frames", "events"});
    InputRecording recording;
    std::string seed = top.Text("seed");
    auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), recording.seed);
    // The parse must use up the whole text: "42x" stops at the x and is refused, as are "-1" and a
    // number that does not fit in 64 bits.
    if (error != std::errc() || end != seed.data() + seed.size() || seed.empty()) {
        top.Fail("seed", "a whole number written as text");
    }
    recording.scene = top.Text("scene");
    auto screen = top.Array("screen");
    // The count is tested first, so elements 0 and 1 are looked at only when the array has exactly
    // two.
    if (screen->Count() != 2 || !screen->At(0)->IsNumber() || !screen->At(1)->IsNumber() ||
        screen->At(0)->AsInt() < 1 || screen->At(1)->AsInt() < 1) {
        top.Fail("screen", "[width, height] in pixels");
    }
    recording.screenWidth = screen->At(0)->AsInt();
    recording.screenHeight = screen->At(1)->AsInt();
    double frameTime = top.Number("frameTime");
    // Written as a negated range so that NaN, which fails every such comparison, would be refused
    // too.
    if (!(frameTime > 0 && frameTime <= 1)) {
        top.Fail("frameTime", "seconds, more than 0 and at most 1");
    }
    recording.frameTime = static_cast<float>(frameTime);
    recording.frames =
        static_cast<std::uint64_t>(top.Whole("frames", 0, static_cast<std::int64_t>(MAX_FRAMES)));
    int count = top.Array("events")->Count();
    std::uint64_t last = 0;
    for (int i = 0; i < count; ++i) {
        JsonFields item = top.Element("events", i);
        item.AllowOnly({"frame", "type", "x", "y"});
        Event event;
        // The lower bound is the frame of the event before, so frames may repeat but not go back:
        // after 12, another 12 passes and 11 fails.
        event.frame = static_cast<std::uint64_t>(item.Whole(
            "frame", static_cast<std::int64_t>(last), static_cast<std::int64_t>(recording.frames)));
        last = event.frame;
        std::string type = item.Text("type");
        if (type == "down") {
            event.type = Type::Down;
        } else if (type == "move") {
            event.type = Type::Move;
        } else if (type == "up") {
            event.type = Type::Up;
        } else {
            item.Fail("type", "\"down\", \"move\" or \"up\"");
        }
        event.point = {static_cast<float>(item.Number("x")), static_cast<float>(item.Number("y"))};
        recording.events.push_back(event);
    }
    return recording;
}

void InputRecording::Save(const std::filesystem::path& file) const {
    if (!AtomicFile::Write(file, ToJsonText() + '\n')) {
        throw std::runtime_error(file.string() + ": cannot write the recording");
    }
}

InputRecording InputRecording::Load(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends in text mode.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot read the recording");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJsonText(text.str(), file.string());
}

}  // namespace tabby
