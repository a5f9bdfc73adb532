#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/VRSFile.h"
#include "foundation/VRSFileException.h"
#include "vrsfile/KTFile.h"
#include "vrsfile/KTFileFolder.h"
#include "vrsfile/KTFileStream.h"

class KTFileFolderRead;
class KTMemoryFileStream;

// The compiled publication container, read only. The file starts with the
// format version, the number N of top-level slots and N u32 offsets (counted
// from the end of the table; all bits set is an empty slot). A top-level entry
// is a u32 length L of key and body, the key (its first u32 is the slot index)
// and the body of the top-level folder. Opened folders form one chain; the
// innermost is the current folder. The container owns its file.
// Folder objects are kept when their folders close and serve the next folder
// opened at the same depth. One window cache serves every folder opened in
// memory: the outermost such folder of the chain puts it under itself and
// the folders inside it read through it, so the chain never needs two. So
// reading folder after folder allocates nothing.
class VRSCompiledFile : public VRSFile {
public:
    explicit VRSCompiledFile(std::unique_ptr<KTFile> file);
    ~VRSCompiledFile() override;

    // Succeeds once the file itself opened, whatever its header held; a
    // missing or short header leaves no top-level slot to open.
    bool Open(bool create = false, bool write = false) override;
    // Closes every folder and the file; the container cannot be opened again.
    void Close() override;
    void Commit() override {}
    void ReadExact(void* buffer, uint32_t count) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    void OpenFolder(const void* key, uint32_t keyLength, bool create, bool inMemory,
                    bool openData) override;
    void CloseFolder() override;
    bool EnumFirst(void* key, uint32_t keyLength) override;
    bool EnumNext(void* key, uint32_t keyLength) override;
    bool IsBinary() override { return true; }
    uint32_t GetVersion() override { return version; }
    uint32_t GetDataLength() override;
    uint32_t GetDataRemaining() override;
    bool Seek(int32_t offset, int origin) override;

    bool IsOpen() const { return open; }
    KTFile* GetFile() const { return file.get(); }

private:
    void ReadHeader();
    void OpenTopLevelFolder(const void* key, uint32_t keyLength, bool inMemory, bool openData);
    void OpenChildFolder(const void* key, uint32_t keyLength, bool inMemory, bool openData);
    // Makes the next folder of the chain the one of that body in source,
    // under the window cache when it is opened in memory and source is not
    // the cache already. The cache covers only what the file holds of it.
    // The folder counts as open only once its data is found: a folder that
    // fails to open leaves the chain as it was.
    void PushFolder(KTFileStream& source, const KTFileFolder::Body& body, bool inMemory, bool openData,
                    std::optional<uint32_t> firstWord = std::nullopt);
    KTFileFolderRead& Innermost();

    std::unique_ptr<KTFile> file;
    bool open = false;
    uint64_t fileSize = 0;
    uint32_t version = 0;
    std::vector<uint32_t> table;
    std::unique_ptr<KTFileStream> baseStream;
    std::unique_ptr<KTMemoryFileStream> cache;
    // The open folders, outermost first, then the closed ones kept for reuse.
    std::vector<std::unique_ptr<KTFileFolderRead>> folders;
    size_t openFolders = 0;
};
