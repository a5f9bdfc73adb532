#pragma once
#include <cstdint>
#include <vector>

#include <windows.h>

// The outside full-text search library, "VRSSearch.dll", which the player
// ships without: loaded once when the publication carries a search
// dictionary, handed the dictionary, and asked to open its search window.
// Its result comes back once per opening through the search callback, and
// while the window is open its messages go to the library first.
//
// The entries, all __stdcall and exported by their plain names:
//   void loadDictionary(const uint8_t* bytes, uint32_t count);
//   void launchSearcher(HWND window, VRSSearchCallback callback, void* player);
//   void isSearcherMessage(uint8_t* handled, const MSG* message);
// and the callback takes the chosen result, or null when the window closed
// without a choice.
struct VRSSearchResult {
    uint32_t size;  // of the record, in bytes
    int32_t page;   // the instance of the chosen page {0,4,page}
};
using VRSSearchCallback = void(__stdcall*)(const VRSSearchResult* result);

class VRSSearchLibrary {
public:
    static constexpr const char* FileName = "VRSSearch.dll";

    VRSSearchLibrary() = default;
    ~VRSSearchLibrary();
    VRSSearchLibrary(const VRSSearchLibrary&) = delete;
    VRSSearchLibrary& operator=(const VRSSearchLibrary&) = delete;

    // Loads the library from the player's folder (given with its trailing
    // separator), else the system folder
    // (never the current folder, which may be the publication's), and hands
    // it the dictionary. Nothing without a dictionary or a library.
    void Load(const char* playerFolder, std::vector<uint8_t> dictionary);
    // True once the library took a dictionary.
    bool IsAvailable() const { return available; }
    bool IsOpen() const { return open; }
    // Opens the search window over the window given, once while it is open.
    void Launch(HWND window, void* player);
    // True when the open search window took the message.
    bool TakesMessage(const MSG& message);

private:
    static void __stdcall OnResult(const VRSSearchResult* result);
    HMODULE LoadFrom(const char* folder);

    HMODULE module = nullptr;
    using MessageEntry = void(__stdcall*)(uint8_t* handled, const MSG* message);
    MessageEntry isSearcherMessage = nullptr;
    bool available = false;
    bool open = false;
};
