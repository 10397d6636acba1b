// An ordered map from a signed 32-bit key to a record the collection owns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace rilo {

template <typename Record>
class RecordCollection {
public:
    using Map = std::map<std::int32_t, std::unique_ptr<Record>>;

    // Takes the record under `key`; returns it, or nullptr (the record discarded) when
    // the key is already present.
    Record* Insert(std::int32_t key, std::unique_ptr<Record> record) {
        auto result = entries_.emplace(key, nullptr);
        if (!result.second) return nullptr;
        result.first->second = std::move(record);
        return result.first->second.get();
    }
    Record* Find(std::int32_t key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : it->second.get();
    }
    // Hands the record back to the caller, who frees it by dropping it.
    std::unique_ptr<Record> Remove(std::int32_t key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        std::unique_ptr<Record> record = std::move(it->second);
        entries_.erase(it);
        return record;
    }
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Walks in ascending key order: `for (auto& [key, record] : collection)`.
    typename Map::const_iterator begin() const { return entries_.begin(); }
    typename Map::const_iterator end() const { return entries_.end(); }

private:
    Map entries_;
};

}  // namespace rilo
