#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

// A byte queue of fixed capacity between a port's owner and one of its line threads; every
// operation is guarded, so the two sides may use it at the same time.
class MTdeque {
public:
    explicit MTdeque(int capacity);

    // The byte (0..255), or -1 when the queue is full.
    int Insert(unsigned char byte);
    // Inserts as many of the n bytes as fit; returns that count.
    int Insert(const unsigned char* buffer, int n);
    // The oldest byte (0..255), or -1 when the queue is empty.
    int Extract();
    // Takes up to n of the oldest bytes; returns the count.
    int Extract(unsigned char* buffer, int n);
    // Copies up to n of the oldest bytes without removing them; returns the count.
    int Peek(unsigned char* buffer, int n) const;
    int SpaceUsed() const;
    int SpaceFree() const;
    int Capacity() const { return m_capacity; }
    void Clear();

private:
    const int m_capacity;
    std::deque<unsigned char> m_bytes;
    mutable std::mutex m_mutex;
};
