/*
 * Collects a publication as a tree of folders and records in memory and turns it into file bytes
 * in one pass. RecordWriter gathers a record's bytes and the offsets where its fields end,
 * FolderWriter keeps child folders, data blocks and raw entries in the order they were added, and
 * PublicationWriter holds the top-level slots by index. Lengths are worked out from the finished
 * tree during Build, so content can be added in any order before it. Build changes nothing in the
 * tree and can be called again after more has been added.
 */
#include "tests/support/PublicationWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tests/support/ByteEdits.h"

namespace {

constexpr uint32_t DataBlockBit = 0x80000000;
constexpr uint32_t KeylessBit = 0x40000000;
constexpr uint32_t EmptySlot = 0xFFFFFFFF;

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Callers mark offsets freely, repeats included, and a null list turns marking off; Build sorts
// the list and removes the repeats at the end.
void Mark(std::vector<size_t>* boundaries, size_t offset) {
    if (boundaries)
        boundaries->push_back(offset);
}

} // namespace

PublicationKey SlotKey(uint32_t index) {
    PublicationKey key;
    Append32(key, index);
    return key;
}

PublicationKey ClassKey(uint16_t category, uint16_t classIndex) {
    // The category takes the low half of the word and the class index the high half: {3,5} becomes
    // 0x00050003.
    return SlotKey(uint32_t(classIndex) << 16 | category);
}

PublicationKey ObjectKey(uint16_t category, uint16_t classIndex, int32_t instance) {
    PublicationKey key = ClassKey(category, classIndex);
    Append32(key, uint32_t(instance));
    return key;
}

// ---- RecordWriter

RecordWriter& RecordWriter::Field(const void* data, size_t count) {
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + count);
    // The field writers all end up here, so the list of field ends grows with the bytes. A field
    // of no bytes still adds an end, equal to the one before it.
    fieldEnds.push_back(bytes.size());
    return *this;
}

RecordWriter& RecordWriter::U8(uint8_t value) { return Field(&value, 1); }

RecordWriter& RecordWriter::I16(int16_t value) { return U16(uint16_t(value)); }

RecordWriter& RecordWriter::U16(uint16_t value) {
    const uint8_t stored[] = {uint8_t(value), uint8_t(value >> 8)};
    return Field(stored, 2);
}

RecordWriter& RecordWriter::I32(int32_t value) { return U32(uint32_t(value)); }

RecordWriter& RecordWriter::U32(uint32_t value) {
    std::vector<uint8_t> stored;
    Append32(stored, value);
    return Field(stored.data(), 4);
}

RecordWriter& RecordWriter::F64(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> stored;
    // The low half of the bit pattern goes first, and the eight bytes count as one field.
    Append32(stored, uint32_t(bits));
    Append32(stored, uint32_t(bits >> 32));
    return Field(stored.data(), 8);
}

RecordWriter& RecordWriter::String(std::string_view text) {
    // The length and the characters are two fields, with no terminator: "abc" at the start of a
    // record gives the ends 4 and 7.
    I32(int32_t(text.size()));
    return Field(text.data(), text.size());
}

RecordWriter& RecordWriter::Code(uint16_t category, uint16_t classIndex, int32_t instance) {
    const PublicationKey key = ObjectKey(category, classIndex, instance);
    return Field(key.data(), key.size());
}

RecordWriter& RecordWriter::Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return I32(left).I32(top).I32(right).I32(bottom);
}

RecordWriter& RecordWriter::Bytes(const void* data, size_t count) { return Field(data, count); }

RecordWriter& RecordWriter::IfVersionAbove(uint32_t threshold,
                                           const std::function<void(RecordWriter&)>& fields) {
    // The comparison is strict: a publication whose version equals the threshold does not get the
    // fields.
    if (version > threshold)
        fields(*this);
    return *this;
}

RecordWriter& RecordWriter::DropLast(size_t count) {
    // Dropping more than the record holds leaves it empty. Ends beyond the cut go and the cut
    // itself becomes an end: an I32 and a U16 have the ends 4 and 6, and DropLast(1) leaves 4 and
    // 5.
    bytes.resize(bytes.size() - std::min(count, bytes.size()));
    std::erase_if(fieldEnds, [&](size_t end) { return end > bytes.size(); });
    fieldEnds.push_back(bytes.size());
    return *this;
}

// ---- FolderWriter

size_t FolderWriter::Entry::PayloadSize() const {
    if (isRaw)
        return raw.size();
    if (record)
        return record->GetBytes().size();
    // A folder's payload includes its key, which is empty for a keyless one, but not the entry
    // word in front, which Size() adds.
    return key.size() + folder->Size();
}

FolderWriter::~FolderWriter() = default;

FolderWriter& FolderWriter::AddFolder(uint32_t flags, const PublicationKey& key) {
    auto entry = std::make_unique<Entry>();
    entry->flags = flags;
    entry->key = key;
    entry->folder = std::make_unique<FolderWriter>(version);
    // The reference stays good when entries grows, because the vector moves only the pointers and
    // the folder itself stays where it was allocated.
    FolderWriter& folder = *entry->folder;
    entries.push_back(std::move(entry));
    return folder;
}

FolderWriter& FolderWriter::Folder(const PublicationKey& key) { return AddFolder(0, key); }

FolderWriter& FolderWriter::Object(uint16_t category, uint16_t classIndex, int32_t instance) {
    return Folder(ObjectKey(category, classIndex, instance));
}

FolderWriter& FolderWriter::Record(uint16_t category, uint16_t classIndex) {
    return Folder(ClassKey(category, classIndex));
}

FolderWriter& FolderWriter::Keyless() { return AddFolder(KeylessBit, {}); }

RecordWriter& FolderWriter::Data() {
    if (!data) {
        auto entry = std::make_unique<Entry>();
        entry->flags = DataBlockBit;
        entry->record = std::make_unique<RecordWriter>(version);
        // The entry owns the record and this pointer only remembers it, so later calls go on
        // filling the same block at its first position in the folder.
        data = entry->record.get();
        entries.push_back(std::move(entry));
    }
    return *data;
}

FolderWriter& FolderWriter::RawEntry(uint32_t word, const std::vector<uint8_t>& payload) {
    auto entry = std::make_unique<Entry>();
    entry->flags = word;
    entry->raw = payload;
    entry->isRaw = true;
    entries.push_back(std::move(entry));
    return *this;
}

size_t FolderWriter::Size() const {
    size_t size = 0;
    // Each entry costs a 4-byte word and its payload. A folder holding one I32 has size 8; as a
    // child with an 8-byte object key it adds 4 + 8 + 8 = 20 to its parent.
    for (const auto& entry : entries)
        size += 4 + entry->PayloadSize();
    return size;
}

void FolderWriter::WriteTo(std::vector<uint8_t>& out, std::vector<size_t>* boundaries) const {
    for (const auto& entry : entries) {
        Mark(boundaries, out.size());
        // Flags and length share one word, the flags in the top two bits, so a payload must stay
        // below 0x40000000 bytes. A data block of 4 bytes gets 0x80000004. A raw entry's word is
        // written untouched, even if it does not fit its payload.
        Append32(out, entry->isRaw ? entry->flags : entry->flags | uint32_t(entry->PayloadSize()));
        Mark(boundaries, out.size());
        if (entry->isRaw) {
            Append(out, entry->raw);
        } else if (entry->record) {
            // Field ends count from the start of the record, so its position in the file is kept
            // to turn them into file offsets.
            const size_t start = out.size();
            Append(out, entry->record->GetBytes());
            for (size_t end : entry->record->GetFieldEnds())
                Mark(boundaries, start + end);
        } else {
            Append(out, entry->key);
            Mark(boundaries, out.size());
            entry->folder->WriteTo(out, boundaries);
        }
        Mark(boundaries, out.size());
    }
}

// ---- PublicationWriter

FolderWriter& PublicationWriter::Slot(uint32_t index) { return Slot(index, SlotKey(index)); }

FolderWriter& PublicationWriter::Slot(uint32_t index, const PublicationKey& key) {
    SlotEntry& slot = slots[index];
    // Using an index again discards what the slot held, and a folder reference returned for it
    // earlier is no longer valid.
    slot = SlotEntry{};
    slot.key = key;
    slot.folder = std::make_unique<FolderWriter>(version);
    return *slot.folder;
}

void PublicationWriter::SlotBytes(uint32_t index, const std::vector<uint8_t>& entry) {
    SlotEntry& slot = slots[index];
    slot = SlotEntry{};
    slot.bytes = entry;
}

void PublicationWriter::RawSlot(uint32_t index, uint32_t tableValue) {
    SlotEntry& slot = slots[index];
    slot = SlotEntry{};
    slot.raw = true;
    slot.tableValue = tableValue;
}

std::vector<uint8_t> PublicationWriter::Build(std::vector<size_t>* boundaries) const {
    // The table reaches up to the highest index used: slots 0 and 3 give a count of 4, and entries
    // 1 and 2 keep the fill value 0xFFFFFFFF.
    const uint32_t count = slots.empty() ? 0 : slots.rbegin()->first + 1;
    std::vector<uint8_t> out;
    Mark(boundaries, 0);
    Append32(out, version);
    Mark(boundaries, out.size());
    Append32(out, count);
    Mark(boundaries, out.size());
    const size_t tableStart = out.size();
    out.resize(tableStart + 4 * size_t(count), 0xFF);
    const size_t entriesStart = out.size();
    for (const auto& [index, slot] : slots) {
        Mark(boundaries, tableStart + 4 * size_t(index));
        // A raw slot has only its table value and no body, so the next slot's entry starts at the
        // offset it would have had without it.
        if (slot.raw) {
            PatchU32(out, tableStart + 4 * size_t(index), slot.tableValue);
            continue;
        }
        // Offsets count from the end of the table, not from the start of the file, so the first
        // body written has offset 0.
        PatchU32(out, tableStart + 4 * size_t(index), uint32_t(out.size() - entriesStart));
        Mark(boundaries, out.size());
        if (!slot.folder) {
            Append(out, slot.bytes);
        } else {
            // The length covers the key and the folder but not itself: a 4-byte key and a folder
            // of size 8 give 12.
            Append32(out, uint32_t(slot.key.size() + slot.folder->Size()));
            Mark(boundaries, out.size());
            Append(out, slot.key);
            Mark(boundaries, out.size());
            slot.folder->WriteTo(out, boundaries);
        }
        Mark(boundaries, out.size());
    }
    if (boundaries) {
        // Table offsets are marked in between those of the bodies, so the list is out of order
        // here, and unique removes only neighbouring repeats.
        std::sort(boundaries->begin(), boundaries->end());
        boundaries->erase(std::unique(boundaries->begin(), boundaries->end()), boundaries->end());
    }
    return out;
}
