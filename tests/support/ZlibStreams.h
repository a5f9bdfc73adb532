#pragma once
// ZlibStreams: the reference zlib library on the test side, which makes the
// streams the inflater is fed and says what they hold: Compressed at a
// level and strategy of zlib's (zlib.h), and Inflated, zlib's own reading
// of a stream, with its status (Z_STREAM_END for a whole valid stream).
#include <cstdint>
#include <vector>

std::vector<uint8_t> Compressed(const std::vector<uint8_t>& data, int level, int strategy);

struct ZlibReading {
    int status;
    std::vector<uint8_t> bytes;
};
ZlibReading Inflated(const std::vector<uint8_t>& stream);

// The block type (0 stored, 1 fixed, 2 dynamic) of a zlib stream's first
// block, as fixtures show which kinds of block they hold.
int FirstBlockType(const std::vector<uint8_t>& stream);
