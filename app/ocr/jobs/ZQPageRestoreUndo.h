#pragma once

#include "page/TPDFPageState.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TPDFDocument;
class TPDFListView;
class TPDFPage;

// Pages by their place in the document, each with what it drew and carried at one moment. A
// rewrite that reads a page again leaves another page object at its place, so the places, not
// the objects, find the pages again.
using ZQPlacedPageStates = std::vector<std::pair<uint64_t, std::shared_ptr<TPDFPageState>>>;

// Registers on the view's undo manager the step, named `name`, that puts the pages back as
// `states` holds them. What the step takes away is registered while it runs, so that it becomes
// the redo step, and the other way round. After each restore the view is laid out and drawn
// again, and `restored` is told the pages put back. False when the undo manager took nothing.
bool registerPageRestore(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, ZQPlacedPageStates states,
                         const QString& name,
                         std::function<void(TPDFListView&, const TPDFPageStates&)> restored = {});
// The same for pages the document still holds, placed where they stand now; the pages it no
// longer holds are left out, and with none left nothing is registered.
bool registerPageRestore(TPDFListView& view, const std::shared_ptr<TPDFDocument>& document, const TPDFPageStates& states,
                         const QString& name,
                         std::function<void(TPDFListView&, const TPDFPageStates&)> restored = {});

// Pages of a document put in place of others: the places, the pages taken out there in the
// order of the places, and the signatures taken off their fields on those pages before, each
// with what went (TPDFSignatureWidgetAnnotation::removeSignatureKeepingRemoved).
struct ZQPageExchange {
    QList<int64_t> indexes;
    std::vector<std::shared_ptr<TPDFPage>> taken;
    std::vector<std::shared_ptr<void>> signatures;
};

// Registers on the view's undo manager the step, named `name`, that puts the pages taken back
// at their places in place of the pages that replaced them there (recognised or enhanced pages),
// each page object as it was: what led to the pages put in leads to them again, and the
// signatures taken off their fields are on them again. As the page organiser's edits do, what
// the step takes out is registered while it runs, so that it becomes the redo step, and the
// other way round: each step first takes the signatures off the pages it takes out. After each
// exchange the view is laid out and drawn again, and `exchanged` is told. False when the undo
// manager took nothing.
bool registerPageExchange(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, ZQPageExchange exchange,
                          const QString& name, std::function<void(TPDFListView&, const QList<int64_t>&)> exchanged = {});
