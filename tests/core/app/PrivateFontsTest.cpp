#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/VRSPrivateFonts.h"
#include "tests/support/FntWriter.h"

namespace {

// The face that the system picks for a font asked by that name. Each call
// asks with another orientation (which plain drawing ignores), so that no
// answer comes from the system's cache of fonts made earlier.
std::string FaceMadeBy(const char* name) {
    static int32_t calls = 0;
    LOGFONTA wanted{};
    wanted.lfHeight = 16;
    wanted.lfOrientation = ++calls;
    lstrcpynA(wanted.lfFaceName, name, LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&wanted);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return face;
}

std::vector<std::string> Listed(const VRSPrivateFonts& fonts) {
    std::vector<std::string> names;
    KTString path;
    for (int32_t i = 0; fonts.GetFiles().GetAt(path, i); ++i)
        names.push_back(std::filesystem::path(path.CStr()).filename().string());
    return names;
}

// A folder of its own in the temporary folder, with the files given, removed
// whole at the end.
class FontFolder {
public:
    FontFolder() : path(std::filesystem::temp_directory_path() / "vrs-private-fonts") {
        std::filesystem::create_directories(path);
    }
    ~FontFolder() { std::filesystem::remove_all(path); }
    void Add(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream((path / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    KTString WithSeparator() const { return KTString((path.string() + "\\").c_str()); }

private:
    std::filesystem::path path;
};

// Bitmap fonts come before TrueType ones whatever their names; a file the
// system refuses is neither listed nor removed; a face added is the one a
// font of its name gets only while it is added. Wine keeps a removed face
// for as long as a font made while it was added may be used again, so one
// face is asked while added and the other after.
TEST(PrivateFonts, AddsTheFoldersFontsPatternByPatternForTheRunOnly) {
    FontFolder folder;
    folder.Add("a.ttf", FntFont("VrsPrivateFaceA"));
    folder.Add("b.fon", FntFont("VrsPrivateFaceB"));
    folder.Add("c.fot", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    folder.Add("d.txt", FntFont("VrsPrivateFaceD"));
    ASSERT_NE(FaceMadeBy("VrsPrivateFaceB"), "VrsPrivateFaceB");

    VRSPrivateFonts fonts;
    fonts.AddFolder(folder.WithSeparator());
    EXPECT_EQ(Listed(fonts), (std::vector<std::string>{"b.fon", "a.ttf"}));
    EXPECT_EQ(FaceMadeBy("VrsPrivateFaceA"), "VrsPrivateFaceA");

    fonts.RemoveAll();
    EXPECT_TRUE(Listed(fonts).empty());
    EXPECT_NE(FaceMadeBy("VrsPrivateFaceB"), "VrsPrivateFaceB");
}

TEST(PrivateFonts, AFolderWithoutFontsAddsNothing) {
    VRSPrivateFonts fonts;
    fonts.AddFolder(KTString("C:\\no such folder\\"));
    EXPECT_TRUE(Listed(fonts).empty());
    fonts.RemoveAll();
}

} // namespace
