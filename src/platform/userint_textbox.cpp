// userint_textbox: the text of a text box, set whole or appended, without holding the window.
//
// QPlainTextEdit builds one text block per line: a megabyte of short lines takes it a few
// hundred milliseconds in one call, during which the window answers nothing. A large text is
// therefore put in in pieces: the first piece at once, each further one in its own turn of the
// event loop, so input and painting come in between. To the program the text is there at
// once: reading the box gives the whole text, and an append or a new text while pieces are
// still due keeps the order (an append waits behind them, a new text replaces them).
#include "platform/userint_model.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

namespace {

// About 15 ms of work for QPlainTextEdit on a loaded machine; a piece ends at a line end.
constexpr qsizetype Piece_size = 16 * 1024;

// What is still to go into a box; a child of the box, so it dies with it.
class Text_box_fill : public QObject {
public:
    Text_box_fill(QPlainTextEdit *box, QString rest) : QObject(box), box_(box), rest_(std::move(rest))
    {
        Schedule();
    }
    void Append(const QString &text) { rest_ += text; }
    const QString &Rest() const { return rest_; }

private:
    void Schedule()
    {
        QTimer::singleShot(0, this, [this] { Step(); });
    }
    void Step()
    {
        qsizetype length = Piece_length(rest_);
        Insert_at_end(box_, rest_.left(length));
        rest_.remove(0, length);
        if (rest_.isEmpty())
            deleteLater();      // no longer found by Fill_of: its work is done
        else
            Schedule();
    }

public:
    static qsizetype Piece_length(const QString &text)
    {
        if (text.size() <= Piece_size)
            return text.size();
        qsizetype line_end = text.lastIndexOf(QLatin1Char('\n'), Piece_size - 1);
        return line_end >= 0 ? line_end + 1 : Piece_size;
    }
    static void Insert_at_end(QPlainTextEdit *box, const QString &text)
    {
        QSignalBlocker quiet(box);
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    }

private:
    QPlainTextEdit *box_;
    QString rest_;
};

Text_box_fill *Fill_of(QPlainTextEdit *box)
{
    for (QObject *child : box->children())
        if (auto *fill = dynamic_cast<Text_box_fill *>(child); fill && !fill->Rest().isEmpty())
            return fill;
    return nullptr;
}

}  // namespace

void Ui_Text_box_set(QPlainTextEdit *box, const QString &text)
{
    if (Text_box_fill *fill = Fill_of(box))
        delete fill;
    QSignalBlocker quiet(box);
    qsizetype first = Text_box_fill::Piece_length(text);
    box->setPlainText(text.left(first));
    if (first < text.size())
        new Text_box_fill(box, text.mid(first));
}

void Ui_Text_box_append(QPlainTextEdit *box, const QString &text)
{
    if (Text_box_fill *fill = Fill_of(box)) {
        fill->Append(text);
        return;
    }
    qsizetype first = Text_box_fill::Piece_length(text);
    Text_box_fill::Insert_at_end(box, text.left(first));
    if (first < text.size())
        new Text_box_fill(box, text.mid(first));
}

QString Ui_Text_box_text(const QPlainTextEdit *box)
{
    QString text = box->toPlainText();
    if (Text_box_fill *fill = Fill_of(const_cast<QPlainTextEdit *>(box)))
        text += fill->Rest();
    return text;
}
