#include "vrsfile/KTFileFolder.h"

#include "vrsfile/VRSFileException.h"

KTFileStream& KTFileFolder::ScanStream() {
    if (!scanStream && !baseStream->Clone(scanStream))
        throw VRSFileErrorException();
    return *scanStream;
}
