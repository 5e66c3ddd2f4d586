#pragma once

#include <QList>

// The layout arithmetic of the symbol window's grid, in twips: the cells for
// the characters from code 33 + startnumber up to 255, placed row by row in
// the grid area, neighbours overlapping by 20 twips so their borders coincide.
namespace SymbolGrid {

constexpr int CellWidth = 315;
constexpr int CellHeight = 375;
constexpr int GridWidth = 5895;
constexpr int GridHeight = 3735;
constexpr int FirstCode = 33;
constexpr int LastCode = 255;
constexpr int MaxCells = LastCode - FirstCode + 1; // 223

struct Cell {
    int code = 0;
    int left = 0;
    double top = 0;
    int row = 0;
};

struct Layout {
    QList<Cell> cells;
    int HiddenRows = 0; // rows below the grid area
};

// `CellsPerRow` is fixed by the first layout: when 0 it becomes the number of
// cells in the first row.
Layout FillSymbols(int startnumber, int& CellsPerRow, int gridWidth = GridWidth,
                   int gridHeight = GridHeight, int cellWidth = CellWidth,
                   int cellHeight = CellHeight);

} // namespace SymbolGrid
