#include "ocr/panels/ZQOCRSettingWindowController.h"

#include "ocr/panels/ZQOCRSettingView.h"
#include "shell/AppLocalizedString.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QVBoxLayout>

ZQOCRSettingWindowController::ZQOCRSettingWindowController(ZQOCRSettingView* view, QObject* parent)
    : ZQNBaseWindowController(parent), OCRSettingView(view), m_unplaced(view)
{
}

ZQOCRSettingWindowController::~ZQOCRSettingWindowController()
{
    // The window, and the view with it, may outlive the controller for a moment.
    if (OCRSettingView) {
        OCRSettingView->cancelAction = nullptr;
        OCRSettingView->OCRAction = nullptr;
    }
}

void ZQOCRSettingWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    if (!OCRSettingView)
        return;
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_unplaced.release());
    window()->adjustSize();
    // The closures do not keep the controller: the view they sit on dies with its window.
    OCRSettingView->cancelAction = [this](ZQOCRSettingView*) {
        if (cancelAction)
            cancelAction(this);
    };
    OCRSettingView->OCRAction = [this](ZQOCRSettingView*, std::shared_ptr<ZQOCRModel> model) {
        if (OCRAction)
            OCRAction(this, std::move(model));
    };
}

void ZQOCRSettingWindowController::updateUILanguage()
{
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Convert to editable PDF (OCR)")));
}
