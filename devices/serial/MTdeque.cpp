/*
 * Wraps a std::deque under one mutex per call and caps it at a fixed size. Single-byte calls
 * signal full or empty with -1, while buffer calls move as many bytes as they can and return the
 * count.
 */
#include "devices/serial/MTdeque.h"

#include <algorithm>

// A negative capacity becomes 0, giving a queue that refuses every insert.
MTdeque::MTdeque(int capacity) : m_capacity(std::max(capacity, 0)) {}

int MTdeque::Insert(unsigned char byte) {
    std::lock_guard lock(m_mutex);
    if (int(m_bytes.size()) >= m_capacity)
        return -1;
    m_bytes.push_back(byte);
    return byte;
}

int MTdeque::Insert(const unsigned char* buffer, int n) {
    std::lock_guard lock(m_mutex);
    // The room left, cut to n: capacity 10 with 7 used and n 5 stores 3; a negative n stores none.
    const int count = std::clamp(m_capacity - int(m_bytes.size()), 0, std::max(n, 0));
    m_bytes.insert(m_bytes.end(), buffer, buffer + count);
    return count;
}

int MTdeque::Extract() {
    std::lock_guard lock(m_mutex);
    if (m_bytes.empty())
        return -1;
    const unsigned char byte = m_bytes.front();
    m_bytes.pop_front();
    return byte;
}

int MTdeque::Extract(unsigned char* buffer, int n) {
    std::lock_guard lock(m_mutex);
    const int count = std::min(int(m_bytes.size()), std::max(n, 0));
    std::copy_n(m_bytes.begin(), count, buffer);
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + count);
    return count;
}

int MTdeque::Peek(unsigned char* buffer, int n) const {
    std::lock_guard lock(m_mutex);
    const int count = std::min(int(m_bytes.size()), std::max(n, 0));
    std::copy_n(m_bytes.begin(), count, buffer);
    return count;
}

int MTdeque::SpaceUsed() const {
    std::lock_guard lock(m_mutex);
    return int(m_bytes.size());
}

int MTdeque::SpaceFree() const {
    std::lock_guard lock(m_mutex);
    return std::max(m_capacity - int(m_bytes.size()), 0);
}

void MTdeque::Clear() {
    std::lock_guard lock(m_mutex);
    m_bytes.clear();
}
