#pragma once
#include <memory>

#include "foundation/KTString.h"
#include "vrsfile/KTFile.h"
#include "vrsfile/VRSDriveQuery.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"
#include "vrsfile/VRSFileDataObject.h"

// Turns external resource identifiers into full paths and file objects. One
// per application: start-up stores the publication's folder in it. The
// CD-ROM drive is looked for once, when the manager is made, so that a
// publication installed on a hard disk reaches the media left on its disc;
// drives added later are not seen.
class VRSFileManager : public VRSFileDataObject {
public:
    explicit VRSFileManager(const VRSDriveQuery& drives = VRSDriveQuery::System());
    ~VRSFileManager() override;

    // The path unchanged (location -1); the publication's folder followed by
    // the path, no separator added (1); the CD-ROM root, a "\" unless the path
    // starts with one, then the path (2). Any other location: false, and the
    // path is left alone.
    virtual bool ResolvePath(const VRSExternalResourceIdentifier& identifier, KTString& path) const;

    // A new, unopened file object over the resolved path, owned by the
    // caller: an image file (read as its decoded picture) for a picture, a
    // file of the file system for anything else; null when the identifier
    // does not resolve.
    std::unique_ptr<KTFile> CreateFileObject(const VRSExternalResourceIdentifier& identifier) const;

    // Drive and directory of the publication file, with the trailing separator.
    void SetPublicationFolder(const KTString& folder) { publicationFolder = folder; }
    const KTString& GetPublicationFolder() const { return publicationFolder; }
    // Letter and colon of the first CD-ROM drive; empty when there is none.
    const KTString& GetCdRomRoot() const { return cdRomRoot; }

private:
    static KTString FindCdRomRoot(const VRSDriveQuery& drives);

    KTString publicationFolder;
    KTString cdRomRoot;
};
