#pragma once

#include "document/StepData.h"
#include "document/StepSeries.h"
#include "framework/core/BlockArena.h"
#include "framework/core/LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// The steps of one run and direction in order, in one block. A return run grows at its head (its
// steps arrive from the far end), an outward run at its tail: both are cheap, as a block with
// free room before its first step and after its last one. The list keeps the series of one data
// type last asked of it until its steps may change (any access that could change them); a copy
// of the list shares it.
class CStepList {
public:
    using value_type = CStepData;
    using iterator = CStepData*;
    using const_iterator = const CStepData*;

    CStepList() = default;
    // An empty list whose steps take their memory from the arena, which must outlive the list; a
    // copy of it takes the usual memory.
    explicit CStepList(fw::BlockArena* arena) : m_store(Allocator(arena)) {}
    // A copy holds the steps only, not the free room.
    CStepList(const CStepList& other) : m_store(other.begin(), other.end()), m_series(other.m_series) {}
    CStepList& operator=(const CStepList& other) {
        if (this != &other) {
            m_store.assign(other.begin(), other.end());
            m_head = 0;
            m_series = other.m_series;
        }
        return *this;
    }
    CStepList(CStepList&& other) noexcept
        : m_store(std::move(other.m_store)), m_head(std::exchange(other.m_head, 0)),
          m_series(std::move(other.m_series)) {}
    CStepList& operator=(CStepList&& other) noexcept {
        m_store = std::move(other.m_store);
        m_head = std::exchange(other.m_head, 0);
        m_series = std::move(other.m_series);
        return *this;
    }

    size_t size() const { return m_store.size() - m_head; }
    bool empty() const { return size() == 0; }
    // A step reached through these may change: the series kept is let go.
    iterator begin() {
        m_series.reset();
        return m_store.data() + m_head;
    }
    iterator end() {
        m_series.reset();
        return m_store.data() + m_store.size();
    }
    const_iterator begin() const { return m_store.data() + m_head; }
    const_iterator end() const { return m_store.data() + m_store.size(); }
    CStepData& operator[](size_t i) { return begin()[i]; }
    const CStepData& operator[](size_t i) const { return begin()[i]; }
    // Each step's nominal position and value of the data type (0..5, as CStepData::GetData), made
    // on the first call for that type; valid until the list changes or is asked for another type.
    const CStepSeries& Series(int type) const;
    const CStepData& front() const { return *begin(); }
    const CStepData& back() const { return end()[-1]; }

    // Room for n more steps at the tail: the steps added up to it stay where they are.
    void reserve(size_t n) { m_store.reserve(m_store.size() + n); }
    // A new step at the tail, as a reader fills them one after the other within the room it
    // reserved: the block ahead is asked for early, as a large document is read faster so.
    CStepData& AppendNew() {
        m_series.reset();
        static const CStepData kNew;
        CStepData& step = m_store.emplace_back(kNew); // a copy is cheaper than zeroing in place
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&step) + 8 * sizeof(CStepData)), 1);
        return step;
    }
    // Steps made at the tail of the data of short forms in an archive (ArchiveReader::ShortForms),
    // within the room reserved; the first of them.
    CStepData* AppendArchived(const fw::ArchiveReader::ShortForms& forms) {
        m_series.reset();
        for (uint32_t i = 0; i < forms.count; ++i) {
            const CStepData& step =
                m_store.emplace_back(forms.head + i * forms.stride, forms.inner + i * forms.stride);
            __builtin_prefetch(
                reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&step) + 8 * sizeof(CStepData)), 1);
        }
        return m_store.data() + (m_store.size() - forms.count);
    }
    void push_back(const CStepData& step) {
        m_series.reset();
        m_store.push_back(step);
    }
    void pop_back() {
        m_series.reset();
        m_store.pop_back();
    }
    void push_front(const CStepData& step);
    // Before step i (size() for the tail).
    void insert(size_t i, const CStepData& step);
    void clear() {
        m_series.reset();
        m_store.clear();
        m_head = 0;
    }
    void swap(CStepList& other) noexcept {
        m_store.swap(other.m_store);
        std::swap(m_head, other.m_head);
        m_series.swap(other.m_series);
    }

private:
    // The block holds steps exactly, never a derived class: each is ended without a virtual call,
    // so letting go of a large document does not walk every step. A long run's block is taken as
    // a large block, or from the arena the list was made with; a list that takes another's steps
    // by a move or a swap takes its arena too.
    struct Allocator : fw::BlockAllocator<CStepData> {
        template <class U> struct rebind {
            using other = std::conditional_t<std::is_same_v<U, CStepData>, Allocator, fw::BlockAllocator<U>>;
        };
        using propagate_on_container_move_assignment = std::true_type;
        using propagate_on_container_swap = std::true_type;
        using is_always_equal = std::false_type;
        Allocator() = default;
        explicit Allocator(fw::BlockArena* from) noexcept : arena(from) {}
        template <class U> Allocator(const fw::BlockAllocator<U>&) noexcept {}
        // A copy of a list takes the usual memory.
        Allocator select_on_container_copy_construction() const { return Allocator(); }
        CStepData* allocate(size_t n) {
            if (!arena)
                return fw::BlockAllocator<CStepData>::allocate(n);
            if (n > size_t(-1) / sizeof(CStepData))
                throw std::bad_array_new_length();
            return static_cast<CStepData*>(arena->Allocate(n * sizeof(CStepData)));
        }
        void deallocate(CStepData* p, size_t n) noexcept {
            if (arena)
                arena->Free(p, n * sizeof(CStepData));
            else
                fw::BlockAllocator<CStepData>::deallocate(p, n);
        }
        template <class U> void destroy(U* p) noexcept { p->U::~U(); }
        bool operator==(const Allocator& other) const noexcept { return arena == other.arena; }
        fw::BlockArena* arena = nullptr;
    };
    std::vector<CStepData, Allocator> m_store; // free room, then the steps
    size_t m_head = 0;                         // the first step's place in m_store
    // Never changed once made, so copies of the list share it.
    mutable std::shared_ptr<const CStepSeries> m_series;
};
