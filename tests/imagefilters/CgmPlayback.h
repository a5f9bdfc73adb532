#pragma once
// CgmPlayback: a CGM file written by the tests, played element by element on
// a recording as the reader plays it, and the records read back.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "imagefilters/VRSCgmElement.h"
#include "imagefilters/VRSCgmState.h"
#include "tests/support/CgmWriter.h"
#include "tests/support/MetafileRecorder.h"
#include "tests/support/TempFile.h"

class CgmPlayback : public ::testing::Test {
protected:
    // Plays the file from its first element until END METAFILE or a
    // failure; records holds what was recorded.
    VRSCgmOutcome Play(const CgmWriter& cgm);
    // Plays BEGIN METAFILE, BEGIN PICTURE, the elements that the writer
    // holds and END METAFILE.
    VRSCgmOutcome PlayPicture(const CgmWriter& elements);

    // The records of that function.
    std::vector<SelectedRecord> Drawn(uint16_t function) const { return RecordsOf(records, function); }

    // Declared before the state, so that the state closes the file first.
    std::unique_ptr<TempFile> file;
    // A new one for each file played.
    std::unique_ptr<VRSCgmState> state;
    std::vector<SelectedRecord> records;
};

// Record words in the order of the drawing call's arguments: the metafile
// keeps a rectangle's or an arc's parameters last first.
std::vector<int> CallOrder(const MetafileRecord& record);
