#pragma once

#include <memory>
#include <utility>
#include <vector>

class TPDFPage;

class VTQPDFPageStateSnapshot;

// What a page drew and carried before a rewrite (TPDFPage::applyRedactions), to undo it with
// TPDFPage::restoreState. It holds the removed content in memory; nothing of it is written.
class TPDFPageState {
public:
    explicit TPDFPageState(std::unique_ptr<VTQPDFPageStateSnapshot> snapshot);
    ~TPDFPageState();
    const VTQPDFPageStateSnapshot* snapshot() const { return m_snapshot.get(); }

private:
    std::unique_ptr<VTQPDFPageStateSnapshot> m_snapshot;
};

// Pages rewritten together, each with what it was before.
using TPDFPageStates = std::vector<std::pair<std::shared_ptr<TPDFPage>, std::shared_ptr<TPDFPageState>>>;
