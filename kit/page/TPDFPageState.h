#pragma once

#include <memory>
#include <utility>
#include <vector>

class TPDFAnnotation;
class TPDFPage;

class VTQPDFPageStateSnapshot;

// What a page drew and carried before a rewrite (TPDFPage::applyRedactions), to undo it with
// TPDFPage::restoreState. It holds the removed content in memory; nothing of it is written.
// It keeps the page's annotation objects too: restored, the page shows them again, bound to
// the annotations put back, so that whoever holds them (an earlier undo step) reaches the page.
class TPDFPageState {
public:
    TPDFPageState(std::unique_ptr<VTQPDFPageStateSnapshot> snapshot,
                  std::vector<std::shared_ptr<TPDFAnnotation>> annotations = {});
    ~TPDFPageState();
    const VTQPDFPageStateSnapshot* snapshot() const { return m_snapshot.get(); }
    const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations() const { return m_annotations; }

private:
    std::unique_ptr<VTQPDFPageStateSnapshot> m_snapshot;
    std::vector<std::shared_ptr<TPDFAnnotation>> m_annotations;
};

// Pages rewritten together, each with what it was before.
using TPDFPageStates = std::vector<std::pair<std::shared_ptr<TPDFPage>, std::shared_ptr<TPDFPageState>>>;
