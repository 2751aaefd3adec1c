/*
 * Builds the side panel that extracts text from a document and passes the actual work to its owner
 * through callbacks. One model is shared with the area view, which edits it in place, so the owner
 * receives the chosen language and plan with each callback. Changes reported by the area view come
 * back here, reload that view and then refresh the buttons. isDisable, isRuning and pageOCRAction
 * are plain fields: after setting one, call updateSaveButtonState, reloadData or
 * reloadOnMainThread so that the buttons follow.
 */
#include "ocr/panels/ZQExtractTextController.h"

#include "ocr/engine/ZQOCRLanguages.h"

#include "shell/AppLocalizedString.h"

#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"

#include "ocr/panels/ZQOCRComponents.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentDivider.h"
#include "theme/ComponentLibrary.h"

#include <QJsonValue>
#include <QLabel>
#include <QSaveFile>
#include <QVBoxLayout>

ZQExtractTextController::ZQExtractTextController(QWidget* parent) : ZQRightSidePanel(ZQRightPanelKind::extractText, parent)
{
    // The placeholder's caption goes: the panel shows its own controls.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    // A widget accepts one layout at a time, so an existing one has to go before the new one is
    // installed.
    delete this->layout();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 16);
    layout->setSpacing(12);
    despBox = new QFrame(this);
    despBox->setObjectName(QStringLiteral("extractTextDescription"));
    auto* boxLayout = new QVBoxLayout(despBox);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    despLabel = new QLabel(despBox);
    despLabel->setWordWrap(true);
    despLabel->setTextFormat(Qt::RichText);
    QFont descriptionFont = despLabel->font();
    descriptionFont.setPixelSize(12);
    despLabel->setFont(descriptionFont);
    boxLayout->addWidget(despLabel);
    layout->addWidget(despBox);
    areaView = new ZQOCRAreaView(this);
    layout->addWidget(areaView, 1);
    bottomLine = ZQOCRComponents::divider(this, false);
    layout->addWidget(bottomLine);
    saveButton = ZQOCRComponents::button(this, componentButtonType::primary, ComponentSize::m);
    saveButton->properties()->keepPressState = false;
    saveButton->setFixedHeight(32);
    // The button helper sets a width constraint of 80; lifting it together with the limits lets
    // the layout stretch the button across the panel.
    saveButton->setMaximumWidth(QWIDGETSIZE_MAX);
    saveButton->setMinimumWidth(0);
    saveButton->widthConstraint.reset();
    layout->addWidget(saveButton);
    pageButton = ZQOCRComponents::button(this, componentButtonType::default_, ComponentSize::m);
    pageButton->properties()->keepPressState = false;
    pageButton->setFixedHeight(32);
    pageButton->setMaximumWidth(QWIDGETSIZE_MAX);
    pageButton->setMinimumWidth(0);
    pageButton->widthConstraint.reset();
    layout->addWidget(pageButton);

    model = std::make_shared<ZQOCRModel>();
    model->showType = ZQOCRShowType::area;
    model->language.clear();
    model->languageStringKey.clear();
    model->saveAsPDF = true;
    const QString code = orlo::SettingsStore::standard().stringForKey(ZQOCRAreaView::languageCodeKey);
    if (!code.isEmpty()) {
        // A saved code that no supported language has leaves both language fields empty, which
        // means automatic detection.
        for (const QVariantMap& entry : ZQOCRLanguages::ocrSupportLanguages())
            if (entry.value(ZQGOCRLanguageCodeKey).toString() == code) {
                model->language = code;
                model->languageStringKey = entry.value(ZQGOCRLanguageStringKey).toString();
                break;
            }
    }
    areaView->setModel(model);

    saveButton->setTarget(this, [this](ComponentButton*) { saveButtonClicked(); });
    pageButton->setTarget(this, [this](ComponentButton*) { pageButtonClicked(); });
    // The area view stores these callbacks, so they hold a QPointer, which turns null once the
    // panel is destroyed.
    QPointer<ZQExtractTextController> self = this;
    areaView->textChangeAction = [self](ZQOCRAreaView* view, const QString&) {
        if (!self)
            return;
        view->updateLanguages();
        view->reloadData();
        self->updateSaveButtonState();
    };
    areaView->languageChangeAction = [self](ZQOCRAreaView* view) {
        if (!self)
            return;
        // The owner is told first, so whatever it changes in the shared model is shown by the
        // reload below.
        if (self->languageChangeAction)
            self->languageChangeAction(self, self->model);
        view->updateLanguages();
        view->reloadData();
        self->updateSaveButtonState();
    };
    updateUILanguage();
    updateUIThemeColor();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    areaView->updateLanguages();
    areaView->reloadData();
    updateSaveButtonState();
}

void ZQExtractTextController::updateUILanguage()
{
    setDescription(appLocalizedString(QStringLiteral("Highlight the content you want to extract in the document.")));
    ZQOCRComponents::setText(saveButton, appLocalizedString(QStringLiteral("Save as TXT")));
    // setText fixes the width to the measured caption, so the limits must be released after each
    // caption change or the button stops filling the panel.
    saveButton->setMinimumWidth(0);
    saveButton->setMaximumWidth(QWIDGETSIZE_MAX);
    ZQOCRComponents::setText(pageButton, appLocalizedString(QStringLiteral("Recognize Text on This Page")));
    pageButton->setMinimumWidth(0);
    pageButton->setMaximumWidth(QWIDGETSIZE_MAX);
}

void ZQExtractTextController::updateUIThemeColor()
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    const std::optional<QJsonValue> value = theme->getComponentValueFromKey(QStringLiteral("radius/xs"));
    const double radius = value && value->isDouble() ? value->toDouble() : 4.0;
    despBox->setStyleSheet(QStringLiteral("#extractTextDescription { background: %1; border: 1px solid %2; border-radius: %3px; }")
                               .arg(theme->getComponentColorFromKey(QStringLiteral("colorFill/3-default")).name(QColor::HexArgb),
                                    theme->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")).name(QColor::HexArgb),
                                    QString::number(radius)));
    // The colour is written into the label's HTML, so the kept text is rendered again after a
    // theme change.
    setDescription(m_description);
}

void ZQExtractTextController::reloadData()
{
    ZQRightSidePanel::reloadData();
    areaView->isNoDataFlag = false;
    areaView->reloadData();
    updateSaveButtonState();
}

// Saving needs text, while page recognition needs its callback and no run in progress. With no
// text, pageOCRAction set and both flags false, Save is disabled and the page button enabled. The
// constructor's call finds pageOCRAction still unset, so the page button starts disabled.
void ZQExtractTextController::updateSaveButtonState()
{
    const bool hasText = !areaView->text().isEmpty();
    ZQOCRComponents::setDisabled(saveButton, !hasText || isDisable);
    ZQOCRComponents::setDisabled(pageButton, !pageOCRAction || isDisable || isRuning);
}

void ZQExtractTextController::pageButtonClicked()
{
    if (pageOCRAction && !isDisable && !isRuning)
        pageOCRAction(this, model);
}

void ZQExtractTextController::reloadOnMainThread()
{
    // Widgets belong to the main thread, so calls from elsewhere are queued; the panel may be gone
    // when the work runs.
    QPointer<ZQExtractTextController> self = this;
    auto work = [self] {
        if (!self)
            return;
        self->updateSaveButtonState();
        ZQOCRComponents::setDisabled(self->areaView->languageSelectButton, self->isDisable);
    };
    if (orlo::MainQueue::isMainThread())
        work();
    else
        orlo::MainQueue::async(work);
}

void ZQExtractTextController::setDescription(const QString& text)
{
    // Line spacing 6 in the theme's secondary text colour.
    m_description = text;
    const QColor colour = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2"));
    // A font height of 15 gives lines of 21px. The three-argument arg fills its places in one
    // pass, so a "%1" inside the text is left alone.
    despLabel->setText(QStringLiteral("<div style=\"line-height: %1px; color: %2;\">%3</div>")
                           .arg(QString::number(despLabel->fontMetrics().height() + 6), colour.name(QColor::HexArgb),
                                text.toHtmlEscaped()));
}

void ZQExtractTextController::saveButtonClicked()
{
    if (doneAction)
        doneAction(this, model);
}

bool ZQExtractTextController::writeText(const QString& text, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was. Empty text writes 0 bytes, which passes and gives an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}
