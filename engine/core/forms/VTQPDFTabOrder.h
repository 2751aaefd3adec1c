#pragma once

class VTQPDFPage;

// How a page orders its fields for Tab: its /Tabs entry.
enum VTQTabOrder : int {
    VTQ_TAB_ORDER_WIDGETS = 0,    // /S or another name: the order of /Annots
    VTQ_TAB_ORDER_ROWS = 1,       // /R or no /Tabs: rows from the top, left to right within a row
    VTQ_TAB_ORDER_COLUMNS = 2,    // /C: columns from the left, top to bottom within a column
};

VTQTabOrder VTQPageTabOrder(const VTQPDFPage* page);
