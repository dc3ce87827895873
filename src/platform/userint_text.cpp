// userint_text: the font attributes of text messages (size in pixels, bold, condensed face,
// smoothing, justification) and a text message that widens to fit its text.
//
// The original library sets fonts by name and point size; this layer takes a size in pixels
// so that a control drawn into a small picture (the tray icon) has a known pixel height on
// every desktop, whatever its screen resolution. Only text messages take these attributes.
#include "platform/userint_model.h"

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
    return attribute >= ATTR_TEXT_PIXEL_SIZE && attribute <= ATTR_SIZE_TO_TEXT;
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
        font.setStretch(value ? QFont::Condensed : QFont::Unstretched);
        break;
    case ATTR_TEXT_SMOOTH:
        font.setStyleStrategy(value ? QFont::PreferDefault : QFont::NoAntialias);
        break;
    case ATTR_TEXT_JUSTIFY:
        if (value < VAL_LEFT_JUSTIFIED || value > VAL_CENTER_JUSTIFIED)
            return UIE_invalid_value;
        label->setAlignment(Alignment_for(value));
        return UIE_no_error;
    case ATTR_SIZE_TO_TEXT:
        control.fit_min_width = value ? label->width() : -1;
        Ui_Fit_text(control);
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
    case ATTR_TEXT_CONDENSED: *value = font.stretch() == QFont::Condensed ? 1 : 0; break;
    case ATTR_TEXT_SMOOTH: *value = font.styleStrategy() & QFont::NoAntialias ? 0 : 1; break;
    case ATTR_TEXT_JUSTIFY: *value = Justify_of(label->alignment()); break;
    case ATTR_SIZE_TO_TEXT: *value = control.fit_min_width >= 0 ? 1 : 0; break;
    }
    return UIE_no_error;
}

void Ui_Fit_text(Ui_control &control)
{
    QLabel *label = Label_of(control);
    if (!label || control.fit_min_width < 0)
        return;
    // The advance of the whole text plus a pixel either side, so the first and last glyph
    // are never clipped by their own overhang.
    int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
    int width = std::max(control.fit_min_width, needed);
    if (width != label->width()) {
        label->resize(width, label->height());
        if (Ui_panel *panel = Ui_Panel(control.panel))
            Ui_Fit_client(*panel);
    }
}
