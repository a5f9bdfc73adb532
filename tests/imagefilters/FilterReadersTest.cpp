/*
 * Holds the PCX, Targa and JPEG readers to one shared contract. Each test walks the Readers table,
 * writes a valid file, wraps its path in a FilterRequest and calls the reader on the request's
 * context. The rules cover the order of checks (context and path before any progress report), the
 * status for each refusal, and that a call which fails or wants information alone leaves no result
 * list.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSJpegReader.h"
#include "imagefilters/VRSPcxReader.h"
#include "imagefilters/VRSTgaReader.h"
#include "tests/imagefilters/FilterRequest.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TgaWriter.h"

namespace {

// Every reader with a valid file of its format.
struct Reader {
    const char* name;
    VRSImageFilterReader read;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    std::vector<uint8_t> (*validFile)();
};

// A reader added here is run through every test below. Its valid file should be 2 pixels wide, the
// width InformationOnlyLeavesNoList expects of all but JPEG. The Targa data is 2 * 2 pixels of 3
// bytes, hence 12.
const Reader Readers[] = {
    {"PCX", ReadPcxFile, [] { return PcxFile(PcxOf(2, 2, 1, 1), {{0x40}, {0x80}}); }},
    {"Targa", ReadTgaFile, [] { return TgaFile(TgaOf(2, 2, 24, 2), std::vector<uint8_t>(12, 5)); }},
    {"JPEG", ReadJpegFile, [] { return JpegBytes(JpegOfColour(8, 8, {1, 2, 3})); }},
};

} // namespace

TEST(FilterReaders, ReadAValidFile) {
    for (const Reader& reader : Readers) {
        TempFile file(reader.validFile());
        FilterRequest request(file.Path());
        EXPECT_EQ(reader.read(&request.context), FilterSuccess) << reader.name;
        EXPECT_NE(request.TakeFirst().picture, nullptr) << reader.name;
    }
}

TEST(FilterReaders, RefuseAContextOfAnotherSize) {
    for (const Reader& reader : Readers) {
        TempFile file(reader.validFile());
        // Sizes just below and just above are refused like 0, so the match must be exact and a
        // larger record is no better.
        for (uint32_t size : {4156u, 4158u, 0u}) {
            FilterRequest request(file.Path());
            request.context.size = size;
            EXPECT_EQ(reader.read(&request.context), FilterBadArgument) << reader.name << " " << size;
            // No report at all: the size is checked before the callback is used, as a record of
            // another size may hold it elsewhere.
            EXPECT_TRUE(request.reports.empty()) << reader.name;
            EXPECT_EQ(request.context.resultList, nullptr) << reader.name;
        }
        EXPECT_EQ(reader.read(nullptr), FilterBadArgument) << reader.name;
    }
}

TEST(FilterReaders, RefuseAnEmptyOrUnterminatedPath) {
    for (const Reader& reader : Readers) {
        FilterRequest empty("");
        EXPECT_EQ(reader.read(&empty.context), FilterBadArgument) << reader.name;
        FilterRequest unterminated("");
        // Overwrites the last byte too, so no terminator is left within the field; the reader must
        // notice that instead of reading on into what follows.
        std::memset(unterminated.context.path, 'a', sizeof(unterminated.context.path));
        EXPECT_EQ(reader.read(&unterminated.context), FilterBadArgument) << reader.name;
        EXPECT_EQ(unterminated.context.resultList, nullptr) << reader.name;
    }
}

TEST(FilterReaders, StopAtACancelOnTheFirstReport) {
    for (const Reader& reader : Readers) {
        TempFile file(reader.validFile());
        FilterRequest request(file.Path());
        // Report 0 is the first one, so the reader is told to stop at its opening report.
        request.cancelAt = 0;
        EXPECT_EQ(reader.read(&request.context), FilterCancelled) << reader.name;
        // Exactly one report, of 0: after a cancel the callback is not called again.
        EXPECT_EQ(request.reports, std::vector<int32_t>{0}) << reader.name;
        EXPECT_EQ(request.context.resultList, nullptr) << reader.name;
        EXPECT_EQ(request.context.pictureCount, 0) << reader.name;
    }
}

TEST(FilterReaders, CannotOpenAMissingFile) {
    for (const Reader& reader : Readers) {
        // Declared outside the block so that the name outlives the TempFile, whose file must be
        // gone by the time the reader runs.
        std::string path;
        {
            TempFile file(reader.validFile());
            path = file.Path();
        }
        FilterRequest request(path);
        EXPECT_EQ(reader.read(&request.context), FilterCannotOpen) << reader.name;
    }
}

TEST(FilterReaders, InformationOnlyLeavesNoList) {
    for (const Reader& reader : Readers) {
        TempFile file(reader.validFile());
        // With load false the reader still fills the information and reports up to 100, but hands
        // out no picture.
        FilterRequest request(file.Path(), false);
        EXPECT_EQ(reader.read(&request.context), FilterSuccess) << reader.name;
        EXPECT_EQ(request.context.resultList, nullptr) << reader.name;
        EXPECT_EQ(request.context.information.width, reader.read == ReadJpegFile ? 8 : 2) << reader.name;
        EXPECT_EQ(request.reports.back(), 100) << reader.name;
    }
}
