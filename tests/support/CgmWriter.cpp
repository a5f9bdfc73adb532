#include "tests/support/CgmWriter.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr int LongForm = 31;
constexpr int ApplicationData = 2;
constexpr size_t MostFilling = 8192;
} // namespace

CgmParameters CgmInts(std::initializer_list<int> values) {
    CgmParameters bytes;
    for (int value : values) {
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
        bytes.push_back(uint8_t(value));
    }
    return bytes;
}

CgmParameters CgmString(const std::string& text) {
    CgmParameters bytes(text.size() + 1, uint8_t(text.size()));
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

CgmParameters operator+(CgmParameters first, const CgmParameters& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

CgmWriter& CgmWriter::Begin() {
    Element(Delimiter, 1, CgmString("test"));
    return Element(Delimiter, 3, CgmString("picture"));
}

CgmWriter& CgmWriter::End() {
    return Element(Delimiter, 2);
}

CgmWriter& CgmWriter::Element(int elementClass, int id, const CgmParameters& parameters) {
    if (parameters.size() >= LongForm)
        return Partitioned(elementClass, id, {parameters});
    Word(uint16_t(elementClass << 12 | id << 5 | int(parameters.size())));
    Append(parameters);
    return *this;
}

CgmWriter& CgmWriter::Partitioned(int elementClass, int id, const std::vector<CgmParameters>& partitions) {
    Word(uint16_t(elementClass << 12 | id << 5 | LongForm));
    for (size_t i = 0; i < partitions.size(); ++i) {
        const bool more = i + 1 < partitions.size();
        Word(uint16_t((more ? 0x8000 : 0) | partitions[i].size()));
        Append(partitions[i]);
    }
    return *this;
}

CgmWriter& CgmWriter::Raw(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

CgmWriter& CgmWriter::Word(uint16_t word) {
    bytes.push_back(uint8_t(word >> 8));
    bytes.push_back(uint8_t(word));
    return *this;
}

CgmWriter& CgmWriter::PadTo(size_t offset) {
    if (offset < bytes.size() + 2 || (offset - bytes.size()) % 2)
        throw std::invalid_argument("PadTo: not an even distance on");
    // Elements the reader skips: a bare command word for the last two bytes,
    // else the long form's two words and filling that its buffer holds.
    while (bytes.size() < offset) {
        const size_t left = offset - bytes.size();
        if (left == 2)
            Element(External, ApplicationData);
        else
            Partitioned(External, ApplicationData, {CgmParameters(std::min<size_t>(left - 4, MostFilling), 0)});
    }
    return *this;
}

void CgmWriter::Append(const CgmParameters& parameters) {
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    if (parameters.size() % 2)
        bytes.push_back(0);
}
