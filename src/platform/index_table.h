// A scratch hash table of indices. The keys stay in the caller's records, so the table is small enough for the cache.
#pragma once

#include "platform/lists.h"

namespace Veltrane::VELTRANE_BUILD {

/// Open addressing, at most half full. `holdsKey(index)` tells whether that record has the key being looked for.
class IndexTable {
public:
    static constexpr int32_t Absent = -1;

    /// The table does not grow.
    explicit IndexTable(int32_t mostKeys) : size(std::bit_ceil(2 * uint64_t(mostKeys))), slots(Scratch<Slot>(size)) {
        std::fill_n(slots, size, Slot{UINT32_MAX, Absent});
    }

    void Prefetch(uint32_t hash) const { __builtin_prefetch(&slots[hash & (size - 1)]); }

    template <class Predicate>
    int32_t Find(uint32_t hash, Predicate holdsKey) const {
        return Probe(hash, holdsKey).Index;
    }

    /// Adds the index unless the key is there already. Answers the index that the key has afterwards.
    template <class Predicate>
    int32_t TryAdd(uint32_t hash, int32_t index, Predicate holdsKey) {
        Slot& slot = Probe(hash, holdsKey);
        if (slot.Index == Absent) slot = {hash, index};
        return slot.Index;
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

    uint64_t size;
    Slot* slots;
};

}  // namespace Veltrane::VELTRANE_BUILD
