/*
 * Builds a settings row with a title, a check box and a language drop-down, and turns their clicks
 * into plain callbacks. A tick or untick goes through checkBoxAction(), which also locks or frees
 * the drop-down; a picked language arrives through the select's delegate call and leaves as an
 * index. That index counts along ZQOCRLanguages::convertOCRSupportLanguages(), the list behind
 * both the entries and the code lookup. Code that changes isDisable must call updateEnabledState()
 * for it to show.
 */
#include "convert/settings/ZQConvertOCRSettingItemView.h"

#include "convert/settings/ZQOCRSettingItemController.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQOCRComponents.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentCheckBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ZQOCRComponents;

namespace {

QStringList displayNames()
{
    return ZQOCRLanguageItemController::languageDisplayNames(ZQOCRLanguages::convertOCRSupportLanguages());
}

QFont titleFont()
{
    // The named font is used only when it is installed; otherwise the system's general font stands
    // in, at the same 12 points.
    const QString family = QStringLiteral("SFProText-Regular");
    QFont font = QFontDatabase::families().contains(family) ? QFont(family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(12);
    return font;
}

}  // namespace

ZQConvertOCRSettingItemView::ZQConvertOCRSettingItemView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ocrSettingItemView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    titleLabel = new QLabel(this);
    titleLabel->setFont(titleFont());
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0x61, 0x64, 0x69));
    titleLabel->setPalette(palette);
    layout->addWidget(titleLabel);
    auto* row = new QHBoxLayout;
    checkView = checkBox(this, ComponentSize::s, false);
    checkView->setObjectName(QStringLiteral("recognizeTextCheckBox"));
    checkView->setTarget(this, [this](ComponentCheckBox*) { checkBoxAction(); });
    languageView = select(this, this, false, false);
    languageView->setObjectName(QStringLiteral("ocrLanguageSelect"));
    row->addWidget(checkView);
    row->addWidget(languageView, 1);
    layout->addLayout(row);

    languageView->updateMenuItemsArr(textItems(displayNames()));
    languageView->selectItemAtIndex(0, false);
    // Entry 0 is selected but the text property is blanked; setLanguageIndex() later sets both
    // together.
    languageView->properties()->text = QString();
    languageView->reloadData();
    updateEnabledState();
    updateUILanguage();
    // The first callback does nothing here: ZQConvertSettingView recolours this title itself when
    // it holds the row.
    m_hooks.observe(this, [] {}, [this] { updateUILanguage(); });
}

int ZQConvertOCRSettingItemView::languageIndexOfCode(const QString& code)
{
    const QList<QVariantMap> languages = ZQOCRLanguages::convertOCRSupportLanguages();
    for (int i = 0; i < languages.size(); ++i) {
        const QVariant value = languages.at(i).value(ZQGOCRLanguageCodeKey);
        // A code stored as anything but a string is passed over rather than converted and
        // compared.
        if (value.typeId() == QMetaType::QString && value.toString() == code)
            return i;
    }
    return -1;
}

void ZQConvertOCRSettingItemView::setLanguageIndex(int index)
{
    const QStringList names = displayNames();
    // An index of -3 becomes 0, while one past the end is kept as it is and value() gives an empty
    // text for it.
    m_languageIndex = index < 0 ? 0 : index;
    const QString text = names.value(m_languageIndex);
    // Past the end of the list: no text, the selection stays.
    languageView->selectItemAtIndex(m_languageIndex, false);
    languageView->resetText(text);
    languageView->properties()->text = text;
    languageView->reloadData();
}

void ZQConvertOCRSettingItemView::updateEnabledState()
{
    ZQOCRComponents::setDisabled(checkView, isDisable);
    // The drop-down needs both: the row enabled and the box ticked.
    ZQOCRComponents::setDisabled(languageView, isDisable || !isTicked(checkView));
}

void ZQConvertOCRSettingItemView::checkBoxAction()
{
    const bool ticked = isTicked(checkView);
    ZQOCRComponents::setDisabled(languageView, isDisable || !ticked);
    // The callback gets the new state as its argument; ocrEnable() still returns the previous one
    // while it runs.
    if (needOCRAction)
        needOCRAction(ticked);
    m_ocrEnable = ticked;
}

void ZQConvertOCRSettingItemView::updateUILanguage()
{
    titleLabel->setText(appLocalizedString(QStringLiteral("OCR Settings")));
    setText(checkView, appLocalizedString(QStringLiteral("Recognize text")));
}

void ZQConvertOCRSettingItemView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                   std::shared_ptr<ComponentMenuitemProperty>)
{
    if (select != languageView)
        return;
    const int index = select->indexOfSelect();
    // No entry is selected, so there is nothing to report and the last index stays.
    if (index < 0)
        return;
    m_languageIndex = index;
    if (lanugageDidSelected)
        lanugageDidSelected(index);
}
