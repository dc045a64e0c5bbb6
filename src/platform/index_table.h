// A scratch hash table of indices. The keys stay in the caller's records, so the table is small enough for the cache.
#pragma once

#include "platform/lists.h"

namespace Veltrane::VELTRANE_BUILD {

/// Open addressing, at most half full. `holdsKey(index)` tells whether that record has the key being looked for.
class IndexTable {
public:
    static constexpr int32_t Absent = -1;

    /// The table grows if it gets more keys than expected.
    explicit IndexTable(int64_t expectedKeys) { Resize(std::bit_ceil<uint64_t>(2 * expectedKeys + 2)); }

    void Prefetch(uint32_t hash) const { __builtin_prefetch(&slots[hash & (size - 1)]); }

    template <class Predicate>
    int32_t Find(uint32_t hash, Predicate holdsKey) const {
        return Probe(hash, holdsKey).Index;
    }

    /// Adds the index unless the key is there already. Answers the index that the key has afterwards.
    template <class Predicate>
    int32_t TryAdd(uint32_t hash, int32_t index, Predicate holdsKey) {
        Slot& slot = Probe(hash, holdsKey);
        if (slot.Index != Absent) return slot.Index;
        slot = {hash, index};
        if (2 * ++count > size) Resize(2 * size);
        return index;
    }

private:
    struct Slot {
        uint32_t Hash;
        int32_t Index;
    };

    /// The key's slot, or the empty one where it belongs.
    template <class Predicate>
    Slot& Probe(uint32_t hash, Predicate holdsKey) const {
        for (uint64_t position = hash;; ++position) {
            Slot& slot = slots[position & (size - 1)];
            if (slot.Index == Absent || (slot.Hash == hash && holdsKey(slot.Index))) return slot;
        }
    }

    void Resize(uint64_t newSize) {
        const Slot *begin = slots, *end = slots + size;
        slots = Scratch<Slot>(static_cast<int64_t>(newSize));
        size = newSize;
        std::fill_n(slots, size, Slot{UINT32_MAX, Absent});
        for (const Slot* slot = begin; slot != end; ++slot) {
            if (slot->Index != Absent) Probe(slot->Hash, [](int32_t) { return false; }) = *slot;
        }
    }

    Slot* slots = nullptr;
    uint64_t size = 0, count = 0;
};

}  // namespace Veltrane::VELTRANE_BUILD
