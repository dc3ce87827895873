// userint tables: rows, columns, cells, cell colours, the active cell and the stable sort.
//
// A table is a QTableWidget; coordinates of the calls are 1-based and a point is (column,
// row). Each cell is an item that carries its kind (numeric or text), its number and the
// colours as set, so a sort that moves items moves values and colours together.
#include "platform/userint_model.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Numeric_role = Qt::UserRole;          // bool: a numeric cell
constexpr int Number_role = Qt::UserRole + 1;       // double: its value
constexpr int Backcolor_role = Qt::UserRole + 2;    // int: attribute 690 as set
constexpr int Textcolor_role = Qt::UserRole + 3;    // int: attribute 680 as set

QTableWidget *Table(const Ui_control &control)
{
    return control.kind == CTRL_TABLE ? static_cast<QTableWidget *>(control.widget.data())
                                      : nullptr;
}

QTableWidgetItem *Make_cell(int cell_type)
{
    auto *cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setData(Numeric_role, cell_type == VAL_CELL_NUMERIC);
    cell->setData(Number_role, 0.0);
    return cell;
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
        int type = control.column_types[point.x - 1];
        cell = Make_cell(type);
        table->setItem(point.y - 1, point.x - 1, cell);
    }
    return cell;
}

void Fill_row(Ui_control &control, int row)
{
    QTableWidget *table = Table(control);
    for (int column = 0; column < table->columnCount(); ++column)
        table->setItem(row, column, Make_cell(control.column_types[column]));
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
    for (int line = line_begin; line < line_end; ++line)
        order.push_back(line);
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
    (void)control;
    return UIE_no_error;
}

void Apply_color(QTableWidgetItem *cell, int attribute, int value)
{
    QBrush brush = value == VAL_TRANSPARENT ? QBrush() : QBrush(QColor::fromRgb(QRgb(value)));
    if (attribute == ATTR_TEXT_BGCOLOR) {
        cell->setData(Backcolor_role, value);
        cell->setBackground(brush);
    } else {
        cell->setData(Textcolor_role, value);
        cell->setForeground(brush);
    }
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
    table->resize(table->width(), height);
    if (Ui_panel *panel = Ui_Panel(control.panel))
        Ui_Fit_client(*panel);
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
    return With_table(panel, control, [&](Ui_control &record, QTableWidget &table) {
        if (beforeRow == -1)
            beforeRow = table.rowCount() + 1;
        if (beforeRow < 1 || beforeRow > table.rowCount() + 1 || count < 0)
            return UIE_invalid_value;
        for (int added = 0; added < count; ++added) {
            table.insertRow(beforeRow - 1);
            Fill_row(record, beforeRow - 1);
        }
        return UIE_no_error;
    });
}

int DeleteTableRows(int panel, int control, int firstRow, int count)
{
    return With_table(panel, control, [&](Ui_control &, QTableWidget &table) {
        int begin, end;
        if (firstRow > table.rowCount())
            return UIE_no_error;   // nothing there to delete
        if (!Span(firstRow, count, table.rowCount(), &begin, &end))
            return UIE_invalid_value;
        for (int row = end - 1; row >= begin; --row)
            table.removeRow(row);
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
            table.setHorizontalHeaderItem(at, new QTableWidgetItem(QString()));
            for (int row = 0; row < table.rowCount(); ++row)
                table.setItem(row, at, Make_cell(type));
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
    return With_table_cells(panel, control, [&](Ui_control &record, QTableWidget &) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item)
            return UIE_invalid_value;
        const char *text = value ? value : "";
        if (Is_numeric(item))
            Set_number(item, std::strtod(text, nullptr));
        else
            item->setText(QString::fromUtf8(text));
        return UIE_no_error;
    });
}

int SetTableCellVal(int panel, int control, Point cell, double value)
{
    return With_table_cells(panel, control, [&](Ui_control &record, QTableWidget &) {
        QTableWidgetItem *item = Cell(record, cell);
        if (!item)
            return UIE_invalid_value;
        if (Is_numeric(item))
            Set_number(item, value);
        else
            item->setText(QString::number(value, 'g', 15));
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
        int role = attribute == ATTR_TEXT_BGCOLOR ? Backcolor_role
                   : attribute == ATTR_TEXT_COLOR ? Textcolor_role
                                                  : 0;
        if (!role)
            return UIE_invalid_attribute;
        QVariant set = item->data(role);
        *value = set.isValid() ? set.toInt()
                               : attribute == ATTR_TEXT_BGCOLOR ? VAL_WHITE : VAL_BLACK;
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
