#include "core/publication/VRSPlayerChapter.h"

#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSPlayerChapter::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(code, VRSObjectKeyLength, true, false);
    properties.Read(file);
    ReadChildren(file);
}
