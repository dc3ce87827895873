// bitmaps: the bitmap handles behind the bitmap and canvas calls of userint, and the
// toolbox's bitmap file writer.
//
// Provides:
//   - GetPanelDisplayBitmap, GetBitmapFromFile, GetBitmapData, DiscardBitmap, CanvasClear,
//     CanvasDrawBitmap, CanvasGetPixels, DisplayImageFile, SetCtrlBitmap (declared in
//     userint.h, implemented in userint_bitmap.cpp);
//   - SaveBitmapToFile (below).
//
// Differences from the original platform:
//   - a bitmap handle is an int > 0 naming a QImage; 0, negative and discarded handles give
//     UIE_invalid_handle and nothing happens;
//   - a control of the wrong kind (a canvas call on a button, say) also gives UIE_invalid_handle;
//   - files: .bmp, .ico and .png are read by content, not by name; a missing file gives
//     UIE_file_missing, an unreadable one UIE_bad_resource;
//   - GetPanelDisplayBitmap renders the panel's client area offscreen at the width and height
//     the panel reports, so a panel that was never shown is captured at its set size; the scope
//     is not looked at (always the whole panel), the area crops it (VAL_TO_EDGE reaches the
//     panel's edge); a web pane that has never been on screen may come out blank;
//   - GetBitmapData always describes a 32-bit bitmap: depth 32, rowBytes = width * 4, bits
//     row by row from the top, 4 bytes a pixel in the order blue, green, red, 0 (the pixel read
//     as a little-endian int is 0x00RRGGBB), no colour table (colorTable is not touched), mask
//     rows of (width + 15) / 16 * 2 bytes, leftmost pixel in the high bit, a bit set where the
//     pixel is opaque (alpha at least 128);
//   - CanvasDrawBitmap draws over what the canvas holds (the bitmap's transparent pixels let
//     it show through); enlarging keeps hard pixel edges, shrinking averages;
//   - CanvasGetPixels gives VAL_TRANSPARENT for a pixel with alpha 0 and for a pixel outside
//     the canvas; a partly transparent pixel gives its colour without the transparency;
//   - SaveBitmapToFile writes a 24-bit .bmp through a temporary file renamed over the old one,
//     so a reader never sees half a file; transparency is not kept.
#pragma once

class QImage;

// Writes the bitmap as a Windows bitmap file, replacing the file at path.
// 0 on success; UIE_invalid_handle for a bad handle, UIE_invalid_value for a null or empty
// path, UIE_file_missing when the folder does not exist or cannot be written.
int SaveBitmapToFile(const char *path, int bitmap);

// For the platform layer and its tests: a new handle holding a copy of image (< 0 for a null
// image), and the image behind a handle (nullptr for a bad handle; valid until discarded).
int Bitmaps_Add(const QImage &image);
const QImage *Bitmaps_Image(int bitmap);
