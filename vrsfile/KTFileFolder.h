#pragma once
#include <memory>

#include "vrsfile/KTFileStream.h"
#include "vrsfile/KTFolder.h"

// A folder whose body lies in a file: its base stream stands on the first
// byte of the body, and the scan stream that searches its children starts
// there too. The base stream itself never moves; it is only cloned.
class KTFileFolder : public KTFolder {
protected:
    explicit KTFileFolder(std::unique_ptr<KTFileStream> baseStream) : baseStream(std::move(baseStream)) {}

    // Made at the first search: most folders are records that never search.
    KTFileStream& ScanStream();

    std::unique_ptr<KTFileStream> baseStream;

private:
    std::unique_ptr<KTFileStream> scanStream;
};
