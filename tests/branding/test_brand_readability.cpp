// The brand colours as a user reads them: after View > Brand Colours every text on the main
// window's panels stands out from what is painted behind it, and every framed box still
// shows its frame, whatever the brand pairs its box colour with.
#include "branding_fixture.h"

#include <cmath>
#include <map>
#include <sstream>

#include "platform/userint_internal.h"
#include "platform/widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace {

// Contrast as the readability guidelines define it, computed here from the sRGB channels.
double Luminance(QColor c)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double Contrast(QColor a, QColor b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Name(QColor c) { return c.name().toStdString(); }

// The colour that covers most of a widget's place in the panel's picture: what is painted
// behind a text that paints no background of its own (glyphs cover a small part of their
// line, and a box's edge that a caption touches one row of it).
QColor Painted_behind(const QImage &panel, const QRect &box)
{
    std::map<QRgb, int> seen;
    for (int x = box.left(); x <= box.right(); x++)
        for (int y = box.top(); y <= box.bottom(); y++)
            if (panel.rect().contains(x, y))
                seen[panel.pixel(x, y) & 0xFFFFFF]++;
    QRgb most = 0;
    int count = -1;
    for (auto [rgb, n] : seen)
        if (n > count) {
            most = rgb;
            count = n;
        }
    return QColor::fromRgb(most);
}

struct Text_seen {
    std::string what;
    QColor text, behind;
};

// Every text of a panel's controls with the colour behind it: fields, lists and buttons
// paint their own face; text messages, captions, check boxes and a thermometer's digits
// stand on whatever the panel shows there. Dimmed controls are left out: a dimmed text
// is meant to recede.
std::vector<Text_seen> Texts_of(int panel)
{
    std::vector<Text_seen> texts;
    QWidget *client = Userint_Panel_widget(panel);
    if (!client)
        return texts;
    QImage picture = client->grab().toImage();
    auto own = [](QWidget *w, QPalette::ColorRole text, QPalette::ColorRole face) {
        QPalette p = w->palette();
        return std::pair{p.color(QPalette::Active, text), p.color(QPalette::Active, face)};
    };
    for (QWidget *w : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || !w->isEnabled())
            continue;
        std::string what = w->metaObject()->className();
        if (!w->accessibleName().isEmpty())
            what += " \"" + w->accessibleName().toStdString() + "\"";
        auto on_panel = [&](QColor text) {
            texts.push_back({what, text, Painted_behind(picture, w->geometry())});
        };
        auto on_face = [&](std::pair<QColor, QColor> colours) {
            texts.push_back({what, colours.first, colours.second});
        };
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->text().isEmpty())
                on_panel(label->palette().color(QPalette::Active, QPalette::WindowText));
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            if (!box->text().isEmpty())
                on_panel(box->palette().color(QPalette::Active, QPalette::WindowText));
        } else if (qobject_cast<QPushButton *>(w) || qobject_cast<QComboBox *>(w)) {
            on_face(own(w, QPalette::ButtonText, QPalette::Button));
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QListWidget *>(w) ||
                   qobject_cast<QTableWidget *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            on_face(own(w, QPalette::Text, QPalette::Base));
        } else if (auto *meter = qobject_cast<Meter_widget *>(w)) {
            int column = 0;
            meter->Color(ATTR_FILL_COLOR, &column);
            bool thermometer = meter->Kind() == Meter_widget::Thermometer;
            if (thermometer) {
                // its digits under the bulb, as painted: the pixel that stands out most
                QImage own_picture = meter->grab().toImage();
                int line = meter->fontMetrics().height();
                QRect digits(0, own_picture.height() - line - 1, own_picture.width(), line);
                QColor behind = Painted_behind(own_picture, digits);
                QColor strongest = behind;
                for (int x = digits.left(); x <= digits.right(); x++)
                    for (int y = digits.top(); y <= digits.bottom(); y++) {
                        QColor c = QColor::fromRgb(own_picture.pixel(x, y));
                        if (Contrast(c, behind) > Contrast(strongest, behind))
                            strongest = c;
                    }
                EXPECT_NE(strongest, behind) << what << ": no digits drawn";
                texts.push_back({what + " digits", strongest, behind});
            } else {   // gauge and dial: the digits on the inner disc
                int digits = 0;
                meter->Color(ATTR_DIGITAL_COLOR, &digits);
                texts.push_back({what, QColor::fromRgb(QRgb(digits)), QColor::fromRgb(QRgb(column))});
            }
        }
    }
    return texts;
}

// Every framed box with the colour its edge is drawn in and the panel's colour beside it,
// both read from the panel's picture: the middle of the box's left edge, and the pixel just
// outside it.
struct Edge_seen {
    std::string what;
    QColor edge, outside;
};

std::vector<Edge_seen> Edges_of(int panel)
{
    std::vector<Edge_seen> edges;
    QWidget *client = Userint_Panel_widget(panel);
    if (!client)
        return edges;
    QImage picture = client->grab().toImage();
    for (Box_widget *box : client->findChildren<Box_widget *>(Qt::FindDirectChildrenOnly)) {
        if (box->isHidden())
            continue;
        QRect g = box->geometry();
        // The left edge's middle, where no control laid over the box reaches; the pixel to
        // the left of it (or right of the right edge for a box at the panel's border).
        int y = g.top() + g.height() / 2;
        QPoint outside = g.left() > 0 ? QPoint(g.left() - 1, y) : QPoint(g.right() + 1, y);
        QPoint edge = g.left() > 0 ? QPoint(g.left(), y) : QPoint(g.right(), y);
        if (!picture.rect().contains(outside))
            outside = QPoint(g.left() + 3, y);   // a box as wide as its panel: its inside
        edges.push_back({box->accessibleName().toStdString(),
                         QColor::fromRgb(picture.pixel(edge)),
                         QColor::fromRgb(picture.pixel(outside))});
    }
    return edges;
}

class Brand_readability_test : public Branding_test {
protected:
    void SetUp() override
    {
        Branding_test::SetUp();
        PanelLive = Discard_loaded_panel(PanelLive);
        Load_child_panels();
        ASSERT_GT(PanelAlarm, 0);
    }
    void TearDown() override
    {
        int *panels[] = {&PanelStatus, &PanelWebmap, &PanelRadar, &PanelNet, &PanelAlert,
                         &PanelWarning, &PanelAlarm, &PanelMaps, &PanelIcon, &PanelIconselect};
        for (int *panel : panels)
            *panel = Discard_loaded_panel(*panel);
        Branding_test::TearDown();
    }
};

// The panels the brand paints, by name for the messages.
struct Named_panel {
    const char *name;
    int *handle;
};
const Named_panel Painted_panels[] = {
    {"main window", &PanelMenu}, {"status bar", &PanelStatus}, {"alarms", &PanelAlarm},
    {"radar", &PanelRadar},      {"stations", &PanelNet},      {"advisory maps", &PanelAlert},
    {"maps", &PanelMaps},        {"advisories", &PanelWarning}, {"map pane", &PanelWebmap},
    {"live", &PanelLive},
};

const char *const Sample_brand =
    "Global.color.bgroundcolor=#D6E3F0\nGlobal.color.fgroundcolor=#F4F8FC\n"
    "Global.font.creditstextcolor=#33475B\nGlobal.color.dialcolor=#E8EEF5\n"
    "Global.color.dialbackground=#FFFFFF\nGlobal.color.thermometer=#C0392B\n"
    "Global.color.dropdowncolor=#1F3A5F\nGlobal.color.dropdowntext=#FFFFFF\n"
    "Global.font.textcolor=#1B1B1B\nGlobal.color.dialneedle=#B03A2E\n"
    "Global.font.titlecolor=#1F3A5F\n";

TEST_F(Brand_readability_test, every_text_reads_and_every_box_keeps_its_frame)
{
    const struct {
        const char *brand_name;
        std::string brand;
    } brands[] = {
        // light boxes on a light panel: the boxes' colour is close to the panel's
        {"the sample brand", Sample_brand},
        // a dark box colour with dark texts: the texts read on the panel, not on the box
        {"dark boxes and dark texts",
         std::string(Sample_brand) + "Global.color.fgroundcolor=#1F3A5F\n"
                                     "Global.font.textcolor=#102030\n"
                                     "Global.font.titlecolor=#003366\n"},
    };
    for (const auto &b : brands) {
        SCOPED_TRACE(b.brand_name);
        Process(b.brand);
        Update_colors();
        // values, so that the meters show their digits
        SetCtrlVal(PanelLive, Live_thermometer_display, 62.9);
        SetCtrlAttribute(PanelLive, Live_humidity_gauge_display, ATTR_CTRL_VAL, 56.0);
        SetCtrlAttribute(PanelLive, Live_wind_dial_display, ATTR_CTRL_VAL, 5.0);
        for (const Named_panel &panel : Painted_panels) {
            SCOPED_TRACE(panel.name);
            DisplayPanel(*panel.handle);
            std::vector<Text_seen> texts = Texts_of(*panel.handle);
            EXPECT_FALSE(texts.empty() && *panel.handle != PanelWebmap && *panel.handle != PanelMenu)
                << "no text found";
            for (const Text_seen &t : texts)
                EXPECT_GE(Contrast(t.text, t.behind), 4.5)
                    << t.what << ": " << Name(t.text) << " on " << Name(t.behind);
            for (const Edge_seen &e : Edges_of(*panel.handle))
                EXPECT_GE(Contrast(e.edge, e.outside), 3.0)
                    << "box " << e.what << ": edge " << Name(e.edge) << " beside "
                    << Name(e.outside);
            HidePanel(*panel.handle);
        }
    }
}

}  // namespace

namespace {

// The darkest pixel of a widget as drawn: on a light button, its text.
double Darkest(QWidget *widget)
{
    QImage image = widget->grab().toImage();
    double darkest = 1.0;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            darkest = std::min(darkest, Luminance(QColor::fromRgb(image.pixel(x, y))));
    return darkest;
}

// A dimmed button keeps looking dimmed in the brand's text colour: "Station Page" without a
// page must not look like a button that acts.
TEST_F(Brand_readability_test, a_dimmed_button_still_looks_dimmed_in_the_brand_colours)
{
    Process(Sample_brand);
    Update_colors();
    DisplayPanel(PanelLive);
    QWidget *button = Userint_Ctrl_widget(PanelLive, Live_station_page_button);
    ASSERT_NE(button, nullptr);
    SetCtrlAttribute(PanelLive, Live_station_page_button, ATTR_DIMMED, 0);
    double enabled = Darkest(button);
    SetCtrlAttribute(PanelLive, Live_station_page_button, ATTR_DIMMED, 1);
    double dimmed = Darkest(button);
    EXPECT_LT(enabled, 0.05) << "the brand's dark text";
    EXPECT_GT(dimmed, enabled + 0.1) << "the dimmed label is drawn lighter";
}

}  // namespace
