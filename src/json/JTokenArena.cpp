#include "json/JTokenArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace tabby {

namespace {

// Chunks grow with the tree, so that a small message takes one small chunk
// and a large configuration a few large ones.
constexpr size_t FIRST_CHUNK = 2048;
constexpr size_t LARGEST_CHUNK = 1024 * 1024;

}  // namespace

JTokenArena* JTokenArena::Create(size_t firstBytes) {
    size_t size = sizeof(Chunk) + sizeof(JTokenArena) + FIRST_CHUNK + firstBytes;
    auto* chunk = static_cast<Chunk*>(std::malloc(size));
    if (chunk == nullptr) {
        throw std::bad_alloc();
    }
    chunk->previous = nullptr;
    chunk->size = size;
    auto* arena = new (chunk + 1) JTokenArena();
    arena->_last = chunk;
    arena->_next = reinterpret_cast<char*>(arena + 1);
    arena->_end = reinterpret_cast<char*>(chunk) + size;
    return arena;
}

void JTokenArena::Destroy() {
    // The first chunk, freed last, holds the arena itself.
    Chunk* chunk = _last;
    this->~JTokenArena();
    while (chunk != nullptr) {
        Chunk* previous = chunk->previous;
        std::free(chunk);
        chunk = previous;
    }
}

void* JTokenArena::AllocateInNewChunk(size_t bytes, size_t alignment) {
    size_t size = std::min(_last->size * 2, LARGEST_CHUNK);
    size = std::max(size, sizeof(Chunk) + bytes + alignment);
    auto* chunk = static_cast<Chunk*>(std::malloc(size));
    if (chunk == nullptr) {
        throw std::bad_alloc();
    }
    chunk->previous = _last;
    chunk->size = size;
    _last = chunk;
    _next = reinterpret_cast<char*>(chunk + 1);
    _end = reinterpret_cast<char*>(chunk) + size;
    return Allocate(bytes, alignment);
}

}  // namespace tabby
