/*
 * Builds small publications in memory with the fixture writers and reads them back through the
 * player's own classes. The helpers that build a tree pass its bytes to ReadPublication, which
 * opens slot 0 and has an object made by the class registry read from it. The caller owns the
 * publication returned, while the chapter and page lookups hand out plain pointers.
 */
#include "tests/support/PublicationReading.h"

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/state/VRSPasswordList.h"
#include "core/tree/VRSClassRegistry.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/TestPublication.h"

std::vector<uint8_t> OnePagePublication(const PublicationRoot& root, const ChapterFields& chapter,
                                        const PageFields& page) {
    PublicationWriter writer;
    // The calls run from the inside out: the folder each one returns is the parent that the next
    // one writes into.
    WritePage(WriteChapter(WritePublication(writer, root), 1, chapter), 1, page);
    return writer.Build();
}

std::unique_ptr<VRSPlayerPublication> ReadPublication(const PublicationWriter& writer) {
    return ReadPublication(writer.Build());
}

std::unique_ptr<VRSPlayerPublication> ReadPublication(const std::vector<uint8_t>& bytes) {
    // Registration has to come before Create below, which gets the root object from the class
    // registry.
    RegisterPlayerClasses();
    TestPublication file(bytes);
    file.Open(SlotKey(0), true, true);
    std::unique_ptr<VRSCodedObject> root(VRSClassRegistry::Instance().Create(MakeClassCode(0, 1), -1));
    auto* publication = dynamic_cast<VRSPlayerPublication*>(root.get());
    if (!publication)
        return nullptr;
    publication->Read(file.File());
    file->CloseFolder();
    // Ownership passes from the base pointer to the typed one. Without the release both would
    // delete the same object; on the null return above, root still owns the object and deletes it.
    root.release();
    return std::unique_ptr<VRSPlayerPublication>(publication);
}

std::unique_ptr<VRSPlayerPublication> ReadChapters(const std::vector<int>& pagesPerChapter) {
    PublicationWriter writer;
    FolderWriter& root = WritePublication(writer, PublicationRoot{});
    // The counter runs on across chapters: {2, 1} gives chapter 1 the pages 1 and 2 and chapter 2
    // the page 3. A chapter with 0 pages is still written and uses up no number.
    int32_t page = 1;
    for (size_t c = 0; c < pagesPerChapter.size(); ++c) {
        FolderWriter& chapter = WriteChapter(root, int32_t(c + 1), ChapterFields{});
        for (int p = 0; p < pagesPerChapter[c]; ++p)
            WritePage(chapter, page++, PageFields{});
    }
    return ReadPublication(writer);
}

VRSObjectCode PageCode(int32_t instance) { return VRSObjectCode(0, 4, instance); }

VRSScreenMetrics TestScreen() {
    VRSScreenMetrics metrics;
    metrics.screenWidth = 1000;
    metrics.screenHeight = 800;
    metrics.captionHeight = 20;
    metrics.frameWidth = 4;
    metrics.frameHeight = 5;
    metrics.borderWidth = 1;
    return metrics;
}

VRSChapter* OnlyChapter(VRSPublication& publication) {
    const std::vector<VRSChapter*> chapters = publication.GetChapters();
    return chapters.size() == 1 ? chapters.front() : nullptr;
}

std::unique_ptr<VRSPlayerPublication> ReadOneChapter(const ChapterFields& fields, int pages) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, fields);
    for (int p = 1; p <= pages; ++p)
        WritePage(chapter, p, PageFields{});
    return ReadPublication(writer);
}

VRSPage* OnlyPage(VRSPublication& publication) {
    VRSChapter* chapter = OnlyChapter(publication);
    if (!chapter)
        return nullptr;
    const std::vector<VRSPage*> pages = chapter->GetPages();
    return pages.size() == 1 ? pages.front() : nullptr;
}

std::unique_ptr<VRSPlayerPublication> ReadOnePage(const PageFields& fields, uint32_t defaultColour) {
    PublicationRoot root;
    root.fields.defaultPageColour = defaultColour;
    return ReadPublication(OnePagePublication(root, ChapterFields{}, fields));
}

// The password list stored as the data of slot 0.
void LoadPasswords(VRSPasswordList& list, const std::vector<StoredPassword>& passwords, int32_t storedCount) {
    PublicationWriter pub;
    RecordWriter& record = pub.Slot(0).Data();
    // A count that is not negative is stored as given in 16 bits, even when it disagrees with the
    // list: storedCount 5 with two passwords writes 5 and then two passwords.
    record.U16(uint16_t(storedCount < 0 ? passwords.size() : size_t(storedCount)));
    for (const StoredPassword& password : passwords) {
        record.String(password.text);
        for (const StoredCode& code : password.chapters)
            record.Code(code.category, code.classIndex, code.instance);
        // Without the zero code, the next password's text length comes directly after this one's
        // last chapter code; after the last password the record simply ends.
        if (password.terminated)
            record.Code(0, 0, 0);
    }
    TestPublication file(pub);
    file.Open(SlotKey(0));
    list.Read(file.File());
}
