// A stand-in for the outside Photo CD library, built as a DLL and loaded by
// the Photo CD reader's tests exactly as the real one would be. Its "Photo
// CD" files are small texts, "PCD width height rrggbb", each a picture of
// one colour. It keeps the loader to the calls it must make: a picture is
// only handed out once the resolution and the format asked for are both 2,
// and every open handle must be closed.
#include <cstdio>
#include <cstring>

#include "vrsfile/KTPhotoCdLibrary.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    unsigned colour = 0;
    int resolution = 0;
    int format = 0;
};

int openHandles = 0;

HGLOBAL MakeDib(const Picture& picture) {
    const int stride = (picture.width * 3 + 3) / 4 * 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + size_t(stride) * picture.height);
    auto* header = block ? static_cast<BITMAPINFOHEADER*>(GlobalLock(block)) : nullptr;
    if (!header)
        return block;
    *header = {};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = picture.width;
    header->biHeight = picture.height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biSizeImage = DWORD(stride * picture.height);
    auto* rows = reinterpret_cast<uint8_t*>(header + 1);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* pixel = rows + y * stride + 3 * x;
            pixel[0] = uint8_t(picture.colour);
            pixel[1] = uint8_t(picture.colour >> 8);
            pixel[2] = uint8_t(picture.colour >> 16);
        }
    }
    GlobalUnlock(block);
    return block;
}

} // namespace

extern "C" {

__declspec(dllexport) int32_t __stdcall PCDopen(const char* path, void** handle) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 1;
    Picture picture;
    const bool read = std::fscanf(file, "PCD %d %d %x", &picture.width, &picture.height, &picture.colour) == 3;
    std::fclose(file);
    if (!read || picture.width <= 0 || picture.height <= 0 || picture.width > 4096 || picture.height > 4096)
        return 2;
    *handle = new Picture(picture);
    ++openHandles;
    return 0;
}

__declspec(dllexport) void __stdcall PCDsetProgress(void*, KTPhotoCdLibrary::ProgressCallback progress, int32_t user) {
    if (progress)
        progress(0, 100, user);
}

__declspec(dllexport) void __stdcall PCDsetResolution(void* handle, int32_t resolution) {
    static_cast<Picture*>(handle)->resolution = resolution;
}

__declspec(dllexport) void __stdcall PCDsetFormat(void* handle, int32_t format) {
    static_cast<Picture*>(handle)->format = format;
}

__declspec(dllexport) int32_t __stdcall PCDloadImage(void* handle, int32_t, HGLOBAL* dib) {
    const Picture& picture = *static_cast<Picture*>(handle);
    if (picture.resolution != KTPhotoCdLibrary::Resolution || picture.format != KTPhotoCdLibrary::Format)
        return 3;
    *dib = MakeDib(picture);
    return *dib ? 0 : 4;
}

#ifndef PCD_DOUBLE_WITHOUT_CLOSE
__declspec(dllexport) void __stdcall PCDclose(void* handle) {
    delete static_cast<Picture*>(handle);
    --openHandles;
}
#endif

// Not a call of the real library: lets a test see that every handle was closed.
__declspec(dllexport) int32_t __stdcall PCDdoubleOpenHandles() { return openHandles; }
}
