#pragma once

// The right-side panel of the extract-text tool: a description, the area-OCR view with the
// language and the recognised text, and "Save as TXT". The document window recognises the
// rectangle the user drags and puts the text in; the last language chosen is restored from the
// setting "OCRLanguageCode".

#include "ocr/jobs/ZQOCRModel.h"
#include "ocr/panels/ZQOCRAreaView.h"

#include "panels/ZQRightSidePanel.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <functional>
#include <memory>

class ComponentButton;
class ComponentDivider;
class QFrame;
class QLabel;

class ZQExtractTextController : public ZQRightSidePanel {
    Q_OBJECT
public:
    explicit ZQExtractTextController(QWidget* parent = nullptr);

    std::function<void(ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>&)> doneAction;
    std::function<void(ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>&)> languageChangeAction;
    // Recognises the whole page shown, in place, in the panel's language; the button is
    // enabled only while this is set and nothing runs.
    std::function<void(ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>&)> pageOCRAction;
    std::shared_ptr<ZQOCRModel> model;
    bool isDisable = false;
    bool isRuning = false;

    ZQOCRAreaView* areaView = nullptr;
    QFrame* despBox = nullptr;
    QLabel* despLabel = nullptr;
    ComponentButton* saveButton = nullptr;
    ComponentButton* pageButton = nullptr;
    ComponentDivider* bottomLine = nullptr;
    QString description() const { return m_description; }

    void updateSaveButtonState();
    void pageButtonClicked();
    void reloadOnMainThread();
    void setDescription(const QString& text);
    void saveButtonClicked();
    void updateUILanguage();
    void updateUIThemeColor();
    void reloadData() override;

    // The text goes to a UTF-8 file; false when it cannot be written.
    static bool writeText(const QString& text, const QString& path);

private:
    QString m_description;
    ZQAppearanceHooks m_hooks;
};
