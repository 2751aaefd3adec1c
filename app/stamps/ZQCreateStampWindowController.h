#pragma once

#include "annotations/stamps/ZQStampManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/ComponentInput.h"
#include "navigation/ComponentTabs.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

class ZQPDFSignatureImageView;

// The text tab of the create-stamp window: the main text, eleven colour-and-shape styles, an
// optional date and time line, and a live preview drawn as the tile and the placed stamp are.
class ZQCreateStampTextView : public QWidget, public ComponentInputDelegate {
    Q_OBJECT
public:
    static constexpr int kStyleCount = 11;
    explicit ZQCreateStampTextView(QWidget* parent = nullptr);

    QLabel* preImage = nullptr;
    ComponentInput* nameInput = nullptr;
    QLabel* typeLabel = nullptr;
    std::array<ComponentCSelector*, kStyleCount> selectItems{};
    ComponentCheckBox* dateCheckBox = nullptr;
    ComponentCheckBox* timeCheckBox = nullptr;
    int typeIndex = 0;
    // Called with true when the text changes.
    std::function<void(bool)> infoUpdateCallback;

    // The stamp colour of each style item (A to K).
    static int64_t stampColorOfItem(int index);
    int64_t stampColor() const { return stampColorOfItem(typeIndex); }
    const QString& contentStr() const { return m_contentStr; }
    const QString& dateString() const { return m_dateString; }
    QString inputText() const;
    const QImage& previewImage() const { return m_preview; }

    void reloadData();
    // The text back to "Stamp Text"; style and check boxes stay.
    void clearData();
    void selectItemClicked(int index);
    bool imageValid() const { return !inputText().isEmpty(); }
    void setInputText(const QString& text);

    void componentInputDidChanged(ComponentInput* input) override;

private:
    QString m_contentStr = QStringLiteral("StampText");
    QString m_dateString;
    QImage m_preview;
};

// The sheet that makes a custom stamp from a text or from a picture. Create stores it in the
// stamp store and reports whether the store took it: on a failure the sheet stays open with the
// "could not be opened" alert and nothing is armed.
class ZQCreateStampWindowController : public ZQNBaseWindowController, public ComponentTabsDelegate {
    Q_OBJECT
public:
    explicit ZQCreateStampWindowController(ZQStampManager& store, QObject* parent = nullptr);
    ~ZQCreateStampWindowController() override;

    QLabel* titleLabel = nullptr;
    ComponentTabs* typeTabs = nullptr;
    QWidget* infoContendView = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* createButton = nullptr;
    ZQCreateStampTextView* stamp_TextView = nullptr;
    ZQPDFSignatureImageView* stamp_ImageView = nullptr;
    std::shared_ptr<ComponentTabsProperty> createTabProperty, importTabProperty;
    ZQStamp_CreateType createType = ZQStamp_CreateType::text;
    // Called after Create with whether a stamp was added.
    std::function<void(bool)> infoUpdateCallback;

    void refreshCreateType();
    void updateCreateButton();
    bool isCreateEnabled() const;
    void cancel();
    // Stores the stamp of the shown tab; false (sheet kept open) when the store refused it.
    bool create();

    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> property) override;

protected:
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

private:
    bool storeTextStamp();
    bool storeImageStamp();
    void close();

    ZQStampManager& m_store;
};
