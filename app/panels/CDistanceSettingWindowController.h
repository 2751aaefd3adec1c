#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include "controls/ComponentButton.h"
#include "inputs/ComponentInput.h"
#include "selects/ComponentSelect.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CDistanceSettingWindowController;
class TPDFListView;
class TPDFMeasureInfo;

// Told how the measurement settings sheet ended; every method is optional.
class CDistanceSettingWindowControllerDelegate {
public:
    virtual ~CDistanceSettingWindowControllerDelegate() = default;
    virtual void distanceSettingWindowControllerDistanceMeasureInfo(CDistanceSettingWindowController*,
                                                                     const std::shared_ptr<TPDFMeasureInfo>&) {}
    virtual void distanceSettingWindowControllerPerimeterMeasureInfo(CDistanceSettingWindowController*,
                                                                      const std::shared_ptr<TPDFMeasureInfo>&) {}
    // Cancel: sent with no record.
    virtual void distanceSettingWindowControllerUpdateMeasureInfo(CDistanceSettingWindowController*,
                                                                   const std::shared_ptr<TPDFMeasureInfo>&) {}
    // OK: the scale and precision are stored.
    virtual void distanceSettingWindowControllerDidUpdate(CDistanceSettingWindowController*) {}
};

// The "Measure Settings" sheet: the scale (a page length in one unit for a real-world length in
// another) and the precision of the selected measurement and of the measuring tool's type.
// Nothing is written until OK; a page length that is no number above 0 keeps the sheet open.
class CDistanceSettingWindowController : public ZQNBaseWindowController, public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit CDistanceSettingWindowController(QObject* parent = nullptr);
    ~CDistanceSettingWindowController() override;

    QLabel* titleLabel = nullptr;
    QLabel* customLabel = nullptr;
    ComponentInput* rulerBaseInput = nullptr;
    ComponentSelect* rulerBaseSelect = nullptr;
    ComponentInput* rulerTranslateInput = nullptr;
    ComponentSelect* rulerTranslateSelect = nullptr;
    QLabel* precisionLabel = nullptr;
    ComponentSelect* precisionSelect = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* doneButton = nullptr;
    CDistanceSettingWindowControllerDelegate* delegate = nullptr;
    QPointer<TPDFListView> pdfView;
    std::optional<int64_t> annotationType;
    // Shows the alert of a refused page length; the default runs a critical alert modally.
    std::function<void(const QString&)> showAlert;

    void loadValues();
    void buttonItemClick_Cancel();
    void buttonItemClick_Done();
    void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty>) override {}

    // The number shown in an input: whole, or with one or two decimals as it needs.
    static QString numberText(double value);
    // A typed number in the user's locale or with a point; none for anything else.
    static std::optional<float> parseNumber(const QString& text);

protected:
    void initContentView() override;
    void initData() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

private:
    std::shared_ptr<TPDFMeasureInfo> activeMeasureInfo() const;
    void save();
};
