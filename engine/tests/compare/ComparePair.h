#pragma once

#include "../render/RenderTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// An old and a new document made by mutool from page descriptions, opened in the engine.
struct ComparePair {
    FixtureFolder folder;
    std::unique_ptr<VTQPDFDocument> oldDoc, newDoc;
    ComparePair(const std::vector<std::string>& oldPages, const std::vector<std::string>& newPages)
    {
        oldDoc = openDocument(folder.makePdfFromPages("old.pdf", oldPages));
        newDoc = openDocument(folder.makePdfFromPages("new.pdf", newPages));
    }
};

}  // namespace orlo::test
