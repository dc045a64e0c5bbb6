// The tree of the last update, kept while the host's list is rebuilt.
#pragma once

#include "landscape/triangles.h"
#include "platform/blocks.h"
#include "platform/index_table.h"

namespace Veltrane::VELTRANE_BUILD {

/// A scratch copy of a tree that can be searched by key. Where several records share a key, the first stands for all.
template <class Triangle>
class PreviousTree {
public:
    explicit PreviousTree(NativeList<Triangle> tree)
        : length(tree.Length()),
          records(Scratch<Triangle>(length)),
          firstWithKey(Scratch<int32_t>(length)),
          keys(length) {
        // A large table is not in the cache, so a block's slots are all asked for before the first is needed.
        ForEachBlock(length, [&](int32_t first, int32_t count) {
            std::copy_n(&tree[first], count, records + first);
            Block<uint32_t> hashes;
            for (int32_t i = 0; i < count; ++i) {
                hashes[i] = HashOf(tree[first + i].Hash);
                keys.Prefetch(hashes[i]);
            }
            for (int32_t i = first; i < first + count; ++i) {
                const TriangleHash& key = records[i].Hash;
                // A key with a NaN can never be found. Copies of it would only pile up in one run of slots.
                firstWithKey[i] = Equal(key, key) ? keys.TryAdd(hashes[i - first], i, Holds(key)) : i;
            }
        });
    }

    int32_t Length() const { return length; }
    const Triangle& operator[](int32_t index) const { return records[index]; }

    /// The first record with this key, or `IndexTable::Absent`.
    int32_t Find(const TriangleHash& key) {
        // One tree lists its records in nearly the order of the last, so the next one is usually it.
        if (next < length && Equal(records[next].Hash, key)) return firstWithKey[next++];
        const int32_t found = keys.Find(HashOf(key), Holds(key));
        if (found != IndexTable::Absent) next = found + 1;
        return found;
    }

    /// The first record with the key of the record at `index`.
    int32_t FirstWithKeyOf(int32_t index) const { return firstWithKey[index]; }

private:
    auto Holds(const TriangleHash& key) const {
        return [this, &key](int32_t index) { return Equal(records[index].Hash, key); };
    }

    int32_t length;
    Triangle* records;
    int32_t* firstWithKey;
    IndexTable keys;
    int32_t next = 0;  ///< The record after the one that was found last.
};

}  // namespace Veltrane::VELTRANE_BUILD
