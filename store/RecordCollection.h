// An ordered map from a signed 32-bit key to a record the collection owns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rilo {

// Kept as one array sorted by key: the month views walk every record for each day they show
// (thousands of reminders, 42 days a paint), which a tree makes a chase from node to node.
// Adding and removing, done by the user one record at a time, move the entries after it.
// Records themselves never move, so pointers to them stay valid until they are removed.
template <typename Record>
class RecordCollection {
public:
    using Entry = std::pair<std::int32_t, std::unique_ptr<Record>>;

    // Takes the record under `key`; returns it, or nullptr (the record discarded) when
    // the key is already present.
    Record* Insert(std::int32_t key, std::unique_ptr<Record> record) {
        // Loads read rows in key order: they append.
        auto it = entries_.empty() || entries_.back().first < key ? entries_.end() : LowerBound(key);
        if (it != entries_.end() && it->first == key) return nullptr;
        return entries_.emplace(it, key, std::move(record))->second.get();
    }
    Record* Find(std::int32_t key) const {
        auto it = LowerBound(key);
        return it != entries_.end() && it->first == key ? it->second.get() : nullptr;
    }
    // Hands the record back to the caller, who frees it by dropping it.
    std::unique_ptr<Record> Remove(std::int32_t key) {
        auto it = LowerBound(key);
        if (it == entries_.end() || it->first != key) return nullptr;
        std::unique_ptr<Record> record = std::move(it->second);
        entries_.erase(it);
        return record;
    }
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Walks in ascending key order: `for (auto& [key, record] : collection)`. A walk must not add
    // or remove records (its place would move); one that changes the collection gathers the keys
    // first.
    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    static bool KeyBelow(const Entry& e, std::int32_t key) { return e.first < key; }
    typename std::vector<Entry>::iterator LowerBound(std::int32_t key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key, KeyBelow);
    }
    typename std::vector<Entry>::const_iterator LowerBound(std::int32_t key) const {
        return std::lower_bound(entries_.begin(), entries_.end(), key, KeyBelow);
    }

    std::vector<Entry> entries_;
};

}  // namespace rilo
