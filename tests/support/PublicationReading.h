#pragma once
// Reads publications written by the test-side writer as the application
// does, and finds the chapters and pages of small ones.
#include <memory>
#include <vector>

#include "core/publication/VRSPlayerPublication.h"
#include "core/publication/VRSScreenMetrics.h"
#include "tests/support/PublicationFixture.h"

class VRSChapter;
class VRSPage;
class VRSPasswordList;

// The bytes of a publication of one chapter (instance 1) holding one page
// (instance 1), with the given records.
std::vector<uint8_t> OnePagePublication(const PublicationRoot& root = {}, const ChapterFields& chapter = {},
                                        const PageFields& page = {});
// Reads the root of slot 0 as the application does: the registry makes the
// object for the 4-byte key, which then reads the whole tree; null when the
// root is not a publication.
std::unique_ptr<VRSPlayerPublication> ReadPublication(const PublicationWriter& writer);
// The same from the bytes of a publication file, which may be cut short.
std::unique_ptr<VRSPlayerPublication> ReadPublication(const std::vector<uint8_t>& bytes);
// Chapters of pages numbered from 1, page instances numbered on across chapters.
std::unique_ptr<VRSPlayerPublication> ReadChapters(const std::vector<int>& pagesPerChapter);
// One chapter with the given record and pages 1 to `pages`.
std::unique_ptr<VRSPlayerPublication> ReadOneChapter(const ChapterFields& fields, int pages = 1);
// One chapter holding one page with the given record.
std::unique_ptr<VRSPlayerPublication> ReadOnePage(const PageFields& fields, uint32_t defaultColour = 0);

VRSObjectCode PageCode(int32_t instance);
// The only chapter, or the only page of the only chapter; null when there are more or none.
VRSChapter* OnlyChapter(VRSPublication& publication);
VRSPage* OnlyPage(VRSPublication& publication);

// Replaces the list by the passwords as a record stores them, with the
// stored count given (-1: the list's size).
void LoadPasswords(VRSPasswordList& list, const std::vector<StoredPassword>& passwords, int32_t storedCount = -1);

// Metrics of a screen of 1000 x 800 whose frames are easy to tell apart.
VRSScreenMetrics TestScreen();

// Installs screen metrics for its lifetime.
class ScreenScope {
public:
    explicit ScreenScope(const VRSScreenMetrics& metrics) : metrics(metrics) { VRSScreenMetrics::Install(&this->metrics); }
    ~ScreenScope() { VRSScreenMetrics::Install(nullptr); }

private:
    VRSScreenMetrics metrics;
};
