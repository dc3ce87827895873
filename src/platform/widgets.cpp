// widgets: painting of the LED, the meters, the text message, the ring, the picture and the
// canvas.
//
// Everything here is drawn with QPainter on each paint event; nothing is cached, because the
// shapes are a handful of primitives and the canvas is redrawn from its own image.
#include "platform/widgets.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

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

QString Number_text(double value, int decimals = -1)
{
    return decimals < 0 ? QString::number(value, 'g', 4) : QString::number(value, 'f', decimals);
}

// The sixteen points of the compass, clockwise from north.
const char *const Compass_points[16] = {"N",  "NNE", "NE", "ENE", "E",  "ESE", "SE", "SSE",
                                        "S",  "SSW", "SW", "WSW", "W",  "WNW", "NW", "NNW"};

// The point nearest to a fraction of a full turn from north.
QString Compass_point(double fraction)
{
    int point = static_cast<int>(std::lround(fraction * 16.0)) % 16;
    return QString::fromLatin1(Compass_points[point]);
}

// A fraction of a full turn for the compass: a value off the scale wraps round (9 eighths
// points as 1 does), where the other scales pin it to their ends.
double Turn_of(double value, double minimum, double maximum)
{
    if (!(maximum > minimum) || !std::isfinite(value))
        return 0.0;
    double turn = std::fmod((value - minimum) / (maximum - minimum), 1.0);
    return turn < 0 ? turn + 1.0 : turn;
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
    value_set_ = true;
    update();
}

void Meter_widget::Set_empty_value(double value)
{
    has_empty_value_ = true;
    empty_value_ = value;
    update();
}

void Meter_widget::Clear_value()
{
    value_set_ = false;
    value_ = 0;
    update();
}

bool Meter_widget::Shows_value() const
{
    return value_set_ && !std::isnan(value_) && !(has_empty_value_ && value_ == empty_value_);
}

void Meter_widget::Set_compass(bool on)
{
    compass_ = on;
    update();
}

void Meter_widget::Set_precision(int decimals)
{
    precision_ = decimals < 0 ? -1 : std::min(decimals, 15);
    update();
}

QString Meter_widget::Shown_text() const
{
    if (!Shows_value())
        return {};
    if (compass_ && look_ == Dial)
        return Compass_point(Turn_of(value_, minimum_, maximum_));
    return Number_text(value_, precision_);
}

bool Meter_widget::Set_color(int attribute, int rgb)
{
    int *slot = nullptr;
    switch (attribute) {
    case 550: slot = &fill_; break;
    case 921: slot = &needle_; break;
    case 980: slot = &scale_; break;
    case 981: slot = &scale_back_; break;
    case 985: slot = &digital_; digital_set_ = true; break;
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

// The colours a meter is drawn in, as its attributes set them.
struct Meter_colours {
    QColor fill, needle, scale, scale_back, digital, frame, text;
};

// Thermometer: a tube with a bulb at the foot, the column in the fill colour, ticks and the
// range on the left, the value as digits under the bulb (in the text colour: they stand on
// the panel like any other text). The scale runs from the top of the
// bulb to the top of the tube, so the lowest label sits beside the narrow neck and not beside
// the bulb's widest part; the labels end left of the bulb.
static void Paint_thermometer(QPainter &painter, const QRect &area, double fraction,
                              const QString &value_text, const QString &min_text,
                              const QString &max_text, const Meter_colours &c)
{
    int text_height = painter.fontMetrics().height();
    int tube_width = std::max(4, area.width() / 5);
    int bulb = tube_width * 2;
    int centre_x = area.right() - bulb / 2 - 2;
    int top = area.top() + text_height / 2 + 1;
    int bulb_top = area.bottom() - text_height - bulb;
    int tube_bottom = bulb_top + bulb / 2;
    if (bulb_top <= top)
        return;

    QRectF tube(centre_x - tube_width / 2.0, top, tube_width, tube_bottom - top);
    QRectF bulb_rect(centre_x - bulb / 2.0, bulb_top, bulb, bulb);
    QPainterPath outline;
    outline.addRoundedRect(tube, tube_width / 2.0, tube_width / 2.0);
    outline.addEllipse(bulb_rect);
    outline.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(c.frame, 1));
    painter.setBrush(c.scale_back);
    painter.drawPath(outline.simplified());

    double scale_top = top + tube_width / 2.0;
    double scale_bottom = bulb_top;
    if (fraction >= 0) {   // no value: the tube and the bulb stay empty
        double column_top = scale_bottom - fraction * (scale_bottom - scale_top);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.fill);
        painter.drawRect(
            QRectF(tube.left() + 2, column_top, tube.width() - 4, tube.bottom() - column_top));
        painter.drawEllipse(bulb_rect.adjusted(2, 2, -2, -2));
    }

    painter.setPen(c.scale);
    const int ticks = 5;
    for (int i = 0; i <= ticks; ++i) {
        double y = scale_bottom - (scale_bottom - scale_top) * i / ticks;
        painter.drawLine(QPointF(tube.left() - 5, y), QPointF(tube.left() - 1, y));
    }
    double labels_right = std::min(tube.left() - 7, bulb_rect.left() - 3);
    auto label = [&](double y, const QString &text) {
        QRectF box(area.left(), y - text_height / 2.0, labels_right - area.left(), text_height);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    };
    label(scale_top, max_text);
    label(scale_bottom, min_text);

    painter.setPen(c.text);
    painter.drawText(QRect(area.left(), area.bottom() - text_height, area.width(), text_height),
                     Qt::AlignCenter, value_text);
}

// The round face of a gauge or dial, centred in `area`: the frame on the scale background,
// and the inner disc (its radius `inner` of the face's) in the fill colour. False when the
// area is too small to draw in.
static bool Paint_face(QPainter &painter, const QRect &area, double inner, const QColor &fill,
                       const QColor &scale_back, const QColor &frame, QPointF &centre,
                       double &radius)
{
    int side = std::min(area.width(), area.height()) - 2;
    if (side <= 8)
        return false;
    QRectF face(area.left() + (area.width() - side) / 2.0, area.top() + (area.height() - side) / 2.0,
                side, side);
    centre = face.center();
    radius = side / 2.0;

    painter.setPen(QPen(frame, 2));
    painter.setBrush(scale_back);
    painter.drawEllipse(face);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius * inner, radius * inner);
    return true;
}

// Gauge and dial: a round face with a 270-degree scale opening at the bottom, a needle from
// the centre, the value as digits in the opening.
static void Paint_round(QPainter &painter, const QRect &area, double fraction,
                        const QString &value_text, const Meter_colours &c)
{
    QPointF centre;
    double radius = 0;
    if (!Paint_face(painter, area, 0.82, c.fill, c.scale_back, c.frame, centre, radius))
        return;

    // Angles in degrees, counter-clockwise from three o'clock: the scale runs from 225 (lower
    // left, minimum) clockwise to -45 (lower right, maximum).
    constexpr double start = 225.0, sweep = 270.0;
    painter.setPen(QPen(c.scale, 1));
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        double angle = (start - sweep * i / ticks) * std::numbers::pi / 180.0;
        double inner = radius * (i % 5 == 0 ? 0.68 : 0.74);
        QPointF direction(std::cos(angle), -std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * (radius * 0.80));
    }

    // The digits sit in the opening of the scale, drawn before the needle so that the needle
    // stays whole where they meet. Their line ends well inside the rim: a box smaller than the
    // font's line would centre the text on the rim at a larger font.
    painter.setPen(c.digital);
    double line = painter.fontMetrics().height();
    QRectF digits(centre.x() - radius * 0.45, centre.y() + radius * 0.82 - line, radius * 0.9,
                  line);
    painter.drawText(digits, Qt::AlignCenter, value_text);

    if (fraction < 0)   // no value: no needle
        return;
    double angle = (start - sweep * fraction) * std::numbers::pi / 180.0;
    QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * (radius * 0.72);
    painter.setPen(QPen(c.needle, std::max(2.0, radius / 20.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, tip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.needle);
    painter.drawEllipse(centre, radius / 12.0, radius / 12.0);
}

// Dial in the compass form: the whole circle with north at the top and east to the right,
// ticks at the eight points (north's the longest), the needle pointing from the middle to
// the value, and the point of the compass written in a disc at the centre.
static void Paint_compass(QPainter &painter, const QRect &area, double turn,
                          const QString &point_text, const Meter_colours &c)
{
    QPointF centre;
    double radius = 0;
    if (!Paint_face(painter, area, 0.86, c.fill, c.scale_back, c.frame, centre, radius))
        return;

    // Directions as (sin, -cos) of the angle clockwise from north: screen y grows downwards.
    auto towards = [](double degrees) {
        double angle = degrees * std::numbers::pi / 180.0;
        return QPointF(std::sin(angle), -std::cos(angle));
    };
    for (int i = 0; i < 8; ++i) {
        double inner = radius * (i == 0 ? 0.62 : i % 2 == 0 ? 0.70 : 0.76);
        painter.setPen(QPen(c.scale, i % 2 == 0 ? 2 : 1));
        QPointF direction = towards(45.0 * i);
        painter.drawLine(centre + direction * inner, centre + direction * (radius * 0.84));
    }

    double hub = radius * 0.44;
    if (turn >= 0) {   // no value: no needle
        QPointF direction = towards(turn * 360.0);
        QPointF across(-direction.y(), direction.x());
        double width = std::max(2.0, radius / 9.0);
        QPointF base = centre + direction * (hub - 1);
        QPointF tip = centre + direction * (radius * 0.84);
        QPolygonF arrow({base + across * width, tip, base - across * width});
        painter.setPen(QPen(c.needle, 1));
        painter.setBrush(c.needle);
        painter.drawPolygon(arrow);
    }

    painter.setPen(QPen(c.scale, 1));
    painter.setBrush(c.fill);
    painter.drawEllipse(centre, hub, hub);
    if (point_text.isEmpty())
        return;
    // Three letters ("SSW") fill the disc; the text never outgrows it.
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(6, static_cast<int>(hub * 0.78)));
    QRectF disc(centre.x() - hub, centre.y() - hub, 2 * hub, 2 * hub);
    while (font.pixelSize() > 6 &&
           QFontMetricsF(font).horizontalAdvance(point_text) > disc.width() - 2)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(c.digital);
    painter.drawText(disc, Qt::AlignCenter, point_text);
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
    // A negative fraction tells the painters that there is no value to show.
    bool shown = Shows_value();
    double fraction = shown ? Fraction_of(value_, minimum_, maximum_) : -1.0;
    QString value_text = Shown_text();
    QRect area = rect().adjusted(1, 1, -1, -1);
    Meter_colours colours{Color_of(fill_),       Color_of(needle_),  Color_of(scale_),
                          Color_of(scale_back_), Color_of(digital_), Color_of(frame_),
                          palette().color(QPalette::WindowText)};
    // The thermometer's own colour is its column's: a column colour may be one that no text
    // would read in, and the digits beside it stand on the panel.
    if (look_ == Thermometer && digital_set_)
        colours.fill = colours.digital;
    if (look_ == Dial && compass_)
        Paint_compass(painter, area, shown ? Turn_of(value_, minimum_, maximum_) : -1.0,
                      value_text, colours);
    else if (look_ == Level)   // an empty bar until a value comes
        Paint_level(painter, area, std::max(0.0, fraction), Color_of(fill_),
                    Color_of(scale_back_), Color_of(frame_));
    else if (look_ == Thermometer)
        Paint_thermometer(painter, area, fraction, value_text, Number_text(minimum_),
                          Number_text(maximum_), colours);
    else
        Paint_round(painter, area, fraction, value_text, colours);
}

// ---------------------------------------------------------------- box

static double Relative_luminance(const QColor &colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast_ratio(const QColor &a, const QColor &b)
{
    double la = Relative_luminance(a);
    double lb = Relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// 3:1, the least contrast at which a line reads as an edge against what surrounds it.
constexpr double Edge_contrast = 3.0;

Box_widget::Box_widget(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
}

QColor Box_widget::Edge_color() const
{
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlpha(255);
    QWidget *panel = parentWidget();
    QColor behind = (panel ? panel : this)->palette().color(QPalette::Window);
    if (Contrast_ratio(edge, behind) >= Edge_contrast)
        return edge;
    // Towards black on a light panel, towards white on a dark one, in steps of a tenth: the
    // edge keeps the hue it was given as far as it can.
    QColor target = Contrast_ratio(Qt::black, behind) >= Contrast_ratio(Qt::white, behind)
                        ? QColor(Qt::black)
                        : QColor(Qt::white);
    QColor shade = edge;
    for (int step = 1; step <= 10 && Contrast_ratio(shade, behind) < Edge_contrast; ++step) {
        double t = step / 10.0;
        shade = QColor::fromRgbF(edge.redF() + (target.redF() - edge.redF()) * t,
                                 edge.greenF() + (target.greenF() - edge.greenF()) * t,
                                 edge.blueF() + (target.blueF() - edge.blueF()) * t);
    }
    return shade;
}

void Box_widget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Edge_color(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- text message

void Message_label::Set_elide(bool on)
{
    elide_ = on;
    Follow_text();
    update();
}

bool Message_label::Is_cut() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QString Message_label::Shown_text() const
{
    if (!elide_ || !Is_cut())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void Message_label::Follow_text()
{
    QString tip = elide_ && Is_cut() ? text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

void Message_label::paintEvent(QPaintEvent *event)
{
    if (!elide_ || !Is_cut()) {
        QLabel::paintEvent(event);
        return;
    }
    // known to be cut: elided without measuring the whole text again
    QPainter painter(this);
    QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    style()->drawItemText(&painter, contentsRect(), alignment(), palette(), isEnabled(), shown,
                          foregroundRole());
}

void Message_label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    Follow_text();
}

// ---------------------------------------------------------------- ring

void Ring_widget::showPopup()
{
    QAbstractItemView *list = view();
    int scroll_bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setMinimumWidth(list->sizeHintForColumn(0) + scroll_bar + 8);
    QComboBox::showPopup();
}

// The room for the item's text: the style's text field, less a pixel either side.
int Ring_widget::Text_room() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return std::max(0, field.width() - 2);
}

QString Ring_widget::Shown_text() const
{
    QString whole = currentText();
    QFontMetrics metrics = fontMetrics();
    int room = Text_room();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // The end from the last word that begins with a figure ("-3.5 mm (X)"), when it leaves
    // room for a few letters of the words before it, which are cut at their end.
    static const QRegularExpression last_figure(R"((^|\s)-?\d[^\s]*(\s+[^\d\s-][^\s]*)*\s*$)");
    QRegularExpressionMatch figure = last_figure.match(whole);
    if (figure.hasMatch() && figure.capturedStart() > 0) {
        QString tail = whole.mid(figure.capturedStart()).trimmed();
        QString head = whole.left(figure.capturedStart()).trimmed();
        int tail_width = metrics.horizontalAdvance(QLatin1Char(' ') + tail);
        if (tail_width + metrics.horizontalAdvance(QStringLiteral("Abc…")) <= room)
            return metrics.elidedText(head, Qt::ElideRight, room - tail_width) +
                   QLatin1Char(' ') + tail;
    }
    return metrics.elidedText(whole, Qt::ElideMiddle, room);
}

// Measuring the item is text shaping: it is done again only when the item, the room or the
// font changed, not on every item a refill of the list inserts after it.
void Ring_widget::Follow_item()
{
    QString whole = currentText();
    int room = Text_room();
    if (followed_.valid && followed_.whole == whole && followed_.room == room &&
        followed_.font == font())
        return;
    followed_ = {true, whole, room, font(), Shown_text()};
    QString tip = followed_.shown != whole ? whole : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

// As QComboBox draws itself, with the item's text cut where it is too long. The item may
// change with the signals blocked (the program's own choice), so the tip follows what is
// drawn as well.
void Ring_widget::paintEvent(QPaintEvent *)
{
    Follow_item();
    QString shown = followed_.shown;
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shown;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void Ring_widget::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    Follow_item();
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
