// The icon file writer: the first icon of an icon file as a Windows .ico file of one image,
// "temp.ico" in the data folder, then shown in the tray.
//
// Layout (all integers little-endian), 766 bytes for a 32 x 32 icon of 16 colours:
//   0   directory header: reserved 0, type 1 (icon), count 1               6 bytes
//   6   directory entry: width, height, colours, 0, 0 (32 bits), size, offset 22
//   22  BITMAPINFOHEADER: 40, width, 2 x height, 1 plane, bits, 0, bitmap size, 4 zeros
//   62  colour table: blue, green, red, 0 per colour
//   126 colour bitmap, bottom row first; then the transparency mask, bottom row first
#include "trayicon/trayicon.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/systray.h"
#include "shared/shared_state.h"

constexpr int Icon_dir_header_bytes = 6;
constexpr int Icon_dir_entry_bytes = 16;
constexpr int Bitmap_header_bytes = 40;

static void Write_u8(std::FILE *stream, int value)
{
    std::fputc(value & 0xFF, stream);
}

static void Write_u16(std::FILE *stream, int value)
{
    Write_u8(stream, value);
    Write_u8(stream, value >> 8);
}

static void Write_u32(std::FILE *stream, unsigned value)
{
    Write_u16(stream, int(value & 0xFFFF));
    Write_u16(stream, int(value >> 16));
}

// A transparent cell is written as index 0, its mask bit set.
static int Stored_index(const Icon *icon, int x, int y)
{
    int index = icon->cells[x][y].colorIndex;
    return index == Icon_transparent ? 0 : index;
}

int Icon_image_size(const Icon *icon)
{
    return 4 * icon->numColors + Bitmap_header_bytes + icon->xorBytes + icon->andBytes;
}

void Icon_WriteDirEntry(Icon *icon, std::FILE *stream, int imageSize, int imageOffset)
{
    Write_u8(stream, icon->width);
    Write_u8(stream, icon->height);
    Write_u8(stream, icon->numColors);     // the low byte: 0 for 256 colours
    Write_u8(stream, 0);
    Write_u32(stream, 0);                  // planes and bit count left to the header
    Write_u32(stream, unsigned(imageSize));
    Write_u32(stream, unsigned(imageOffset));
}

static void Write_bitmap_row(const Icon *icon, std::FILE *stream, int y)
{
    int written = 0;
    if (icon->bitsPerPixel == 4) {
        for (int x = 0; x < icon->width; x += 2, written++)
            Write_u8(stream, Stored_index(icon, x, y) << 4 |
                                 (x + 1 < icon->width ? Stored_index(icon, x + 1, y) & 0x0F : 0));
    } else if (icon->bitsPerPixel == 1) {
        for (int x = 0; x < icon->width; x += 8, written++) {
            int byte = 0;
            for (int bit = 0; bit < 8 && x + bit < icon->width; bit++)
                byte |= (Stored_index(icon, x + bit, y) & 1) << (7 - bit);
            Write_u8(stream, byte);
        }
    } else {
        for (int x = 0; x < icon->width; x++, written++)
            Write_u8(stream, Stored_index(icon, x, y));
    }
    for (; written < icon->xorRowBytes; written++)
        Write_u8(stream, 0);
}

static void Write_mask_row(const Icon *icon, std::FILE *stream, int y)
{
    int written = 0;
    for (int x = 0; x < icon->width; x += 8, written++) {
        int byte = 0;
        for (int bit = 0; bit < 8 && x + bit < icon->width; bit++)
            if (icon->cells[x + bit][y].colorIndex == Icon_transparent)
                byte |= 0x80 >> bit;
        Write_u8(stream, byte);
    }
    for (; written < icon->andRowBytes; written++)
        Write_u8(stream, 0);
}

void Icon_WriteImage(Icon *icon, std::FILE *stream)
{
    Write_u32(stream, Bitmap_header_bytes);
    Write_u32(stream, unsigned(icon->width));
    Write_u32(stream, unsigned(2 * icon->height));     // colour bitmap and mask
    Write_u16(stream, 1);
    Write_u16(stream, icon->bitsPerPixel);
    Write_u32(stream, 0);
    Write_u32(stream, unsigned(icon->xorBytes));
    for (int i = 0; i < 4; i++)
        Write_u32(stream, 0);
    for (int i = 0; i < icon->numColors; i++)
        Write_u32(stream, unsigned(icon->colorTable[i]));
    for (int y = icon->height - 1; y >= 0; y--)
        Write_bitmap_row(icon, stream, y);
    for (int y = icon->height - 1; y >= 0; y--)
        Write_mask_row(icon, stream, y);
}

// Writes the whole file under the temporary name; 1 when every byte reached the disk, else
// errno tells why.
static int Write_icon_file(Icon *icon, const char *path)
{
    std::FILE *stream = std::fopen(path, "wb");
    if (!stream)
        return 0;
    Write_u16(stream, 0);
    Write_u16(stream, 1);
    Write_u16(stream, 1);
    Icon_WriteDirEntry(icon, stream, Icon_image_size(icon),
                       Icon_dir_header_bytes + Icon_dir_entry_bytes);
    Icon_WriteImage(icon, stream);
    int failed = std::ferror(stream);
    int failure = errno;
    bool closed = std::fclose(stream) == 0;
    if (failed)
        errno = failure;
    return closed && !failed;
}

// The file goes to the data folder (the program folder may be read-only) through a
// temporary name, so the tray never loads half a file. When it cannot be written, the tray
// shows the program's own icon: an older temperature left on show would be a wrong reading.
int IconFile_Save(IconFile *file)
{
    char path[sizeof Directory_data + 16];
    char part[sizeof path + 8];
    std::snprintf(path, sizeof path, "%s/temp.ico", Directory_data);
    std::snprintf(part, sizeof part, "%s.part", path);
    std::snprintf(file->fileName, sizeof file->fileName, "%.259s", path);

    Icon *icon = nullptr;
    errno = 0;
    int written = ListGetItem(file->icons, &icon, 1) && icon && Write_icon_file(icon, part) &&
                  std::rename(part, path) == 0;
    if (written) {
        Clear_write_trouble(Trouble_icon);
        SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_ICON_FILE, path);
    } else {
        const char *reason = errno != 0 ? std::strerror(errno) : "no icon to write";
        Report_write_trouble(Trouble_icon, "trayicon", path, reason);
        std::remove(part);
        SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_ICON_FILE, Branding_icon);
    }
    return written;
}
