#include "vrsfile/KTPhotoCdReader.h"

#include <cstring>

#include "foundation/KTLibraryEntry.h"
#include "vrsfile/KTPhotoCdLibrary.h"

namespace {

constexpr uint16_t LibraryMissing = 1;
constexpr uint16_t LibraryRefused = 2;

int32_t __stdcall IgnoreProgress(int32_t, int32_t, int32_t) { return 0; }

// Frees the library on every way out of a read.
class LoadedLibrary {
public:
    explicit LoadedLibrary(HMODULE module) : module(module) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    ~LoadedLibrary() {
        if (module)
            FreeLibrary(module);
    }
    template <typename Function>
    Function Find(const char* name) const {
        return KTLibraryEntry<Function>(module, name);
    }

private:
    HMODULE module;
};

} // namespace

KTPhotoCdReader::KTPhotoCdReader(const char* library) : library(library) {}

HMODULE KTPhotoCdReader::FindLibrary() const {
    char folder[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        KTString path(folder, int32_t(length));
        const char* separator = strrchr(path.CStr(), '\\');
        if (separator) {
            KTString own(path.CStr(), int32_t(separator - path.CStr() + 1));
            own += library;
            own += ".dll";
            if (HMODULE module = LoadLibraryA(own.CStr()))
                return module;
        }
    }
    return LoadLibraryA(library.CStr());
}

uint16_t KTPhotoCdReader::Import(Progress, int32_t, const char* path, HGLOBAL& dib) {
    namespace Pcd = KTPhotoCdLibrary;
    const LoadedLibrary loaded(FindLibrary());
    const auto open = loaded.Find<Pcd::Open>("PCDopen");
    const auto load = loaded.Find<Pcd::LoadPicture>("PCDloadImage");
    const auto close = loaded.Find<Pcd::Close>("PCDclose");
    if (!open || !load || !close)
        return LibraryMissing;
    void* handle = nullptr;
    if (open(path, &handle) != 0)
        return LibraryRefused;
    if (const auto setProgress = loaded.Find<Pcd::SetProgress>("PCDsetProgress"))
        setProgress(handle, IgnoreProgress, 0);
    if (const auto setResolution = loaded.Find<Pcd::SetResolution>("PCDsetResolution"))
        setResolution(handle, Pcd::Resolution);
    if (const auto setFormat = loaded.Find<Pcd::SetFormat>("PCDsetFormat"))
        setFormat(handle, Pcd::Format);
    HGLOBAL loadedDib = nullptr;
    const bool loadedPicture = load(handle, 0, &loadedDib) == 0;
    close(handle);
    if (!loadedPicture)
        return LibraryRefused;
    dib = loadedDib;
    return 0;
}
