#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "foundation/VRSRecordFields.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestPublication.h"
#include "vrsfile/KTImageFile.h"
#include "vrsfile/KTWin32File.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileManager.h"

namespace {

using Id = VRSExternalResourceIdentifier;

} // namespace

TEST(FileManager, FindsTheFirstCdRomDrive) {
    const struct {
        const char* present;
        const char* cdRoms;
        const char* root;
        const char* asked; // the drives whose type is asked, in the order of the mask
    } cases[] = {
        {"ACEG", "EG", "E:", "ACE"},
        {"ACG", "EG", "G:", "ACG"}, // E is not present
        {"AC", "", "", "AC"},
        {"", "", "", ""},
        {"AZ", "AZ", "A:", "A"},
    };
    for (const auto& c : cases) {
        const FakeDrives drives(c.present, c.cdRoms);
        VRSFileManager manager(drives);
        EXPECT_STREQ(manager.GetCdRomRoot().CStr(), c.root) << c.present << " / " << c.cdRoms;
        std::set<std::string> asked;
        for (const char* letter = c.asked; *letter; ++letter)
            asked.insert(std::string(1, *letter) + ":");
        EXPECT_EQ(drives.asked, asked) << c.present << " / " << c.cdRoms;
    }
}

TEST(FileManager, ResolvesEachLocation) {
    const struct {
        const char* cdRoms;
        int16_t location;
        const char* path;
        const char* resolved; // null: does not resolve
    } cases[] = {
        {"EG", Id::LocationAsIs, "d:\\x\\y.wav", "d:\\x\\y.wav"},
        {"EG", Id::LocationPublicationFolder, "snd\\x.wav", "C:\\pub\\snd\\x.wav"},
        {"EG", Id::LocationPublicationFolder, "\\x.wav", "C:\\pub\\\\x.wav"}, // no separator handling
        {"EG", Id::LocationCdRomRoot, "media\\a.avi", "E:\\media\\a.avi"},
        {"EG", Id::LocationCdRomRoot, "\\media\\a.avi", "E:\\media\\a.avi"},
        {"EG", Id::LocationCdRomRoot, "", "E:\\"},
        {"", Id::LocationCdRomRoot, "media\\a.avi", "\\media\\a.avi"}, // root of the current drive
        {"EG", 7, "a.avi", nullptr},
        {"EG", 0, "a.avi", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.path << " CD " << c.cdRoms);
        const FakeDrives drives("CDEG", c.cdRoms);
        VRSFileManager manager(drives);
        manager.SetPublicationFolder("C:\\pub\\");
        KTString resolved("untouched");
        EXPECT_EQ(manager.ResolvePath(Id(c.path, c.location), resolved), c.resolved != nullptr);
        EXPECT_STREQ(resolved.CStr(), c.resolved ? c.resolved : "untouched");
    }
}

TEST(FileManager, CreateFileObjectMakesAnUnopenedFileOverTheResolvedPath) {
    const FakeDrives drives("CE", "E");
    VRSFileManager manager(drives);
    manager.SetPublicationFolder("C:\\pub\\");
    for (uint8_t type : {Id::ResourceFile, uint8_t{0}}) {
        std::unique_ptr<KTFile> file = manager.CreateFileObject(Id("a.wav", Id::LocationPublicationFolder, type));
        ASSERT_NE(dynamic_cast<KTWin32File*>(file.get()), nullptr) << int(type);
        EXPECT_STREQ(file->GetName().CStr(), "C:\\pub\\a.wav");
        EXPECT_EQ(file->GetOpenCount(), 0);
    }
    EXPECT_EQ(manager.CreateFileObject(Id("a.wav", 7)), nullptr);
    std::unique_ptr<KTFile> picture =
        manager.CreateFileObject(Id("a.bmp", Id::LocationPublicationFolder, Id::ResourceImage));
    ASSERT_NE(dynamic_cast<KTImageFile*>(picture.get()), nullptr);
    EXPECT_STREQ(picture->GetName().CStr(), "C:\\pub\\a.bmp");
    EXPECT_EQ(picture->GetOpenCount(), 0);
}

TEST(FileManager, FileObjectOfAPublicationBesideItOpensInTheContainer) {
    PublicationWriter writer;
    writer.Slot(0).Data().U32(0x12345678);
    TempFile published(writer.Build());
    const std::filesystem::path path(published.Path());
    VRSFileManager manager;
    manager.SetPublicationFolder((path.parent_path().string() + "\\").c_str());

    VRSCompiledFile container(manager.CreateFileObject(Id(path.filename().string().c_str(), Id::LocationPublicationFolder)));
    ASSERT_TRUE(container.Open());
    const PublicationKey key = SlotKey(0);
    container.OpenFolder(key.data(), 4, false, true, true);
    uint8_t bytes[4] = {};
    container.ReadExact(bytes, 4);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
}

TEST(ExternalResourceIdentifier, EqualsComparesPathLocationAndType) {
    const Id base("Media\\a.avi", Id::LocationCdRomRoot, Id::ResourceFile);
    const struct {
        Id other;
        bool equal;
    } cases[] = {
        {Id("Media\\a.avi", Id::LocationCdRomRoot, Id::ResourceFile), true},
        {Id("media\\a.avi", Id::LocationCdRomRoot, Id::ResourceFile), false}, // case counts
        {Id("Media\\a.avi", Id::LocationPublicationFolder, Id::ResourceFile), false},
        {Id("Media\\a.avi", Id::LocationCdRomRoot, Id::ResourceImage), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base.Equals(c.other), c.equal) << c.other.path.CStr() << " " << c.other.location;

    Id copy;
    EXPECT_EQ(copy.location, Id::LocationAsIs);
    EXPECT_EQ(copy.resourceType, Id::ResourceFile);
    EXPECT_TRUE(copy.path.IsEmpty());
    copy.Assign(base);
    EXPECT_TRUE(copy.Equals(base));
}

TEST(ExternalResourceIdentifier, ReadsSubRecordsOneAfterAnother) {
    PublicationWriter writer;
    FolderWriter& owner = writer.Slot(0);
    owner.Keyless().Data().String("pics\\a.bmp").I16(2).U8(2);
    owner.Keyless().Data().String("snd\\b.wav").I16(1); // ends before the resource type
    owner.Keyless().Data().String("c.txt");             // ends before the location
    owner.Data().U32(0xCAFE);
    TestPublication publication(writer);
    publication.Open(SlotKey(0));

    Id first, second, third;
    first.Read(publication.File());
    second.Read(publication.File());
    EXPECT_THROW(third.Read(publication.File()), VRSFileIncompleteReadException);
    EXPECT_TRUE(first.Equals(Id("pics\\a.bmp", Id::LocationCdRomRoot, Id::ResourceImage)));
    EXPECT_TRUE(second.Equals(Id("snd\\b.wav", Id::LocationPublicationFolder, 0)));
    uint32_t ownerData = 0;
    ReadField(publication.File(), ownerData); // every sub-record was closed again
    EXPECT_EQ(ownerData, 0xCAFEu);
}
