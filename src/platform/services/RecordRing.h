#pragma once
// RecordRing: the newest records an embedded client keeps for tests and debug views. It holds at most
// its capacity, dropping the oldest, so a client that records every call never grows with the length
// of a session; Total() still counts every record since the last Clear.

#include <cstddef>
#include <deque>
#include <vector>

namespace hole {

template <class T>
class RecordRing {
public:
    explicit RecordRing(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    void Push(T record) {
        records_.push_back(std::move(record));
        if (records_.size() > capacity_) records_.pop_front();
        ++total_;
    }
    void Clear() {
        records_.clear();
        total_ = 0;
    }

    // The records kept, oldest first.
    std::vector<T> Records() const { return {records_.begin(), records_.end()}; }
    const T& operator[](std::size_t index) const { return records_[index]; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    std::size_t size() const { return records_.size(); }
    std::size_t capacity() const { return capacity_; }
    // Every record pushed since the last Clear, the dropped ones included.
    std::size_t Total() const { return total_; }

private:
    std::size_t capacity_;
    std::deque<T> records_;
    std::size_t total_ = 0;
};

}  // namespace hole
