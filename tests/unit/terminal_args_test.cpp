#include <gtest/gtest.h>
#include <string>

#include "cli/terminal_args.h"

namespace {

// A field with tabs or line ends keeps the table's columns and lines once it is a cell.
TEST(TableCell, TabsAndLineEndsBecomeBlanks) {
    const struct {
        std::string field, cell;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\tb", "a b"},
        {"line\nnext", "line next"},
        {"dos\r\n", "dos  "},
        {"\t\r\n\t", "    "},
        {std::string("nul\0kept\v\f", 10), std::string("nul\0kept\v\f", 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tableCell(c.field), c.cell) << c.field;
    EXPECT_EQ(tableLine({tableCell("a\tb"), tableCell("c\nd")}), "a b\tc d");
}

} // namespace
