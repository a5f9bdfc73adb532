#pragma once
// PublicationWriter writes compiled publication files for tests, field by
// field, in the container's own layout.
//
//   PublicationWriter pub(0x00040000);           // format version
//   FolderWriter& root = pub.Slot(0);            // top-level slot 0, keyed by the u32 0
//   root.Data().I32(7).String("title");          // the folder's data block
//   FolderWriter& page = root.Object(0, 4, 1);   // child keyed by an 8-byte object code
//   page.Data().I32(1);
//   page.Record(3, 5).Data().U8(2);              // child keyed by a 4-byte class code
//   page.Keyless().Data().String("a.bmp");       // keyless child (a record without a code)
//   TempFile file(pub.Build());                  // tests/support/TempFile.h
//
// RecordWriter fields: U8, I16, U16, I32, U32, F64, String (i32 length and the
// characters), Code (u16 category, u16 class, i32 instance), Rect (4 x i32),
// Bytes; IfVersionAbove(threshold, fields) writes the fields only when the
// publication's version is above the threshold; DropLast(n) cuts the record
// short by n bytes.
// FolderWriter: Folder(key), Object(...), Record(...), Keyless() add child
// folders in file order and return them; Data() adds the data block at the
// point of its first call and returns it on every call; RawEntry(word, payload)
// adds an entry of any word and payload, for damaged folders.
// PublicationWriter: Slot(index[, key]) adds a top-level folder; SlotBytes puts
// any bytes at a slot's entry; RawSlot stores a table value as given;
// Build(&boundaries) returns the file and lists every offset at which a
// structure (header field, table, entry word, key, body, field) starts or ends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

using PublicationKey = std::vector<uint8_t>;

PublicationKey SlotKey(uint32_t index);
PublicationKey ClassKey(uint16_t category, uint16_t classIndex);
PublicationKey ObjectKey(uint16_t category, uint16_t classIndex, int32_t instance);

class RecordWriter {
public:
    explicit RecordWriter(uint32_t version) : version(version) {}

    RecordWriter& U8(uint8_t value);
    RecordWriter& I16(int16_t value);
    RecordWriter& U16(uint16_t value);
    RecordWriter& I32(int32_t value);
    RecordWriter& U32(uint32_t value);
    RecordWriter& F64(double value);
    RecordWriter& String(std::string_view text);
    RecordWriter& Code(uint16_t category, uint16_t classIndex, int32_t instance);
    RecordWriter& Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    RecordWriter& Bytes(const void* data, size_t count);
    RecordWriter& IfVersionAbove(uint32_t threshold, const std::function<void(RecordWriter&)>& fields);
    RecordWriter& DropLast(size_t count);

    uint32_t GetVersion() const { return version; }
    const std::vector<uint8_t>& GetBytes() const { return bytes; }
    // Offsets inside the record at which a field ends.
    const std::vector<size_t>& GetFieldEnds() const { return fieldEnds; }

private:
    RecordWriter& Field(const void* data, size_t count);

    uint32_t version;
    std::vector<uint8_t> bytes;
    std::vector<size_t> fieldEnds;
};

class FolderWriter {
public:
    explicit FolderWriter(uint32_t version) : version(version) {}
    ~FolderWriter();

    FolderWriter& Folder(const PublicationKey& key);
    FolderWriter& Object(uint16_t category, uint16_t classIndex, int32_t instance);
    FolderWriter& Record(uint16_t category, uint16_t classIndex);
    FolderWriter& Keyless();
    RecordWriter& Data();
    FolderWriter& RawEntry(uint32_t word, const std::vector<uint8_t>& payload);

    size_t Size() const;
    void WriteTo(std::vector<uint8_t>& out, std::vector<size_t>* boundaries) const;

private:
    struct Entry {
        uint32_t flags = 0; // the entry word's flag bits, or the whole word of a raw entry
        PublicationKey key;
        std::unique_ptr<FolderWriter> folder;
        std::unique_ptr<RecordWriter> record;
        std::vector<uint8_t> raw;
        bool isRaw = false;

        size_t PayloadSize() const;
    };

    FolderWriter& AddFolder(uint32_t flags, const PublicationKey& key);

    uint32_t version;
    std::vector<std::unique_ptr<Entry>> entries;
    RecordWriter* data = nullptr;
};

class PublicationWriter {
public:
    explicit PublicationWriter(uint32_t version = 0x00040000) : version(version) {}

    FolderWriter& Slot(uint32_t index);
    FolderWriter& Slot(uint32_t index, const PublicationKey& key);
    void SlotBytes(uint32_t index, const std::vector<uint8_t>& entry);
    void RawSlot(uint32_t index, uint32_t tableValue);

    std::vector<uint8_t> Build(std::vector<size_t>* boundaries = nullptr) const;

private:
    struct SlotEntry {
        PublicationKey key;
        std::unique_ptr<FolderWriter> folder; // null for SlotBytes and RawSlot
        std::vector<uint8_t> bytes;
        bool raw = false;
        uint32_t tableValue = 0;
    };

    uint32_t version;
    std::map<uint32_t, SlotEntry> slots;
};
