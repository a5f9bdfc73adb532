#include <gtest/gtest.h>

#include "foundation/KTAutoPtr.h"

namespace {

struct Counted {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    virtual ~Counted() { --alive; }
    int& alive;
};

struct ThrowsOnDestruction {
    ~ThrowsOnDestruction() noexcept(false) { throw 42; }
};

struct ThrowsReported {
    ~ThrowsReported() noexcept(false) { throw new VRSWaveErrorException(3); }
};

} // namespace

TEST(KTAutoPtr, DeletesOnResetAndAtScopeEnd) {
    int alive = 0;
    {
        KTAutoPtr<Counted> p(new Counted(alive));
        p.Reset(new Counted(alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(KTAutoPtr, ReleaseHandsTheObjectOver) {
    int alive = 0;
    Counted* kept;
    {
        KTAutoPtr<Counted> p(new Counted(alive));
        kept = p.Release();
        EXPECT_EQ(p.Get(), nullptr);
    }
    EXPECT_EQ(alive, 1);
    delete kept;
}

TEST(KTAutoPtr, DestructorSwallowsWhatTheObjectThrows) {
    EXPECT_NO_THROW({ KTAutoPtr<ThrowsOnDestruction> p(new ThrowsOnDestruction); });
    EXPECT_NO_THROW({ KTAutoPtr<ThrowsReported> p(new ThrowsReported); });
}

TEST(KTAutoArrayPtr, FreesAnArray) {
    KTAutoArrayPtr<char> text(new char[16]);
    text[0] = 'a';
    EXPECT_EQ(text[0], 'a');
}
