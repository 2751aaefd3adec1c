#pragma once

// A window that holds an OCR settings view and hands the view's two actions on to its owner. The
// owner sets OCRAction and cancelAction and closes the window itself.

#include "ocr/jobs/ZQOCRModel.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <memory>

class ZQOCRSettingView;

class ZQOCRSettingWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    // The view becomes the window's content when the window loads.
    explicit ZQOCRSettingWindowController(ZQOCRSettingView* view, QObject* parent = nullptr);
    ~ZQOCRSettingWindowController() override;

    QPointer<ZQOCRSettingView> OCRSettingView;
    std::function<void(ZQOCRSettingWindowController*, std::shared_ptr<ZQOCRModel>)> OCRAction;
    std::function<void(ZQOCRSettingWindowController*)> cancelAction;

    void windowDidLoad() override;
    void updateUILanguage() override;

private:
    std::unique_ptr<ZQOCRSettingView> m_unplaced;
};
