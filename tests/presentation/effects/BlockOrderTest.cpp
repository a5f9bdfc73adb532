#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/VRSRandom.h"
#include "presentation/effects/VRSBlockOrder.h"

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// The first `count` cells the order visits.
Cells Walk(int32_t columns, int32_t rows, uint8_t order, int32_t count) {
    VRSBlockOrder walk(columns, rows, order);
    walk.Start();
    Cells cells;
    for (int32_t done = 1; done <= count; ++done) {
        cells.push_back({walk.GetColumn(), walk.GetRow()});
        walk.Advance(done);
    }
    return cells;
}

std::string Text(const Cells& cells) {
    std::ostringstream text;
    for (const auto& [column, row] : cells)
        text << '(' << column << ',' << row << ')';
    return text.str();
}

struct OrderCase {
    const char* name;
    int32_t columns, rows;
    uint8_t order;
    const char* cells;
};

const OrderCase orderCases[] = {
    {"RowsFromTheTopRightToLeftFirst", 3, 2, 0, "(2,0)(1,0)(0,0)(0,1)(1,1)(2,1)"},
    {"ColumnsFromTheRightFromTheBottom", 2, 3, 2, "(1,2)(1,1)(1,0)(0,0)(0,1)(0,2)"},
    {"RowsFromTheBottomFromTheLeft", 3, 2, 4, "(0,1)(1,1)(2,1)(2,0)(1,0)(0,0)"},
    {"ColumnsFromTheLeftFromTheTop", 3, 2, 6, "(0,0)(0,1)(1,1)(1,0)(2,0)(2,1)"},
    {"InwardSpiral", 3, 3, 8, "(0,0)(0,1)(0,2)(1,2)(2,2)(2,1)(2,0)(1,0)(1,1)"},
    // Read as it stands, the walk would go down out of a single row.
    {"InwardSpiralOfOneRowGoesRight", 4, 1, 8, "(0,0)(1,0)(2,0)(3,0)"},
    {"OutwardSpiralOfASquare", 3, 3, 9, "(1,1)(1,0)(2,0)(2,1)(2,2)(1,2)(0,2)(0,1)(0,0)"},
    {"OutwardSpiralWiderThanHigh", 5, 3, 9,
     "(3,1)(2,1)(1,1)(1,0)(2,0)(3,0)(4,0)(4,1)(4,2)(3,2)(2,2)(1,2)(0,2)(0,1)(0,0)"},
    {"AboveTenStaysOnTheFirstCell", 3, 2, 11, "(0,0)(0,0)(0,0)(0,0)(0,0)(0,0)"},
    {"FarAboveTen", 2, 2, 255, "(0,0)(0,0)(0,0)(0,0)"},
};

class BlockOrders : public testing::TestWithParam<OrderCase> {};

} // namespace

TEST_P(BlockOrders, VisitTheirCellsInOrder) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(Text(Walk(c.columns, c.rows, c.order, c.columns * c.rows)), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockOrders, testing::ValuesIn(orderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// A single cell is the whole grid in every order.
TEST(BlockOrder, EveryOrderOnOneCellVisitsIt) {
    for (int order = 0; order <= 12; ++order)
        EXPECT_EQ(Text(Walk(1, 1, uint8_t(order), 1)), "(0,0)") << order;
}

// The orders up to 10 visit every cell of the grid once, whatever its shape.
TEST(BlockOrder, OrdersUpToTenVisitEachCellOnce) {
    const std::pair<int32_t, int32_t> grids[] = {{1, 4}, {4, 1}, {2, 2}, {3, 2}, {2, 3}, {5, 3},
                                                 {3, 5}, {4, 4}, {6, 3}, {3, 6}, {7, 4}, {10, 10}};
    VRSRandom::Seed(11);
    for (int order = 0; order <= 10; ++order) {
        for (const auto& [columns, rows] : grids) {
            const Cells cells = Walk(columns, rows, uint8_t(order), columns * rows);
            const std::set<std::pair<int32_t, int32_t>> distinct(cells.begin(), cells.end());
            EXPECT_EQ(int32_t(distinct.size()), columns * rows)
                << "order " << order << " on " << columns << " x " << rows << ": " << Text(cells);
            for (const auto& [column, row] : cells)
                EXPECT_TRUE(column >= 0 && column < columns && row >= 0 && row < rows)
                    << "order " << order << " on " << columns << " x " << rows << ": " << Text(cells);
        }
    }
}

// The random order is a shuffle, drawn from two values of the generator a
// cell: on a grid of more cells than one value reaches, the first cells
// fall all over it, about half of them in its second half, and every cell
// comes once.
TEST(BlockOrder, RandomFillsAGridOfMoreCellsThanOneRandomValueEvenly) {
    constexpr int32_t Columns = 300, Rows = 200, Cells = Columns * Rows, Early = 1000;
    VRSRandom::Seed(5);
    VRSBlockOrder walk(Columns, Rows, VRSBlockOrder::Random);
    walk.Start();
    std::vector<bool> seen(Cells, false);
    int32_t early = 0, earlyInSecondHalf = 0, repeated = 0;
    for (int32_t done = 1; done <= Cells; ++done) {
        const int32_t cell = walk.GetRow() * Columns + walk.GetColumn();
        ASSERT_TRUE(walk.Inside(walk.GetColumn(), walk.GetRow())) << "cell " << done;
        repeated += seen[size_t(cell)];
        seen[size_t(cell)] = true;
        if (early < Early) {
            ++early;
            earlyInSecondHalf += cell >= Cells / 2;
        }
        walk.Advance(done);
    }
    EXPECT_EQ(repeated, 0);
    EXPECT_GT(earlyInSecondHalf, Early * 2 / 5) << "of the first " << Early << " cells";
    EXPECT_LT(earlyInSecondHalf, Early * 3 / 5) << "of the first " << Early << " cells";
}
