/*
 * Makes picture and byte data for tests and puts it where a publication can find it. Picture24 and
 * SolidDib describe a picture by its colours and go through PackedDib, which lays out header,
 * colour table and padded rows. The bytes can then be stored in a publication slot or in a file
 * beside the publication.
 */
#include "tests/support/ResourceWriter.h"

#include <fstream>

#include "core/app/VRSPlayerApp.h"
#include "tests/support/DibHeader.h"
#include "vrsfile/KTPackedDib.h"

std::vector<uint8_t> CountingBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // The values wrap after 255, so byte 256 is 0 again.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i);
    return bytes;
}

std::vector<uint8_t> PackedDib(int32_t width, int32_t height, int32_t depth, const std::vector<uint8_t>& pixels,
                               const std::vector<RGBQUAD>& colours) {
    const BITMAPINFOHEADER header = DibHeader(width, height, depth, uint32_t(colours.size()));
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&header),
                               reinterpret_cast<const uint8_t*>(&header) + sizeof header);
    for (const RGBQUAD& colour : colours)
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&colour),
                     reinterpret_cast<const uint8_t*>(&colour) + sizeof colour);
    // The pixels come in without padding, each row rounded up to whole bytes: 3 pixels take 9
    // bytes at 24 bits and 1 byte at 1 bit. The loop fills each row with zeros up to the stride,
    // and also where pixels is too short.
    const size_t rowBytes = (size_t(width) * depth + 7) / 8;
    const size_t stride = size_t(KTPackedDib::Stride(width, depth));
    for (int32_t row = 0; row < height; ++row) {
        const size_t start = row * rowBytes;
        for (size_t i = 0; i < stride; ++i)
            bytes.push_back(i < rowBytes && start + i < pixels.size() ? pixels[start + i] : 0);
    }
    return bytes;
}

std::vector<uint8_t> Picture24(const std::vector<std::vector<COLORREF>>& rows) {
    std::vector<uint8_t> pixels;
    // Rows are given from the top, but a DIB of positive height stores the bottom row first, with
    // blue, green, red in each pixel. The first row sets the width, so the others must be as long.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (COLORREF colour : *row)
            pixels.insert(pixels.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour)});
    return PackedDib(rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size()), 24, pixels);
}

std::vector<uint8_t> SolidDib(int32_t width, int32_t height, COLORREF colour) {
    return Picture24(std::vector<std::vector<COLORREF>>(size_t(height), std::vector<COLORREF>(size_t(width), colour)));
}

void ResourceSlot(PublicationWriter& pub, uint32_t slot, const std::vector<uint8_t>& bytes) {
    pub.Slot(slot).Data().Bytes(bytes.data(), bytes.size());
}

std::string WriteBeside(const std::string& publicationPath, const std::string& name,
                        const std::vector<uint8_t>& bytes) {
    const std::string path = VRSPlayerApp::FolderOf(KTString(publicationPath.c_str())).GetText() + name;
    // The stream is a temporary, so the file is closed at the end of this statement and can be
    // opened as soon as the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}
