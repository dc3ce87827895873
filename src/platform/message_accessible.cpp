// message_accessible: what assistive tools (screen readers through AT-SPI) read of a text
// message, and how a new text is announced to them.
//
// Qt's own label offers its text only as its name, and only while it has no accessible name of
// its own. Every control here carries a name (its label), so a message that shows a reading
// ("72.3 °F") would read as nothing but "Temperature". A message therefore offers its whole
// text through a text interface, as text fields do, and takes its text as its name unless it
// is named apart from what it shows.
#include "platform/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace {

class Message_accessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit Message_accessible(Message_label *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        const Message_label *label = Label();
        if (kind == QAccessible::Name && !label->Named_apart() && !label->text().isEmpty())
            return label->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // ---- the text interface: the whole text, read-only, nothing selected
    QString text(int start, int end) const override
    {
        QString whole = Label()->text();
        if (end < 0 || end > whole.size())
            end = whole.size();
        start = std::clamp(start, 0, end);
        return whole.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Label()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const Message_label *label = Label();
        QString whole = label->text();
        if (offset < 0 || offset >= whole.size())
            return {};
        QFontMetrics metrics = label->fontMetrics();
        QRect area = label->contentsRect();
        int width = metrics.horizontalAdvance(whole);
        int left = area.left();
        if (label->alignment() & Qt::AlignRight)
            left = area.right() + 1 - width;
        else if (label->alignment() & Qt::AlignHCenter)
            left = area.left() + (area.width() - width) / 2;
        left += metrics.horizontalAdvance(whole.left(offset));
        int top = area.top() + (area.height() - metrics.height()) / 2;
        QPoint corner = label->mapToGlobal(QPoint(left, top));
        return {corner, QSize(metrics.horizontalAdvance(whole.mid(offset, 1)), metrics.height())};
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    const Message_label *Label() const { return static_cast<const Message_label *>(widget()); }
};

QAccessibleInterface *Message_interface(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<Message_label *>(object))
        return new Message_accessible(label);
    return nullptr;
}

}  // namespace

Message_label::Message_label(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    static const bool installed = (QAccessible::installFactory(Message_interface), true);
    (void)installed;
}

// Told as Qt's text fields tell an edit, and, while the name is the text, as Qt's labels tell
// a new name.
void Message_label::Set_text(const QString &shown)
{
    QString before = text();
    if (shown == before)
        return;
    setText(shown);
    if (!named_apart_) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    QAccessibleTextUpdateEvent changed(this, 0, before, shown);
    QAccessible::updateAccessibility(&changed);
}
