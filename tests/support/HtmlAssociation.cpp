/*
 * Makes a command the machine's handler for .htm files while an object lives, and puts the former
 * file type back afterwards. A named mutex, held from constructor to destructor, keeps test
 * processes from changing the association at the same time.
 */
#include "tests/support/HtmlAssociation.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Longer than any test holds it; a test that cannot have it fails loudly
// rather than read another test's association.
constexpr DWORD LongestWait = 60000;

HANDLE TakeLock() {
    HANDLE lock = CreateMutexA(nullptr, FALSE, "VRSTest.HtmlAssociation");
    const DWORD waited = lock ? WaitForSingleObject(lock, LongestWait) : WAIT_FAILED;
    // An abandoned mutex also passes to the waiter, so a test process that died holding it does
    // not block the next.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        std::fprintf(stderr, "HtmlAssociation: the prefix's association lock was not had in %lu ms\n", LongestWait);
        std::abort();
    }
    return lock;
}

void SetDefault(HKEY root, const std::string& subKey, const std::string& value) {
    HKEY key;
    if (RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
    RegCloseKey(key);
}

std::optional<std::string> GetDefault(HKEY root, const std::string& subKey) {
    char value[4096] = {};
    LONG size = sizeof value - 1;
    if (RegQueryValueA(root, subKey.c_str(), value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(value);
}

} // namespace

// The lock must be had before the old type is read, so `lock` has to be declared ahead of
// `oldFileType`.
HtmlAssociation::HtmlAssociation(const std::string& command)
    : lock(TakeLock()), oldFileType(GetDefault(HKEY_CLASSES_ROOT, ".htm")) {
    SetDefault(HKEY_CLASSES_ROOT, std::string(FileType) + "\\shell\\open\\command", command);
    SetDefault(HKEY_CLASSES_ROOT, ".htm", FileType);
}

HtmlAssociation::~HtmlAssociation() {
    if (oldFileType)
        SetDefault(HKEY_CLASSES_ROOT, ".htm", *oldFileType);
    else
        RegDeleteKeyA(HKEY_CLASSES_ROOT, ".htm");
    // Deepest key first, because RegDeleteKeyA refuses a key that still has subkeys.
    for (const char* subKey : {"\\shell\\open\\command", "\\shell\\open", "\\shell", ""})
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(FileType) + subKey).c_str());
    // Released after the registry is restored, and by the thread that constructed the object,
    // since a mutex belongs to its thread.
    ReleaseMutex(lock);
    CloseHandle(lock);
}
