#include "ocr/panels/ZQExtractTextController.h"

#include "ocr/engine/ZQOCRLanguages.h"

#include "shell/AppLocalizedString.h"

#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QSaveFile>
#include <QVBoxLayout>

ZQExtractTextController::ZQExtractTextController(QWidget* parent) : ZQRightSidePanel(ZQRightPanelKind::extractText, parent)
{
    // The placeholder's caption goes: the panel shows its own controls.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    delete this->layout();
    auto* layout = new QVBoxLayout(this);
    despLabel = new QLabel(this);
    despLabel->setWordWrap(true);
    despLabel->setFrameShape(QFrame::StyledPanel);
    despLabel->setMargin(8);
    layout->addWidget(despLabel);
    areaView = new ZQOCRAreaView(this);
    layout->addWidget(areaView, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    saveButton = new QPushButton(this);
    layout->addWidget(saveButton);

    model = std::make_shared<ZQOCRModel>();
    model->showType = ZQOCRShowType::area;
    model->language.clear();
    model->languageStringKey.clear();
    model->saveAsPDF = true;
    const QString code = orlo::SettingsStore::standard().stringForKey(ZQOCRAreaView::languageCodeKey);
    if (!code.isEmpty()) {
        for (const QVariantMap& entry : ZQOCRLanguages::ocrSupportLanguages())
            if (entry.value(ZQGOCRLanguageCodeKey).toString() == code) {
                model->language = code;
                model->languageStringKey = entry.value(ZQGOCRLanguageStringKey).toString();
                break;
            }
    }
    areaView->setModel(model);

    connect(saveButton, &QPushButton::clicked, this, [this] { saveButtonClicked(); });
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
        if (self->languageChangeAction)
            self->languageChangeAction(self, self->model);
        view->updateLanguages();
        view->reloadData();
        self->updateSaveButtonState();
    };
    updateUILanguage();
    areaView->updateLanguages();
    areaView->reloadData();
    updateSaveButtonState();
}

void ZQExtractTextController::updateUILanguage()
{
    setDescription(appLocalizedString(QStringLiteral("Highlight the content you want to extract in the document.")));
    saveButton->setText(appLocalizedString(QStringLiteral("Save as TXT")));
    areaView->updateUILanguage();
}

void ZQExtractTextController::reloadData()
{
    ZQRightSidePanel::reloadData();
    areaView->isNoDataFlag = false;
    areaView->reloadData();
    updateSaveButtonState();
}

void ZQExtractTextController::updateSaveButtonState()
{
    const bool hasText = !areaView->textArea->toPlainText().isEmpty();
    saveButton->setEnabled(hasText && !isDisable);
}

void ZQExtractTextController::reloadOnMainThread()
{
    QPointer<ZQExtractTextController> self = this;
    auto work = [self] {
        if (!self)
            return;
        self->updateSaveButtonState();
        self->areaView->languageSelectButton->setEnabled(!self->isDisable);
        self->areaView->languageSearch->setEnabled(!self->isDisable);
    };
    if (orlo::MainQueue::isMainThread())
        work();
    else
        orlo::MainQueue::async(work);
}

void ZQExtractTextController::setDescription(const QString& text)
{
    despLabel->setText(text);
}

void ZQExtractTextController::saveButtonClicked()
{
    if (doneAction)
        doneAction(this, model);
}

bool ZQExtractTextController::writeText(const QString& text, const QString& path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}
