/*
 * Reads the program's own sources as text, picks out the string literals that name sprites,
 * templates, sounds and text keys, and looks each one up in the assets or the registry. Sources
 * strips the comments, Find runs a pattern over what remains, and Paths builds that pattern for
 * one folder. A literal followed by a plus sign is only the start of a name, so it passes if
 * something fitting begins with it. One more test checks the music's length and that its pieces
 * differ.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Paths.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/resources/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Templates.h"
#include "json/JObject.h"
#include "localization/LanguageEnum.h"
#include "ui/audio/AudioManager.h"
#include "ui/scenes/AccountDialogs.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/DemoScene.h"
#include "ui/scenes/DialogShowcase.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// Every resource the code names by a literal path (sprites, sounds, templates)
// and every text key it looks up exists: a typo or a file left behind fails here
// rather than showing nothing on some screen.
class ResourcePathsTest : public ::testing::Test {
protected:
    struct Named {
        std::string path;
        bool prefix;  // the code adds to it ("Sprites/block_" + a size)
        std::string where;
    };

    // The program's sources, comments left out.
    static std::map<std::string, std::string> Sources() {
        std::map<std::string, std::string> sources;
        const std::filesystem::path root = std::filesystem::path(TABBY_TEST_DIR) / "../../src";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources[std::filesystem::relative(entry.path(), root).string()] =
                WithoutComments(text.str());
        }
        return sources;
    }

    // Goes through the code one character at a time and drops what follows // up to the end of the
    // line. It keeps track of whether it is inside a string, so the slashes in "a//b" stay.
    static std::string WithoutComments(const std::string& code) {
        std::string out;
        bool quoted = false;
        for (size_t i = 0; i < code.size(); ++i) {
            char c = code[i];
            if (quoted) {
                out += c;
                // An escaped character is copied together with its backslash, so \" does not end
                // the string.
                if (c == '\\' && i + 1 < code.size()) {
                    out += code[++i];
                } else if (c == '"') {
                    quoted = false;
                }
            } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
                i = code.find('\n', i);
                // Without this break a comment on a last line with no newline would leave i at
                // npos; the loop's ++i would wrap it to 0 and the scan would start over.
                if (i == std::string::npos) {
                    break;
                }
                // The newline is put back so that the code before and after the comment does not
                // run together.
                out += '\n';
            } else {
                // A quote right after an apostrophe is the character literal '"' and opens no
                // string. Taking it for one would turn strings and code around for the rest of the
                // file.
                quoted = c == '"' && (i == 0 || code[i - 1] != '\'');
                out += c;
            }
        }
        return out;
    }

    // The pattern's first group is the name. Its second, if there is one and it matched, is the
    // plus sign behind the literal: "Sprites/block_" + size is found as "Sprites/block_" with
    // prefix set.
    static std::vector<Named> Find(const std::regex& pattern) {
        std::vector<Named> found;
        for (const auto& [file, code] : Sources()) {
            for (auto it = std::sregex_iterator(code.begin(), code.end(), pattern);
                 it != std::sregex_iterator(); ++it) {
                found.push_back({(*it)[1].str(), it->size() > 2 && (*it)[2].matched, file});
            }
        }
        return found;
    }

    static std::vector<Named> Paths(const char* folder) {
        // The whole literal has to fit, so one with a dot or a space in it, such as a file name
        // with its extension, is not picked up.
        return Find(std::regex("\"(" + std::string(folder) + "/[A-Za-z0-9_/]+)\"(\\s*\\+)?"));
    }

    static std::set<std::string> SpriteFiles() {
        std::set<std::string> sprites;
        const std::filesystem::path assets = Paths::AssetsDir();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
            std::string extension = entry.path().extension().string();
            if (extension == ".svg" || extension == ".png") {
                std::filesystem::path relative = std::filesystem::relative(entry.path(), assets);
                // The code names pictures without extension and with forward slashes, so
                // Sprites/heart.svg is kept as "Sprites/heart".
                sprites.insert(relative.replace_extension().generic_string());
            }
        }
        return sprites;
    }

    static void ExpectExists(const Named& named, const std::set<std::string>& existing) {
        // The set is sorted, so lower_bound gives the first name not below the prefix. If any name
        // starts with the prefix, that one does, and a single look is enough. One match passes; it
        // does not show that every name the code may build exists.
        bool found = named.prefix ? existing.lower_bound(named.path) != existing.end() &&
                                        existing.lower_bound(named.path)->starts_with(named.path)
                                  : existing.contains(named.path);
        EXPECT_TRUE(found) << named.where << " names \"" << named.path << "\""
                           << (named.prefix ? " and more" : "") << ", which does not exist";
    }
};

TEST_F(ResourcePathsTest, EverySpriteTheCodeNamesIsAPictureOfTheAssets) {
    const std::set<std::string> sprites = SpriteFiles();
    std::vector<Named> named = Paths("Sprites");
    for (const Named& demo : Paths("Demo")) {
        named.push_back(demo);
    }
    // A floor on the matches: if the pattern or the source folder stopped fitting, the loop would
    // check nothing and still pass. The tests below guard themselves in the same way.
    ASSERT_GT(named.size(), 40u);
    for (const Named& sprite : named) {
        ExpectExists(sprite, sprites);
        if (!sprite.prefix) {
            // A file can be there and still not be readable as a picture. Prefixes are left out,
            // as they are not whole names.
            EXPECT_TRUE(Sprites::Info(sprite.path).has_value()) << sprite.path << " does not load";
        }
    }
}

TEST_F(ResourcePathsTest, EveryTemplateTheCodeNamesIsRegistered) {
    Screen::SetSize(1080, 1920);
    RegisterRoundScene();
    RegisterDialogShowcase();
    RegisterAccountShowcase();
    RegisterDemoScene();
    {
        // Some templates are registered as the screens that use them are built.
        Engine engine;
        HeadlessFrontEnd frontEnd;
        engine.SetFrontEnd(&frontEnd);
        for (const char* scene : {"Game", "Demo", "Popup/GemStore", "Account/Login"}) {
            Scenes::Load(scene);
            HeadlessRunner(engine).RunFor(0.1);
        }
        // frontEnd was declared after engine and is destroyed before it, so the engine has to let
        // go of it first.
        engine.SetFrontEnd(nullptr);
    }
    std::vector<Named> named = Paths("UI");
    for (const Named& fx : Paths("FX")) {
        named.push_back(fx);
    }
    ASSERT_GT(named.size(), 15u);
    for (const Named& path : named) {
        if (path.prefix) {
            // Templates named by a prefix are numbered, and the numbers may start at 1 or at 2.
            EXPECT_TRUE(Templates::Has(path.path + "1") || Templates::Has(path.path + "2"))
                << path.where << " names \"" << path.path << "\" and more, which is not registered";
        } else {
            EXPECT_TRUE(Templates::Has(path.path))
                << path.where << " names \"" << path.path << "\", which is not registered";
        }
    }
}

TEST_F(ResourcePathsTest, EverySoundTheCodePlaysExistsAndNoTwoAreAlike) {
    std::vector<Named> named = Paths("Audio");
    // The round's end is looked up without a folder.
    named.push_back({"gameOver", false, "ui/round/GameController.cpp"});
    ASSERT_GT(named.size(), 15u);
    std::map<std::string, std::string> samples;  // what each sounds like, by path
    for (const Named& sound : named) {
        auto clip = AudioClip::Load(sound.path);
        if (!clip) {
            ADD_FAILURE() << sound.where << " plays \"" << sound.path << "\", which does not exist";
            // Goes on to the next sound, since there is no clip to read and the others still need
            // checking.
            continue;
        }
        // Keyed by path, so a sound played from several places is stored once and not compared
        // with itself.
        samples[sound.path] = clip->asset->Bytes();
    }
    for (auto a = samples.begin(); a != samples.end(); ++a) {
        // Starting after a compares each pair once. Two sounds count as alike only if their files
        // are the same byte for byte.
        for (auto b = std::next(a); b != samples.end(); ++b) {
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " sound the same";
        }
    }
}

TEST_F(ResourcePathsTest, TheMusicIsTwoPiecesOfAMinuteOrMore) {
    Engine engine;
    AudioManager* audio = BuildAudioManager(nullptr);
    ASSERT_GE(audio->MusicList.size(), 2u);
    std::set<std::string> pieces;
    for (const std::string& track : audio->MusicList) {
        auto clip = AudioClip::Load(track);
        ASSERT_TRUE(clip) << track;
        // 16-bit mono at 44.1 kHz after a 44-byte header.
        double seconds = static_cast<double>(clip->asset->Bytes().size() - 44) / (44100 * 2);
        EXPECT_GE(seconds, 60) << track;
        EXPECT_LE(seconds, 180) << track << ": the build writes it, so keep it short";
        // A set keeps equal contents once, so a track listed under two names makes it smaller than
        // the list.
        pieces.insert(clip->asset->Bytes());
    }
    EXPECT_EQ(pieces.size(), audio->MusicList.size()) << "two different pieces";
}

TEST_F(ResourcePathsTest, EveryTextKeyTheCodeLooksUpHasAnEnglishText) {
    std::set<std::string> english;
    for (const char* table : {"KeloText", "ScriptText", "UIPrefabText"}) {
        std::ifstream in(Paths::AssetsDir() / "en" / (std::string(table) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        auto members = JObject::Parse(text.str());
        for (const std::string& key : members->Keys()) {
            // The tables share one set: a key passes whichever of them holds it.
            english.insert(key);
        }
    }
    // The word boundary keeps T and L from matching the end of a longer name, as in EXPECT("...").
    // The spaces allowed after the bracket also catch a key written on the next line.
    std::vector<Named> keys =
        Find(std::regex(R"re(\b(?:ToLocalized|T|L)\(\s*"([A-Za-z0-9_]+)"(\s*\+)?)re"));
    ASSERT_GT(keys.size(), 60u);
    for (const Named& key : keys) {
        auto next = english.lower_bound(key.path);
        bool found = key.prefix ? next != english.end() && next->starts_with(key.path)
                                : english.contains(key.path);
        EXPECT_TRUE(found) << key.where << " looks up \"" << key.path << "\""
                           << (key.prefix ? " and more" : "") << ", which no English text has";
    }
}

}  // namespace
}  // namespace tabby
