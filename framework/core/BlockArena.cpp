#include "framework/core/BlockArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace fw {

namespace {

constexpr size_t kLargePage = size_t(2) << 20;
// A piece holds a document of common size whole; a larger list gets a piece of its own size. With
// its alignment a piece stays below the largest block the heap can be told to keep (HeapSettings).
constexpr size_t kPieceBytes = size_t(16) << 20;
constexpr size_t kAlignment = 64;

} // namespace

BlockArena::~BlockArena() {
    for (const Piece& piece : m_pieces)
        std::free(piece.taken);
}

size_t BlockArena::Rounded(size_t bytes) {
    return (std::max<size_t>(bytes, 1) + kAlignment - 1) / kAlignment * kAlignment;
}

void* BlockArena::Allocate(size_t bytes) {
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    const size_t size = Rounded(bytes);
    if (auto returned = m_returned.find(size); returned != m_returned.end()) {
        void* block = returned->second;
        m_returned.erase(returned);
        ++m_blocks;
        return block;
    }
    // Cut from the present piece, or from the next one that has room; the pieces are used in turn
    // so that a document read again lies where the one before it lay.
    while (m_current < m_pieces.size() && m_pieces[m_current].size - m_pieces[m_current].used < size)
        ++m_current;
    if (m_current == m_pieces.size()) {
        Piece piece;
        piece.size = std::max(kPieceBytes, (size + kLargePage - 1) / kLargePage * kLargePage);
        // From the heap, which a program that keeps its freed memory (HeapSettings) hands to the
        // next document without fresh pages; one large page more than asked for, so the piece can
        // start on a large page's boundary.
        m_pieces.reserve(m_pieces.size() + 1);
        void* taken = std::malloc(piece.size + kLargePage);
        if (!taken)
            throw std::bad_alloc();
        char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(taken) + kLargePage - 1) &
                                                ~uintptr_t(kLargePage - 1));
        // Only a hint: without large pages the piece works all the same.
        madvise(aligned, piece.size, MADV_HUGEPAGE);
        piece.taken = taken;
        piece.base = aligned;
        m_pieces.push_back(piece);
    }
    Piece& piece = m_pieces[m_current];
    void* block = piece.base + piece.used;
    piece.used += size;
    ++m_blocks;
    return block;
}

void BlockArena::Free(void* block, size_t bytes) noexcept {
    if (m_blocks == 0)
        return;
    // Once every block is back the pieces are cut afresh from their starts.
    if (--m_blocks == 0) {
        m_returned.clear();
        for (Piece& piece : m_pieces)
            piece.used = 0;
        m_current = 0;
        return;
    }
    try {
        m_returned.emplace(Rounded(bytes), block);
    } catch (...) {
        // Without room to note it the block waits for the others.
    }
}

size_t BlockArena::Reserved() const {
    size_t total = 0;
    for (const Piece& piece : m_pieces)
        total += piece.size;
    return total;
}

} // namespace fw
