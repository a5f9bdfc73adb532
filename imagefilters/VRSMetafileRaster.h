#pragma once
#include <windows.h>

#include "imagefilters/VRSImageFilterError.h"

// Playing a Windows metafile into a picture: a white bitmap compatible with
// the screen, turned into a packed DIB in movable global memory.

// What enumerating a metafile on a palette device captures: a copy of the
// palette it realized last (owned by the one who enumerates, 0 when none),
// and the palette it selected last (the metafile's own, not owned).
struct VRSPaletteCapture {
    HPALETTE captured = nullptr;
    HPALETTE selected = nullptr;
};

// Plays the metafile into a bitmap of the raster size (100 for a side of 0
// or less), its window rectangle mapped onto the whole bitmap (an empty
// rectangle is taken as the raster) unless the metafile's records set their
// own mapping, and converts it. 101 without a place for the result, 102 when
// no bitmap can be had, else what BitmapToPackedDib gives.
VRSImageFilterError RasterizeMetafile(HMETAFILE metafile, RECT window, int width, int height, HGLOBAL* picture);
// The record callback of EnumMetaFile on a palette device: plays the record
// and keeps the capture (a VRSPaletteCapture) up to date.
int CALLBACK MetafilePaletteProc(HDC dc, HANDLETABLE* objects, METARECORD* record, int objectCount,
                                 LPARAM capture);
// The bitmap as a packed DIB of 1, 4, 8 or 24 bits, through the palette given
// (else the screen's system palette on a 256-colour screen, else the default
// one). 101 without a bitmap or a place for the result, 102 without memory,
// 801 when the bitmap cannot be read.
VRSImageFilterError BitmapToPackedDib(HBITMAP bitmap, HPALETTE palette, HGLOBAL* picture);
// As above, on a screen whose palette holds that many entries: the system
// palette is copied on one of 256 (which the test display, of 24 bits, is
// not), and without memory for the copy the conversion is out of memory.
VRSImageFilterError BitmapToPackedDib(HBITMAP bitmap, HPALETTE palette, HGLOBAL* picture, int screenPaletteSize);
