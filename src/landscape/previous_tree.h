// The tree of the last update, kept while the host's list is rebuilt.
#pragma once

#include "landscape/triangles.h"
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
        for (int32_t i = 0; i < length; ++i) {
            records[i] = tree[i];
            const TriangleHash& key = tree[i].Hash;
            // A key with a NaN can never be found. Copies of it would only pile up in one run of slots.
            firstWithKey[i] = Equal(key, key) ? keys.TryAdd(HashOf(key), i, Holds(key)) : i;
        }
    }

    int32_t Length() const { return length; }
    const Triangle& operator[](int32_t index) const { return records[index]; }

    /// The first record with this key, or `IndexTable::Absent`.
    int32_t Find(const TriangleHash& key) const { return keys.Find(HashOf(key), Holds(key)); }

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
};

}  // namespace Veltrane::VELTRANE_BUILD
