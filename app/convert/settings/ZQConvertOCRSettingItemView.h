#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include "selects/ComponentSelect.h"

#include <QString>
#include <QWidget>

#include <functional>

class ComponentCheckBox;
class QLabel;

// An OCR setting row a conversion panel can hold: the "Recognize text" check box and a drop-down
// of the conversion OCR languages, which reports the chosen language by its index in that list.
class ZQConvertOCRSettingItemView : public QWidget, public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQConvertOCRSettingItemView(QWidget* parent = nullptr);

    // The position of a code in the conversion OCR language list; -1 when it is not there.
    static int languageIndexOfCode(const QString& code);

    QLabel* titleLabel = nullptr;
    ComponentCheckBox* checkView = nullptr;
    ComponentSelect* languageView = nullptr;
    bool isDisable = false;
    // Told the index of a language the user picks.
    std::function<void(int)> lanugageDidSelected;
    // Told whether recognition is wanted when the check box changes.
    std::function<void(bool)> needOCRAction;

    int languageIndex() const { return m_languageIndex; }
    // Shows the language at the index without reporting it; below 0 shows the first language.
    void setLanguageIndex(int index);
    // The check box was ticked by the user's last click on it.
    bool ocrEnable() const { return m_ocrEnable; }
    void updateEnabledState();
    void checkBoxAction();
    void updateUILanguage();

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    int m_languageIndex = 0;
    bool m_ocrEnable = false;
    ZQAppearanceHooks m_hooks;
};
