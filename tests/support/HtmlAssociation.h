#pragma once
// HtmlAssociation: points the prefix's ".htm" association at a test's own
// open command for as long as it lives (the file type "VRSTest.Page"), then
// puts back the ".htm" value that was there and removes the file type.
// Test programs that share a prefix share its registry: each association
// holds the prefix's named lock while it lives, so that two tests run side
// by side never see each other's command.
#include <optional>
#include <string>

class HtmlAssociation {
public:
    explicit HtmlAssociation(const std::string& command);
    HtmlAssociation(const HtmlAssociation&) = delete;
    HtmlAssociation& operator=(const HtmlAssociation&) = delete;
    ~HtmlAssociation();

    static constexpr const char* FileType = "VRSTest.Page";

private:
    void* lock;
    std::optional<std::string> oldFileType;
};
