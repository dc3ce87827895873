// userint tables: rows, columns, cells, cell colours, the active cell and the stable sort.
//
// A table is a QTableWidget; coordinates of the calls are 1-based and a point is (column,
// row). Each cell is an item that carries its kind (numeric or text), its number and the
// colours as set, so a sort that moves items moves values and colours together. A cell's item
// is made when a call first touches it: rows come and go in one model call each.
//
// Columns are as wide as their widest text. Qt's own fit (ResizeToContents) lays out every
// cell's text through the style and the shaper on every change, which for a table of 200
// stations cost a hundred milliseconds; here a text's width is the sum of its characters'
// advances, measured once per font, and the columns are sized when the rows shown are set or
// the table is shown after a change of its texts. A table whose rows shown are set is as wide
// as its columns (and its scroll bar, when its rows do not all fit its height).
#include "platform/userint_model.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Numeric_role = Qt::UserRole;          // bool: a numeric cell
constexpr int Number_role = Qt::UserRole + 1;       // double: its value

QTableWidget *Table(const Ui_control &control)
{
    return control.kind == CTRL_TABLE ? static_cast<QTableWidget *>(control.widget.data())
                                      : nullptr;
}

QTableWidgetItem *Make_cell(int cell_type, bool right)
{
    auto *cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setData(Numeric_role, cell_type == VAL_CELL_NUMERIC);
    cell->setData(Number_role, 0.0);
    // Figures line up on their last digit, as in any table of numbers; so do the texts of a
    // column of figures.
    if (cell_type == VAL_CELL_NUMERIC || right)
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

QTableWidgetItem *Make_cell(const Ui_control &control, int column)
{
    bool right = column < static_cast<int>(control.column_right.size()) && control.column_right[column];
    return Make_cell(control.column_types[column], right);
}

bool Is_numeric(const QTableWidgetItem *cell) { return cell->data(Numeric_role).toBool(); }

void Set_number(QTableWidgetItem *cell, double number)
{
    cell->setData(Number_role, number);
    cell->setText(QString::number(number, 'f', 2));
}

// The cell at a 1-based point, created when a table grew without one.
QTableWidgetItem *Cell(Ui_control &control, Point point)
{
    QTableWidget *table = Table(control);
    if (!table || point.x < 1 || point.y < 1 || point.x > table->columnCount() ||
        point.y > table->rowCount())
        return nullptr;
    QTableWidgetItem *cell = table->item(point.y - 1, point.x - 1);
    if (!cell) {
        cell = Make_cell(control, point.x - 1);
        table->setItem(point.y - 1, point.x - 1, cell);
    }
    return cell;
}

// ---- column widths

// The advances of the characters below 128 in one font, measured once.
struct Advance_table {
    QString font_key;
    qreal ascii[128] = {};
};

struct Tables_state {
    Advance_table advances;
};

Tables_state &Tables()
{
    static Tables_state state;
    return state;
}

const Advance_table &Advances_of(const QFont &font)
{
    Advance_table &table = Tables().advances;
    QString key = font.key();
    if (table.font_key != key) {
        QFontMetricsF metrics(font);
        for (int c = 0; c < 128; ++c)
            table.ascii[c] = metrics.horizontalAdvance(QChar(c));
        table.font_key = key;
    }
    return table;
}

// The width of a text in the font: the sum of its characters' advances; a text with other
// characters is measured whole. Kerning only ever narrows the texts of a table (figures,
// names), so the sum is never too small.
qreal Text_width(const QString &text, const Advance_table &advances, const QFontMetricsF &metrics)
{
    qreal width = 0;
    for (QChar c : text) {
        if (c.unicode() >= 128)
            return metrics.horizontalAdvance(text);
        width += advances.ascii[c.unicode()];
    }
    return width;
}

// Every column as wide as its widest text (cells and heading) with the margins the item view
// draws around a text.
void Fit_columns(Ui_control &control, QTableWidget &table)
{
    QHeaderView *header = table.horizontalHeader();
    QFontMetricsF metrics(table.font());
    const Advance_table &advances = Advances_of(table.font());
    int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1) +
                  (table.showGrid() ? 1 : 0) + 2;
    for (int column = 0; column < table.columnCount(); ++column) {
        qreal widest = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            if (const QTableWidgetItem *cell = table.item(row, column))
                widest = std::max(widest, Text_width(cell->text(), advances, metrics));
        int width = std::max(static_cast<int>(std::ceil(widest)) + margins,
                             header->isHidden() ? 0 : header->sectionSizeHint(column));
        header->resizeSection(column, width);
    }
    control.widths_stale = false;
}

// A table whose rows shown are set is as wide as its columns, with room for its vertical
// scroll bar when its rows do not all fit its height.
void Fit_width(Ui_control &control, QTableWidget &table)
{
    if (!control.sized)
        return;
    QHeaderView *header = table.horizontalHeader();
    QHeaderView *rows = table.verticalHeader();
    int header_height = header->isHidden() ? 0 : header->sizeHint().height();
    int content = 2 * table.frameWidth() + header_height + rows->length();
    int width = 2 * table.frameWidth() + header->length() + (rows->isHidden() ? 0 : rows->width());
    if (content > table.height())
        width += table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
    table.resize(width, table.height());
    if (Ui_panel *panel = Ui_Panel(control.panel))
        Ui_Fit_client(*panel);
}

// A text changed: the columns are sized again before the table is next seen, and at once
// (on the next pass of the event loop, after the whole change) when it is on show.
void Texts_changed(Ui_control &control, QTableWidget &table)
{
    if (control.widths_stale)
        return;
    control.widths_stale = true;
    if (!table.isVisible())
        return;
    int panel = control.panel, number = control.number;
    QTimer::singleShot(0, &table, [panel, number] {
        if (Ui_control *record = Ui_Ctrl(panel, number))
            Ui_Table_fit_if_stale(*record);
    });
}

// Runs a call on a table, with its signals blocked: code never raises the table's events.
template <typename Call>
int With_table(int panel, int control, Call &&call)
{
    return Ui_call([&] {
        Ui_control *record = Ui_Ctrl(panel, control);
        if (!record)
            return UIE_invalid_handle;
        QTableWidget *table = Table(*record);
        if (!table)
            return UIE_invalid_value;
        QSignalBlocker quiet(table);
        return call(*record, *table);
    });
}

// The same for a call that changes cells only (no row or column comes or goes): the model's
// per-cell change signals, which cost more than the change itself on a large table, are held
// for the call, and the view is repainted once afterwards.
template <typename Call>
int With_table_cells(int panel, int control, Call &&call)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &table) {
        QSignalBlocker quiet_model(table.model());
        int result = call(record, table);
        table.viewport()->update();
        return result;
    });
}

// Resolves a 1-based span (first, count or VAL_TO_EDGE) against a size; false when empty
// or outside.
bool Span(int first, int count, int size, int *begin, int *end)
{
    if (first < 1 || first > size || (count < 1 && count != VAL_TO_EDGE))
        return false;
    *begin = first - 1;
    *end = count == VAL_TO_EDGE ? size : std::min(size, first - 1 + count);
    return true;
}

bool Key_less(const QTableWidgetItem *a, const QTableWidgetItem *b)
{
    bool a_number = a && Is_numeric(a), b_number = b && Is_numeric(b);
    if (a_number && b_number) {
        // a cell that holds no number (NaN) sorts after every number, so the order stays
        // strict and the same input always gives the same order
        double x = a->data(Number_role).toDouble(), y = b->data(Number_role).toDouble();
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x < y;
    }
    if (a_number != b_number)
        return a_number;   // numbers before texts
    QString a_text = a ? a->text() : QString(), b_text = b ? b->text() : QString();
    return a_text < b_text;
}

int Sort(Ui_control &control, QTableWidget &table, Rect range, int direction, int key,
         int descending)
{
    bool by_rows = direction == VAL_ROW_MAJOR;
    if (!by_rows && direction != VAL_COLUMN_MAJOR)
        return UIE_invalid_value;
    int row_begin, row_end, column_begin, column_end;
    if (!Span(range.top, range.height, table.rowCount(), &row_begin, &row_end) ||
        !Span(range.left, range.width, table.columnCount(), &column_begin, &column_end))
        return UIE_invalid_value;
    // Lines are what moves (rows when sorting rows), positions run across a line.
    int line_begin = by_rows ? row_begin : column_begin, line_end = by_rows ? row_end : column_end;
    int across_begin = by_rows ? column_begin : row_begin;
    int across_end = by_rows ? column_end : row_end;
    int key_limit = by_rows ? table.columnCount() : table.rowCount();
    if (key < 1 || key > key_limit)
        return UIE_invalid_value;
    auto at = [&](int line, int across) {
        return by_rows ? std::pair{line, across} : std::pair{across, line};
    };
    std::vector<int> order;
    for (int line = line_begin; line < line_end; ++line) {
        order.push_back(line);
        auto [row, column] = at(line, key - 1);
        Cell(control, Point{column + 1, row + 1});     // a key cell no call has touched yet
    }
    auto key_cell = [&](int line) {
        auto [row, column] = at(line, key - 1);
        return table.item(row, column);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? Key_less(key_cell(b), key_cell(a)) : Key_less(key_cell(a), key_cell(b));
    });
    std::vector<std::vector<QTableWidgetItem *>> taken;
    for (int line : order) {
        taken.emplace_back();
        for (int across = across_begin; across < across_end; ++across) {
            auto [row, column] = at(line, across);
            taken.back().push_back(table.takeItem(row, column));
        }
    }
    for (int index = 0; index < static_cast<int>(order.size()); ++index)
        for (int across = across_begin; across < across_end; ++across) {
            auto [row, column] = at(line_begin + index, across);
            table.setItem(row, column, taken[index][across - across_begin]);
        }
    return UIE_no_error;
}

// The colour lives in the brush alone (one change of the item, not two): no brush set reads
// as the default, a brush without colour as transparent.
void Apply_color(QTableWidgetItem *cell, int attribute, int value)
{
    QBrush brush = value == VAL_TRANSPARENT ? QBrush(Qt::NoBrush)
                                            : QBrush(QColor::fromRgb(QRgb(value & 0xFFFFFF)));
    // set as data: setBackground would drop a brush without colour and forget it was set
    cell->setData(attribute == ATTR_TEXT_BGCOLOR ? Qt::BackgroundRole : Qt::ForegroundRole,
                  QVariant::fromValue(brush));
}

int Color_of(const QTableWidgetItem *cell, int attribute)
{
    QVariant set = cell->data(attribute == ATTR_TEXT_BGCOLOR ? Qt::BackgroundRole
                                                             : Qt::ForegroundRole);
    if (!set.isValid())
        return attribute == ATTR_TEXT_BGCOLOR ? VAL_WHITE : VAL_BLACK;
    QBrush brush = set.value<QBrush>();
    if (brush.style() == Qt::NoBrush)
        return VAL_TRANSPARENT;
    return static_cast<int>(brush.color().rgb() & 0xFFFFFF);
}

}  // namespace

void Ui_Table_follow_rows_shown(Ui_control &control)
{
    QTableWidget *table = Table(control);
    if (!table)
        return;
    QHeaderView *header = table->horizontalHeader();
    int header_height = header->isHidden() ? 0 : header->sizeHint().height();
    int height = 2 * table->frameWidth() + header_height +
                 control.rows_shown * table->verticalHeader()->defaultSectionSize();
    control.sized = true;
    Fit_columns(control, *table);
    table->resize(table->width(), height);
    Fit_width(control, *table);
}

void Ui_Table_follow_height(Ui_control &control)
{
    if (QTableWidget *table = Table(control))
        Fit_width(control, *table);
}

void Ui_Table_fit_if_stale(Ui_control &control)
{
    QTableWidget *table = Table(control);
    if (!table || !control.widths_stale)
        return;
    Fit_columns(control, *table);
    Fit_width(control, *table);
}

void Ui_Table_set_column_right(Ui_control &control, int column)
{
    QTableWidget *table = Table(control);
    if (!table || column < 1 || column > table->columnCount())
        return;
    control.column_right[column - 1] = true;
    for (int row = 0; row < table->rowCount(); ++row)
        if (QTableWidgetItem *cell = table->item(row, column - 1))
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::string Ui_Table_text(const Ui_control &control)
{
    QTableWidget *table = Table(control);
    std::string text;
    for (int row = 0; table && row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem *cell = table->item(row, column);
            text += (column ? "\t" : "") + (cell ? cell->text().toStdString() : std::string());
        }
        text += "\n";
    }
    return text;
}

int InsertTableRows(int panel, int control, int beforeRow, int count, int cellType)
{
    return With_table(panel, control, [&](Ui_control &, QTableWidget &table) {
        if (beforeRow == -1)
            beforeRow = table.rowCount() + 1;
        if (beforeRow < 1 || beforeRow > table.rowCount() + 1 || count < 0)
            return UIE_invalid_value;
        if (count > 0)
            table.model()->insertRows(beforeRow - 1, count);
        return UIE_no_error;
    });
}

int DeleteTableRows(int panel, int control, int firstRow, int count)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &table) {
        int begin, end;
        if (firstRow > table.rowCount())
            return UIE_no_error;   // nothing there to delete
        if (!Span(firstRow, count, table.rowCount(), &begin, &end))
            return UIE_invalid_value;
        table.model()->removeRows(begin, end - begin);
        Texts_changed(record, table);      // the widest text may have gone
        return UIE_no_error;
    });
}

int InsertTableColumns(int panel, int control, int beforeColumn, int count, int cellType)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &table) {
        if (beforeColumn == -1)
            beforeColumn = table.columnCount() + 1;
        if (beforeColumn < 1 || beforeColumn > table.columnCount() + 1 || count < 0)
            return UIE_invalid_value;
        int type = cellType == VAL_CELL_NUMERIC ? VAL_CELL_NUMERIC : VAL_CELL_STRING;
        for (int added = 0; added < count; ++added) {
            int at = beforeColumn - 1;
            table.insertColumn(at);
            record.column_types.insert(record.column_types.begin() + at, type);
            record.column_right.insert(record.column_right.begin() + at, false);
            table.setHorizontalHeaderItem(at, new QTableWidgetItem(QString()));
        }
        return UIE_no_error;
    });
}

int DeleteTableColumns(int panel, int control, int firstColumn, int count)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &table) {
        int begin, end;
        if (!Span(firstColumn, count, table.columnCount(), &begin, &end))
            return UIE_invalid_value;
        for (int column = end - 1; column >= begin; --column) {
            table.removeColumn(column);
            record.column_types.erase(record.column_types.begin() + column);
            record.column_right.erase(record.column_right.begin() + column);
        }
        return UIE_no_error;
    });
}

int GetNumTableRows(int panel, int control, int *rows)
{
    return With_table(panel, control, [&](Ui_control &, QTableWidget &table) {
        if (!rows)
            return UIE_invalid_value;
        *rows = table.rowCount();
        return UIE_no_error;
    });
}

int GetNumTableColumns(int panel, int control, int *columns)
{
    return With_table(panel, control, [&](Ui_control &, QTableWidget &table) {
        if (!columns)
            return UIE_invalid_value;
        *columns = table.columnCount();
        return UIE_no_error;
    });
}

int SetTableCellVal(int panel, int control, Point cell, const char *value)
{
    return With_table_cells(panel, control, [&](Ui_control &record, QTableWidget &table) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item)
            return UIE_invalid_value;
        const char *text = value ? value : "";
        if (Is_numeric(item))
            Set_number(item, std::strtod(text, nullptr));
        else
            item->setText(QString::fromUtf8(text));
        Texts_changed(record, table);
        return UIE_no_error;
    });
}

int SetTableCellVal(int panel, int control, Point cell, double value)
{
    return With_table_cells(panel, control, [&](Ui_control &record, QTableWidget &table) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item)
            return UIE_invalid_value;
        if (Is_numeric(item))
            Set_number(item, value);
        else
            item->setText(QString::number(value, 'g', 15));
        Texts_changed(record, table);
        return UIE_no_error;
    });
}

int SetTableCellVal(int panel, int control, Point cell, int value)
{
    return SetTableCellVal(panel, control, cell, static_cast<double>(value));
}

int GetTableCellVal(int panel, int control, Point cell, char *value)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item || !value)
            return UIE_invalid_value;
        std::strcpy(value, item->text().toUtf8().constData());
        return UIE_no_error;
    });
}

int GetTableCellVal(int panel, int control, Point cell, double *value)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item || !value)
            return UIE_invalid_value;
        *value = Is_numeric(item) ? item->data(Number_role).toDouble()
                                  : std::strtod(item->text().toUtf8().constData(), nullptr);
        return UIE_no_error;
    });
}

int SetTableCellAttribute(int panel, int control, Point cell, int attribute, int value)
{
    return With_table_cells(panel, control, [&](Ui_control &record, QTableWidget &) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item)
            return UIE_invalid_value;
        if (attribute != ATTR_TEXT_BGCOLOR && attribute != ATTR_TEXT_COLOR)
            return UIE_invalid_attribute;
        Apply_color(item, attribute, value);
        return UIE_no_error;
    });
}

int GetTableCellAttribute(int panel, int control, Point cell, int attribute, int *value)
{
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item || !value)
            return UIE_invalid_value;
        if (attribute != ATTR_TEXT_BGCOLOR && attribute != ATTR_TEXT_COLOR)
            return UIE_invalid_attribute;
        *value = Color_of(item, attribute);
        return UIE_no_error;
    });
}

int GetActiveTableCell(int panel, int control, Point *cell)
{
    return With_table(panel, control, [&](Ui_control &, QTableWidget &table) {
        if (!cell)
            return UIE_invalid_value;
        // Like the original, a table always has an active cell: the first until one is chosen.
        *cell = Point{std::max(table.currentColumn(), 0) + 1, std::max(table.currentRow(), 0) + 1};
        return UIE_no_error;
    });
}

int SetActiveTableCell(int panel, int control, Point cell)
{
    return With_table(panel, control, [&](Ui_control &, QTableWidget &table) {
        if (cell.x < 1 || cell.y < 1 || cell.x > table.columnCount() || cell.y > table.rowCount())
            return UIE_invalid_value;
        table.setCurrentCell(cell.y - 1, cell.x - 1);
        return UIE_no_error;
    });
}

int SortTableCells(int panel, int control, Rect range, int direction, int keyIndex,
                   int descending, void *comparator, void *comparatorData)
{
    return With_table_cells(panel, control, [&](Ui_control &record, QTableWidget &table) {
        if (comparator)
            return UIE_invalid_value;   // only the library's own comparison is offered
        return Sort(record, table, range, direction, keyIndex, descending);
    });
}
