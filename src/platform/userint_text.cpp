// userint_text: the font attributes of text messages (size in pixels, bold, condensed face,
// smoothing, justification), a text drawn narrower to fit its control's width, and a text
// that ends in "…" where its control cuts it.
//
// The original library sets fonts by name and point size; this layer takes a size in pixels
// so that a control drawn into a small picture (the tray icon) has a known pixel height on
// every desktop, whatever its screen resolution. Only text messages take these attributes.
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

QLabel *Label_of(const Ui_control &control)
{
    return control.kind == CTRL_TEXT_MSG ? qobject_cast<QLabel *>(control.widget.data())
                                         : nullptr;
}

Qt::Alignment Alignment_for(int justify)
{
    switch (justify) {
    case VAL_RIGHT_JUSTIFIED: return Qt::AlignRight | Qt::AlignVCenter;
    case VAL_CENTER_JUSTIFIED: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int Justify_of(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return VAL_RIGHT_JUSTIFIED;
    if (alignment & Qt::AlignHCenter)
        return VAL_CENTER_JUSTIFIED;
    return VAL_LEFT_JUSTIFIED;
}

}  // namespace

bool Ui_Is_text_attribute(int attribute)
{
    return attribute >= ATTR_TEXT_PIXEL_SIZE && attribute <= ATTR_TEXT_ELIDE;
}

int Ui_Set_text_attribute(Ui_control &control, int attribute, int value)
{
    QLabel *label = Label_of(control);
    if (!label)
        return UIE_invalid_attribute;
    QFont font = label->font();
    switch (attribute) {
    case ATTR_TEXT_PIXEL_SIZE:
        if (value < 0)
            return UIE_invalid_value;
        if (value == 0)
            font = QFont();
        else
            font.setPixelSize(value);
        break;
    case ATTR_TEXT_BOLD:
        font.setBold(value != 0);
        break;
    case ATTR_TEXT_CONDENSED:
        control.text_stretch = value ? QFont::Condensed : QFont::Unstretched;
        font.setStretch(control.text_stretch);
        break;
    case ATTR_TEXT_SMOOTH:
        font.setStyleStrategy(value ? QFont::PreferDefault : QFont::NoAntialias);
        break;
    case ATTR_TEXT_JUSTIFY:
        if (value < VAL_LEFT_JUSTIFIED || value > VAL_CENTER_JUSTIFIED)
            return UIE_invalid_value;
        label->setAlignment(Alignment_for(value));
        return UIE_no_error;
    case ATTR_TEXT_FIT_WIDTH:
        control.fit_text_to_width = value != 0;
        Ui_Fit_text(control);
        return UIE_no_error;
    case ATTR_TEXT_ELIDE:
        if (auto *message = qobject_cast<Message_label *>(label))
            message->Set_elide(value != 0);
        return UIE_no_error;
    }
    label->setFont(font);
    Ui_Fit_text(control);
    return UIE_no_error;
}

int Ui_Get_text_attribute(const Ui_control &control, int attribute, int *value)
{
    QLabel *label = Label_of(control);
    if (!label)
        return UIE_invalid_attribute;
    QFont font = label->font();
    switch (attribute) {
    case ATTR_TEXT_PIXEL_SIZE:
        *value = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
        break;
    case ATTR_TEXT_BOLD: *value = font.bold() ? 1 : 0; break;
    case ATTR_TEXT_CONDENSED: *value = control.text_stretch == QFont::Condensed ? 1 : 0; break;
    case ATTR_TEXT_SMOOTH: *value = font.styleStrategy() & QFont::NoAntialias ? 0 : 1; break;
    case ATTR_TEXT_JUSTIFY: *value = Justify_of(label->alignment()); break;
    case ATTR_TEXT_FIT_WIDTH: *value = control.fit_text_to_width ? 1 : 0; break;
    case ATTR_TEXT_ELIDE: {
        auto *message = qobject_cast<Message_label *>(label);
        *value = message && message->Elides() ? 1 : 0;
        break;
    }
    }
    return UIE_no_error;
}

// Squeezing the font keeps the text's own pixel height and hard edges, where drawing it wide
// and scaling the picture down afterwards would blur it. A pixel either side stays free so
// the first and last glyph are not clipped by their overhang.
void Ui_Fit_text(Ui_control &control)
{
    QLabel *label = Label_of(control);
    if (!label)
        return;
    QFont font = label->font();
    int stretch = control.text_stretch;
    font.setStretch(stretch);
    if (control.fit_text_to_width) {
        int room = label->width() - 2;
        while (stretch > 40 && QFontMetrics(font).horizontalAdvance(label->text()) > room) {
            stretch -= 5;
            font.setStretch(stretch);
        }
    }
    if (font != label->font())
        label->setFont(font);
    if (auto *message = qobject_cast<Message_label *>(label))
        message->Follow_text();
}
