#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The text-recognition choices of one panel: the block writes them as the user acts.
struct ZQOCRLanguageModel {
    bool allowOCR = false;
    bool autoDetect = true;  // automatic language detection
    QStringList languageCodes;
    bool extractText = false;
    bool onlyScanedPage = false;
};

// The language list of an OCR block: the entries, their display names, the chosen codes and the
// items a search shows.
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
    // The codes of the entries whose display name contains the lowered search text, in list order.
    QStringList filteredCodes(const QString& search) const;
    QString displayName(const QString& code) const;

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
class ZQOCRSettingItemController : public ZQOCRLanguageItemController {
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

    QCheckBox* ocrSwitch() const { return m_ocrSwitch; }
    QCheckBox* autoSwitch() const { return m_autoSwitch; }
    QPushButton* languageSelect() const { return m_languageSelect; }
    QCheckBox* extractTextCheckBox() const { return m_extractText; }
    QCheckBox* onlyScanPageCheckBox() const { return m_onlyScanPage; }
    // The pop-up list under the select, with its search row and its empty-result text.
    QFrame* languagePopup() const { return m_popup; }
    QLineEdit* searchField() const { return m_search; }
    QListWidget* languageList() const { return m_list; }
    QLabel* emptyLabel() const { return m_emptyLabel; }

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
    void chooseLanguage(const QString& code);
    void searchInputDidChange(const QString& text);
    void showLanguagePopup();
    void languagePopupDidDismiss();

private:
    void build();
    void fillList(const QString& search);

    QPointer<QWidget> m_view;
    QLabel* m_titleLabel = nullptr;
    QCheckBox* m_ocrSwitch = nullptr;
    QLabel* m_autoLabel = nullptr;
    QCheckBox* m_autoSwitch = nullptr;
    QPushButton* m_languageSelect = nullptr;
    QCheckBox* m_extractText = nullptr;
    QCheckBox* m_onlyScanPage = nullptr;
    QFrame* m_popup = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_emptyLabel = nullptr;
    bool m_enabled = true;
    ZQAppearanceHooks m_hooks;
};
