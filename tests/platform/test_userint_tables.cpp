// Tables: rows inserted above a row, deletes past the end, cell values and colours, the
// stable sort that carries colours with their rows, the rows-shown height, and the double
// click that names its cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <cmath>
#include <string>

#include "platform/userint.h"
#include "platform/userint_internal.h"

namespace {

Point active_at_double_click{0, 0};
Point data_at_double_click{-1, -1};     // (column, row) of the event data
int Remember_cell(int panel, int control, int event, void *, int row, int column)
{
    if (event == EVENT_LEFT_DOUBLE_CLICK) {
        GetActiveTableCell(panel, control, &active_at_double_click);
        data_at_double_click = Point{column, row};
    }
    return 0;
}

class Tables : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = NewPanel(0, "tables", 0, 0, 600, 600);
        table = NewCtrl(panel, CTRL_TABLE, "Stations", 20, 10);
        InsertTableColumns(panel, table, -1, 1, VAL_CELL_STRING);
        InsertTableColumns(panel, table, -1, 1, VAL_CELL_NUMERIC);
    }
    void TearDown() override { DiscardPanel(panel); }

    // Column 1 of every row, joined by '|'.
    std::string Names()
    {
        int rows = 0;
        GetNumTableRows(panel, table, &rows);
        std::string all;
        for (int row = 1; row <= rows; ++row) {
            char text[32] = "";
            GetTableCellVal(panel, table, MakePoint(1, row), text);
            all += (row > 1 ? "|" : "") + std::string(text);
        }
        return all;
    }
    void Row(int row, const char *name, double distance, int colour)
    {
        SetTableCellVal(panel, table, MakePoint(1, row), name);
        SetTableCellVal(panel, table, MakePoint(2, row), distance);
        SetTableCellAttribute(panel, table, MakePoint(1, row), ATTR_TEXT_BGCOLOR, colour);
    }
    int panel = 0, table = 0;
};

TEST_F(Tables, rows_insert_above_and_delete_past_end_does_nothing)
{
    InsertTableRows(panel, table, -1, 2);
    Row(1, "old1", 1, 0);
    Row(2, "old2", 2, 0);
    InsertTableRows(panel, table, 1, 2);   // two new rows above the old ones
    Row(1, "new1", 0, 0);
    Row(2, "new2", 0, 0);
    EXPECT_EQ(Names(), "new1|new2|old1|old2");
    InsertTableRows(panel, table, 4, 1);
    EXPECT_EQ(Names(), "new1|new2|old1||old2");

    EXPECT_EQ(DeleteTableRows(panel, table, 9, -1), 0) << "a first row past the end";
    EXPECT_EQ(Names(), "new1|new2|old1||old2");
    DeleteTableRows(panel, table, 3, 1);
    EXPECT_EQ(Names(), "new1|new2||old2");
    DeleteTableRows(panel, table, 2, -1);
    EXPECT_EQ(Names(), "new1");
    EXPECT_NE(InsertTableRows(panel, table, 5, 1), 0) << "no row 5 to insert above";
}

TEST_F(Tables, cells_keep_their_kind_values_and_colours)
{
    InsertTableRows(panel, table, -1, 1);
    SetTableCellVal(panel, table, MakePoint(2, 1), 12.345);
    double distance = 0;
    GetTableCellVal(panel, table, MakePoint(2, 1), &distance);
    EXPECT_EQ(distance, 12.345);
    SetTableCellAttribute(panel, table, MakePoint(2, 1), ATTR_TEXT_BGCOLOR, 0xC8C8C8);
    SetTableCellAttribute(panel, table, MakePoint(2, 1), ATTR_TEXT_COLOR, VAL_RED);
    int colour = 0;
    GetTableCellAttribute(panel, table, MakePoint(2, 1), ATTR_TEXT_BGCOLOR, &colour);
    EXPECT_EQ(colour, 0xC8C8C8);
    GetTableCellAttribute(panel, table, MakePoint(2, 1), ATTR_TEXT_COLOR, &colour);
    EXPECT_EQ(colour, VAL_RED);
    auto *widget = static_cast<QTableWidget *>(Userint_Ctrl_widget(panel, table));
    EXPECT_EQ(widget->item(0, 1)->background().color(), QColor(0xC8, 0xC8, 0xC8));

    // Cells outside the table are refused and write nothing.
    EXPECT_NE(SetTableCellVal(panel, table, MakePoint(3, 1), "x"), 0);
    EXPECT_NE(SetTableCellVal(panel, table, MakePoint(1, 2), "x"), 0);
    EXPECT_NE(SetTableCellVal(panel, table, MakePoint(0, 1), "x"), 0);

    // A column appended later: every existing row gets a cell of its kind.
    InsertTableColumns(panel, table, -1, 1, VAL_CELL_NUMERIC);
    SetTableCellVal(panel, table, MakePoint(3, 1), 7.0);
    GetTableCellVal(panel, table, MakePoint(3, 1), &distance);
    EXPECT_EQ(distance, 7.0);
    DeleteTableColumns(panel, table, 3, 1);
    int columns = 0;
    GetNumTableColumns(panel, table, &columns);
    EXPECT_EQ(columns, 2);
}

TEST_F(Tables, sort_is_stable_numeric_and_moves_colours_with_rows)
{
    InsertTableRows(panel, table, -1, 6);
    Row(1, "c", 10.0, 0x000003);
    Row(2, "a", 2.5, 0x000001);
    Row(3, "b", 10.0, 0x000002);   // equal key to "c": keeps coming after it
    Row(4, "d", 9.0, 0x000004);    // 9 < 10 numerically, though "9" > "10" as text
    Row(5, "e", 100.0, 0x000005);
    Row(6, "fixed", -1.0, 0x000006);   // outside the sorted range

    SortTableCells(panel, table, MakeRect(1, 1, 5, 2), VAL_ROW_MAJOR, 2, 0);
    EXPECT_EQ(Names(), "a|d|c|b|e|fixed");
    for (auto [row, colour] : {std::pair{1, 1}, {2, 4}, {3, 3}, {4, 2}, {5, 5}, {6, 6}}) {
        int read = 0;
        GetTableCellAttribute(panel, table, MakePoint(1, row), ATTR_TEXT_BGCOLOR, &read);
        EXPECT_EQ(read, colour) << "row " << row;
    }

    SortTableCells(panel, table, MakeRect(1, 1, 5, VAL_TO_EDGE), VAL_ROW_MAJOR, 2, 1);
    EXPECT_EQ(Names(), "e|c|b|d|a|fixed") << "descending keeps equal rows in order";
    EXPECT_NE(SortTableCells(panel, table, MakeRect(1, 1, 5, 2), VAL_ROW_MAJOR, 9, 0), 0);
}

TEST_F(Tables, rows_shown_sets_the_height)
{
    InsertTableRows(panel, table, -1, 30);
    int five = 0, twelve = 0, read = 0;
    SetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, 5);
    GetCtrlAttribute(panel, table, ATTR_HEIGHT, &five);
    SetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, 12);
    GetCtrlAttribute(panel, table, ATTR_HEIGHT, &twelve);
    GetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, &read);
    auto *widget = static_cast<QTableWidget *>(Userint_Ctrl_widget(panel, table));
    int row_height = widget->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(read, 12);
    EXPECT_EQ(twelve - five, 7 * row_height);
    EXPECT_GT(five, 5 * row_height) << "the heading row counts too";
    EXPECT_EQ(widget->height(), twelve);
}

// Columns as wide as their widest text, measured as the view draws it, accents included;
// the table as wide as its columns, and its scroll bar's width more once its height is cut.
TEST_F(Tables, columns_hold_their_widest_text_and_the_table_holds_its_columns)
{
    const char *names[] = {"KSFO", "San Francisco: South of Market", "WWWWWWWW", "Zürich Höngg",
                           "iiii"};
    InsertTableRows(panel, table, -1, 5);
    for (int row = 1; row <= 5; ++row)
        Row(row, names[row - 1], 1234.5 * row, VAL_WHITE);
    SetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, 5);
    auto *widget = static_cast<QTableWidget *>(Userint_Ctrl_widget(panel, table));
    QFontMetrics metrics = widget->fontMetrics();
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 5; ++row) {
            QString text = widget->item(row, column)->text();
            EXPECT_LE(metrics.horizontalAdvance(text) + 6, widget->columnWidth(column))
                << text.toStdString();
        }
    int columns = widget->columnWidth(0) + widget->columnWidth(1);
    EXPECT_EQ(widget->width(), columns + 2 * widget->frameWidth());
    EXPECT_FALSE(widget->horizontalScrollBar()->isVisible());

    // a longer text while the table is hidden: sized again when it is shown
    SetCtrlAttribute(panel, table, ATTR_VISIBLE, 0);
    SetTableCellVal(panel, table, MakePoint(1, 3), "An even longer place name, Neighbourhood");
    SetCtrlAttribute(panel, table, ATTR_VISIBLE, 1);
    EXPECT_LE(metrics.horizontalAdvance("An even longer place name, Neighbourhood") + 6,
              widget->columnWidth(0));

    // two rows of room: the rows scroll and the table widens by the scroll bar, not the view
    int before = widget->width();
    int two_rows = 0;
    SetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, 2);
    GetCtrlAttribute(panel, table, ATTR_HEIGHT, &two_rows);
    SetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, 5);
    SetCtrlAttribute(panel, table, ATTR_HEIGHT, two_rows);
    EXPECT_EQ(widget->width(),
              before + widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget));
}

// Rows come in one call with no cells; a cell touched later is of its column's kind, and a
// column of figures as text reads right-aligned.
TEST_F(Tables, cells_made_on_first_use_are_of_their_columns_kind)
{
    InsertTableRows(panel, table, -1, 3);
    double number = -1;
    char text[32] = "x";
    GetTableCellVal(panel, table, MakePoint(2, 3), &number);
    GetTableCellVal(panel, table, MakePoint(1, 3), text);
    EXPECT_EQ(number, 0.0);
    EXPECT_STREQ(text, "");
    auto *widget = static_cast<QTableWidget *>(Userint_Ctrl_widget(panel, table));
    EXPECT_TRUE(widget->item(2, 1)->textAlignment() & Qt::AlignRight) << "a numeric cell";
    EXPECT_FALSE(widget->item(2, 0)->textAlignment() & Qt::AlignRight) << "a text cell";
    // an untouched numeric key cell sorts as the 0 it holds, before larger numbers
    SetTableCellVal(panel, table, MakePoint(2, 1), 5.0);
    SetTableCellVal(panel, table, MakePoint(1, 1), "five");
    SetTableCellVal(panel, table, MakePoint(1, 2), "zero");
    SortTableCells(panel, table, MakeRect(1, 1, 2, 2), VAL_ROW_MAJOR, 2, 0, nullptr, nullptr);
    EXPECT_EQ(Names(), "zero|five|");
}

TEST_F(Tables, double_click_names_the_clicked_cell)
{
    InsertTableRows(panel, table, -1, 4);
    InstallCtrlCallback(panel, table, Remember_cell, nullptr);
    DisplayPanel(panel);
    auto *widget = static_cast<QTableWidget *>(Userint_Ctrl_widget(panel, table));
    QRect cell = widget->visualRect(widget->model()->index(2, 1));   // row 3, column 2
    QPointF at = cell.center();
    QWidget *viewport = widget->viewport();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    EXPECT_EQ(active_at_double_click.x, 2);
    EXPECT_EQ(active_at_double_click.y, 3);
    EXPECT_EQ(data_at_double_click.x, 2) << "the event data name the cell too";
    EXPECT_EQ(data_at_double_click.y, 3);

    // below the last row: no cell, event data 0, the active cell stays
    QPointF below(cell.center().x(), widget->visualRect(widget->model()->index(3, 1)).bottom() + 20);
    SetCtrlAttribute(panel, table, ATTR_NUM_VISIBLE_ROWS, 8);
    QMouseEvent outside(QEvent::MouseButtonDblClick, below, viewport->mapToGlobal(below),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &outside);
    EXPECT_EQ(data_at_double_click.x, 0);
    EXPECT_EQ(data_at_double_click.y, 0);
}

TEST_F(Tables, a_key_that_is_no_number_sorts_after_every_number)
{
    InsertTableRows(panel, table, -1, 4);
    Row(1, "nan", std::nan(""), 0);
    Row(2, "far", 20.0, 0);
    Row(3, "nan2", std::nan(""), 0);
    Row(4, "near", 1.0, 0);
    SortTableCells(panel, table, MakeRect(1, 1, 4, 2), VAL_ROW_MAJOR, 2, 0);
    EXPECT_EQ(Names(), "near|far|nan|nan2");
}

}  // namespace
