/*
 * Turns inflated PNG data, handed over in pieces of any size, into the rows of a bottom-up DIB
 * and, where the picture has alpha, of an 8-bit alpha DIB. SetUpPngPasses must run first, because
 * the assembling loop works by the sizes it stores for each pass. AssemblePngRows gathers one
 * filtered row in raw, UnfilterPngRow rebuilds it and makes it the prior row, and PlaceRow copies
 * it from there into the DIBs. The position within pass, row and byte lives in the state, so a
 * call may end in mid-row and the next one carries on.
 */
#include "imagefilters/VRSPngRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "imagefilters/VRSPngState.h"

namespace {

using Pass = VRSPngState::Pass;

constexpr uint32_t RowLead = VRSPngState::RowLead;

// Adam7: where each pass starts and how far it steps, across and down.
constexpr uint32_t ColumnStart[] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint32_t ColumnStep[] = {8, 8, 4, 4, 2, 2, 1};
constexpr uint32_t RowStart[] = {0, 0, 4, 0, 2, 0, 1};
constexpr uint32_t RowStep[] = {8, 8, 8, 4, 4, 2, 2};

// Counts the positions start, start + step and so on that lie below size, rounding up: size 10,
// start 4, step 8 gives (10 - 4 + 7) / 8 = 1. The test comes first because the unsigned difference
// would wrap for a size below start.
uint32_t Spread(uint32_t size, uint32_t start, uint32_t step) { return size > start ? (size - start + step - 1) / step : 0; }

// Picks the neighbour nearest to left + above - upperLeft, ties going to left, then above; the
// decoder must keep that order to match the encoder. Left 10, above 20 and upper left 12 estimate
// 18, at distances 8, 2 and 6, so above is taken.
uint8_t Paeth(uint8_t left, uint8_t above, uint8_t upperLeft) {
    const int estimate = left + above - upperLeft;
    const int toLeft = std::abs(estimate - left), toAbove = std::abs(estimate - above),
              toUpperLeft = std::abs(estimate - upperLeft);
    if (toLeft <= toAbove && toLeft <= toUpperLeft)
        return left;
    return toAbove <= toUpperLeft ? above : upperLeft;
}

// Sample i of a row of samples of 1, 2, 4 or 8 bits, the first in the
// highest bits of its byte.
uint8_t Sample(const uint8_t* row, uint32_t i, uint32_t bits) {
    if (bits == 8)
        return row[i];
    const uint32_t at = i * bits;
    // For 2-bit samples, i = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
    return uint8_t(row[at / 8] >> (8 - bits - at % 8) & ((1u << bits) - 1));
}

// Sets pixel column of a DIB row of 1, 4 or 8 bits, keeping the others in
// its byte.
void PutPixel(uint8_t* row, uint32_t column, uint32_t bits, uint8_t value) {
    if (bits == 8) {
        row[column] = value;
        return;
    }
    const uint32_t at = column * bits;
    const uint32_t shift = 8 - bits - at % 8;
    const uint8_t mask = uint8_t(((1u << bits) - 1) << shift);
    // The value is not masked, so it must fit in bits or it would spill into neighbouring pixels.
    row[at / 8] = uint8_t((row[at / 8] & ~mask) | (value << shift));
}

// The newest row (the prior one, once unfiltered) into the DIB rows it
// belongs to: pixel i of the pass goes to its column, the others staying.
VRSImageFilterError PlaceRow(VRSPngState& state) {
    const Pass& pass = state.passes[state.pass];
    const uint32_t imageRow = pass.row + state.rowIndex * pass.rowStep;
    // DIB rows run from the bottom up, so image row 0 lands in the last one.
    const uint32_t dibRow = state.height - 1 - imageRow;
    uint8_t* const out = state.pictureRows + size_t(dibRow) * state.dibStride;
    uint8_t* const alpha = state.alphaRows ? state.alphaRows + size_t(dibRow) * state.alphaStride : nullptr;
    const uint8_t* const row = state.prior + RowLead;
    const uint32_t sampleBytes = state.depth / 8;
    const auto column = [&](uint32_t i) { return pass.column + i * pass.columnStep; };
    switch (state.colourType) {
    case 0:
    case 3:
        if (state.depth == 16) {
            // PNG stores 16-bit samples high byte first; the DIB keeps that byte alone.
            for (uint32_t i = 0; i < pass.pixels; ++i)
                out[column(i)] = row[2 * i];
        } else if (state.depth == state.dibDepth && state.passCount == 1) {
            // Whole bytes can be copied only when the sample size matches and the row's pixels are
            // adjacent, which an interlaced pass does not ensure.
            std::memcpy(out, row, pass.bytesPerRow);
        } else {
            // Two-bit samples widen to half bytes.
            for (uint32_t i = 0; i < pass.pixels; ++i)
                PutPixel(out, column(i), state.dibDepth, Sample(row, i, state.depth));
        }
        return FilterSuccess;
    case 2:
    case 6: {
        // Red, green, blue and for colour type 6 alpha.
        const uint32_t samples = state.colourType == 6 ? 4 : 3;
        for (uint32_t i = 0; i < pass.pixels; ++i) {
            const uint8_t* const pixel = row + i * samples * sampleBytes;
            uint8_t* const to = out + column(i) * 3;
            // DIB pixels are blue, green, red. With 16-bit samples sampleBytes is 2, so blue comes
            // from offset 4, again the high byte.
            to[0] = pixel[2 * sampleBytes];
            to[1] = pixel[sampleBytes];
            to[2] = pixel[0];
            // Written without a test for null: alphaRows must be set before rows of colour type 4
            // or 6 arrive.
            if (samples == 4)
                alpha[column(i)] = pixel[3 * sampleBytes];
        }
        return FilterSuccess;
    }
    case 4:
        for (uint32_t i = 0; i < pass.pixels; ++i) {
            const uint8_t* const pixel = row + i * 2 * sampleBytes;
            out[column(i)] = pixel[0];
            alpha[column(i)] = pixel[sampleBytes];
        }
        return FilterSuccess;
    default:
        return FilterPngLayout;
    }
}

// Progress through the passes, in percent, as each row completes.
int32_t RowProgress(const VRSPngState& state) {
    const uint32_t rows = std::max<uint32_t>(1, state.passes[state.pass].rows);
    // Each pass has an equal share whatever its size: row 5 of 10 in the pass of index 3 of seven
    // gives 50 / 7 + 14 * 3 = 49.
    return int32_t((state.rowIndex * 100 / rows) / state.passCount + (100 / state.passCount) * state.pass);
}

VRSImageFilterError ProcessRow(VRSPngState& state) {
    if (FilterReportProgress(state.context, RowProgress(state)))
        return FilterCancelled;
    if (const VRSImageFilterError status = UnfilterPngRow(state))
        return status;
    return PlaceRow(state);
}

// Each pass starts with a prior row of zeros.
void NextPass(VRSPngState& state) {
    ++state.pass;
    state.rowIndex = 0;
    // The full picture's row length covers every pass, since none has more pixels across.
    std::memset(state.prior, 0, state.bytesPerRow + RowLead);
}

} // namespace

void SetUpPngPasses(VRSPngState& state) {
    state.passCount = state.interlace ? 7 : 1;
    for (uint32_t i = 0; i < state.passCount; ++i) {
        Pass& pass = state.passes[i];
        if (state.interlace)
            pass = {0, 0, 0, ColumnStart[i], ColumnStep[i], RowStart[i], RowStep[i]};
        else
            pass = {};
        // A plain picture's default pass starts at 0 with step 1, so this yields the full width.
        pass.pixels = Spread(state.width, pass.column, pass.columnStep);
        pass.rows = Spread(state.height, pass.row, pass.rowStep);
        pass.bytesPerRow = uint32_t((uint64_t(pass.pixels) * state.bitsPerPixel + 7) / 8);
    }
}

VRSImageFilterError AssemblePngRows(VRSPngState& state, const uint8_t* bytes, uint32_t count) {
    while (count && state.pass < state.passCount) {
        const Pass& pass = state.passes[state.pass];
        if (state.filterByteNext) {
            // A pass too narrow or too short to hold a pixel has no rows,
            // not even their filter bytes.
            if (!pass.bytesPerRow || !pass.rows) {
                NextPass(state);
                continue;
            }
            state.filterType = *bytes++;
            --count;
            state.filterByteNext = false;
            state.gathered = 0;
            continue;
        }
        // Stops at the row's end: with 7 of 10 bytes gathered and 5 at hand, 3 are taken and the
        // other 2 begin the next row.
        const uint32_t piece = std::min(count, pass.bytesPerRow - state.gathered);
        std::memcpy(state.raw + RowLead + state.gathered, bytes, piece);
        bytes += piece;
        count -= piece;
        state.gathered += piece;
        if (state.gathered < pass.bytesPerRow)
            continue;
        if (const VRSImageFilterError status = ProcessRow(state))
            return status;
        state.filterByteNext = true;
        if (++state.rowIndex == pass.rows)
            NextPass(state);
    }
    return FilterSuccess;
}

VRSImageFilterError UnfilterPngRow(VRSPngState& state) {
    const uint32_t bytes = state.passes[state.pass].bytesPerRow;
    // Pixels smaller than a byte count as one byte, as the filters work on bytes.
    const uint32_t bpp = (state.bitsPerPixel + 7) / 8;
    const uint8_t* const raw = state.raw + RowLead;
    const uint8_t* const above = state.prior + RowLead;
    uint8_t* const row = state.reconstructed + RowLead;
    switch (state.filterType) {
    case 0:
        std::memcpy(row, raw, bytes);
        break;
    case 1:
        // Must run from left to right, since row[i - bpp] has to be rebuilt already. For the first
        // pixel the cast turns the wrapped difference negative, such as -3, which reads the zero
        // lead.
        for (uint32_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(raw[i] + row[int32_t(i - bpp)]);
        break;
    case 2:
        for (uint32_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(raw[i] + above[i]);
        break;
    case 3:
        // The sum is an int, so it keeps its ninth bit before halving: 200 and 100 give 150.
        for (uint32_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(raw[i] + (row[int32_t(i - bpp)] + above[i]) / 2);
        break;
    case 4:
        for (uint32_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(raw[i] + Paeth(row[int32_t(i - bpp)], above[i], above[int32_t(i - bpp)]));
        break;
    default:
        return FilterPngRowFilter;
    }
    // Only pointers change places. PlaceRow and the next row's filter both read the result as
    // prior; an unknown filter returns before this.
    std::swap(state.reconstructed, state.prior);
    return FilterSuccess;
}
