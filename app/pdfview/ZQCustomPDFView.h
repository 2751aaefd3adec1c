#pragma once

#include "view/TPDFView.h"

// The kit's page view without additions: the page view of the conversion screens.
class ZQCustomPDFView : public TPDFView {
    Q_OBJECT
public:
    using TPDFView::TPDFView;
    ~ZQCustomPDFView() override;
};
