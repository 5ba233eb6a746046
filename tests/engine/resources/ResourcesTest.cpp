/*
 * Loads assets by a path without extension together with a type, and checks which file answers.
 * Before each test the fixture writes a small tree of real files and points TABBY_ASSETS_DIR at
 * it, so lookups go through the disk. Templates are the exception: they come from factories
 * registered in code and need a running engine to build nodes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Templates.h"

namespace tabby {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // Several files share a stem on purpose, such as cat.svg with cat.png and game.json with
    // game.txt, so that a load has to choose between them. README has no extension and must not
    // count as a sprite.
    void SetUp() override {
        _assets = Paths::DataDir() / "assets";
        Write("Config/game.json", "{\"json\":1}");
        Write("Config/game.txt", "text");
        Write("notes.txt", "plain notes");
        Write("UI/cat.svg", "<svg/>");
        Write("UI/cat.png", "png bytes");
        Write("UI/dog.png", "dog png");
        Write("Atlas/Blocks/a.svg", "<svg id='a'/>");
        Write("Atlas/Blocks/a.png", "a png");
        Write("Atlas/Blocks/b.png", "b png");
        Write("Atlas/Blocks/README", "not a sprite");
        Write("Audio/comboMerge.wav", "RIFF....WAVE");
        setenv("TABBY_ASSETS_DIR", _assets.c_str(), 1);
    }
    void TearDown() override { unsetenv("TABBY_ASSETS_DIR"); }

    // Creates the parent folders first, since ofstream makes none. The temporary stream closes at
    // the end of its statement, so the bytes are on disk before the next load; writing to an
    // existing file replaces its content.
    void Write(const std::string& file, const std::string& bytes) {
        std::filesystem::create_directories((_assets / file).parent_path());
        std::ofstream(_assets / file, std::ios::binary) << bytes;
    }

    std::filesystem::path _assets;
};

TEST_F(ResourcesTest, FindsFilesByPathWithoutExtensionAndByType) {
    // Both game.json and game.txt match this path, and the JSON file wins.
    auto text =
        std::dynamic_pointer_cast<const TextAsset>(Resources::Load("Config/game", AssetType::Text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "{\"json\":1}");
    EXPECT_EQ(text->Name(), "game");

    auto notes =
        std::dynamic_pointer_cast<const TextAsset>(Resources::Load("notes", AssetType::Text));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Text(), "plain notes");

    // The SVG is preferred when a PNG of the same stem lies beside it; dog, which has a PNG alone,
    // falls back to that.
    auto cat =
        std::dynamic_pointer_cast<const SpriteAsset>(Resources::Load("UI/cat", AssetType::Sprite));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->GetFormat(), SpriteAsset::Format::Svg);
    auto dog =
        std::dynamic_pointer_cast<const SpriteAsset>(Resources::Load("UI/dog", AssetType::Sprite));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetFormat(), SpriteAsset::Format::Png);
    EXPECT_EQ(dog->Bytes(), "dog png");

    auto clip = std::dynamic_pointer_cast<const AudioClipAsset>(
        Resources::Load("Audio/comboMerge", AssetType::AudioClip));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Bytes(), "RIFF....WAVE");
}

TEST_F(ResourcesTest, AnAtlasIsAFolderOfSprites) {
    auto atlas = std::dynamic_pointer_cast<const SpriteAtlasAsset>(
        Resources::Load("Atlas/Blocks", AssetType::SpriteAtlas));
    ASSERT_NE(atlas, nullptr);
    // Four files give two sprites: a.svg and a.png merge into the one named a, b.png is the other,
    // and README is skipped.
    ASSERT_EQ(atlas->Sprites().size(), 2u);
    EXPECT_EQ(atlas->GetSprite("a")->GetFormat(), SpriteAsset::Format::Svg);
    EXPECT_EQ(atlas->GetSprite("b")->Bytes(), "b png");
    EXPECT_EQ(atlas->GetSprite("README"), nullptr);
}

TEST_F(ResourcesTest, EachBuiltInFileIsReadOnce) {
    auto first = Resources::Load("notes", AssetType::Text);
    ASSERT_NE(first, nullptr);
    // The file changes after the first load, so a second read would show the new text; getting the
    // same pointer and the old text proves the asset was kept.
    Write("notes.txt", "changed on disk");
    auto again =
        std::dynamic_pointer_cast<const TextAsset>(Resources::Load("notes", AssetType::Text));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Text(), "plain notes");
    // The same path of another type is another asset.
    EXPECT_EQ(Resources::Load("notes", AssetType::Sprite), nullptr);
}

TEST_F(ResourcesTest, MissingResourcesAndWrongTypesAreNone) {
    // Each path fails for its own reason: no such file, a file of another type, a folder holding
    // no sprites, or a template nobody registered.
    const std::pair<const char*, AssetType> cases[] = {
        {"Config/absent", AssetType::Text}, {"Audio/comboMerge", AssetType::Text},
        {"notes", AssetType::Sprite},       {"Config", AssetType::SpriteAtlas},
        {"UI/cat", AssetType::AudioClip},   {"FX/Unregistered", AssetType::Template},
    };
    for (const auto& [path, type] : cases) {
        EXPECT_EQ(Resources::Load(path, type), nullptr) << path;
    }
}

TEST_F(ResourcesTest, TemplatesAreTheRegisteredFactories) {
    // The engine has to exist before the template is built, because the nodes are made in it.
    Engine engine;
    // The factory accepts a null parent and then makes a root; this test takes the other branch
    // and gets a child of Board.
    Templates::Register("FX/GemBlock3", [](Node* parent) {
        return parent != nullptr ? parent->AddChild("GemBlock3")
                                 : Engine::Current().CreateRoot("GemBlock3");
    });
    auto found = std::dynamic_pointer_cast<const TemplateAsset>(
        Resources::Load("FX/GemBlock3", AssetType::Template));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), "GemBlock3");
    Node* parent = engine.CreateRoot("Board");
    Node* built = found->Instantiate(parent);
    EXPECT_EQ(built->Parent(), parent);
    EXPECT_EQ(built->Name(), "GemBlock3");
}

}  // namespace
}  // namespace tabby
