// userint_bitmap: bitmap handles, panel snapshots, canvases, pictures and button images.
// See bitmaps.h for what differs from the original platform.
#include "platform/bitmaps.h"
#include "platform/runtime.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

// The table owns the pictures. An unordered_map keeps its elements in place when others are added
// or removed, so a pointer into it stays good until that very handle is erased.
struct Bitmap_state {
    std::unordered_map<int, QImage> images;   // handle -> picture
    int next_handle = 1;                      // handles are never reused within a run
};

Bitmap_state &State()
{
    static Bitmap_state state;
    return state;
}

// Every call touches widgets or the handle table, both of which belong to the UI thread.
template <typename Work>
int On_ui(Work work)
{
    // The work writes to this local by reference and the value is read straight after the call, so
    // the helper relies on the work having finished when Runtime_Run_on_ui_thread returns.
    int result = UIE_no_error;
    Runtime_Run_on_ui_thread([&] { result = work(); });
    return result;
}

// Handles count up from 1: the first image gets 1, the next 2. A null image is refused before a
// number is taken.
int Add_image(const QImage &image)
{
    if (image.isNull())
        return UIE_invalid_value;
    Bitmap_state &state = State();
    int handle = state.next_handle++;
    state.images.emplace(handle, image);
    return handle;
}

// The pointer leads into the table itself, not to a copy, so it must not be used after the handle
// is discarded. Zero, which the creating calls store when they fail, never finds an image.
QImage *Find_image(int bitmap)
{
    if (bitmap <= 0)
        return nullptr;
    auto found = State().images.find(bitmap);
    return found == State().images.end() ? nullptr : &found->second;
}

// A rectangle of the user-interface library (top, left, height, width; VAL_TO_EDGE reaching
// the edge of bounds) as a Qt rectangle; nothing for another negative height or width.
std::optional<QRect> Resolve(const Rect &area, const QSize &bounds)
{
    // With bounds 200 wide, a left of 50 and VAL_TO_EDGE give a width of 150, while a left of 250
    // gives -50 and so no rectangle. A zero size passes, and nothing is clipped to the bounds
    // here; that is left to the callers.
    int width = area.width == VAL_TO_EDGE ? bounds.width() - area.left : area.width;
    int height = area.height == VAL_TO_EDGE ? bounds.height() - area.top : area.height;
    if (width < 0 || height < 0)
        return std::nullopt;
    return QRect(area.left, area.top, width, height);
}

// Gives null both for a control that is not there and for one of another kind, so callers answer
// the two cases with the same UIE_invalid_handle.
template <typename Widget>
Widget *Control_as(int panel, int control)
{
    if (panel <= 0 || control <= 0)
        return nullptr;
    return dynamic_cast<Widget *>(Userint_Ctrl_widget(panel, control));
}

// Reads an image by its content; the error tells a missing file from a bad one.
int Load_image(const char *path, QImage *image)
{
    if (!path || !*path)
        return UIE_invalid_value;
    QString name = QString::fromUtf8(path);
    // A folder fails this test too and is reported as missing.
    if (!QFileInfo(name).isFile())
        return UIE_file_missing;
    QImageReader reader(name);
    // The file's extension does not decide the format: a PNG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    QImage loaded = reader.read();
    // The caller's image is assigned only past this check, so a failed read leaves it as it was.
    if (loaded.isNull())
        return UIE_bad_resource;
    *image = std::move(loaded);
    return UIE_no_error;
}

// Renders a panel's client area as it would be drawn, at the size the panel reports. A panel
// that was never shown has had no layout pass: its client widget may still have a stale size
// (its scroll area sizes it only when shown), so it is given the panel's size first. Rendering
// then delivers the pending resize events to the controls, canvases included.
QImage Render_panel(int panel)
{
    // A null image is the sign of failure: no such panel, unreadable attributes, or a size that is
    // not positive.
    QWidget *client = Userint_Panel_widget(panel);
    int width = 0, height = 0;
    if (!client || GetPanelAttribute(panel, ATTR_WIDTH, &width) < 0 ||
        GetPanelAttribute(panel, ATTR_HEIGHT, &height) < 0 || width <= 0 || height <= 0)
        return {};
    QSize size(width, height);
    client->ensurePolished();
    // A visible panel is left alone, since resizing it would change what the user sees.
    if (!client->isVisible() && client->size() != size)
        client->resize(size);
    QImage shot(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is filled before anything is drawn over it.
    shot.fill(client->palette().color(client->backgroundRole()));
    client->render(&shot);
    return shot;
}

// Each output may be null and is then skipped. The caller provides the room: width * height * 4
// bytes for bits, and the padded mask row times height for mask.
void Write_pixel_data(const QImage &source, int *rowBytes, int *depth, unsigned char *bits,
                      unsigned char *mask)
{
    // This format holds colours not multiplied by alpha, so a translucent pixel yields its full
    // colour below.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    int width = image.width();
    if (rowBytes)
        *rowBytes = width * 4;
    if (depth)
        *depth = 32;
    // Mask rows hold one bit per pixel and are padded to 16 bits: 16 pixels take 2 bytes, 17 take
    // 4. The rows are cleared first because the loop only ever sets bits.
    int mask_row = (width + 15) / 16 * 2;
    if (mask)
        std::memset(mask, 0, static_cast<size_t>(mask_row) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel = line[x];
            if (bits) {
                // Rows follow one another without padding: in an image 10 wide, the pixel at x =
                // 1, y = 2 starts at byte (2 * 10 + 1) * 4 = 84.
                unsigned char *out = bits + (static_cast<size_t>(y) * width + x) * 4;
                out[0] = static_cast<unsigned char>(qBlue(pixel));
                out[1] = static_cast<unsigned char>(qGreen(pixel));
                out[2] = static_cast<unsigned char>(qRed(pixel));
                out[3] = 0;
            }
            // Alpha survives only as this one bit, set from 128 upwards. The leftmost pixel is the
            // highest bit: x = 10 falls in byte 1 as 0x80 >> 2 = 0x20.
            if (mask && qAlpha(pixel) >= 128)
                mask[y * mask_row + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
}

}  // namespace

int Bitmaps_Add(const QImage &image)
{
    return On_ui([&] { return Add_image(image); });
}

// The result points into the handle table, or is null for an unknown handle. It stops being valid
// once DiscardBitmap is called for that handle.
const QImage *Bitmaps_Image(int bitmap)
{
    const QImage *found = nullptr;
    Runtime_Run_on_ui_thread([&] { found = Find_image(bitmap); });
    return found;
}

int GetPanelDisplayBitmap(int panel, int scope, Rect area, int *bitmap)
{
    return On_ui([&] {
        // Cleared before the checks, so a call that fails early leaves 0 and not an old handle.
        if (bitmap)
            *bitmap = 0;
        if (panel <= 0 || !Userint_Panel_widget(panel))
            return UIE_invalid_handle;
        if (!bitmap)
            return UIE_invalid_value;
        QImage shot = Render_panel(panel);
        if (shot.isNull())
            return UIE_invalid_value;
        std::optional<QRect> wanted = Resolve(area, shot.size());
        if (!wanted)
            return UIE_invalid_value;
        // An area reaching past the panel is cut, not refused: on a panel 300 wide, left 250 and
        // width 100 give 50 columns. Only an area with nothing inside the panel is an error.
        QRect taken = wanted->intersected(shot.rect());
        if (taken.isEmpty())
            return UIE_invalid_value;
        if (taken != shot.rect())
            shot = shot.copy(taken);
        *bitmap = Add_image(shot);
        return UIE_no_error;
    });
}

int GetBitmapFromFile(const char *path, int *bitmap)
{
    return On_ui([&] {
        if (bitmap)
            *bitmap = 0;
        if (!bitmap)
            return UIE_invalid_value;
        QImage image;
        int loaded = Load_image(path, &image);
        if (loaded != UIE_no_error)
            return loaded;
        *bitmap = Add_image(image);
        return UIE_no_error;
    });
}

// Every output may be null, so a caller can ask for the dimensions first, allocate, and call again
// for the pixels.
int GetBitmapData(int bitmap, int *rowBytes, int *depth, int *width, int *height,
                  int *colorTable, unsigned char *bits, unsigned char *mask)
{
    return On_ui([&] {
        const QImage *image = Find_image(bitmap);
        if (!image)
            return UIE_invalid_handle;
        if (width)
            *width = image->width();
        if (height)
            *height = image->height();
        // The pixel conversion is skipped when only the width and height are wanted.
        if (rowBytes || depth || bits || mask)
            Write_pixel_data(*image, rowBytes, depth, bits, mask);
        return UIE_no_error;
    });
}

int DiscardBitmap(int bitmap)
{
    return On_ui([&] {
        // Discarding the same handle twice reports an invalid handle the second time.
        if (!Find_image(bitmap))
            return UIE_invalid_handle;
        State().images.erase(bitmap);
        return UIE_no_error;
    });
}

int CanvasClear(int panel, int control, Rect area)
{
    return On_ui([&] {
        auto *canvas = Control_as<Canvas_widget>(panel, control);
        if (!canvas)
            return UIE_invalid_handle;
        std::optional<QRect> cleared = Resolve(area, canvas->size());
        if (!cleared)
            return UIE_invalid_value;
        canvas->Clear(*cleared);
        return UIE_no_error;
    });
}

int CanvasDrawBitmap(int panel, int control, int bitmap, Rect source, Rect destination)
{
    return On_ui([&] {
        auto *canvas = Control_as<Canvas_widget>(panel, control);
        const QImage *image = Find_image(bitmap);
        if (!canvas || !image)
            return UIE_invalid_handle;
        // Each VAL_TO_EDGE is measured against its own side: for a 40x30 image and a 200x100
        // canvas, both rectangles to the edge from 0, 0 give 40x30 and 200x100.
        std::optional<QRect> from = Resolve(source, image->size());
        std::optional<QRect> to = Resolve(destination, canvas->size());
        if (!from || !to)
            return UIE_invalid_value;
        canvas->Draw_image(*image, *from, *to);
        return UIE_no_error;
    });
}

// Writes height * width ints row by row, counting positions outside the canvas too, so the
// caller's buffer must hold the whole area asked for.
int CanvasGetPixels(int panel, int control, Rect area, int *pixels)
{
    return On_ui([&] {
        auto *canvas = Control_as<Canvas_widget>(panel, control);
        if (!canvas)
            return UIE_invalid_handle;
        if (!pixels)
            return UIE_invalid_value;
        const QImage &image = canvas->Image();
        std::optional<QRect> wanted = Resolve(area, image.size());
        if (!wanted)
            return UIE_invalid_value;
        int *out = pixels;
        for (int y = wanted->top(); y < wanted->top() + wanted->height(); ++y) {
            // constScanLine must not be asked for a row outside the image; such a row gets a null
            // line and reads as transparent.
            bool row_inside = y >= 0 && y < image.height();
            auto *line = row_inside ? reinterpret_cast<const QRgb *>(image.constScanLine(y))
                                    : nullptr;
            for (int x = wanted->left(); x < wanted->left() + wanted->width(); ++x) {
                // The stored colours are treated as multiplied by alpha and are divided back:
                // half-transparent red, 0x80800000, comes out as 0xFF0000. Alpha itself is dropped
                // unless it is 0.
                QRgb pixel = line && x >= 0 && x < image.width() ? line[x] : 0;
                *out++ = qAlpha(pixel) == 0 ? VAL_TRANSPARENT
                                            : static_cast<int>(qUnpremultiply(pixel) & 0xFFFFFF);
            }
        }
        return UIE_no_error;
    });
}

int DisplayImageFile(int panel, int control, const char *path)
{
    return On_ui([&] {
        auto *picture = Control_as<Picture_widget>(panel, control);
        if (!picture)
            return UIE_invalid_handle;
        QImage image;
        int loaded = Load_image(path, &image);
        if (loaded != UIE_no_error)
            return loaded;   // the picture keeps what it showed
        picture->Set_image(image);
        return UIE_no_error;
    });
}

int SetCtrlBitmap(int panel, int control, int imageId, int bitmap)
{
    return On_ui([&] {
        Ui_control *record = Ui_Ctrl_reported(panel, control);
        // A timer has a record but no widget, so it ends as an invalid handle.
        QWidget *widget = record ? record->widget.data() : nullptr;
        const QImage *image = Find_image(bitmap);
        if (!widget || !image)
            return UIE_invalid_handle;
        if (imageId != 0)
            return UIE_invalid_value;
        if (auto *picture = dynamic_cast<Picture_widget *>(widget)) {
            picture->Set_image(*image);
            return UIE_no_error;
        }
        auto *button = dynamic_cast<QAbstractButton *>(widget);
        if (!button)
            return UIE_invalid_handle;
        // The image fills the button, shrunk to fit inside its edge when it is larger.
        QSize room = button->size() - QSize(6, 6);
        // A 106x46 button leaves room for 100x40, so a 200x100 image is shown at 80x40. A smaller
        // image keeps its size, and so does any image when the button is under 6 pixels in either
        // direction, as the room is then not valid.
        QSize shown = image->size();
        if (room.isValid() && (shown.width() > room.width() || shown.height() > room.height()))
            shown = shown.scaled(room, Qt::KeepAspectRatio);
        // The icon keeps the picture at full size; only the size it is shown at is reduced.
        button->setIcon(QIcon(QPixmap::fromImage(*image)));
        button->setIconSize(shown);
        return UIE_no_error;
    });
}

int SaveBitmapToFile(const char *path, int bitmap)
{
    return On_ui([&] {
        const QImage *image = Find_image(bitmap);
        if (!image)
            return UIE_invalid_handle;
        if (!path || !*path)
            return UIE_invalid_value;
        // QSaveFile writes beside the target and renames over it on commit.
        QSaveFile file(QString::fromUtf8(path));
        if (!file.open(QIODevice::WriteOnly))
            return UIE_file_missing;
        // RGB32 has no alpha, so transparency is not kept in the file.
        QImage opaque = image->convertToFormat(QImage::Format_RGB32);
        // If writing fails, commit is not reached and the target file keeps its former content.
        if (!opaque.save(&file, "BMP") || !file.commit())
            return UIE_file_missing;
        return UIE_no_error;
    });
}
