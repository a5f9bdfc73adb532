#pragma once
// FntWriter: a small raster font file in the Windows FNT 2.0 format, every
// character of the printable ASCII range an 8 x 16 box, under a face name of
// the test's choosing (one no system has, so that a font made by that face
// is this one only while the file is added).
//
//   TempFile font = TempFile::At(folder + "\\b.fon", FntFont("VrsTestFace"));
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> FntFont(const std::string& faceName);
