#pragma once

// The table recognition processor's serialisation of a recognised table.

#include <string>

#include "Vision/Table/TableRecResult.h"

namespace Pagemind::Vision::TableRec {

class Pagemind_TableRec {
public:
    // The table JSON; also fills the result's row heights and column widths. False, with
    // nothing touched, for a table without cells, rows or columns.
    static bool Table2Json(TableRecResult* result, std::string& out);
    // The table as an HTML table element; false as for the JSON.
    static bool Table2Html(TableRecResult* result, std::string& out);
};

}  // namespace Pagemind::Vision::TableRec
