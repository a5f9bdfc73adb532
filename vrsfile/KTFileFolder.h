#pragma once
#include <memory>

#include "vrsfile/KTFileStream.h"
#include "vrsfile/KTFolder.h"

// A folder whose body lies in a file: its base stream stands on the first
// byte of the body, and the scan stream that searches its children starts
// there too.
class KTFileFolder : public KTFolder {
protected:
    explicit KTFileFolder(std::unique_ptr<KTFileStream> baseStream);

    std::unique_ptr<KTFileStream> baseStream;
    std::unique_ptr<KTFileStream> scanStream;
};
