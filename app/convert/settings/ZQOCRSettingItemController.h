#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelect.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentCheckBox;
class ComponentSwitch;
class QLabel;

// The text-recognition choices of one panel: the block writes them as the user acts.
struct ZQOCRLanguageModel {
    bool allowOCR = false;
    bool autoDetect = true;  // automatic language detection
    QStringList languageCodes;
    bool extractText = false;
    bool onlyScanedPage = true;
};

// The language list of an OCR block: the entries, their display names, the chosen codes and the
// entries of the language select, filtered by a search text.
class ZQOCRLanguageItemController : public QObject {
    Q_OBJECT
public:
    ZQOCRLanguageItemController(std::shared_ptr<ZQOCRLanguageModel> model, const QList<QVariantMap>& languages,
                                bool isMultiSelect, QObject* parent = nullptr);

    std::shared_ptr<ZQOCRLanguageModel> model() const { return m_model; }
    const QList<QVariantMap>& languages() const { return m_languages; }
    const QStringList& languageNames() const { return m_languageNames; }
    bool isMultiSelect() const { return m_isMultiSelect; }
    QStringList selectedLanguageCodes;

    // "English name - native name" (the English name translated), one per entry with both.
    static QStringList languageDisplayNames(const QList<QVariantMap>& languages);
    // One entry per display name, in list order, whose lowered name contains the search text as
    // given (callers lower it); the entry's identifier is the code, marked when it is chosen.
    MenuItems languageMenuItems(const QString& searchText) const;

protected:
    void storeLanguages(const QList<QVariantMap>& languages, bool isMultiSelect);

    std::shared_ptr<ZQOCRLanguageModel> m_model;

private:
    QList<QVariantMap> m_languages;
    QStringList m_languageNames;
    bool m_isMultiSelect = false;
};

// The OCR options block of the conversion panels: the recognition switch, automatic language
// detection, the language select with its search row, and the optional "Extract text content"
// and "Only Scanned Pages" boxes.
class ZQOCRSettingItemController : public ZQOCRLanguageItemController, public ComponentSelectDelegate {
    Q_OBJECT
public:
    ZQOCRSettingItemController(std::shared_ptr<ZQOCRLanguageModel> model, const QList<QVariantMap>& languages,
                               bool isMultiSelect, QObject* parent = nullptr);
    ~ZQOCRSettingItemController() override;

    QWidget* view();
    std::function<void(bool)> ocrSwitchCallback;
    std::function<void(bool)> autoSwitchCallback;
    std::function<void(const QStringList&)> languagesDidChange;
    std::function<void(bool)> extractTextCallback;
    bool showExtractText = false;
    bool showOnlyScanPage = false;

    ComponentSwitch* ocrSwitch() const { return m_ocrSwitch; }
    ComponentSwitch* autoSwitch() const { return m_autoSwitch; }
    ComponentSelect* languageSelect() const { return m_languageSelect; }
    ComponentCheckBox* extractTextCheckBox() const { return m_extractText; }
    ComponentCheckBox* onlyScanPageCheckBox() const { return m_onlyScanPage; }
    // The search row above the language list.
    std::shared_ptr<ComponentMenuitemProperty> searchRow() const { return m_searchP; }
    // The text the language select shows: the chosen languages' names in list order.
    QString selectedLanguagesText() const { return m_selectedText; }

    void setOCRSwitchOn(bool on);
    void setControlsEnabled(bool enabled);
    void setLanguages(const QList<QVariantMap>& languages, bool isMultiSelect);
    void updateSelectedLanguagesText();
    void updateTextColors();
    void updateUILanguage();

    // What the user does.
    void ocrSwitchClick();
    void autoSwitchAction();
    void extractTextAction();
    void onlyScanPageAction();

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                      std::shared_ptr<ComponentInputProperty> search) override;
    void componentSelectDidGroupViewDismissWithView(ComponentSelect* select) override;

private:
    void build();
    void applySelectMode();
    void installSearchRow();

    QPointer<QWidget> m_view;
    QLabel* m_titleLabel = nullptr;
    ComponentSwitch* m_ocrSwitch = nullptr;
    QLabel* m_autoLabel = nullptr;
    ComponentSwitch* m_autoSwitch = nullptr;
    ComponentSelect* m_languageSelect = nullptr;
    ComponentCheckBox* m_extractText = nullptr;
    ComponentCheckBox* m_onlyScanPage = nullptr;
    std::shared_ptr<ComponentMenuitemProperty> m_searchP;
    QString m_selectedText;
    bool m_enabled = true;
    ZQAppearanceHooks m_hooks;
};
