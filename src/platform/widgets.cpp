// widgets: painting of the LED, the meters, the picture and the canvas.
//
// Everything here is drawn with QPainter on each paint event; nothing is cached, because the
// shapes are a handful of primitives and the canvas is redrawn from its own image.
#include "platform/widgets.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QColor Color_of(int rgb)
{
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Where a value sits between minimum and maximum, 0..1. Values outside the range, infinities
// and NaN are pinned to the ends, so a bad reading never draws a needle off the scale.
double Fraction_of(double value, double minimum, double maximum)
{
    if (!(maximum > minimum) || std::isnan(value))
        return 0.0;
    double fraction = (value - minimum) / (maximum - minimum);
    return std::clamp(fraction, 0.0, 1.0);
}

QString Number_text(double value)
{
    return QString::number(value, 'g', 4);
}

}  // namespace

// ---------------------------------------------------------------- LED

Led_widget::Led_widget(QWidget *parent) : QWidget(parent) {}

void Led_widget::Set_on(bool on)
{
    if (on_ == on)
        return;
    on_ = on;
    update();
}

void Led_widget::Set_on_color(int rgb)
{
    on_color_ = rgb & 0xFFFFFF;
    update();
}

void Led_widget::Set_off_color(int rgb)
{
    off_color_ = rgb & 0xFFFFFF;
    update();
}

QSize Led_widget::sizeHint() const { return {16, 16}; }

void Led_widget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int side = std::min(width(), height()) - 2;
    if (side <= 0)
        return;
    QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QColor lit = Color_of(on_ ? on_color_ : off_color_);
    painter.setPen(QPen(lit.darker(170), 1));
    painter.setBrush(lit);
    painter.drawEllipse(lamp);
}

// ---------------------------------------------------------------- meters

Meter_widget::Meter_widget(Look look, QWidget *parent) : QWidget(parent), look_(look)
{
    // A round face reads best light with a dark needle; the thermometer keeps its red column.
    if (look_ == Gauge || look_ == Dial)
        fill_ = 0xFFFFFF;
    if (look_ == Level)
        fill_ = 0x3C78C8;
}

void Meter_widget::Set_range(double minimum, double maximum)
{
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    update();
}

void Meter_widget::Set_value(double value)
{
    // Kept as given: the clamping to the scale happens only when drawing.
    value_ = value;
    update();
}

bool Meter_widget::Set_color(int attribute, int rgb)
{
    int *slot = nullptr;
    switch (attribute) {
    case 550: slot = &fill_; break;
    case 921: slot = &needle_; break;
    case 980: slot = &scale_; break;
    case 981: slot = &scale_back_; break;
    case 985: slot = &digital_; break;
    case 1291: slot = &frame_; break;
    default: return false;
    }
    *slot = rgb & 0xFFFFFF;
    update();
    return true;
}

bool Meter_widget::Color(int attribute, int *rgb) const
{
    int value = 0;
    switch (attribute) {
    case 550: value = fill_; break;
    case 921: value = needle_; break;
    case 980: value = scale_; break;
    case 981: value = scale_back_; break;
    case 985: value = digital_; break;
    case 1291: value = frame_; break;
    default: return false;
    }
    if (rgb)
        *rgb = value;
    return true;
}

QSize Meter_widget::sizeHint() const
{
    if (look_ == Level)
        return QSize(120, 12);
    return look_ == Thermometer ? QSize(40, 120) : QSize(100, 100);
}

// Thermometer: a tube with a bulb at the foot, the column in the fill colour, ticks and the
// range on the left, the value as digits under the bulb.
static void Paint_thermometer(QPainter &painter, const QRect &area, double fraction,
                              const QString &value_text, const QString &min_text,
                              const QString &max_text, const QColor &fill, const QColor &scale,
                              const QColor &scale_back, const QColor &digital,
                              const QColor &frame)
{
    int text_height = painter.fontMetrics().height();
    int tube_width = std::max(4, area.width() / 5);
    int bulb = tube_width * 2;
    int centre_x = area.right() - bulb / 2 - 2;
    int top = area.top() + text_height / 2 + 1;
    int bulb_top = area.bottom() - text_height - bulb;
    int tube_bottom = bulb_top + bulb / 2;
    if (tube_bottom <= top)
        return;

    QRectF tube(centre_x - tube_width / 2.0, top, tube_width, tube_bottom - top);
    QRectF bulb_rect(centre_x - bulb / 2.0, bulb_top, bulb, bulb);
    QPainterPath outline;
    outline.addRoundedRect(tube, tube_width / 2.0, tube_width / 2.0);
    outline.addEllipse(bulb_rect);
    outline.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(scale_back);
    painter.drawPath(outline.simplified());

    double column_top = tube.bottom() - fraction * tube.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(QRectF(tube.left() + 2, column_top, tube.width() - 4, tube.bottom() - column_top));
    painter.drawEllipse(bulb_rect.adjusted(2, 2, -2, -2));

    painter.setPen(scale);
    const int ticks = 5;
    for (int i = 0; i <= ticks; ++i) {
        double y = tube.bottom() - tube.height() * i / ticks;
        painter.drawLine(QPointF(tube.left() - 5, y), QPointF(tube.left() - 1, y));
    }
    QRectF labels(area.left(), tube.top() - text_height / 2.0, tube.left() - 6 - area.left(),
                  tube.height() + text_height);
    painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, max_text);
    painter.drawText(labels, Qt::AlignRight | Qt::AlignBottom, min_text);

    painter.setPen(digital);
    painter.drawText(QRect(area.left(), area.bottom() - text_height, area.width(), text_height),
                     Qt::AlignCenter, value_text);
}

// Gauge and dial: a round face with a 270-degree scale opening at the bottom, a needle from
// the centre, the value as digits in the opening.
static void Paint_round(QPainter &painter, const QRect &area, double fraction,
                        const QString &value_text, const QColor &fill, const QColor &needle,
                        const QColor &scale, const QColor &scale_back, const QColor &digital,
                        const QColor &frame)
{
    int side = std::min(area.width(), area.height()) - 2;
    if (side <= 8)
        return;
    QRectF face(area.left() + (area.width() - side) / 2.0, area.top() + (area.height() - side) / 2.0,
                side, side);
    QPointF centre = face.center();
    double radius = side / 2.0;

    painter.setPen(QPen(frame, 2));
    painter.setBrush(scale_back);
    painter.drawEllipse(face);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius * 0.82, radius * 0.82);

    // Angles in degrees, counter-clockwise from three o'clock: the scale runs from 225 (lower
    // left, minimum) clockwise to -45 (lower right, maximum).
    constexpr double start = 225.0, sweep = 270.0;
    painter.setPen(QPen(scale, 1));
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        double angle = (start - sweep * i / ticks) * std::numbers::pi / 180.0;
        double inner = radius * (i % 5 == 0 ? 0.68 : 0.74);
        QPointF direction(std::cos(angle), -std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * (radius * 0.80));
    }

    // The digits sit in the opening of the scale, drawn before the needle so that the needle
    // stays whole where they meet.
    painter.setPen(digital);
    QRectF digits(centre.x() - radius * 0.45, centre.y() + radius * 0.56, radius * 0.9,
                  radius * 0.3);
    painter.drawText(digits, Qt::AlignCenter, value_text);

    double angle = (start - sweep * fraction) * std::numbers::pi / 180.0;
    QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * (radius * 0.72);
    painter.setPen(QPen(needle, std::max(2.0, radius / 20.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, tip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(needle);
    painter.drawEllipse(centre, radius / 12.0, radius / 12.0);
}

// Level meter: a frame on the scale background, filled from the left to the value.
static void Paint_level(QPainter &painter, const QRect &area, double fraction, const QColor &fill,
                        const QColor &scale_back, const QColor &frame)
{
    painter.setPen(QPen(frame, 1));
    painter.setBrush(scale_back);
    painter.drawRect(area);
    QRectF bar = QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5);
    bar.setWidth(bar.width() * fraction);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(bar);
}

void Meter_widget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double fraction = Fraction_of(value_, minimum_, maximum_);
    QRect area = rect().adjusted(1, 1, -1, -1);
    if (look_ == Level)
        Paint_level(painter, area, fraction, Color_of(fill_), Color_of(scale_back_),
                    Color_of(frame_));
    else if (look_ == Thermometer)
        Paint_thermometer(painter, area, fraction, Number_text(value_), Number_text(minimum_),
                          Number_text(maximum_), Color_of(fill_), Color_of(scale_),
                          Color_of(scale_back_), Color_of(digital_), Color_of(frame_));
    else
        Paint_round(painter, area, fraction, Number_text(value_), Color_of(fill_),
                    Color_of(needle_), Color_of(scale_), Color_of(scale_back_),
                    Color_of(digital_), Color_of(frame_));
}

// ---------------------------------------------------------------- picture

Picture_widget::Picture_widget(QWidget *parent) : QWidget(parent) {}

bool Picture_widget::Load_file(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);   // a .bmp renamed .ico still shows
    QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    Set_image(loaded);
    return true;
}

void Picture_widget::Set_image(const QImage &image)
{
    image_ = image;
    update();
}

QSize Picture_widget::sizeHint() const
{
    return image_.isNull() ? QSize(32, 32) : image_.size();
}

// The picture is scaled down to fit, keeping its proportions, and centred; it is never
// enlarged, so small icons stay sharp.
void Picture_widget::paintEvent(QPaintEvent *)
{
    if (image_.isNull())
        return;
    QSize shown = image_.size();
    if (shown.width() > width() || shown.height() > height())
        shown = shown.scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}

// ---------------------------------------------------------------- canvas

Canvas_widget::Canvas_widget(QWidget *parent) : QWidget(parent) {}

// A hidden widget gets its resize event only when first shown or rendered, so the image
// follows the widget's size here, on every access, rather than in resizeEvent alone.
QImage &Canvas_widget::Image()
{
    if (image_.size() == size())
        return image_;
    QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!image_.isNull() && !grown.isNull()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
    return image_;
}

void Canvas_widget::Clear(const QRect &area)
{
    QImage &image = Image();
    QRect cleared = area.intersected(image.rect());
    if (cleared.isEmpty())
        return;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(cleared, Qt::transparent);
    painter.end();
    update(cleared);
}

// Enlarging keeps hard pixel edges (a small icon blown up stays crisp and its colours stay
// exact); shrinking averages, so text drawn large stays legible when made small.
void Canvas_widget::Draw_image(const QImage &source, const QRect &from, const QRect &to)
{
    QRect taken = from.intersected(source.rect());
    if (taken.isEmpty() || to.isEmpty())
        return;
    QImage &image = Image();
    if (image.isNull())
        return;
    QImage part = source.copy(taken);
    bool shrinking = to.width() < taken.width() || to.height() < taken.height();
    if (shrinking)
        part = part.scaled(to.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(to, part);
    painter.end();
    update(to);
}

QSize Canvas_widget::sizeHint() const { return {100, 100}; }

void Canvas_widget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), Image());
}

void Canvas_widget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Image();
}
