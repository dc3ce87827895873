// systray: QSystemTrayIcon and a QMenu behind the tray calls. See systray.h.
#include "platform/systray.h"

#include "platform/runtime.h"
#include "platform/userint.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Later_delete {
    void operator()(QObject *object) const { object->deleteLater(); }
};

struct Tray_item {
    QAction *action = nullptr;      // owned by the menu
    bool checked = false;           // kept here: Qt toggles a checkable action on trigger
};

struct Tray_icon {
    // Deleted through the event loop: the icon may be removed from inside its own callback.
    std::unique_ptr<QSystemTrayIcon, Later_delete> icon;
    TrayIconCallbackPtr callback = nullptr;
    std::unique_ptr<QMenu, Later_delete> menu;
    std::vector<Tray_item> items;
    bool menu_may_pop_up = true;    // ATTR_VISIBLE of the menu
    int chosen = 0;                 // item chosen while the menu was open, 0 for none
    QByteArray shown_file;          // the bytes of the image file shown last
};

struct Systray_state {
    std::map<int, Tray_icon> icons;
    int next_handle = 1;
};

Systray_state &State()
{
    static Systray_state state;
    return state;
}

Tray_icon *Find(int handle)
{
    auto found = State().icons.find(handle);
    return found == State().icons.end() ? nullptr : &found->second;
}

Tray_item *Find_item(Tray_icon *tray, int item)
{
    if (!tray || !tray->menu || item < 1 || item > int(tray->items.size()))
        return nullptr;
    return &tray->items[std::size_t(item - 1)];
}

// Shown until the program sets an image: an icon without one cannot be clicked.
QIcon Placeholder_icon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x60, 0x80, 0xA0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(4, 4, 24, 24);
    return QIcon(pixmap);
}

// The distinct colours of an image with few of them (an icon of 16 colours, say), opaque
// pixels only; empty when it has more than max_colours.
std::vector<QRgb> Few_colours(const QImage &image, std::size_t max_colours)
{
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128)
                continue;
            QRgb opaque = line[x] | 0xFF000000u;
            if (std::find(colours.begin(), colours.end(), opaque) != colours.end())
                continue;
            if (colours.size() == max_colours)
                return {};
            colours.push_back(opaque);
        }
    }
    return colours;
}

QRgb Nearest(QRgb pixel, const std::vector<QRgb> &colours)
{
    QRgb best = colours.front();
    long best_distance = -1;
    for (QRgb colour : colours) {
        long dr = qRed(pixel) - qRed(colour), dg = qGreen(pixel) - qGreen(colour),
             db = qBlue(pixel) - qBlue(colour);
        long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = colour;
            best_distance = distance;
        }
    }
    return best;
}

// A picture of few colours made smaller without blur: each pixel is averaged over the area
// it covers, then takes the nearest of the picture's own colours (transparent below half
// cover). Digits keep hard edges and their exact colours at the tray's size, where a plain
// smooth reduction would leave them soft and tinted. image is Format_ARGB32.
QImage Shrink_crisp(const QImage &image, const std::vector<QRgb> &colours, int size)
{
    QImage result(size, size, QImage::Format_ARGB32);
    double sx = double(image.width()) / size, sy = double(image.height()) / size;
    for (int ty = 0; ty < size; ++ty) {
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(ty));
        for (int tx = 0; tx < size; ++tx) {
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int y = int(ty * sy); y < image.height() && y < (ty + 1) * sy; ++y) {
                double cy = std::min(y + 1.0, (ty + 1) * sy) - std::max(double(y), ty * sy);
                auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = int(tx * sx); x < image.width() && x < (tx + 1) * sx; ++x) {
                    double cover =
                        cy * (std::min(x + 1.0, (tx + 1) * sx) - std::max(double(x), tx * sx));
                    double weight = cover * qAlpha(line[x]) / 255.0;
                    r += weight * qRed(line[x]);
                    g += weight * qGreen(line[x]);
                    b += weight * qBlue(line[x]);
                    a += weight;
                    area += cover;
                }
            }
            out[tx] = area > 0 && a >= area / 2
                          ? Nearest(qRgb(int(r / a + 0.5), int(g / a + 0.5), int(b / a + 0.5)),
                                    colours)
                          : 0;
        }
    }
    return result;
}

// An icon of one square image of few colours, reduced by Shrink_crisp to the size it is
// drawn at (once per size, when first asked); never enlarged, like Qt's own icons.
class Crisp_icon_engine : public QIconEngine {
public:
    Crisp_icon_engine(QImage image, std::vector<QRgb> colours)
        : image_(image.convertToFormat(QImage::Format_ARGB32)), colours_(std::move(colours))
    {
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        int side = std::min({size.width(), size.height(), image_.width()});
        return {side, side};
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        int side = actualSize(size, mode, state).width();
        if (side <= 0)
            return {};
        if (side == image_.width())
            return QPixmap::fromImage(image_);
        auto found = reduced_.find(side);
        if (found == reduced_.end())
            found = reduced_.emplace(side, QPixmap::fromImage(Shrink_crisp(image_, colours_, side)))
                        .first;
        return found->second;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap shown = pixmap(rect.size(), mode, state);
        QRect target(QPoint(0, 0), shown.size());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, shown);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {image_.size()}; }
    QIconEngine *clone() const override { return new Crisp_icon_engine(*this); }
    QString key() const override { return QStringLiteral("skyrell-crisp"); }

private:
    QImage image_;
    std::vector<QRgb> colours_;
    std::map<int, QPixmap> reduced_;
};

// Every image of the file (an .ico holds several sizes); a null icon when none can be read.
// A file of one square image of few colours (the temperature icon) is reduced crisply to
// the tray's size instead.
QIcon Load_icon(const char *path)
{
    QIcon icon;
    if (!path || !*path)
        return icon;
    QImageReader reader(QString::fromUtf8(path));
    std::vector<QImage> images;
    do {
        QImage image = reader.read();
        if (!image.isNull())
            images.push_back(image);
    } while (reader.jumpToNextImage());
    if (images.size() == 1 && images[0].width() == images[0].height()) {
        QImage image = images[0].convertToFormat(QImage::Format_ARGB32);
        std::vector<QRgb> colours = Few_colours(image, 16);
        if (!colours.empty())
            return QIcon(new Crisp_icon_engine(image, std::move(colours)));
    }
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QString Tooltip_text(const char *text)
{
    return QString::fromUtf8(text ? text : "").left(Tray_tooltip_max);
}

void Deliver_menu_closed(int handle)
{
    Tray_icon *tray = Find(handle);
    if (!tray)
        return;
    int item = tray->chosen;
    tray->chosen = 0;
    if (tray->callback)
        tray->callback(handle, EVENT_TRAY_MENU_CLOSED, item);
}

void Pop_up_menu(Tray_icon &tray)
{
    if (!tray.menu || !tray.menu_may_pop_up || tray.menu->isVisible())
        return;
    tray.chosen = 0;
    tray.menu->popup(QCursor::pos());
}

void Deliver_click(int handle, int event)
{
    Tray_icon *tray = Find(handle);
    if (!tray)
        return;
    if (tray->callback)
        tray->callback(handle, event, 0);
    // The callback decides whether the menu may open, and may even remove the icon.
    tray = Find(handle);
    if (tray && event == EVENT_RIGHT_CLICK)
        Pop_up_menu(*tray);
}

int Event_for(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return EVENT_LEFT_CLICK;
    case QSystemTrayIcon::DoubleClick: return EVENT_LEFT_DOUBLE_CLICK;
    case QSystemTrayIcon::Context: return EVENT_RIGHT_CLICK;
    default: return EVENT_NONE;
    }
}

}  // namespace

int Systray_Available()
{
    Runtime_Application();
    return QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0;
}

int InstallSysTrayIcon(const char *imageFile, const char *toolTip, TrayIconCallbackPtr callback,
                       int *iconHandle)
{
    if (!iconHandle)
        return TRAY_bad_argument;
    Runtime_Application();
    int handle = State().next_handle++;
    Tray_icon &tray = State().icons[handle];
    tray.callback = callback;
    tray.icon.reset(new QSystemTrayIcon());

    QIcon image = Load_icon(imageFile);
    tray.icon->setIcon(image.isNull() ? Placeholder_icon() : image);
    tray.icon->setToolTip(Tooltip_text(toolTip));
    QObject::connect(tray.icon.get(), &QSystemTrayIcon::activated,
                     [handle](QSystemTrayIcon::ActivationReason reason) {
                         int event = Event_for(reason);
                         if (event != EVENT_NONE)
                             Deliver_click(handle, event);
                     });
    tray.icon->show();
    *iconHandle = handle;
    return TRAY_no_error;
}

int RemoveSysTrayIcon(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray)
        return TRAY_invalid_handle;
    if (tray->menu)
        tray->menu->hide();
    tray->icon->hide();
    State().icons.erase(iconHandle);
    return TRAY_no_error;
}

int SetTrayIconAttr(int iconHandle, int attribute, const char *value)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray)
        return TRAY_invalid_handle;
    // The timer sets the image and the tooltip every few seconds, mostly unchanged: setting
    // them again would redraw the tray icon and talk to the tray host each time.
    if (attribute == ATTR_TRAY_TOOLTIP) {
        QString tooltip = Tooltip_text(value);
        if (tooltip != tray->icon->toolTip())
            tray->icon->setToolTip(tooltip);
        return TRAY_no_error;
    }
    if (attribute == ATTR_TRAY_ICON_FILE) {
        QFile file(QString::fromUtf8(value ? value : ""));
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!bytes.isEmpty() && bytes == tray->shown_file)
            return TRAY_no_error;
        QIcon image = Load_icon(value);
        if (image.isNull())
            return TRAY_image_not_loaded;
        tray->icon->setIcon(image);
        tray->shown_file = bytes;
        return TRAY_no_error;
    }
    return TRAY_invalid_attribute;
}

int AttachTrayIconMenu(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray)
        return TRAY_invalid_handle;
    if (tray->menu)
        return TRAY_bad_argument;
    tray->menu.reset(new QMenu());
    tray->menu_may_pop_up = true;
    // The close event is queued: when an item is clicked, QMenu hides before the action
    // fires, so the choice is known only once both signals have run.
    QObject::connect(tray->menu.get(), &QMenu::aboutToHide, [iconHandle]() {
        QMetaObject::invokeMethod(
            qApp, [iconHandle]() { Deliver_menu_closed(iconHandle); }, Qt::QueuedConnection);
    });
    return TRAY_no_error;
}

int DetachTrayIconMenu(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray || !tray->menu)
        return TRAY_invalid_handle;
    tray->menu->hide();
    tray->menu.reset();
    tray->items.clear();
    return TRAY_no_error;
}

int InsertTrayIconMenuItem(int iconHandle, const char *itemName, int *itemIndex)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray || !tray->menu)
        return TRAY_invalid_handle;
    // A single '&' would mark a keyboard shortcut and vanish from the text.
    QString text = QString::fromUtf8(itemName ? itemName : "").replace('&', "&&");
    QAction *action = tray->menu->addAction(text);
    int item = int(tray->items.size()) + 1;
    tray->items.push_back(Tray_item{action, false});
    QObject::connect(action, &QAction::triggered, [iconHandle, item]() {
        Tray_icon *owner = Find(iconHandle);
        Tray_item *chosen = Find_item(owner, item);
        if (!chosen)
            return;
        owner->chosen = item;
        chosen->action->setChecked(chosen->checked);
    });
    if (itemIndex)
        *itemIndex = item;
    return TRAY_no_error;
}

int SetTrayIconMenuAttr(int iconHandle, int attribute, int value)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray || !tray->menu)
        return TRAY_invalid_handle;
    if (attribute != ATTR_VISIBLE)
        return TRAY_invalid_attribute;
    tray->menu_may_pop_up = value != 0;
    if (!tray->menu_may_pop_up)
        tray->menu->hide();
    return TRAY_no_error;
}

int GetTrayIconMenuAttr(int iconHandle, int attribute, int *value)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray || !tray->menu)
        return TRAY_invalid_handle;
    if (attribute != ATTR_VISIBLE)
        return TRAY_invalid_attribute;
    if (!value)
        return TRAY_bad_argument;
    *value = tray->menu_may_pop_up ? 1 : 0;
    return TRAY_no_error;
}

int SetTrayIconMenuItemAttr(int iconHandle, int item, int attribute, int value)
{
    Tray_item *entry = Find_item(Find(iconHandle), item);
    if (!entry)
        return TRAY_invalid_handle;
    if (attribute == ATTR_DIMMED) {
        entry->action->setEnabled(value == 0);
    } else if (attribute == ATTR_CHECKED) {
        // Only a checked item is checkable, so unchecked ones show no empty box.
        entry->checked = value != 0;
        entry->action->setCheckable(entry->checked);
        entry->action->setChecked(entry->checked);
    } else {
        return TRAY_invalid_attribute;
    }
    return TRAY_no_error;
}

int GetTrayIconMenuItemAttr(int iconHandle, int item, int attribute, int *value)
{
    Tray_item *entry = Find_item(Find(iconHandle), item);
    if (!entry)
        return TRAY_invalid_handle;
    if (!value)
        return TRAY_bad_argument;
    if (attribute == ATTR_DIMMED)
        *value = entry->action->isEnabled() ? 0 : 1;
    else if (attribute == ATTR_CHECKED)
        *value = entry->checked ? 1 : 0;
    else
        return TRAY_invalid_attribute;
    return TRAY_no_error;
}

// ---- test hooks

int Systray_Test_click(int iconHandle, int event)
{
    if (!Find(iconHandle))
        return TRAY_invalid_handle;
    Deliver_click(iconHandle, event);
    return TRAY_no_error;
}

bool Systray_Test_menu_open(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    return tray && tray->menu && tray->menu->isVisible();
}

int Systray_Test_choose(int iconHandle, int item)
{
    if (!Systray_Test_menu_open(iconHandle))
        return TRAY_invalid_handle;
    Tray_icon *tray = Find(iconHandle);
    Tray_item *entry = Find_item(tray, item);
    if (item != 0 && !entry)
        return TRAY_invalid_handle;
    // The order of a real click: the menu hides, then the action fires (a dimmed one does
    // not, which leaves the choice at 0).
    tray->menu->hide();
    if (entry)
        entry->action->trigger();
    return TRAY_no_error;
}

std::string Systray_Test_tooltip(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    return tray ? tray->icon->toolTip().toStdString() : std::string();
}

std::string Systray_Test_item_text(int iconHandle, int item)
{
    Tray_item *entry = Find_item(Find(iconHandle), item);
    return entry ? entry->action->text().replace("&&", "&").toStdString() : std::string();
}

long long Systray_Test_image_key(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    return tray ? tray->icon->icon().cacheKey() : 0;
}

std::vector<int> Systray_Test_pixels(int iconHandle, int size)
{
    Tray_icon *tray = Find(iconHandle);
    if (!tray || size <= 0)
        return {};
    QImage image = tray->icon->icon().pixmap(size, size).toImage();
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            QRgb pixel = x < image.width() && y < image.height() ? image.pixel(x, y) : 0;
            pixels.push_back(qAlpha(pixel) == 0 ? VAL_TRANSPARENT : int(pixel & 0xFFFFFF));
        }
    return pixels;
}

bool Systray_Test_icon_shown(int iconHandle)
{
    Tray_icon *tray = Find(iconHandle);
    return tray && tray->icon->isVisible() && !tray->icon->geometry().isEmpty();
}
