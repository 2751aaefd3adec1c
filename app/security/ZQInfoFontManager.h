#pragma once

#include "document/TPDFFontSubsetInfo.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;

// One font of the list; the row that shows it flips isExpand in place, so the expansion lasts
// until the list is made again.
class ZQInfoFontModel {
public:
    bool isExpand = false;
    std::optional<TPDFFontSubsetInfo> cFontSubsetInfo;
};

// The fonts of a document, sorted by name as the user's language sorts, case aside; fonts of
// equal name keep the document's order.
class ZQInfoFontManager {
public:
    QList<std::shared_ptr<ZQInfoFontModel>> models;

    // Makes the list from the records as the kit gives them.
    void setFonts(const std::vector<TPDFFontSubsetInfo>& fonts);
    // Empties the list, reads the fonts on the engine queue and fills the list on the main
    // thread, then tells `done`. A later call or clear() makes an earlier answer go unused.
    void loadModels(const std::shared_ptr<TPDFDocument>& document, std::function<void()> done);
    void clear();

private:
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};
