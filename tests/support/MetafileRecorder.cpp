#include "tests/support/MetafileRecorder.h"

#include <map>

#include "tests/support/ByteEdits.h"

namespace {

HPEN SelectNewPen(HDC dc, COLORREF colour) {
    return static_cast<HPEN>(SelectObject(dc, CreatePen(PS_SOLID, 1, colour)));
}

HBRUSH SelectNewBrush(HDC dc, COLORREF colour) {
    return static_cast<HBRUSH>(SelectObject(dc, CreateSolidBrush(colour)));
}

} // namespace

void FramedRectangle(HDC dc, COLORREF pen, COLORREF brush, const RECT& rect) {
    HPEN oldPen = SelectNewPen(dc, pen);
    HBRUSH oldBrush = SelectNewBrush(dc, brush);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    DeleteObject(SelectObject(dc, oldPen));
    DeleteObject(SelectObject(dc, oldBrush));
}

HENHMETAFILE RecordEnhanced(const Recording& record) {
    HDC screen = GetDC(nullptr);
    const RECT frame = {0, 0, RecordedWidth * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES),
                        RecordedHeight * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES)};
    HDC dc = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    record(dc);
    return CloseEnhMetaFile(dc);
}

HMETAFILE RecordWindows(const Recording& record) {
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, RecordedWidth, RecordedHeight, nullptr);
    record(dc);
    return CloseMetaFile(dc);
}

std::vector<uint8_t> EnhancedBytes(HENHMETAFILE metafile) {
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, UINT(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

std::vector<uint8_t> WindowsBytes(HMETAFILE metafile) {
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    return bytes;
}

// Key, handle, the box, 1440 units per inch, 4 reserved bytes, the checksum
// (the exclusive-or of the ten words before it).
std::vector<uint8_t> Placeable(const std::vector<uint8_t>& windowsBytes, const RECT& box) {
    const uint16_t words[] = {0xCDD7, 0x9AC6, 0, uint16_t(box.left), uint16_t(box.top), uint16_t(box.right),
                              uint16_t(box.bottom), 1440, 0, 0};
    std::vector<uint8_t> bytes;
    uint16_t checksum = 0;
    for (uint16_t word : words) {
        Append16(bytes, word);
        checksum ^= word;
    }
    Append16(bytes, checksum);
    bytes.insert(bytes.end(), windowsBytes.begin(), windowsBytes.end());
    return bytes;
}

namespace {

// The handle table as a player keeps it: each object takes the lowest free
// slot; what it is follows from the record that made it.
struct HandleTable {
    std::map<int, MetafileRecord> objects;

    void Create(const MetafileRecord& record) {
        int slot = 0;
        while (objects.count(slot))
            ++slot;
        objects[slot] = record;
    }
};

bool Creates(uint16_t function) {
    switch (function) {
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        return true;
    default:
        return false;
    }
}

struct Reading {
    HandleTable table;
    SelectedRecord selected;
    std::vector<SelectedRecord> records;

    void Take(const METARECORD& raw) {
        MetafileRecord record;
        record.function = raw.rdFunction;
        record.words.assign(raw.rdParm, raw.rdParm + (raw.rdSize - 3));
        selected.record = record;
        records.push_back(selected);
        if (Creates(record.function))
            table.Create(record);
        else if (record.function == META_DELETEOBJECT)
            table.objects.erase(record.Int(0));
        else if (record.function == META_SELECTOBJECT && table.objects.count(record.Int(0)))
            Select(table.objects[record.Int(0)]);
    }

    void Select(const MetafileRecord& object) {
        if (object.function == META_CREATEPENINDIRECT)
            selected.pen = object;
        else if (object.function == META_CREATEFONTINDIRECT)
            selected.font = object;
        else if (object.function != META_CREATEREGION)
            selected.brush = object;
    }
};

int CALLBACK TakeRecord(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM reading) {
    reinterpret_cast<Reading*>(reading)->Take(*record);
    return 1;
}

} // namespace

std::vector<SelectedRecord> ReadRecords(HMETAFILE metafile) {
    Reading reading;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumMetaFile(dc, metafile, TakeRecord, LPARAM(&reading));
    DeleteDC(dc);
    return reading.records;
}

std::vector<SelectedRecord> RecordsOf(const std::vector<SelectedRecord>& records, uint16_t function) {
    std::vector<SelectedRecord> found;
    for (const SelectedRecord& record : records)
        if (record.record.function == function)
            found.push_back(record);
    return found;
}
