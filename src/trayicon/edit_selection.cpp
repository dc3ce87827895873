// The edit selection: which cells of an icon a paste set, and the outline around them.
// Nothing shows the selection; the paste keeps it as an icon editor would.
#include "trayicon/trayicon.h"

void Sel_ClearSelection(EditSelection *sel, Icon *icon)
{
    sel->origin = Point{0, 0};
    sel->hasOutline = 0;
    sel->width = icon ? icon->width : Icon_max_side;
    sel->height = icon ? icon->height : Icon_max_side;
    for (int x = 0; x < sel->width; x++)
        for (int y = 0; y < sel->height; y++)
            sel->mask[x][y] = 0;
}

static void Copy_icon_cells(int target[Icon_max_side][Icon_max_side], const EditSelection *sel,
                            const Icon *icon)
{
    for (int x = 0; x < sel->width; x++)
        for (int y = 0; y < sel->height; y++)
            target[x][y] = icon->cells[x][y].colorIndex;
}

void Sel_CopyIconToBackground(EditSelection *sel, Icon *icon)
{
    Copy_icon_cells(sel->background, sel, icon);
}

void Sel_CopyIconToContent(EditSelection *sel, Icon *icon)
{
    Copy_icon_cells(sel->content, sel, icon);
}

void Sel_ExcludeTransparent(EditSelection *sel, Icon *icon)
{
    DoAssert(icon->width == sel->width, __LINE__, __FILE__, nullptr);
    DoAssert(icon->height == sel->height, __LINE__, __FILE__, nullptr);
    for (int x = 0; x < sel->width; x++)
        for (int y = 0; y < sel->height; y++)
            if (icon->cells[x][y].colorIndex == Icon_transparent)
                sel->mask[x][y] = 0;
}

void Sel_SaveOutline(EditSelection *sel)
{
    for (int x = 0; x < Icon_max_side; x++)
        for (int y = 0; y < Icon_max_side; y++)
            sel->previousMask[x][y] = sel->mask[x][y];
}

// A pasted cell gets the outline mark and an edge on each side where its neighbour inside
// the area is not selected.
int Sel_CalcOutlineAppearance(EditSelection *sel)
{
    Sel_SaveOutline(sel);
    const int(*before)[Icon_max_side] = sel->previousMask;
    int marked = 0;
    for (int y = 0; y < sel->height; y++) {
        for (int x = 0; x < sel->width; x++) {
            if (!(sel->mask[x][y] & Sel_pasted))
                continue;
            int value = Sel_outline | Sel_edge_top | Sel_edge_left | Sel_edge_bottom |
                        Sel_edge_right;
            if (x > 0 && before[x - 1][y] != 0)
                value &= ~Sel_edge_left;
            if (x < sel->width - 1 && before[x + 1][y] != 0)
                value &= ~Sel_edge_right;
            if (y > 0 && before[x][y - 1] != 0)
                value &= ~Sel_edge_top;
            if (y < sel->height - 1 && before[x][y + 1] != 0)
                value &= ~Sel_edge_bottom;
            sel->mask[x][y] = value;
            marked++;
        }
    }
    sel->hasOutline = marked > 0 ? 1 : 0;
    return marked;
}
