// Inflating the same streams with the image filters' own inflater and with
// zlib in the same run: the image data of a large picture (1600x1200, 24
// bits, PNG scanlines) and a text-like stream of 4 MB, both compressed by
// zlib at its default level. Both decoders are fed as the PNG reader feeds
// its own, input in pieces of 32767 bytes and output into a room of 32767
// bytes. Prints the best time of each and the ratio of the two.
//   inflate.exe [rounds, default 10]
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "imagefilters/VRSInflater.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/SampleBytes.h"
#include "tests/support/ZlibStreams.h"

namespace {

constexpr uint32_t Piece = 32767;

volatile uint32_t sink = 0;

// Adds up a few bytes of each room's output, as a reader uses it.
void Use(const uint8_t* bytes, uint32_t count) {
    if (count)
        sink = sink + bytes[0] + bytes[count - 1];
}

size_t InflateOwn(const std::vector<uint8_t>& stream) {
    VRSInflater inflater;
    if (!StartInflater(inflater))
        std::abort();
    std::vector<uint8_t> room(Piece);
    size_t given = 0, total = 0;
    VRSInflateResult result = InflateProgress;
    while (result == InflateProgress) {
        if (!inflater.inputAvailable) {
            if (given == stream.size())
                break;
            inflater.input = stream.data() + given;
            inflater.inputAvailable = uint32_t(std::min<size_t>(Piece, stream.size() - given));
            given += inflater.inputAvailable;
        }
        inflater.output = room.data();
        inflater.outputRoom = Piece;
        result = InflateData(inflater);
        Use(room.data(), Piece - inflater.outputRoom);
        total += Piece - inflater.outputRoom;
    }
    EndInflater(inflater);
    return total;
}

size_t InflateZlib(const std::vector<uint8_t>& stream) {
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        std::abort();
    std::vector<uint8_t> room(Piece);
    size_t given = 0, total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (!z.avail_in) {
            if (given == stream.size())
                break;
            z.next_in = const_cast<Bytef*>(stream.data() + given);
            z.avail_in = uInt(std::min<size_t>(Piece, stream.size() - given));
            given += z.avail_in;
        }
        z.next_out = room.data();
        z.avail_out = Piece;
        status = inflate(&z, Z_NO_FLUSH);
        Use(room.data(), Piece - z.avail_out);
        total += Piece - z.avail_out;
    }
    inflateEnd(&z);
    return total;
}

void Compare(const char* name, const std::vector<uint8_t>& data, int rounds) {
    const std::vector<uint8_t> stream = Compressed(data, Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY);
    if (InflateOwn(stream) != data.size() || InflateZlib(stream) != data.size())
        std::abort();
    const double zlib = BestSeconds(rounds, [&] { InflateZlib(stream); });
    const double own = BestSeconds(rounds, [&] { InflateOwn(stream); });
    std::printf("%s: %zu bytes from %zu\n  %-10s %.3f ms\n  %-10s %.3f ms, ratio %.2f\n", name, data.size(),
                stream.size(), "zlib:", zlib * 1000, "own:", own * 1000, own / zlib);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    Compare("picture image data", PictureScanlines(1600, 1200, 3, 1), rounds);
    Compare("text", TextLike(4u << 20, 2), rounds);
    return 0;
}
