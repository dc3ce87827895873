// widgets: the painted controls Qt has no widget for, and the canvas.
//
// Provides the control kinds of the user-interface library that Qt lacks: an LED, a thermometer,
// a gauge and a dial with a needle (one class, two looks), a picture that shows an image file
// and keeps its old image when a file cannot be loaded, and a canvas holding an image that
// bitmaps are drawn into and pixels read back from; and the text message and the ring, Qt's
// own with a long text cut so that it still reads. Colours are 0x00RRGGBB ints.
//
// Differences from the original platform:
//   - the meters are drawn flat with plain shapes, not in the original's 3-D look; each
//     colour attribute paints its part (fill, needle, scale, scale background, digits, frame);
//   - a meter keeps the value it was set to even off its scale and draws it at the scale's end;
//   - a meter shows no column or needle until it is given a value, nor while its value is the
//     one its "empty value" attribute names;
//   - the level meter (kind "meter") stands in for the original's horizontal slide used as a
//     progress indicator: a bar in the fill colour on the scale background, no digits;
//   - a dial may take the compass form: the whole circle, the minimum at the top (north) and
//     the maximum a full turn later, the needle pointing clockwise to the value, the point of
//     the compass ("SW") in place of digits; the gauge form is the original's look;
//   - a meter's digits show the value with a set number of decimals, or with up to four
//     significant digits while none is set;
//   - the canvas is a QImage the size of the control, so pixels read back exactly as drawn;
//   - a decoration is a box that every colour attribute colours the edge of, never the inside
//     (see Box_widget), and whose edge always stands out from the panel behind it;
//   - a thermometer's "digital" colour (985) is its column's: its digits take the text colour
//     (680), as the other texts on its panel do.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QWidget>

class Led_widget : public QWidget {
    Q_OBJECT
public:
    explicit Led_widget(QWidget *parent = nullptr);
    void Set_on(bool on);
    bool Is_on() const { return on_; }
    void Set_on_color(int rgb);
    void Set_off_color(int rgb);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool on_ = false;
    int on_color_ = 0x00FF00;
    int off_color_ = 0x404040;
};

// A scale with a value: thermometer (vertical bar), gauge (arc with needle), dial (same
// look as a gauge, or a compass; the user may not turn it here, the program only shows
// values), and a level meter (a horizontal bar filled from the left, as a progress meter).
class Meter_widget : public QWidget {
    Q_OBJECT
public:
    enum Look { Thermometer, Gauge, Dial, Level };
    explicit Meter_widget(Look look, QWidget *parent = nullptr);
    Look Kind() const { return look_; }
    void Set_range(double minimum, double maximum);   // any order accepted
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    void Set_value(double value);
    double Value() const { return value_; }
    // The value that stands for "none" (e.g. a reading that is missing): set to it, or never
    // set at all, the meter shows its scale without column, needle or digits.
    void Set_empty_value(double value);
    void Clear_value();                       // back to no value, as never set
    bool Shows_value() const;
    // The compass form of a dial (see above); a gauge or a thermometer ignores it.
    void Set_compass(bool on);
    bool Is_compass() const { return compass_; }
    // Decimals of the digits; -1: up to four significant digits.
    void Set_precision(int decimals);
    int Precision() const { return precision_; }
    // What the digits show: the number, or the point of the compass; empty without a value.
    QString Shown_text() const;
    // colour attributes by their number: 550 fill, 921 needle, 980 scale, 981 scale back,
    // 985 digital, 1291 frame; returns false for another number
    bool Set_color(int attribute, int rgb);
    bool Color(int attribute, int *rgb) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look look_;
    double minimum_ = 0, maximum_ = 100, value_ = 0;
    bool value_set_ = false;
    bool compass_ = false;
    int precision_ = -1;
    bool has_empty_value_ = false;
    double empty_value_ = 0;
    int fill_ = 0xFF0000, needle_ = 0x000000, scale_ = 0x000000, scale_back_ = 0xFFFFFF;
    int digital_ = 0x000000, frame_ = 0x808080;
    bool digital_set_ = false;      // a thermometer's column takes the digital colour once set
};

// A decoration: a box drawn around controls that lie over it. Its colour attributes (fill,
// frame, needle, text colour) all colour its edge and none its inside: the texts laid over a
// box are drawn on the panel's own background, which a brand pairs with its text colour,
// whereas a box colour may be as dark as that text. The edge is drawn in its colour where
// that stands out from the panel behind the box at 3:1 or better; a colour closer to the
// panel's is drawn darker (on a light panel) or lighter (on a dark one) until it does, so
// that no box loses its frame.
class Box_widget : public QFrame {
    Q_OBJECT
public:
    explicit Box_widget(QWidget *parent = nullptr);
    QColor Edge_color() const;              // as drawn, against the panel behind it

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Contrast of two colours as the readability guidelines measure it: 1 (same luminance) to 21.
double Contrast_ratio(const QColor &a, const QColor &b);

// A text message. With eliding on, a text wider than the control ends in "…" where it is cut,
// and the whole text is the control's tool tip; it still reads whole to a screen reader.
//
// To assistive tools a message is a piece of text: they read its whole text (a text interface),
// and its name is that text too, as for any label, unless the message is named apart from what
// it shows (a value with a caption of its own: "Temperature" showing "72.3 °F"); then its
// name is that caption. A new text is announced as a text change, and as a name change while
// the name is the text.
class Message_label : public QLabel {
    Q_OBJECT
public:
    Message_label(const QString &text, QWidget *parent);
    void Set_text(const QString &text);       // shows and announces a new text
    void Set_named_apart(bool on) { named_apart_ = on; }
    bool Named_apart() const { return named_apart_; }
    void Set_elide(bool on);
    bool Elides() const { return elide_; }
    bool Is_cut() const;                      // the text is wider than the control
    QString Shown_text() const;               // what is drawn: the text, or its elided form
    void Follow_text();                       // the tool tip after a new text or size

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool elide_ = false;
    bool named_apart_ = false;
};

// A ring. Its open list is as wide as its longest item, however narrow the closed ring is, so
// that every choice can be read whole before it is taken. A chosen item longer than the
// closed ring is cut where it does least harm, and is whole in the ring's tool tip: an item
// that ends in a figure and what follows it (a distance, its unit and a name) keeps that end
// and loses the end of the words before it ("San Francisco: Presidio He… 2.10 miles (KSF2)");
// any other item is cut in its middle, so its beginning and its end both show.
class Ring_widget : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    QString Shown_text() const;               // what the closed ring shows of its item
    void Follow_item();                       // the tool tip after a new item, text or size

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int Text_room() const;

    struct Followed {               // the item as last measured
        bool valid = false;
        QString whole;
        int room = 0;
        QFont font;
        QString shown;
    } followed_;
};

class Picture_widget : public QWidget {
    Q_OBJECT
public:
    explicit Picture_widget(QWidget *parent = nullptr);
    bool Load_file(const QString &path);      // false and old image kept when it cannot load
    void Set_image(const QImage &image);
    const QImage &Image() const { return image_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

// A canvas keeps its own image, the size of the widget, transparent where nothing is drawn.
class Canvas_widget : public QWidget {
    Q_OBJECT
public:
    explicit Canvas_widget(QWidget *parent = nullptr);
    QImage &Image();                          // resized to the widget's size when needed
    void Clear(const QRect &area);            // back to transparent
    void Draw_image(const QImage &source, const QRect &from, const QRect &to);   // scaled
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage image_;
};
