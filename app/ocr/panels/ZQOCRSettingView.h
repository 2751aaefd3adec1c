#pragma once

// The OCR settings of a text recognition in a view of their own: the searchable-PDF choices with
// their Start and Cancel buttons. Start hands the filled job record on, Cancel says so; the view
// closes nothing itself.

#include "ocr/jobs/ZQOCRModel.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class ZQSearchablePDFController;

class ZQOCRSettingView : public QWidget {
    Q_OBJECT
public:
    ZQOCRSettingView(std::shared_ptr<ZQOCRModel> model, int64_t pageCount, QWidget* parent = nullptr);

    ZQSearchablePDFController* settingController() const { return m_controller; }
    std::function<void(ZQOCRSettingView*)> cancelAction;
    std::function<void(ZQOCRSettingView*, std::shared_ptr<ZQOCRModel>)> OCRAction;

    void cancelButtonAction();
    void OCRButtonAction(std::shared_ptr<ZQOCRModel> model);

private:
    ZQSearchablePDFController* m_controller;
    bool m_handedOver = false;
};
