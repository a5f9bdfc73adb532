#pragma once
#include <cstdint>

#include <windows.h>

// The calls of the outside Photo CD library pcdlib32, as the player uses
// them: stdcall functions exported by these undecorated names. A handle
// stands for one open picture; the DIB comes back as a packed DIB in movable
// global memory, which the caller then owns.
namespace KTPhotoCdLibrary {

// What the player asks for: the library's own resolution and format codes.
constexpr int32_t Resolution = 2;
constexpr int32_t Format = 2;

// Told how far loading has come; the player's does nothing and never cancels.
using ProgressCallback = int32_t(__stdcall*)(int32_t done, int32_t total, int32_t user);

using Open = int32_t(__stdcall*)(const char* path, void** handle); // 0 on success
using SetProgress = void(__stdcall*)(void* handle, ProgressCallback progress, int32_t user);
using SetResolution = void(__stdcall*)(void* handle, int32_t resolution);
using SetFormat = void(__stdcall*)(void* handle, int32_t format);
using LoadPicture = int32_t(__stdcall*)(void* handle, int32_t image, HGLOBAL* dib); // 0 on success
using Close = void(__stdcall*)(void* handle);

} // namespace KTPhotoCdLibrary
