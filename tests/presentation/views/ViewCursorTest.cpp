/*
 * Checks how a view's cursor is chosen, loaded, remembered and given up, against the real cursor
 * of Windows. A path names either a system cursor or a file; Request stores what is wanted, and
 * Apply loads and shows it. The tests compare GetCursor, what Windows shows, with GetShown, what
 * the object remembers, since other code can change the first alone. WatchedCursor collects the
 * handles given up, so a test can see which were meant to be destroyed.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <vector>

#include "presentation/views/VRSViewCursor.h"
#include "tests/support/CursorWriter.h"
#include "tests/support/TempFile.h"
#include "vrsfile/VRSFileManager.h"

namespace {

TEST(ViewCursor, APercentSignAndHexadecimalDigitsNameASystemCursor) {
    const struct {
        const char* path;
        // No value means the path names no system cursor; "%" without digits still names one, with
        // id 0. Hexadecimal letters count in either case.
        std::optional<uint32_t> id;
    } cases[] = {
        {"%7F02", 0x7F02}, {"%7f00", 0x7F00}, {"%7F89", 0x7F89}, {"%", 0},
        {"7F02", std::nullopt}, {"hand.cur", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSViewCursor::SystemCursorId(c.path), c.id) << c.path;
}

// With a null module LoadCursorA gives the shared handle of a system cursor, the same at each
// call, so handles can be compared.
HCURSOR SystemCursor(LPCSTR id) { return LoadCursorA(nullptr, id); }

VRSExternalResourceIdentifier Named(const char* path) {
    return VRSExternalResourceIdentifier(path, VRSExternalResourceIdentifier::LocationAsIs);
}

// A cursor that keeps what it destroys, rather than destroying it: a handle
// destroyed by mistake would be a system cursor that all share.
class WatchedCursor : public VRSViewCursor {
public:
    std::vector<HCURSOR> destroyed;

protected:
    // As the handle stays alive, Windows cannot give its value to a cursor loaded later, so the
    // tests can tell the two apart.
    void Destroy(HCURSOR loaded) override { destroyed.push_back(loaded); }
};

// Real cursors of the system and of a cursor file; each case starts with
// the arrow shown.
class ViewCursorShown : public testing::Test {
protected:
    ViewCursorShown() { SetCursor(SystemCursor(IDC_ARROW)); }
    ~ViewCursorShown() override {
        // The arrow goes up first, because a cursor must not be destroyed while it is in use.
        SetCursor(SystemCursor(IDC_ARROW));
        for (HCURSOR loaded : cursor.destroyed)
            DestroyCursor(loaded);
    }

    void Show(const VRSExternalResourceIdentifier& identifier) { cursor.Apply(identifier, &files); }

    VRSFileManager files;
    // Must precede fromFile, which is built from this path.
    TempFile file{CursorFile(4, 4), ".cur"};
    const VRSExternalResourceIdentifier fromFile = Named(file.Path().c_str());
    // No file manager resolves a location it does not know.
    const VRSExternalResourceIdentifier unresolved{"gone.cur", 7};
    TempFile notACursor{{'n', 'o'}, ".cur"};
    WatchedCursor cursor;
};

TEST_F(ViewCursorShown, ThePercentSignAnd7F02ShowTheHourglass) {
    Show(Named("%7F02"));
    EXPECT_EQ(GetCursor(), SystemCursor(IDC_WAIT));
    EXPECT_EQ(cursor.GetShown(), SystemCursor(IDC_WAIT));
}

TEST_F(ViewCursorShown, AFileCursorIsLoadedOnceWhileItShows) {
    Show(fromFile);
    HCURSOR loaded = cursor.GetShown();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, SystemCursor(IDC_ARROW));
    EXPECT_EQ(GetCursor(), loaded);
    // True although this cursor already shows; it is the Apply after it that finds nothing to do.
    EXPECT_TRUE(cursor.Request(&fromFile));
    Show(cursor.GetRequested());
    EXPECT_EQ(cursor.GetShown(), loaded) << "a second request for the shown cursor does nothing";
    EXPECT_TRUE(cursor.destroyed.empty());
}

TEST_F(ViewCursorShown, AFileIsLoadedAgainAfterAnotherWindowChangedTheCursor) {
    Show(fromFile);
    HCURSOR first = cursor.GetShown();
    // Changes the cursor without the object's knowledge. The next Apply loads the file anew and
    // gives up the first handle.
    SetCursor(SystemCursor(IDC_CROSS));
    Show(fromFile);
    EXPECT_NE(cursor.GetShown(), first);
    EXPECT_EQ(GetCursor(), cursor.GetShown());
    EXPECT_EQ(cursor.destroyed, std::vector<HCURSOR>{first});
}

TEST_F(ViewCursorShown, AnEmptyRequestKeepsTheRequestAndWhileTheArrowShowsDoesNothing) {
    const VRSExternalResourceIdentifier empty;
    EXPECT_FALSE(cursor.Request(nullptr));
    EXPECT_FALSE(cursor.Request(&empty)) << "the arrow shows";
    const VRSExternalResourceIdentifier hourglass = Named("%7F02");
    ASSERT_TRUE(cursor.Request(&hourglass));
    Show(cursor.GetRequested());
    EXPECT_TRUE(cursor.Request(&empty)) << "the hourglass shows";
    EXPECT_TRUE(cursor.GetRequested().Equals(hourglass));
}

TEST_F(ViewCursorShown, AnEmptyIdentifierShowsTheCursorShownBeforeAgain) {
    Show(Named("%7F02"));
    SetCursor(SystemCursor(IDC_CROSS));
    // With nothing to load, the remembered hourglass comes back over the cross set from outside.
    Show(VRSExternalResourceIdentifier());
    EXPECT_EQ(GetCursor(), SystemCursor(IDC_WAIT));
}

TEST_F(ViewCursorShown, AFileThatDoesNotResolveLeavesTheCursor) {
    Show(Named("%7F02"));
    Show(unresolved);
    EXPECT_EQ(GetCursor(), SystemCursor(IDC_WAIT));
    EXPECT_EQ(cursor.GetShown(), SystemCursor(IDC_WAIT));
}

TEST_F(ViewCursorShown, AFileThatHoldsNoCursorGivesTheArrow) {
    Show(Named("%7F02"));
    // Unlike a location that does not resolve, which keeps the cursor shown, a file that resolves
    // but holds no cursor falls back to the arrow.
    Show(Named(notACursor.Path().c_str()));
    EXPECT_EQ(GetCursor(), SystemCursor(IDC_ARROW));
}

// The handle shown after a file that did not resolve, or that held no
// cursor, is a system cursor: it stays when the next cursor replaces it.
TEST_F(ViewCursorShown, OnlyCursorsLoadedFromFilesAreDestroyed) {
    Show(Named("%7F02"));
    Show(unresolved);
    Show(Named("%7F00"));
    EXPECT_TRUE(cursor.destroyed.empty()) << "the hourglass after a file that did not resolve";

    Show(Named(notACursor.Path().c_str()));
    Show(Named("%7F02"));
    EXPECT_TRUE(cursor.destroyed.empty()) << "the arrow of a file without a cursor";

    Show(fromFile);
    HCURSOR loaded = cursor.GetShown();
    // Keeps the file's cursor and also the fact that it came from a file, so the next system
    // cursor gives it up, once.
    Show(unresolved);
    Show(Named("%7F00"));
    EXPECT_EQ(cursor.destroyed, std::vector<HCURSOR>{loaded}) << "the file's cursor shown on after a file that did "
                                                                 "not resolve";
}

} // namespace
