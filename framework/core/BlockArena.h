#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace fw {

// Memory for the long lists of one owner (the step lists of a document), taken from the heap in
// large pieces that the system may back with large pages. Fresh memory costs a page fault for every page
// touched, and on some systems each costs more than reading the page: a document read into an
// arena takes its memory in a few large pieces, and once the owner has let go of all its lists
// (the document emptied before the next is read) the arena hands the same memory out again. A
// block given back before then goes to the next block of its size.
// Not for use from more than one thread at a time.
class BlockArena {
public:
    BlockArena() = default;
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // bytes of memory aligned for any type; throws std::bad_alloc.
    void* Allocate(size_t bytes);
    // Gives back what Allocate gave for the same size.
    void Free(void* block, size_t bytes) noexcept;

    // Blocks handed out and not yet given back, and the memory the arena holds.
    size_t Blocks() const { return m_blocks; }
    size_t Reserved() const;

private:
    struct Piece {
        void* taken = nullptr; // what the heap gave
        char* base = nullptr;  // its first large page
        size_t size = 0;
        size_t used = 0;
    };
    static size_t Rounded(size_t bytes);

    std::vector<Piece> m_pieces;
    size_t m_current = 0; // the piece blocks are cut from
    size_t m_blocks = 0;
    std::unordered_multimap<size_t, void*> m_returned; // by their rounded size
};

} // namespace fw
