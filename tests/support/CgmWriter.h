#pragma once
// CgmWriter: binary CGM files (16-bit integers and VDC) for the reader's
// tests, element by element: the command word with the short form for
// parameters under 31 bytes, else the long form in partitions; every odd
// length padded with one byte.
//
//   std::vector<uint8_t> file = CgmWriter().Begin().Element(4, 1, CgmInts({0, 0, 100, 100})).End().Bytes();
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using CgmParameters = std::vector<uint8_t>;

// 16-bit big-endian values.
CgmParameters CgmInts(std::initializer_list<int> values);
// A string: its length byte and its characters.
CgmParameters CgmString(const std::string& text);
CgmParameters operator+(CgmParameters first, const CgmParameters& second);

class CgmWriter {
public:
    // The classes and ids of the elements the tests write most.
    static constexpr int Delimiter = 0, Descriptor = 1, PictureDescriptor = 2, Control = 3, Primitive = 4,
                         Attribute = 5, External = 7;

    // BEGIN METAFILE with a name, then BEGIN PICTURE.
    CgmWriter& Begin();
    // END METAFILE.
    CgmWriter& End();
    // The element in short form, or in long form in one partition when the
    // parameters take 31 bytes or more.
    CgmWriter& Element(int elementClass, int id, const CgmParameters& parameters = {});
    // The element in long form, in these partitions.
    CgmWriter& Partitioned(int elementClass, int id, const std::vector<CgmParameters>& partitions);
    // Bytes as they are: another writer's elements, or damage.
    CgmWriter& Raw(const std::vector<uint8_t>& more);
    // A command word as it is, for damaged files.
    CgmWriter& Word(uint16_t word);
    // An element that the reader skips, of the length that makes the next
    // element start at that offset (an even distance on).
    CgmWriter& PadTo(size_t offset);

    size_t Size() const { return bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    void Append(const CgmParameters& parameters);

    std::vector<uint8_t> bytes;
};
