/*
 * Makes one snapshot window controller for each entry of a list of setups, all on the document the
 * tab's view shows. The controllers are kept in m_snapshots and share one delegate, made at first
 * use, which must live as long as they do.
 */
#include "document/ZQMainViewController.h"

#include "pdfview/TPDFListView.h"
#include "pdfview/ZQSnapshotWindowController.h"

namespace {

// The tab's answers to its snapshot windows: nothing to do when they finish or close, and no
// place to shrink into.
class SnapshotAnswers : public ZQSnapshotWindowControllerDelegate {
public:
    std::optional<QRectF> snapshotControllerMiniaturizedRect(ZQSnapshotWindowController*, bool) override { return QRectF(); }
};

}  // namespace

void ZQMainViewController::showSnapshotsWithSetups(const QVariantList& setups)
{
    TPDFListView* view = listView();
    if (!view || !view->document())
        return;
    if (!m_snapshotAnswers)
        m_snapshotAnswers = std::make_unique<SnapshotAnswers>();
    for (const QVariant& element : setups) {
        auto controller = std::make_unique<ZQSnapshotWindowController>();
        controller->delegate = m_snapshotAnswers.get();
        // An entry that is no map still gets a controller, but with no setup at all; toMap() alone
        // would turn it into an empty map, which setPdfDocument could not tell from a real one.
        const std::optional<QVariantMap> setup =
            element.metaType().id() == QMetaType::QVariantMap ? std::optional<QVariantMap>(element.toMap()) : std::nullopt;
        controller->setPdfDocument(view->document(), setup);
        controller->setForceOnTop(interactionMode() != 0);
        m_snapshots.push_back(std::move(controller));
    }
}
