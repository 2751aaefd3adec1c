#pragma once

#include "stamps/ZQTextSignatureView.h"

#include "cards/ComponentCColorGroup.h"
#include "controls/ComponentButton.h"
#include "selects/ComponentSelect.h"

#include <QWidget>

#include <functional>
#include <optional>

// The Keyboard tab of the create-signature window: a name typed in a family chosen from every
// installed one, in an ink from the colour row. Family and ink are kept in the settings store.
class ZQPDFSignatureInputView : public QWidget, public ComponentCColorDelegate, public ComponentSelectDelegate {
    Q_OBJECT
public:
    static constexpr const char* kFontNameKey = "ZQPDFSignatureInputViewFontNameKey";
    static constexpr const char* kColorKey = "ZQPDFSignatureInputViewColorKey";

    explicit ZQPDFSignatureInputView(QWidget* parent = nullptr);

    QWidget* infoContendView = nullptr;
    ComponentButton* clearButton = nullptr;
    ComponentSelect* fontSelect = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    ZQTextSignatureView* textView = nullptr;
    QColor chooseColor = QColor(0, 0, 0);
    std::function<void(bool)> infoUpdateCallback;

    const QString& fontName() const { return m_fontName; }
    // Takes the family and stores it.
    void setFontName(const QString& name);

    void reloadData();
    void refreshUI();
    void beginEditing() { textView->beginEditing(); }
    void clear();
    bool imageValid() const { return !textView->signText().isEmpty(); }
    std::optional<QImage> resultImage() const { return textView->signatureImage(); }

    // The family a first use starts with: "Bradley Hand" where it is installed, else the first
    // installed of a few script faces, else the interface font.
    static QString defaultFontName();

    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    void setupProperty();
    QString m_fontName;
};
