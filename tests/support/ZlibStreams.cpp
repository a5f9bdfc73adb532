#include "tests/support/ZlibStreams.h"

#include <zlib.h>

std::vector<uint8_t> Compressed(const std::vector<uint8_t>& data, int level, int strategy) {
    z_stream stream = {};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        return {};
    std::vector<uint8_t> out(deflateBound(&stream, uLong(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::vector<uint8_t>();
}

ZlibReading Inflated(const std::vector<uint8_t>& stream) {
    z_stream z = {};
    ZlibReading reading = {inflateInit(&z), {}};
    if (reading.status != Z_OK)
        return reading;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    uint8_t piece[16384];
    do {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        reading.status = inflate(&z, Z_NO_FLUSH);
        reading.bytes.insert(reading.bytes.end(), piece, z.next_out);
    } while (reading.status == Z_OK);
    inflateEnd(&z);
    return reading;
}

int FirstBlockType(const std::vector<uint8_t>& stream) { return stream.size() > 2 ? (stream[2] >> 1) & 3 : -1; }
