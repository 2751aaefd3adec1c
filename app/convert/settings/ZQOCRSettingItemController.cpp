#include "convert/settings/ZQOCRSettingItemController.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString codeOf(const QVariantMap& entry)
{
    return entry.value(ZQGOCRLanguageCodeKey).toString();
}

// Hands the pop-up's closing to the block.
class PopupWatcher : public QObject {
public:
    PopupWatcher(ZQOCRSettingItemController* block) : QObject(block), m_block(block) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_block->languagePopupDidDismiss();
        return QObject::eventFilter(watched, event);
    }

private:
    ZQOCRSettingItemController* m_block;
};

}  // namespace

ZQOCRLanguageItemController::ZQOCRLanguageItemController(std::shared_ptr<ZQOCRLanguageModel> model,
                                                         const QList<QVariantMap>& languages, bool isMultiSelect,
                                                         QObject* parent)
    : QObject(parent), m_model(model ? std::move(model) : std::make_shared<ZQOCRLanguageModel>())
{
    storeLanguages(languages, isMultiSelect);
    selectedLanguageCodes = m_model->languageCodes;
}

void ZQOCRLanguageItemController::storeLanguages(const QList<QVariantMap>& languages, bool isMultiSelect)
{
    m_languages = languages;
    m_isMultiSelect = isMultiSelect;
    m_languageNames = languageDisplayNames(languages);
}

QStringList ZQOCRLanguageItemController::languageDisplayNames(const QList<QVariantMap>& languages)
{
    QStringList names;
    for (const QVariantMap& entry : languages) {
        const QString english = entry.value(ZQGOCRLanguageStringKey).toString();
        const QString local = entry.value(ZQGOCRLanguageLocalStringKey).toString();
        if (!english.isEmpty() && !local.isEmpty())
            names << appLocalizedString(english) + QStringLiteral(" - ") + local;
    }
    return names;
}

QString ZQOCRLanguageItemController::displayName(const QString& code) const
{
    for (const QVariantMap& entry : m_languages)
        if (codeOf(entry) == code)
            return languageDisplayNames({entry}).value(0);
    return QString();
}

QStringList ZQOCRLanguageItemController::filteredCodes(const QString& search) const
{
    const QString wanted = search.trimmed().toLower();
    QStringList codes;
    for (const QVariantMap& entry : m_languages) {
        const QString name = languageDisplayNames({entry}).value(0);
        if (!name.isEmpty() && (wanted.isEmpty() || name.toLower().contains(wanted)))
            codes << codeOf(entry);
    }
    return codes;
}

ZQOCRSettingItemController::ZQOCRSettingItemController(std::shared_ptr<ZQOCRLanguageModel> model,
                                                       const QList<QVariantMap>& languages, bool isMultiSelect,
                                                       QObject* parent)
    : ZQOCRLanguageItemController(std::move(model), languages, isMultiSelect, parent)
{
}

ZQOCRSettingItemController::~ZQOCRSettingItemController()
{
    delete m_view.data();
}

QWidget* ZQOCRSettingItemController::view()
{
    if (!m_view)
        build();
    return m_view;
}

void ZQOCRSettingItemController::build()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("ocrSettingItem"));
    auto* grid = new QGridLayout(m_view);
    grid->setContentsMargins(0, 8, 0, 8);
    grid->setVerticalSpacing(8);
    m_titleLabel = new QLabel;
    m_ocrSwitch = new QCheckBox;
    m_ocrSwitch->setObjectName(QStringLiteral("ocrSwitch"));
    m_autoLabel = new QLabel;
    m_autoSwitch = new QCheckBox;
    m_autoSwitch->setObjectName(QStringLiteral("autoSwitch"));
    m_languageSelect = new QPushButton;
    m_languageSelect->setObjectName(QStringLiteral("languageSelect"));
    m_languageSelect->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px"));
    m_extractText = new QCheckBox;
    m_onlyScanPage = new QCheckBox;
    m_ocrSwitch->setChecked(m_model->allowOCR);
    m_autoSwitch->setChecked(m_model->autoDetect);
    m_extractText->setChecked(m_model->extractText);
    m_onlyScanPage->setChecked(m_model->onlyScanedPage);
    grid->addWidget(m_titleLabel, 0, 0);
    grid->addWidget(m_ocrSwitch, 0, 1, Qt::AlignRight);
    grid->addWidget(m_autoLabel, 1, 0);
    grid->addWidget(m_autoSwitch, 1, 1, Qt::AlignRight);
    grid->addWidget(m_languageSelect, 2, 0, 1, 2);
    grid->addWidget(m_extractText, 3, 0, 1, 2);
    grid->addWidget(m_onlyScanPage, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    QFont title = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    m_titleLabel->setFont(title);

    m_popup = new QFrame(m_view, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(m_popup);
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    m_list = new QListWidget;
    m_emptyLabel = new QLabel;
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setMinimumHeight(220);
    popupLayout->addWidget(m_search);
    popupLayout->addWidget(m_list);
    popupLayout->addWidget(m_emptyLabel);
    m_popup->installEventFilter(new PopupWatcher(this));

    connect(m_ocrSwitch, &QCheckBox::clicked, this, &ZQOCRSettingItemController::ocrSwitchClick);
    connect(m_autoSwitch, &QCheckBox::clicked, this, &ZQOCRSettingItemController::autoSwitchAction);
    connect(m_extractText, &QCheckBox::clicked, this, &ZQOCRSettingItemController::extractTextAction);
    connect(m_onlyScanPage, &QCheckBox::clicked, this, &ZQOCRSettingItemController::onlyScanPageAction);
    connect(m_languageSelect, &QPushButton::clicked, this, &ZQOCRSettingItemController::showLanguagePopup);
    connect(m_search, &QLineEdit::textChanged, this, &ZQOCRSettingItemController::searchInputDidChange);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        chooseLanguage(item->data(Qt::UserRole).toString());
        if (!isMultiSelect())
            m_popup->hide();
    });
    fillList(QString());
    updateUILanguage();
    updateTextColors();
    m_hooks.observe(this, [this] { updateTextColors(); }, [this] { updateUILanguage(); });
    // A model that starts on automatic detection starts with no language chosen.
    autoSwitchAction();
}

void ZQOCRSettingItemController::fillList(const QString& search)
{
    m_list->clear();
    const QStringList codes = filteredCodes(search);
    for (const QString& code : codes) {
        auto* item = new QListWidgetItem(displayName(code), m_list);
        item->setData(Qt::UserRole, code);
        if (isMultiSelect())
            item->setCheckState(selectedLanguageCodes.contains(code) ? Qt::Checked : Qt::Unchecked);
        else
            item->setSelected(selectedLanguageCodes.contains(code));
    }
    m_list->setVisible(!codes.isEmpty());
    m_emptyLabel->setVisible(codes.isEmpty());
}

void ZQOCRSettingItemController::setOCRSwitchOn(bool on)
{
    view();
    m_autoLabel->setVisible(on);
    m_autoSwitch->setVisible(on);
    m_languageSelect->setVisible(on);
    m_extractText->setVisible(on && showExtractText);
    m_onlyScanPage->setVisible(on && showOnlyScanPage);
}

void ZQOCRSettingItemController::setControlsEnabled(bool enabled)
{
    view();
    m_enabled = enabled;
    m_ocrSwitch->setEnabled(enabled);
    m_autoSwitch->setEnabled(enabled);
    if (showExtractText)
        m_extractText->setEnabled(enabled);
    if (showOnlyScanPage)
        m_onlyScanPage->setEnabled(enabled);
    m_languageSelect->setEnabled(enabled && !m_autoSwitch->isChecked());
    updateSelectedLanguagesText();
}

void ZQOCRSettingItemController::setLanguages(const QList<QVariantMap>& languages, bool isMultiSelect)
{
    view();
    storeLanguages(languages, isMultiSelect);
    selectedLanguageCodes.clear();
    m_languageSelect->setEnabled(m_enabled && !m_model->autoDetect);
    fillList(QString());
    m_model->languageCodes = selectedLanguageCodes;
    updateSelectedLanguagesText();
    if (languagesDidChange)
        languagesDidChange(selectedLanguageCodes);
}

void ZQOCRSettingItemController::updateSelectedLanguagesText()
{
    view();
    QStringList names;
    for (const QVariantMap& entry : languages()) {
        if (names.size() >= selectedLanguageCodes.size())
            break;
        if (selectedLanguageCodes.contains(codeOf(entry)))
            names << appLocalizedString(entry.value(ZQGOCRLanguageStringKey).toString());
    }
    const QString text = names.join(QLatin1Char(','));
    m_languageSelect->setText(text.isEmpty() ? appLocalizedString(QStringLiteral("Select language")) : text);
    m_languageSelect->setToolTip(text);
}

void ZQOCRSettingItemController::updateTextColors()
{
    if (!m_view)
        return;
    const ComponentLibrary* library = ComponentLibrary::shared();
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("colorText/2")));
    m_titleLabel->setPalette(title);
    QPalette label = m_autoLabel->palette();
    label.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("comp-form/colorText-label")));
    m_autoLabel->setPalette(label);
}

void ZQOCRSettingItemController::updateUILanguage()
{
    if (!m_view)
        return;
    m_titleLabel->setText(appLocalizedString(QStringLiteral("OCR language recognition")));
    m_autoLabel->setText(appLocalizedString(QStringLiteral("Auto")));
    m_search->setPlaceholderText(appLocalizedString(QStringLiteral("Search")));
    m_emptyLabel->setText(appLocalizedString(QStringLiteral("No matching language found")));
    m_extractText->setText(appLocalizedString(QStringLiteral("Extract text content")));
    m_onlyScanPage->setText(appLocalizedString(QStringLiteral("Only Scanned Pages")));
    fillList(m_search->text());
    updateSelectedLanguagesText();
}

void ZQOCRSettingItemController::ocrSwitchClick()
{
    const bool on = m_ocrSwitch->isChecked();
    m_model->allowOCR = on;
    setOCRSwitchOn(on);
    if (ocrSwitchCallback)
        ocrSwitchCallback(on);
}

void ZQOCRSettingItemController::autoSwitchAction()
{
    const bool on = m_autoSwitch->isChecked();
    m_model->autoDetect = on;
    if (on) {
        selectedLanguageCodes.clear();
        m_model->languageCodes.clear();
        fillList(m_search->text());
        if (languagesDidChange)
            languagesDidChange({});
    }
    m_languageSelect->setEnabled(m_enabled && !on);
    updateSelectedLanguagesText();
    if (autoSwitchCallback)
        autoSwitchCallback(on);
}

void ZQOCRSettingItemController::extractTextAction()
{
    m_model->extractText = m_extractText->isChecked();
    if (extractTextCallback)
        extractTextCallback(m_model->extractText);
}

void ZQOCRSettingItemController::onlyScanPageAction()
{
    m_model->onlyScanedPage = m_onlyScanPage->isChecked();
}

void ZQOCRSettingItemController::chooseLanguage(const QString& code)
{
    view();
    if (!code.isEmpty()) {
        if (!isMultiSelect())
            selectedLanguageCodes = {code};
        else if (selectedLanguageCodes.contains(code))
            selectedLanguageCodes.removeOne(code);
        else
            selectedLanguageCodes << code;
        m_model->languageCodes = selectedLanguageCodes;
        if (languagesDidChange)
            languagesDidChange(selectedLanguageCodes);
        fillList(m_search->text());
    }
    updateSelectedLanguagesText();
}

void ZQOCRSettingItemController::searchInputDidChange(const QString& text)
{
    fillList(text);
}

void ZQOCRSettingItemController::showLanguagePopup()
{
    if (!m_languageSelect->isEnabled())
        return;
    m_popup->resize(qMax(m_languageSelect->width(), 260), 300);
    m_popup->move(m_languageSelect->mapToGlobal(QPoint(0, m_languageSelect->height())));
    m_popup->show();
    m_search->setFocus();
}

void ZQOCRSettingItemController::languagePopupDidDismiss()
{
    // The next opening starts with an empty search row and the whole list.
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    fillList(QString());
}
