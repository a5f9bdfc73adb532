// Reads generated publications of about 50 MB the way the player does (object
// folders in memory, records straight from their parent, every field by its
// own exact read, resource blocks in one read) and reads the same file plainly
// from start to end; prints both times and their ratio. Two shapes: most
// bytes in pictures, as publications usually are, and most bytes in the
// records of text objects.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/BestSeconds.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TempFile.h"
#include "vrsfile/KTMemoryFileStream.h"
#include "vrsfile/KTWin32File.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSString.h"

namespace {

constexpr int Rounds = 5; // of each read, the best one counts

struct Shape {
    const char* name;
    int pages;
    int objectsPerPage;
    size_t textLength;
    int resources;
    size_t resourceSize;
};

constexpr Shape Shapes[] = {
    {"pictures", 300, 10, 300, 400, 128 * 1024},
    {"texts", 200, 20, 8000, 20, 512 * 1024},
};

struct Counts {
    int folders = 0;
    uint64_t bytes = 0;
};

std::vector<uint8_t> Generate(const Shape& shape) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    root.Data().U32(1).String("Benchmark publication").Rect(0, 0, 800, 600);
    const std::string text(shape.textLength, 't');
    const std::string properties(500, 'p');
    for (int page = 1; page <= shape.pages; ++page) {
        FolderWriter& pageFolder = root.Object(0, 4, page);
        pageFolder.Data().String("page " + std::to_string(page)).I32(page).Rect(0, 0, 800, 600);
        for (int object = 1; object <= shape.objectsPerPage; ++object) {
            FolderWriter& objectFolder = pageFolder.Object(3, 5, page * 100 + object);
            objectFolder.Data().U32(object).String("text object").Rect(10, 20, 300, 400).String(text);
            objectFolder.Record(4, 1).Data().U32(7).String(properties);
            objectFolder.Record(4, 2).Data().U32(8).String(properties);
            objectFolder.Keyless().Data().String("media\\picture.bmp").I16(1).U8(2);
        }
    }
    const std::vector<uint8_t> block(shape.resourceSize, 0x5A);
    for (int resource = 1; resource <= shape.resources; ++resource)
        pub.Slot(uint32_t(resource)).Data().Bytes(block.data(), block.size());
    return pub.Build();
}

// Keys are made before the timed reads, as the player's readers keep theirs
// in place: made inside them, they would time the allocator, not the reads.
struct Keys {
    PublicationKey root = SlotKey(0);
    PublicationKey firstRecord = ClassKey(4, 1);
    PublicationKey secondRecord = ClassKey(4, 2);
    std::vector<PublicationKey> resources;
};

Keys MakeKeys(int resources) {
    Keys keys;
    for (int resource = 1; resource <= resources; ++resource)
        keys.resources.push_back(SlotKey(uint32_t(resource)));
    return keys;
}

void Open(VRSCompiledFile& file, const PublicationKey& key, bool inMemory) {
    file.OpenFolder(key.data(), uint32_t(key.size()), false, inMemory, true);
}

template <typename T>
void ReadField(VRSCompiledFile& file, Counts& counts) {
    T value;
    file.ReadExact(&value, sizeof value);
    counts.bytes += sizeof value;
}

void ReadString(VRSCompiledFile& file, Counts& counts) {
    VRSString text;
    text.Read(file);
    counts.bytes += 4 + uint64_t(text.GetLength());
}

void ReadRect(VRSCompiledFile& file, Counts& counts) {
    for (int i = 0; i < 4; ++i)
        ReadField<int32_t>(file, counts);
}

void ReadRecord(VRSCompiledFile& file, const PublicationKey& key, Counts& counts) {
    Open(file, key, false);
    ReadField<uint32_t>(file, counts);
    ReadString(file, counts);
    file.CloseFolder();
    ++counts.folders;
}

void ReadObject(VRSCompiledFile& file, const Keys& keys, Counts& counts) {
    ReadField<uint32_t>(file, counts);
    ReadString(file, counts);
    ReadRect(file, counts);
    ReadString(file, counts);
    ReadRecord(file, keys.firstRecord, counts);
    ReadRecord(file, keys.secondRecord, counts);
    file.OpenFolder(nullptr, 0, false, false, true);
    ReadString(file, counts);
    ReadField<int16_t>(file, counts);
    ReadField<uint8_t>(file, counts);
    file.CloseFolder();
    ++counts.folders;
}

// Children listed by key, each read inside its own folder opened in memory.
template <typename ReadChild>
void ReadChildren(VRSCompiledFile& file, Counts& counts, ReadChild readChild) {
    uint8_t key[8];
    for (bool more = file.EnumFirst(key, 8); more; more = file.EnumNext(key, 8)) {
        file.OpenFolder(key, 8, false, true, true);
        readChild();
        file.CloseFolder();
        ++counts.folders;
    }
}

// The folders and records under the root, opened in memory.
void ReadFolders(VRSCompiledFile& file, const Keys& keys, Counts& counts) {
    Open(file, keys.root, true);
    ReadField<uint32_t>(file, counts);
    ReadString(file, counts);
    ReadRect(file, counts);
    ReadChildren(file, counts, [&] {
        ReadString(file, counts);
        ReadField<int32_t>(file, counts);
        ReadRect(file, counts);
        ReadChildren(file, counts, [&] { ReadObject(file, keys, counts); });
    });
    file.CloseFolder();
    ++counts.folders;
}

// Each resource block in one read, its folder not in memory.
void ReadResources(VRSCompiledFile& file, const Keys& keys, Counts& counts) {
    std::vector<uint8_t> block;
    for (const PublicationKey& key : keys.resources) {
        Open(file, key, false);
        block.resize(file.GetDataLength());
        file.ReadExact(block.data(), uint32_t(block.size()));
        counts.bytes += block.size();
        file.CloseFolder();
        ++counts.folders;
    }
}

template <typename ReadParts>
Counts ReadStructured(const std::string& path, ReadParts readParts) {
    Counts counts;
    VRSCompiledFile file(std::make_unique<KTWin32File>(path.c_str()));
    if (file.Open(false, false))
        readParts(file, counts);
    return counts;
}

uint64_t ReadPlain(const std::string& path) {
    KTWin32File file(path.c_str());
    if (!file.Open(KTFile::OpenRead))
        return 0;
    std::vector<uint8_t> buffer(512 * 1024);
    uint64_t total = 0;
    uint32_t got = 0;
    while (file.Read(buffer.data(), uint32_t(buffer.size()), got) && got > 0)
        total += got;
    file.Close();
    return total;
}

// The whole file through the read window of folders held in memory, in reads
// of the texts' field size and with no folders: each byte is copied from the
// file into the window and from the window into the field, as the texts of
// records are. What a folder read costs beyond this is the work of its
// folders and fields.
constexpr uint32_t WindowedFieldSize = 8000;

uint64_t ReadThroughWindow(const std::string& path, uint32_t fieldSize) {
    KTWin32File file(path.c_str());
    int32_t size = 0, time = 0;
    if (!file.Open(KTFile::OpenRead) || !file.GetSizeAndTime(size, time))
        return 0;
    const KTFileStream start(file);
    KTMemoryFileStream window(start, uint32_t(size));
    std::vector<uint8_t> field(fieldSize);
    uint64_t total = 0;
    uint32_t got = 0;
    while (window.Read(field.data(), fieldSize, got) && got > 0)
        total += got;
    file.Close();
    return total;
}

} // namespace

int main() {
    for (const Shape& shape : Shapes) {
        const std::vector<uint8_t> bytes = Generate(shape);
        TempFile file(bytes);
        uint64_t plainBytes = 0;
        const Keys keys = MakeKeys(shape.resources);
        Counts counts;
        ReadPlain(file.Path());
        const double plain = BestSeconds(Rounds, [&] { plainBytes = ReadPlain(file.Path()); });
        const double structured = BestSeconds(Rounds, [&] {
            counts = ReadStructured(file.Path(), [&](VRSCompiledFile& container, Counts& into) {
                ReadFolders(container, keys, into);
                ReadResources(container, keys, into);
            });
        });
        // Where the time goes: the two parts, each timed alone.
        const double folders = BestSeconds(Rounds, [&] {
            ReadStructured(file.Path(), [&](VRSCompiledFile& container, Counts& into) {
                ReadFolders(container, keys, into);
            });
        });
        const double resources = BestSeconds(Rounds, [&] {
            ReadStructured(file.Path(), [&](VRSCompiledFile& container, Counts& into) {
                ReadResources(container, keys, into);
            });
        });
        const double windowed =
            BestSeconds(Rounds, [&] { ReadThroughWindow(file.Path(), WindowedFieldSize); });
        std::printf("%s: %.1f MB, %d folders, %.1f MB of fields and data read\n", shape.name,
                    bytes.size() / 1048576.0, counts.folders, counts.bytes / 1048576.0);
        std::printf("  plain sequential read: %.1f ms (%.1f MB)\n", plain * 1000, plainBytes / 1048576.0);
        std::printf("  container read:        %.1f ms (alone: folders and records %.1f ms, resource blocks %.1f ms)\n",
                    structured * 1000, folders * 1000, resources * 1000);
        std::printf("  the file through the window alone, in reads of %u bytes: %.1f ms (%.2f)\n", WindowedFieldSize,
                    windowed * 1000, windowed / plain);
        std::printf("  ratio: %.2f (goal below 1.5)\n", structured / plain);
    }
    return 0;
}
