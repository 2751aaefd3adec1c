#pragma once

#include "pages/ZQCropController.h"
#include "panels/ZQRightSidePanel.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class TPDFListView;
class ZQCropPropertyController;

// Crop mode in a document's tab: the crop preview takes the page view's place, and the crop
// panel of the right side edits its selection; the panel's crops go to the document's pages as
// one undo step of the page view.
namespace ZQCropModeHost {

// Shows the crop preview of the view's document in the view's place (the view is hidden by the
// caller); nothing when it is there already or the view has no document. The preview's Exit and
// the Escape key call exit, which is to take the tab out of crop mode; without one they leave
// crop mode here and show the page view again.
// With `autoCrop`, the panel's ratio-fixed crop hands the chosen page indexes and the preview's
// one rectangle to it (the tab's own crop, with its undo) instead of cropping them here.
void enter(TPDFListView& pages, std::function<void()> exit = {},
           std::function<void(const std::vector<int64_t>&, const QRectF&)> autoCrop = {});
// Removes the crop preview beside the view, if there is one.
void leave(TPDFListView& pages);
// The crop preview beside the view, while crop mode is on.
ZQCropController* controllerBeside(const TPDFListView& pages);

}  // namespace ZQCropModeHost

// The right side's crop panel: the crop property panel, tied to the crop preview beside the page
// view it is given.
class ZQCropSidePanel : public ZQRightSidePanel {
    Q_OBJECT
public:
    explicit ZQCropSidePanel(QWidget* parent = nullptr);
    ZQCropPropertyController* property() const { return m_property; }
    void reloadData() override;

private:
    ZQCropPropertyController* m_property = nullptr;
};
