/*
 * Plays the calling program for the filter readers. The constructor fills a context whose user
 * value leads back to the request; a reader calls Report through it, which notes the progress and
 * answers whether to cancel. Results leave through TakeFirst, which the destructor also uses to
 * clean up whatever a test did not take.
 */
#include "tests/imagefilters/FilterRequest.h"

#include <cstring>

#include <gtest/gtest.h>

#include "imagefilters/VRSImageFilterList.h"
#include "tests/support/LockedDib.h"
#include "tests/support/TempFile.h"

// The context holds this object's address, so a copy's reports would reach the original; the
// request must stay where it was built while a reader runs.
FilterRequest::FilterRequest(const std::string& path, bool load) {
    context.size = VRSImageFilterContext::RecordSize;
    context.callback = Report;
    // The program is 32-bit: the request's address fits the user value.
    context.progress.user = int32_t(reinterpret_cast<intptr_t>(this));
    context.words[0] = 1;
    // The context starts zeroed and the last byte is not written, so the path stays terminated; a
    // longer one is cut.
    std::strncpy(context.path, path.c_str(), sizeof(context.path) - 1);
    context.load = load ? 1 : 0;
}

FilterRequest::~FilterRequest() {
    // After a test's own TakeFirst this entry is empty, so pictures already handed out are not
    // freed twice.
    VRSImageFilterEntry first = TakeFirst();
    for (HGLOBAL picture : {first.picture, first.mask}) {
        if (picture)
            GlobalFree(picture);
    }
}

VRSImageFilterEntry FilterRequest::TakeFirst() {
    VRSImageFilterEntry first = {};
    if (!context.resultList)
        return first;
    // The copy must come before the list is freed. Freeing clears resultList, so a second call
    // returns an empty entry.
    std::memcpy(&first, GlobalLock(context.resultList), sizeof(first));
    GlobalUnlock(context.resultList);
    FilterFreeImageList(context);
    return first;
}

int32_t FilterRequest::Report(void* progress) {
    const auto* record = static_cast<VRSImageFilterProgress*>(progress);
    auto* request = reinterpret_cast<FilterRequest*>(intptr_t(record->user));
    request->reports.push_back(record->done);
    // The index of the report just added: the first gives 1 - 1 = 0. It is never negative, so a
    // cancelAt of -1 matches none.
    return int(request->reports.size()) - 1 == request->cancelAt ? 1 : 0;
}

void ExpectInformation(const VRSImageFilterInformation& information, const ExpectedInformation& expected) {
    EXPECT_EQ(information.kind, expected.kind);
    EXPECT_EQ(information.variant, expected.variant);
    EXPECT_EQ(information.width, expected.width);
    EXPECT_EQ(information.height, expected.height);
    EXPECT_EQ(information.bits[0], expected.bits);
    EXPECT_EQ(information.planes[0], expected.planes);
    EXPECT_EQ(information.colours, expected.colours);
    EXPECT_EQ(information.imageBytes, expected.imageBytes);
}

void ExpectEntryHandsOut(VRSImageFilterImporter::Entry entry, const std::vector<uint8_t>& bytes, const char* extension,
                         int32_t width) {
    TempFile file(bytes, extension);
    HGLOBAL dib = nullptr;
    ASSERT_EQ(entry(nullptr, 0, file.Path().c_str(), &dib), FilterSuccess);
    LockedDib picture(dib);
    EXPECT_EQ(picture.Header().biWidth, width);
    // dib still holds the first picture's handle here, so the null checked next shows that the
    // entry clears it on failure.
    EXPECT_EQ(entry(nullptr, 0, (file.Path() + ".missing").c_str(), &dib), FilterCannotOpen);
    EXPECT_EQ(dib, nullptr);
}
