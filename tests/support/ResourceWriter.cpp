#include "tests/support/ResourceWriter.h"

#include <fstream>

#include "tests/support/DibHeader.h"

std::vector<uint8_t> PackedDib(int32_t width, int32_t height, int32_t depth, const std::vector<uint8_t>& pixels,
                               const std::vector<RGBQUAD>& colours) {
    const BITMAPINFOHEADER header = DibHeader(width, height, depth, uint32_t(colours.size()));
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&header),
                               reinterpret_cast<const uint8_t*>(&header) + sizeof header);
    for (const RGBQUAD& colour : colours)
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&colour),
                     reinterpret_cast<const uint8_t*>(&colour) + sizeof colour);
    const size_t rowBytes = (size_t(width) * depth + 7) / 8;
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    for (int32_t row = 0; row < height; ++row) {
        const size_t start = row * rowBytes;
        for (size_t i = 0; i < stride; ++i)
            bytes.push_back(i < rowBytes && start + i < pixels.size() ? pixels[start + i] : 0);
    }
    return bytes;
}

std::vector<uint8_t> SolidDib(int32_t width, int32_t height, COLORREF colour) {
    std::vector<uint8_t> pixels;
    for (int64_t i = 0; i < int64_t(width) * height; ++i)
        pixels.insert(pixels.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour)});
    return PackedDib(width, height, 24, pixels);
}

void ResourceSlot(PublicationWriter& pub, uint32_t slot, const std::vector<uint8_t>& bytes) {
    pub.Slot(slot).Data().Bytes(bytes.data(), bytes.size());
}

std::string WriteBeside(const std::string& publicationPath, const std::string& name,
                        const std::vector<uint8_t>& bytes) {
    const size_t separator = publicationPath.find_last_of("\\/:");
    const std::string path =
        (separator == std::string::npos ? std::string() : publicationPath.substr(0, separator + 1)) + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}
