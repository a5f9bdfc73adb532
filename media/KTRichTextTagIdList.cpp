#include "media/KTRichTextTagIdList.h"

#include <algorithm>

void KTRichTextTagIdList::Add(uint32_t id) {
    ids.insert(ids.begin(), id);
}

uint32_t KTRichTextTagIdList::Get(int32_t index) const {
    return index >= 0 && index < GetCount() ? ids[size_t(index)] : 0;
}

void KTRichTextTagIdList::RemoveAt(int32_t index) {
    if (index >= 0 && index < GetCount())
        ids.erase(ids.begin() + index);
}

bool KTRichTextTagIdList::Contains(uint32_t id) const {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void KTRichTextTagIdList::Union(const KTRichTextTagIdList& other) {
    for (uint32_t id : other.ids)
        if (!Contains(id))
            Add(id);
}

bool KTRichTextTagIdList::operator==(const KTRichTextTagIdList& other) const {
    return GetCount() == other.GetCount() &&
           std::all_of(ids.begin(), ids.end(), [&](uint32_t id) { return other.Contains(id); });
}
