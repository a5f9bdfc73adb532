#include "vrsfile/KTBmpReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/KTLittleEndian.h"
#include "vrsfile/KTPackedDib.h"
#include "vrsfile/KTWin32File.h"

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t WindowsHeaderSize = 40;
constexpr uint32_t Os2HeaderSize = 12;

bool ReadExactly(KTWin32File& file, void* buffer, uint32_t count) {
    uint32_t got = 0;
    return file.Read(buffer, count, got) && got == count;
}

bool ValidDepth(int depth, bool os2) {
    if (os2)
        return depth == 1 || depth == 4 || depth == 8 || depth == 24;
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// Sets pixel x of a row of 4 or 8 bits.
void PutPixel(uint8_t* row, int32_t x, int depth, uint8_t value) {
    if (depth == 8) {
        row[x] = value;
        return;
    }
    uint8_t& byte = row[x / 2];
    byte = x % 2 ? uint8_t((byte & 0xF0) | value) : uint8_t((byte & 0x0F) | value << 4);
}

// Value i of a run: a byte at 8 bits; at 4 bits the high, then the low half
// of the byte that holds two.
uint8_t RunValue(const uint8_t* values, int32_t i, int depth) {
    if (depth == 8)
        return values[i];
    const uint8_t pair = values[i / 2];
    return i % 2 ? uint8_t(pair & 0x0F) : uint8_t(pair >> 4);
}

} // namespace

struct KTBmpReader::Header {
    BITMAPINFOHEADER info = {}; // as stored, with the sign of the height
    uint32_t dataOffset = 0;
    int64_t fileSize = 0;
    bool os2 = false;
    uint32_t storedColours = 0; // colour-table entries the file holds
};

bool KTBmpReader::Read(const char* path, KTGlobalBlock& dib) {
    dib.Free();
    // The file closes itself on every way out.
    KTWin32File file(path);
    Header header;
    if (!file.Open(KTFile::OpenRead) || !ReadHeader(file, header))
        return false;

    BITMAPINFOHEADER result = header.info;
    result.biSize = WindowsHeaderSize;
    result.biClrUsed = 0;
    result.biCompression = BI_RGB;
    KTPackedDib measures;
    if (!KTPackedDib::Measure(result, measures) || !FitsInFile(header, measures))
        return false;
    result.biSizeImage = uint32_t(measures.imageSize);
    if (!dib.Allocate(size_t(measures.packedSize)))
        return false;
    auto* packed = reinterpret_cast<BITMAPINFOHEADER*>(dib.Data());
    *packed = result;
    auto* table = reinterpret_cast<RGBQUAD*>(packed + 1);
    uint8_t* rows = reinterpret_cast<uint8_t*>(table + measures.colours);
    const bool coded = header.info.biCompression != BI_RGB;
    const bool read = ReadColourTable(file, header, measures, table) &&
                      (coded ? ReadCoded(file, header, measures, rows) : ReadRows(file, header, measures, rows));
    if (!read)
        dib.Free();
    return read;
}

bool KTBmpReader::ReadHeader(KTWin32File& file, Header& header) {
    int32_t ignoredTime = 0, size = 0;
    uint8_t bytes[FileHeaderSize + WindowsHeaderSize];
    if (!file.GetSizeAndTime(size, ignoredTime) || !ReadExactly(file, bytes, FileHeaderSize + 4) ||
        bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    header.fileSize = size;
    header.dataOffset = LoadLittleEndian32(bytes + 10);
    const uint32_t infoSize = LoadLittleEndian32(bytes + FileHeaderSize);
    const uint8_t* info = bytes + FileHeaderSize;
    BITMAPINFOHEADER& stored = header.info;
    if (infoSize == WindowsHeaderSize) {
        if (!ReadExactly(file, bytes + FileHeaderSize + 4, WindowsHeaderSize - 4))
            return false;
        std::memcpy(&stored, info, sizeof stored);
    } else if (infoSize == Os2HeaderSize) {
        if (!ReadExactly(file, bytes + FileHeaderSize + 4, Os2HeaderSize - 4))
            return false;
        header.os2 = true;
        stored.biWidth = LoadLittleEndian16(info + 4);
        stored.biHeight = LoadLittleEndian16(info + 6);
        stored.biPlanes = 1; // the stored count is read and not used
        stored.biBitCount = LoadLittleEndian16(info + 10);
        stored.biCompression = BI_RGB;
    } else {
        return false;
    }
    const int depth = stored.biBitCount;
    const uint32_t compression = stored.biCompression;
    // Coded pictures are stored bottom row first and only in their own depth.
    const bool codingFits = compression == BI_RGB || (compression == BI_RLE8 && depth == 8 && stored.biHeight > 0) ||
                            (compression == BI_RLE4 && depth == 4 && stored.biHeight > 0);
    if (!ValidDepth(depth, header.os2) || !codingFits)
        return false;
    header.storedColours = KTPackedDib::ColourCount(stored);
    return true;
}

// The table of the packed DIB has 2^bpp entries; a file that claims more
// colours gives only those, and one that stores fewer leaves the rest black.
bool KTBmpReader::ReadColourTable(KTWin32File& file, const Header& header, const KTPackedDib& measures,
                                  RGBQUAD* table) {
    const uint32_t count = std::min(header.storedColours, uint32_t(measures.colours));
    if (!header.os2)
        return ReadExactly(file, table, count * sizeof(RGBQUAD));
    uint8_t entries[256 * 3];
    if (!ReadExactly(file, entries, count * 3))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        table[i] = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2], 0};
    return true;
}

// Uncoded, every row must be in the file, whatever biSizeImage says; coded,
// the coded bytes must be.
bool KTBmpReader::FitsInFile(const Header& header, const KTPackedDib& measures) {
    const int64_t available = header.fileSize - int64_t(header.dataOffset);
    if (header.info.biCompression == BI_RGB)
        return measures.imageSize <= available;
    return available > 0 && CodedSize(header) <= available;
}

int64_t KTBmpReader::CodedSize(const Header& header) {
    return header.info.biSizeImage != 0 ? int64_t(header.info.biSizeImage)
                                        : header.fileSize - int64_t(header.dataOffset);
}

bool KTBmpReader::ReadRows(KTWin32File& file, const Header& header, const KTPackedDib& measures, uint8_t* rows) {
    return file.Seek(header.dataOffset, KTFile::SeekStart) && ReadExactly(file, rows, uint32_t(measures.imageSize));
}

bool KTBmpReader::ReadCoded(KTWin32File& file, const Header& header, const KTPackedDib& measures, uint8_t* rows) {
    const int64_t codedSize = CodedSize(header);
    std::vector<uint8_t> coded(static_cast<size_t>(codedSize));
    if (!file.Seek(header.dataOffset, KTFile::SeekStart) || !ReadExactly(file, coded.data(), uint32_t(codedSize)))
        return false;
    DecodeRuns(coded.data(), coded.size(), header.info.biBitCount, measures, header.info.biWidth, rows);
    return true;
}

// The published run-length rules: a count and a value (a pair of values at 4
// bits) repeat; a 0 count escapes to end of line (0), end of bitmap (1), a
// move right and up (2) or a run of literal values padded to a whole word.
// Rows go from the bottom; a run that would leave the picture is dropped.
void KTBmpReader::DecodeRuns(const uint8_t* coded, size_t count, int depth, const KTPackedDib& measures,
                             int32_t width, uint8_t* rows) {
    int64_t x = 0, y = 0;
    size_t at = 0;
    auto fits = [&](int64_t pixels) { return y < measures.rows && x + pixels <= width; };
    while (at + 2 <= count && y < measures.rows) {
        const uint8_t first = coded[at], second = coded[at + 1];
        at += 2;
        uint8_t* row = rows + size_t(y) * measures.stride;
        if (first > 0) {
            if (fits(first)) {
                // An encoded run repeats its one value (8 bits) or pair (4 bits).
                for (int32_t i = 0; i < first; ++i)
                    PutPixel(row, int32_t(x + i), depth, RunValue(&second, depth == 8 ? 0 : i % 2, depth));
            }
            x += first;
        } else if (second == 0) {
            x = 0;
            ++y;
        } else if (second == 1) {
            return;
        } else if (second == 2) {
            if (at + 2 > count)
                return;
            x += coded[at];
            y += coded[at + 1];
            at += 2;
        } else {
            const size_t bytes = depth == 8 ? second : (second + 1u) / 2;
            if (at + bytes > count)
                return;
            if (fits(second)) {
                for (int32_t i = 0; i < second; ++i)
                    PutPixel(row, int32_t(x + i), depth, RunValue(coded + at, i, depth));
            }
            x += second;
            at += bytes + bytes % 2;
        }
    }
}
