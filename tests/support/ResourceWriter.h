#pragma once
// Resources for tests and fixtures: bytes stored in a top-level slot of a
// publication (the slot's data block holds them, as a stored resource's
// reader finds them), pictures as packed DIBs (the 40-byte header, the
// colour table, the rows padded to 4 bytes, bottom row first), and outside
// files written beside a publication.
//
//   PublicationWriter pub;
//   ResourceSlot(pub, 7, {1, 2, 3});                          // any bytes: a sound, a text
//   ResourceSlot(pub, 8, PackedDib(2, 1, 8, {0, 1}, {black, white}));
//   ResourceSlot(pub, 9, SolidDib(4, 4, RGB(255, 0, 0)));
//   WriteBeside(publicationPath, "snd\\a.wav", bytes);         // into the publication's folder
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/support/PublicationWriter.h"

// `count` bytes, byte i being i (modulo 256): bytes whose every slice is
// told apart from another.
std::vector<uint8_t> CountingBytes(size_t count);
// `pixels` holds the rows without padding, bottom row first.
std::vector<uint8_t> PackedDib(int32_t width, int32_t height, int32_t depth, const std::vector<uint8_t>& pixels,
                               const std::vector<RGBQUAD>& colours = {});
// A 24-bit packed DIB of these rows, top row first.
std::vector<uint8_t> Picture24(const std::vector<std::vector<COLORREF>>& rows);
// A 24-bit packed DIB of one colour.
std::vector<uint8_t> SolidDib(int32_t width, int32_t height, COLORREF colour);
void ResourceSlot(PublicationWriter& pub, uint32_t slot, const std::vector<uint8_t>& bytes);
// The file `name` (which may hold folders that exist) in the folder of the
// publication file; its full path.
std::string WriteBeside(const std::string& publicationPath, const std::string& name,
                        const std::vector<uint8_t>& bytes);
