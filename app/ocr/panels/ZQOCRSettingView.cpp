/*
 * Embeds the searchable-PDF controller's view in a plain widget and turns its callback and dismiss
 * hooks into either a hand-over or a cancel notice for the owner.
 */
#include "ocr/panels/ZQOCRSettingView.h"

#include "ocr/panels/ZQSearchablePDFController.h"

#include <QPointer>
#include <QVBoxLayout>

ZQOCRSettingView::ZQOCRSettingView(std::shared_ptr<ZQOCRModel> model, int64_t pageCount, QWidget* parent)
    : QWidget(parent), m_controller(new ZQSearchablePDFController(this))
{
    setObjectName(QStringLiteral("ZQOCRSettingView"));
    // The model goes in before the view is asked for, because loadView reads it for the controls'
    // first state.
    m_controller->model = std::move(model);
    m_controller->pageCount = pageCount;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_controller->view());
    QPointer<ZQOCRSettingView> self = this;
    m_controller->callback = [self](std::shared_ptr<ZQOCRModel> handed) {
        if (!self)
            return;
        // Set before dismiss runs: componentCheckFinished calls callback first and dismiss second,
        // so a successful Start is not reported as a cancel too.
        self->m_handedOver = true;
        self->OCRButtonAction(std::move(handed));
    };
    // The settings close after a hand-over too: only a close without one is a cancel.
    m_controller->dismiss = [self] {
        if (!self)
            return;
        if (!self->m_handedOver)
            self->cancelButtonAction();
        self->m_handedOver = false;
    };
}

void ZQOCRSettingView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
}

void ZQOCRSettingView::OCRButtonAction(std::shared_ptr<ZQOCRModel> model)
{
    if (OCRAction)
        OCRAction(this, std::move(model));
}
