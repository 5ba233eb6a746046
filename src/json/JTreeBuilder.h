#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JToken.h"

namespace tabby {

class JDocument;
class Lexer;

// Builds the tree of the first top-level value of a text: a document of its
// values (JDocument) and the root's token viewing it. It works without
// recursion, so that deeply nested text cannot exhaust the stack, and takes
// the lexer's tokens directly instead of going through JsonReader, which
// spends most of a parse on its general grammar machinery, but it accepts the
// same texts and fails with the same errors at the same points: like the
// reader it looks one token past what it has taken. Repeated keys are found in
// time linear in the size of the object, whatever the keys.
class JTreeBuilder {
public:
    // The tree of the first value of the text, or null when it holds no token.
    static JTokenPtr Parse(std::string_view text);

private:
    // The keys of an object seen so far, by text, once the object is too large
    // to compare a new key with each of them.
    class KeySet {
    public:
        static constexpr uint32_t NONE = UINT32_MAX;
        void Clear();
        // The key with that text, else NONE.
        uint32_t Find(std::string_view text, const JDocument& document) const;
        void Add(uint32_t key, std::string_view text);

    private:
        void Grow();
        // Low half of the hash, key + 1 (0 is empty): small, so that a set of
        // a million keys stays mostly in the cache.
        std::vector<std::pair<uint32_t, uint32_t>> _slots;
        size_t _size = 0;
    };

    // A collection being read. A level of nesting keeps the keys of the last
    // object read there, so that the objects of an array, which mostly have
    // the same keys in the same order, share them.
    struct Level {
        size_t header = 0;
        bool object = false;
        uint64_t count = 0;
        // Whether the object repeats a key, or a collection in it does.
        bool marked = false;
        bool repeats = false;
        // The keys of the object being read and beyond its count the rest of
        // those of the last one, by place.
        std::vector<uint32_t> keys;
        // How many of the first keys are known to differ from one another, and
        // whether the object being read has taken every key from them so far:
        // then its keys need no check for repeats.
        size_t distinctKeys = 0;
        bool keysReused = true;
        // A bit for each key of the object being read (KeyBit): a key whose
        // bit is not set yet repeats none of them.
        uint64_t keyBits = 0;
        KeySet seen;
        size_t seenCount = 0;
    };

    static void Enter(Level& level, JDocument& document, bool object);
    static void Close(Level& level, JDocument& document);
    // Adds the key word of the next member of the object.
    static void AddKey(Level& level, JDocument& document, std::string_view text);
    // An earlier key of the object with that text, or KeySet::NONE.
    static uint32_t Repeated(Level& level, const JDocument& document, std::string_view text);
    static uint64_t KeyBit(std::string_view text);
    static void AddNumber(Lexer& lexer, JDocument& document);
    // A number that takes the general conversion.
    static void AddConvertedNumber(Lexer& lexer, JDocument& document);
};

}  // namespace tabby
