/*
 * Runs the sheet that edits custom compression settings around a settings table. The table's rows
 * change the shared model directly, and each change comes back through valueChangeAction to
 * checkSettingWarnings, which may raise a toast. Save marks the model as custom, stores it and
 * calls the presenter; Cancel, Escape and the close box call the presenter without storing. The
 * sheet leaves closing to the presenter, except when it is dismissed with no cancelAction set.
 * Call setModel before any editing.
 */
#include "compress/ZQCompressSettingViewController.h"

#include "compress/ZQCompressSettingTableView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQContainerViews.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <bit>

namespace {
constexpr int kToastSpacing = 58;
}  // namespace

// The sheet and its table start with separate models, medium here and custom in the table. Only
// setModel makes them share one, which the warnings and Save depend on.
ZQCompressSettingViewController::ZQCompressSettingViewController(QWidget* parent)
    : QDialog(parent), m_model(std::make_shared<ZQCompressSettingModel>(ZQCompressModelsType::medium))
{
    setObjectName(QStringLiteral("ZQCompressSettingViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    m_titleLabel = new QLabel(this);
    QFont title = m_titleLabel->font();
    title.setBold(true);
    m_titleLabel->setFont(title);
    layout->addWidget(m_titleLabel);
    m_settingView = new ZQCompressSettingTableView(this);
    layout->addWidget(m_settingView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(this);
    m_doneButton = new QPushButton(this);
    // Push buttons in a dialog are auto-default, so without this a focused Cancel button would
    // take the Return key from Save.
    m_cancelButton->setAutoDefault(false);
    m_doneButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_doneButton);
    layout->addLayout(buttons);
    // 548 is the table's starting maximum of 500 plus the two side margins of 24.
    resize(548, 560);

    connect(m_doneButton, &QPushButton::clicked, this, &ZQCompressSettingViewController::doneButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQCompressSettingViewController::cancelButtonAction);
    QPointer<ZQCompressSettingViewController> self = this;
    m_settingView->valueChangeAction = [self](ZQCompressSettingTableView*, ZQCompressSettingModel*) {
        if (self)
            self->checkSettingWarnings();
    };
    // The images row asks for more room: the sheet widens, its height stays.
    m_settingView->frameChangeAction = [self](int width) {
        // The added 48 is again the two margins: a row of 520 makes the sheet 568 wide.
        if (self)
            self->resize(width + 48, self->height());
    };
    updateUILanguage();
}

void ZQCompressSettingViewController::setModel(const std::shared_ptr<ZQCompressSettingModel>& model)
{
    m_model = model;
    // Rebuilds the rows too, so they edit this model rather than the one they were made with.
    m_settingView->setModel(model);
}

void ZQCompressSettingViewController::updateUILanguage()
{
    m_doneButton->setText(appLocalizedString(QStringLiteral("Save")));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    m_titleLabel->setText(appLocalizedString(QStringLiteral("Advanced Optimization")));
    setWindowTitle(m_titleLabel->text());
}

void ZQCompressSettingViewController::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQCompressSettingViewController::checkSettingWarnings()
{
    if (!m_model)
        return;
    ZQCompressSettingManager& counters = ZQCompressSettingManager::shared();
    // The increment sits behind the &&, so only checks that meet the condition are counted, and
    // only the step from 0 to 1 shows a toast. The counters live in a shared object, so a new
    // sheet does not start them afresh.
    if (m_model->fontUnembed && ++counters.fontCount == 1)
        showWarningToast(QStringLiteral("Unembed any font may result in incomplete display of text"));
    // Counts the set bits across the three sets; std::popcount takes unsigned types only, hence
    // the casts. Sets of 12, 16 and 3 give 2 + 1 + 2 = 5 and warn, while 15, 14 and 3 give 4 + 3 +
    // 2 = 9 and do not.
    const int chosen = std::popcount(uint64_t(m_model->objectOptions)) + std::popcount(uint64_t(m_model->userDataOptions))
                       + std::popcount(uint64_t(m_model->otherDataOptions));
    if (chosen < kFewOptionsLimit && ++counters.limitCount == 1)
        showWarningToast(QStringLiteral("Less than 7 items selected; compression quality may be affected"));
}

void ZQCompressSettingViewController::showWarningToast(const QString& key)
{
    auto* toast = new QLabel(appLocalizedString(key), this);
    toast->setObjectName(QStringLiteral("ZQCompressSettingWarning"));
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    toast->setStyleSheet(QStringLiteral("background: #fff4d6; color: #6b4a00; border: 1px solid #f0c36d;"
                                        " border-radius: 6px; padding: 8px 12px;"));
    // The width limit has to come before adjustSize, so that the wrapped text gets its height from
    // the final width.
    toast->setMaximumWidth(width() - 48);
    toast->adjustSize();
    // Listed before the relayout, which places only listed toasts, so the label has its position
    // when it is shown.
    m_toastViews.append(toast);
    relayoutWarningToasts();
    toast->show();
    toast->raise();
    QPointer<QLabel> guarded = toast;
    // The timer is bound to the sheet and dies with it; the guarded pointer covers a toast that is
    // gone before the time is up.
    QTimer::singleShot(kToastMs, this, [this, guarded] {
        if (guarded)
            hideWarningToast(guarded);
    });
}

void ZQCompressSettingViewController::hideWarningToast(QLabel* toast)
{
    // Taken off the list before the relayout, so the remaining toasts move up into the free place.
    m_toastViews.removeOne(toast);
    toast->deleteLater();
    relayoutWarningToasts();
}

void ZQCompressSettingViewController::relayoutWarningToasts()
{
    // The first toast's top edge 58 points above the middle, each next one 58 points lower.
    for (int i = 0; i < m_toastViews.size(); ++i) {
        QLabel* toast = m_toastViews.at(i);
        // In a sheet 560 high the first toast is at 280 - 58 = 222, the second at 280 and the
        // third at 338.
        toast->move((width() - toast->width()) / 2, height() / 2 - kToastSpacing + i * kToastSpacing);
    }
}

void ZQCompressSettingViewController::doneButtonAction()
{
    // Without a presenter's action nothing is marked or stored.
    if (!doneAction || !m_model)
        return;
    // Must precede the save, which writes modelsType into the stored map. isCustom is set on the
    // object only.
    m_model->modelsType = ZQCompressModelsType::custom;
    m_model->isCustom = true;
    m_model->saveCustomSettings();
    doneAction(this);
}

// Nothing is rolled back here: the rows have already changed the shared model, so restoring
// earlier values is up to the presenter.
void ZQCompressSettingViewController::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
}

void ZQCompressSettingViewController::reject()
{
    // Escape and the close box are Cancel; the presenter ends the sheet.
    if (cancelAction)
        cancelButtonAction();
    else
        QDialog::reject();
}
