/*
 * Builds the content of the component download sheet in code, at a fixed width and a height that
 * follows what is shown. Reports from a download may arrive on another thread, so the updating
 * methods capture a guarded pointer and plain values, move to the GUI thread and change the labels
 * and bars there. Whether a row has failed is kept in its alert label's hidden flag; the place of
 * Cancel and the visibility of Re-Download are worked out from the two flags. The offset members
 * are plain numbers that take effect at the next layoutParts, so a change to one must be followed
 * by that call.
 */
#include "conversion/ZQOCRDownloadView.h"

#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "tools/images/ZQDrawnImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentProgressLine.h"
#include "inputs/ComponentProgressProperty.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The rows are 480 - 2 * 24 = 432 wide, from 24 to 456.
constexpr int kWidth = 480;
constexpr int kMargin = 24;
constexpr int kButtonHeight = 28;

// Runs the task at once on the GUI thread, else queues it there.
void onMainThread(std::function<void()> task)
{
    // On the GUI thread the task has finished when this returns, so callers there can build on its
    // effects in their next statement. From another thread it is only queued, and the view may be
    // gone before it runs, hence the guarded pointers in the tasks below.
    if (orlo::MainQueue::isMainThread())
        task();
    else
        orlo::MainQueue::async(std::move(task));
}

QLabel* textLabel(QWidget* parent, const QString& fontToken)
{
    auto* label = new QLabel(parent);
    label->setFont(ComponentLibrary::shared()->font(fontToken));
    return label;
}

void colour(QLabel* label, const QString& token)
{
    if (!label)
        return;
    // Changes the text role in a copy of the label's own palette, so its other colours stay.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ComponentLibrary::shared()->getComponentColorFromKey(token));
    label->setPalette(colours);
}

ComponentProgressLine* progressBar(QWidget* parent)
{
    auto* bar = new ComponentProgressLine(parent);
    // Starts as a percent line at 0.0; setSubType later switches the same bar between percent and
    // error.
    bar->setProperties(std::make_shared<ComponentProgressProperty>(
        ComponentSize::s, componentProgressType::line, componentProgressSubType::linePercent, 0.0, std::nullopt,
        std::nullopt, std::nullopt));
    return bar;
}

ComponentButton* textButton(QWidget* parent, componentButtonType type)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false,
                                                                    false, false, false, QString(), std::nullopt, false,
                                                                    QString()));
    button->setFixedHeight(kButtonHeight);
    button->widthConstraint = 80;
    return button;
}

// The width is read after configProperty, so that it is the one the button has with its new text.
// 80 is the floor: a width of 64 becomes 80, one of 130 stays.
void setButtonText(ComponentButton* button, const QString& text)
{
    button->properties()->buttonText = text;
    button->configProperty(true);
    button->setFixedWidth(std::max(80, button->width()));
}

QImage closeIcon()
{
    return ZQDrawnImages::lineIcon([](QPainter& painter) {
        painter.drawLine(QPointF(12, 12), QPointF(28, 28));
        painter.drawLine(QPointF(28, 12), QPointF(12, 28));
    });
}

// A byte count as a whole number, or none when it is no finite number in the signed 64-bit range.
std::optional<int64_t> byteCount(float bytes)
{
    // 2^63 is the first float past the range.
    constexpr float kLimit = 9223372036854775808.0f;
    // The checks come before the cast because casting a float outside the range of int64_t is
    // undefined behaviour. The lower bound itself is allowed, since -2^63 fits and 2^63 does not.
    // The fraction is cut off, so 1536.5 gives 1536.
    if (!std::isfinite(bytes) || bytes >= kLimit || bytes < -kLimit)
        return std::nullopt;
    return static_cast<int64_t>(bytes);
}

}  // namespace

ZQOCRDownloadView::ZQOCRDownloadView(QWidget* parent) : BaseXibView(parent) {}
ZQOCRDownloadView::~ZQOCRDownloadView() = default;

// Creates the parts without places or handlers: setup adds the handlers and button texts,
// updateUILanguage the title, layoutParts the geometry. The first row's parts sit directly on the
// content, the second row's on a widget of their own, so that hiding this widget hides the whole
// row.
void ZQOCRDownloadView::loadNibContentView()
{
    auto* content = new QWidget;
    titleLabel = textLabel(content, QStringLiteral("mac/body-m-medium"));
    auto makeRow = [](QWidget* parent, QPointer<QLabel>& name, QPointer<QLabel>& size,
                      QPointer<ComponentProgressLine>& bar, QPointer<QLabel>& alert) {
        name = textLabel(parent, QStringLiteral("mac/body-s-medium"));
        size = textLabel(parent, QStringLiteral("mac/body-xs-regular"));
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar = progressBar(parent);
        alert = textLabel(parent, QStringLiteral("mac/body-m-regular"));
        // Without wrapping a long cause would stay on one line and extraFailureHeight would find
        // nothing to add.
        alert->setWordWrap(true);
        alert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    };
    makeRow(content, progressNameLabel, progressTitleLabel, progressView, progressAlertLabel);
    progressItemView2 = new QWidget(content);
    makeRow(progressItemView2, progressNameLabel2, progressTitleLabel2, progressView2, progressAlertLabel2);
    closeButton = new ComponentButton(content);
    cancelButton = textButton(content, componentButtonType::gray);
    reDownLoadButton = textButton(content, componentButtonType::primary);
    setContentView(content);
}

void ZQOCRDownloadView::setup()
{
    // The other two buttons got their properties in textButton; this one shows an icon and no
    // text, so it gets its own here.
    closeButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
        std::nullopt, closeIcon(), false, QString()));
    closeButton->setFixedSize(20, 20);
    closeButton->setTarget(this, [this](ComponentButton* sender) { closeButtonAction(sender); });
    closeButton->reloadData();
    cancelButton->setTarget(this, [this](ComponentButton* sender) { cancelButtonAction(sender); });
    setButtonText(cancelButton, appLocalizedString(QStringLiteral("Cancel")));
    cancelButton->reloadData();
    reDownLoadButton->setTarget(this, [this](ComponentButton* sender) { reDownLoadButtonAction(sender); });
    setButtonText(reDownLoadButton, appLocalizedString(QStringLiteral("Re-Download")));
    reDownLoadButton->reloadData();
    // Set before the two calls below, because those lay the parts out with these offsets.
    progressBottomConst = 8;
    progressBottomConst2 = 8;
    updateAlertDataWithIndex(0, false);
    // Once both alerts are hidden no failure is left, so this second call is the one that settles
    // Re-Download as hidden and Cancel at 24.
    updateAlertDataWithIndex(1, false);
}

void ZQOCRDownloadView::updateUIThemeColor()
{
    onMainThread([view = QPointer(this)] {
        if (!view)
            return;
        colour(view->titleLabel, QStringLiteral("colorText/1"));
        for (QLabel* label : {view->progressNameLabel.data(), view->progressNameLabel2.data()})
            colour(label, QStringLiteral("colorText/2"));
        for (QLabel* label : {view->progressTitleLabel.data(), view->progressTitleLabel2.data()})
            colour(label, QStringLiteral("colorText/3"));
        for (QLabel* label : {view->progressAlertLabel.data(), view->progressAlertLabel2.data()})
            colour(label, QStringLiteral("comp-field/colorText-error"));
    });
}

// Sets the texts again and then lays out, since a new language can change the button widths and
// the number of lines a failure text takes. Row names and sizes are not touched here: the names
// come from the controller, the sizes from progress reports.
void ZQOCRDownloadView::updateUILanguage()
{
    onMainThread([view = QPointer(this)] {
        if (!view)
            return;
        view->titleLabel->setText(appLocalizedString(QStringLiteral("Downloading the component, please wait...")));
        // Rewrites the text from the stored cause without showing the label, so it can be called
        // for a row that has not failed.
        view->showFailureText(0);
        view->showFailureText(1);
        setButtonText(view->cancelButton, appLocalizedString(QStringLiteral("Cancel")));
        setButtonText(view->reDownLoadButton, appLocalizedString(QStringLiteral("Re-Download")));
        view->layoutParts();
    });
}

// Uses units of 1000 with one decimal in the default locale: 1500000 of 3000000 reads "1.5 MB /
// 3.0 MB" in English.
QString ZQOCRDownloadView::sizeText(int64_t received, int64_t total)
{
    const QLocale locale;
    return locale.formattedDataSize(received, 1, QLocale::DataSizeSIFormat) + QStringLiteral(" / ")
           + locale.formattedDataSize(total, 1, QLocale::DataSizeSIFormat);
}

void ZQOCRDownloadView::updateProgressWithIndex(int index, float value, float totalSize)
{
    // The value is a fraction of the total, so the received size is their product: 0.25 of 8000000
    // gives 2000000. The text is made before the hop, on the caller's thread.
    const std::optional<int64_t> received = byteCount(value * totalSize);
    const std::optional<int64_t> total = byteCount(totalSize);
    // A report without a usable size (none announced, or nonsense) changes nothing.
    if (!received || !total || *received < 0 || *total < 0 || !std::isfinite(value))
        return;
    const QString text = sizeText(*received, *total);
    onMainThread([view = QPointer(this), index, value, text] {
        if (!view)
            return;
        // Hides the row's failure text. The bar's error look and the space under it are reset by
        // recoverStatus.
        view->updateAlertDataWithIndex(index, false);
        ComponentProgressLine* bar = index == 0 ? view->progressView : view->progressView2;
        // Limits the bar alone: 1.02 draws as full, while the text keeps the size that was
        // computed from the report.
        bar->properties()->progress = std::clamp(double(value), 0.0, 1.0);
        bar->reloadData();
        (index == 0 ? view->progressTitleLabel : view->progressTitleLabel2)->setText(text);
    });
}

void ZQOCRDownloadView::updateAlertDataWithIndex(int index, bool failure)
{
    onMainThread([view = QPointer(this), index, failure] {
        if (!view)
            return;
        (index == 0 ? view->progressAlertLabel : view->progressAlertLabel2)->setVisible(failure);
        // isHidden reads the label's own flag. isVisible would also depend on the parents and be
        // false for a failed row while the sheet is not on screen yet.
        const bool anyFailure = !view->progressAlertLabel->isHidden() || !view->progressAlertLabel2->isHidden();
        // Without a failure Cancel ends at 480 - 24 = 456, the right edge of the rows. With one it
        // ends at 480 - 144 = 336, and Re-Download takes its place at 456.
        view->cancelWidthConstraint = anyFailure ? 144 : 24;
        view->reDownLoadButton->setVisible(anyFailure);
        view->layoutParts();
    });
}

// Changes the subtype in the bar's current properties and hands them back, so the progress already
// set there is kept.
void ZQOCRDownloadView::setSubType(ComponentProgressLine* bar, int subType)
{
    std::shared_ptr<ComponentProgressProperty> record = bar->properties();
    record->progressSubType = componentProgressSubType(subType);
    bar->setProperties(record);
}

void ZQOCRDownloadView::showFailureText(int index)
{
    // Index 0 is the first row and any other index the second, the same rule as in the methods
    // that report.
    const QString& cause = m_causes[index == 0 ? 0 : 1];
    (index == 0 ? progressAlertLabel : progressAlertLabel2)
        ->setText(cause.isEmpty() ? appLocalizedString(QStringLiteral("Download Failed")) : cause);
}

void ZQOCRDownloadView::failureWithIndex(int index, const QString& cause)
{
    onMainThread([view = QPointer(this), index, cause] {
        if (!view)
            return;
        // The cause is kept so that a language change can write the row's text again. An empty one
        // selects the general text.
        view->m_causes[index == 0 ? 0 : 1] = cause;
        view->showFailureText(index);
        if (index == 0) {
            view->setSubType(view->progressView, int(componentProgressSubType::lineError));
            // 28 more than the usual 8, room for the failure text: the second row moves from 64 +
            // 40 + 8 = 112 to 140.
            view->progressBottomConst = 36;
        } else {
            view->setSubType(view->progressView2, int(componentProgressSubType::lineError));
            view->progressBottomConst2 = 36;
            // 84 + 28, which moves the buttons down by the height the second row's failure text
            // needs.
            view->bottomViewTopConst = 112;
        }
        // Comes last because it shows the text and lays the parts out, which needs the text and
        // offsets set above.
        view->updateAlertDataWithIndex(index, true);
    });
}

// Takes both rows back to their running look. The bars and offsets are changed directly, without
// the hop, so the caller must be on the GUI thread. bottomViewTopConst is left as it is;
// reloadRows sets it afterwards for the number of rows.
void ZQOCRDownloadView::recoverStatus()
{
    setSubType(progressView, int(componentProgressSubType::linePercent));
    setSubType(progressView2, int(componentProgressSubType::linePercent));
    progressBottomConst = 8;
    progressBottomConst2 = 8;
    updateAlertDataWithIndex(0, false);
    updateAlertDataWithIndex(1, false);
}

// An action that was not set makes the press do nothing. The controller gives this button and
// Cancel the same function.
void ZQOCRDownloadView::closeButtonAction(ComponentButton*)
{
    if (closeAction)
        closeAction(this);
}

void ZQOCRDownloadView::cancelButtonAction(ComponentButton*)
{
    if (cancelAction)
        cancelAction(this);
}

void ZQOCRDownloadView::reDownLoadButtonAction(ComponentButton*)
{
    if (reDownLoadAction)
        reDownLoadAction(this);
}

// Computes the places from the top down and then fixes the size to fit. With one row and no
// failure the buttons start at 156 and the height is 156 + 28 + 24 = 208; with two rows they start
// at 184 and the height is 236.
int ZQOCRDownloadView::layoutParts()
{
    const int inner = kWidth - 2 * kMargin;
    titleLabel->setGeometry(kMargin, 22, inner - 32, 22);
    // The title ends at 24 + 400 = 424, which keeps it clear of this button: 20 wide, it spans 440
    // to 460.
    closeButton->move(kWidth - kMargin - closeButton->width() + 4, 22);
    // A row: the name and the size on one line, the bar under them, the failure text under it.
    // A cause that takes more than one line pushes what follows down.
    auto placeRow = [this, inner](QLabel* name, QLabel* size, ComponentProgressLine* bar, QLabel* alert, int top) {
        name->setGeometry(0 + kMargin, top, inner / 2, 18);
        // Takes what the left half leaves, so an odd width would lose no pixel to the division.
        size->setGeometry(kMargin + inner / 2, top, inner - inner / 2, 18);
        bar->setGeometry(kMargin, top + 18, inner, 20);
        alert->setGeometry(kMargin, top + 38, inner, 20 + extraFailureHeight(alert));
    };
    const int extra = extraFailureHeight(progressAlertLabel);
    // The alert's own flag does not change when its parent is hidden, so the hidden row has to be
    // ruled out here.
    const int extra2 = progressItemView2->isHidden() ? 0 : extraFailureHeight(progressAlertLabel2);
    constexpr int kRowTop = 64;
    placeRow(progressNameLabel, progressTitleLabel, progressView, progressAlertLabel, kRowTop);
    const int secondTop = kRowTop + 40 + progressBottomConst + extra;
    progressItemView2->setGeometry(0, secondTop, kWidth, 64 + extra2);
    // The top is 0 because these parts are placed relative to progressItemView2, which already
    // stands at secondTop.
    placeRow(progressNameLabel2, progressTitleLabel2, progressView2, progressAlertLabel2, 0);
    // Offsets up to 56 add nothing: 0 gives 156, 84 gives 184 and 112 gives 212, each plus the
    // extra lines of the failure texts.
    const int buttonsTop = 156 + std::max(0, bottomViewTopConst - 56) + extra + extra2;
    const int cancelRight = kWidth - cancelWidthConstraint;
    cancelButton->move(cancelRight - cancelButton->width(), buttonsTop);
    reDownLoadButton->move(kWidth - kMargin - reDownLoadButton->width(), buttonsTop);
    const int height = buttonsTop + kButtonHeight + kMargin;
    if (contentView())
        contentView()->setFixedSize(kWidth, height);
    setFixedSize(kWidth, height);
    return height;
}

int ZQOCRDownloadView::extraFailureHeight(QLabel* alert) const
{
    if (alert->isHidden())
        return 0;
    // The height wrapped to the row's width beyond the height on one line.
    return std::max(0, alert->heightForWidth(kWidth - 2 * kMargin) - alert->heightForWidth(QWIDGETSIZE_MAX));
}
