#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class TPDFBookmark;

// One row of the page-bookmark list; two items are equal only when they are the same object.
class ZQBookmarkItem {
public:
    QString label;
    uint64_t index = 0;
    std::shared_ptr<TPDFBookmark> bookMark;
    bool select = false;
    bool hover = false;
    bool isEdit = false;
};
