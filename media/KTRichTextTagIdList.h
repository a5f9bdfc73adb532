#pragma once
#include <cstdint>
#include <vector>

// The tag ids that mark a range of rich text as one hypertext target. Order
// carries no meaning: two lists are equal when they hold the same ids.
class KTRichTextTagIdList {
public:
    // Puts the id in front.
    void Add(uint32_t id);
    int32_t GetCount() const { return int32_t(ids.size()); }
    // The id at the index; 0 outside the list.
    uint32_t Get(int32_t index) const;
    void RemoveAt(int32_t index);
    bool Contains(uint32_t id) const;
    void Clear() { ids.clear(); }
    // Adds the ids of the other list that this one does not hold yet.
    void Union(const KTRichTextTagIdList& other);

    bool operator==(const KTRichTextTagIdList& other) const;
    bool operator!=(const KTRichTextTagIdList& other) const { return !(*this == other); }

private:
    std::vector<uint32_t> ids;
};
