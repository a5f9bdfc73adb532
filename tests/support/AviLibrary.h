#pragma once
// AviLibraryTest: a test fixture that holds the platform's AVI file library
// open for each test, as the player does from start-up on.
#include <gtest/gtest.h>

#include <windows.h>
#include <vfw.h>

class AviLibraryTest : public testing::Test {
protected:
    void SetUp() override { AVIFileInit(); }
    void TearDown() override { AVIFileExit(); }
};
