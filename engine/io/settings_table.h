// The settings store's memory copy: a table from string keys to values, looked up by
// string_view without allocating, with open addressing over a power-of-two slot array so that a
// hit or a miss costs one hash and, almost always, one key comparison. Keys are only ever added
// or overwritten, never removed, as the store never deletes keys; a value pointer stays valid
// until the next insert or overwrite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

template <typename Value>
class SettingsTable {
public:
    const Value* find(std::string_view key) const {
        if (m_slots.empty()) return nullptr;
        const std::size_t hash = hash_key(key);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0) return nullptr;
            const Entry& entry = m_entries[slot - 1];
            if (entry.hash == hash && entry.key == key) return &entry.value;
        }
    }

    void assign(std::string_view key, Value value) {
        if (Value* existing = const_cast<Value*>(find(key))) {
            *existing = std::move(value);
            return;
        }
        // Keep at most half the slots filled, so probe runs stay short.
        if ((m_entries.size() + 1) * 2 > m_slots.size()) grow();
        const std::size_t hash = hash_key(key);
        m_entries.push_back(Entry{std::string(key), hash, std::move(value)});
        place(m_entries.size() - 1);
    }

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string key;
        std::size_t hash;
        Value value;
    };

    static std::size_t hash_key(std::string_view key) { return std::hash<std::string_view>{}(key); }
    std::size_t mask() const { return m_slots.size() - 1; }

    void place(std::size_t index) {
        std::size_t i = m_entries[index].hash & mask();
        while (m_slots[i] != 0) i = (i + 1) & mask();
        m_slots[i] = static_cast<std::uint32_t>(index + 1);
    }

    void grow() {
        m_slots.assign(m_slots.empty() ? 64 : m_slots.size() * 2, 0);
        for (std::size_t index = 0; index < m_entries.size(); ++index) place(index);
    }

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots;  // entry index + 1; 0 marks an empty slot
};

}  // namespace engine
