/*
 * Places character cells from left to right, wrapping at the grid's right edge; rows below the
 * grid are counted but still laid out.
 */
#include "SymbolGrid.h"

namespace SymbolGrid {

Layout FillSymbols(int startnumber, int& CellsPerRow, int gridWidth, int gridHeight, int cellWidth,
                   int cellHeight) {
    Layout layout;
    int row = 1;
    int rowStart = 1;
    for (int i = 1; i <= MaxCells; ++i) {
        const int code = i + startnumber + 32;
        if (code > LastCode)
            break;
        int left = 100 + (cellWidth - 20) * (i - rowStart);
        if (left > gridWidth - cellWidth) {
            rowStart = i;
            // With the default sizes, cell 20 would start at 5705, past 5580, so CellsPerRow
            // becomes 19.
            if (CellsPerRow == 0)
                CellsPerRow = i - 1;
            ++row;
            if ((cellHeight - 20) * row + cellHeight > gridHeight)
                ++layout.HiddenRows;
            left = 100;
        }
        layout.cells.append({code, left, (cellHeight - 20) * (row - 0.7), row});
    }
    return layout;
}

} // namespace SymbolGrid
