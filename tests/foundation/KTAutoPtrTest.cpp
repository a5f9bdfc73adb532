#include <gtest/gtest.h>

#include "foundation/KTAutoPtr.h"

namespace {

struct Counted {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    virtual ~Counted() { --alive; }
    int& alive;
};

int reportedAlive = 0;

// A reported exception that counts its live objects, so a test sees whether
// the catcher deleted it.
struct CountedReport : VRSException {
    CountedReport() { ++reportedAlive; }
    ~CountedReport() override { --reportedAlive; }
};

struct ThrowsOnDestruction {
    ~ThrowsOnDestruction() noexcept(false) { throw 42; }
};

struct ThrowsReported {
    ~ThrowsReported() noexcept(false) { throw new CountedReport; }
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

TEST(KTAutoPtr, DestructorSwallowsWhatTheObjectThrowsAndDeletesReports) {
    EXPECT_NO_THROW({ KTAutoPtr<ThrowsOnDestruction> p(new ThrowsOnDestruction); });
    EXPECT_NO_THROW({ KTAutoPtr<ThrowsReported> p(new ThrowsReported); });
    EXPECT_EQ(reportedAlive, 0);
    EXPECT_NO_THROW({ KTAutoArrayPtr<ThrowsReported> p(new ThrowsReported[1]); });
    EXPECT_EQ(reportedAlive, 0);
}

TEST(KTAutoArrayPtr, DeletesEveryElement) {
    int alive = 0;
    struct Element {
        int* alive = nullptr;
        ~Element() {
            if (alive)
                --*alive;
        }
    };
    {
        KTAutoArrayPtr<Element> elements(new Element[3]);
        for (int i = 0; i < 3; ++i) {
            elements[i].alive = &alive;
            ++alive;
        }
    }
    EXPECT_EQ(alive, 0);
}
