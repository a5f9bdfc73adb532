#pragma once
#include <cstdint>
#include <vector>

// The order in which the block and jigsaw effects visit the cells of their
// grid of C columns and N rows, numbered from 0:
//   0, 2, 4, 6  zigzags: rows from the top (right to left first), columns
//               from the right (from the bottom), rows from the bottom
//               (from the left), columns from the left (from the top);
//   1, 3, 5, 7  diagonals from the four corners;
//   8           a spiral inward from the top-left corner, going down first;
//   9           a spiral outward from the centre;
//   10          random, each cell once: a shuffle of all cells drawn at
//               the start, from two values of VRSRandom::Next a cell, so
//               that grids of more cells than one value reaches fill evenly;
//   above 10    the first cell, (0, 0), again and again.
// A walk may pass outside the grid after its last cell; the caller draws
// only cells inside it.
class VRSBlockOrder {
public:
    static constexpr uint8_t Random = 10;

    // The grid is at least 1 x 1.
    VRSBlockOrder(int32_t columns, int32_t rows, uint8_t order);

    // The first cell; the random order draws its shuffle here.
    void Start();
    // The next cell once `done` of all cells are drawn.
    void Advance(int32_t done);

    int32_t GetColumn() const { return column; }
    int32_t GetRow() const { return row; }
    bool Inside(int32_t c, int32_t r) const { return c >= 0 && c < columns && r >= 0 && r < rows; }

private:
    void StartOutwardSpiral();
    void Zigzag();
    void Diagonal();
    void InwardSpiral();
    void OutwardSpiral();
    // A turn when the walk has reached the limit ahead of it.
    void TurnAtLimit(int32_t closing);
    void Shuffle();
    // The cell of that row-major number becomes current.
    void Visit(int32_t cell);

    int32_t columns;
    int32_t rows;
    uint8_t order;
    int32_t column = 0;
    int32_t row = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    // The step to the next line of the zigzags and diagonals.
    int32_t sc = 0;
    int32_t sr = 0;
    // The spirals' limits.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // The random order's cells, by row-major number, in the order drawn.
    std::vector<int32_t> shuffled;
};
