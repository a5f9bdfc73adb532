#include "vrsfile/KTFileFolder.h"

#include "vrsfile/VRSFileException.h"

KTFileFolder::KTFileFolder(std::unique_ptr<KTFileStream> base) : baseStream(std::move(base)) {
    if (!baseStream->Clone(scanStream))
        throw VRSFileErrorException();
}
