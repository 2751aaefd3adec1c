/*
 * Runs the feedback form: it builds the window, keeps the list of attachments, checks the input
 * and posts it with the files to the server. Whatever changes the attachments edits filePaths_ and
 * then calls updateFileList, which applies the limits and rebuilds the rows, so a row's index is
 * also its index in filePaths_. Submitting goes from comfirmButtonAction through uploadFeedback,
 * which reads the files on a background queue, to judgeReply and finally finishSubmission on the
 * main queue. finishSubmission undoes the loading state, so each way out of uploadFeedback has to
 * reach it. Outside callers enter through showFeedbackWindow, which reuses one shared controller.
 */
#include "userfeedback/ZQUserFeekbackWindowController.h"

#include "userfeedback/ZQDiagnosticLog.h"
#include "userfeedback/ZQUserFeedbackViews.h"

#include "account/NetworkChecker.h"
#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberInfo.h"
#include "ai/ZQAIRequestServer.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/MainQueue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVersionNumber>

#include <memory>

namespace {

// How long the thank-you toast stays over the form before the form is emptied and hidden.
constexpr int kResetDelayMs = 1800;
constexpr int kThemeDelayMs = 300;
constexpr double kMiB = 1048576.0;

// The text after the last dot, in lower case: "Photo.JPG" gives "jpg". A name without a dot gives
// an empty string, which is not among the accepted formats.
QString lowerSuffix(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// One attachment held in memory between the background read and the building of the multipart
// form.
struct ReadFile {
    QString name;
    QByteArray bytes;
};

}  // namespace

// At most 20 MiB, of an accepted kind and not listed yet.
bool ZQUserFeekbackWindowController::passesAddTests(const QString& path) const
{
    const QFileInfo info(path);
    // A path that does not exist counts as 0 bytes, so only its suffix and the duplicate test can
    // refuse it here.
    const double size = info.exists() ? double(info.size()) : 0;
    // The size limit is inclusive: 20971520 bytes divided by kMiB is exactly 20 and passes, one
    // byte more does not. Duplicates are found by comparing path strings, so two spellings of one
    // path count as different files.
    return size / kMiB <= 20 && fileFormats().contains(lowerSuffix(path)) && !filePaths_.contains(path);
}

// Created on first use and never deleted, so the form's state outlives each showing of the window,
// and no QObject is destroyed during static destruction after the application object has gone.
ZQUserFeekbackWindowController& ZQUserFeekbackWindowController::shared()
{
    static auto* controller = new ZQUserFeekbackWindowController;
    return *controller;
}

// Sets the default log maker and file dialog. Both are replaceable function members, and their
// callers test them for emptiness first.
ZQUserFeekbackWindowController::ZQUserFeekbackWindowController()
{
    logFileMaker = [] { return ZQDiagnosticLog::makeDiagnosticLogFile(); };
    openPanel = [](QWidget* window) {
        QStringList patterns;
        for (const QString& suffix : fileFormats())
            patterns << QStringLiteral("*.") + suffix;
        // The joined patterns form one filter such as "(*.jpg *.jpeg *.png)". A cancelled dialog
        // returns an empty list, which adds nothing.
        return QFileDialog::getOpenFileNames(window, appLocalizedString(QStringLiteral("Add Files")), QString(),
                                             QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    };
}

std::optional<QUrl> ZQUserFeekbackWindowController::feedbackURL()
{
    const std::optional<QString> base = ZQServerConfig::memberBaseURL();
    if (!base)
        return std::nullopt;
    // Plain concatenation: no slash is inserted, so the base URL and kFeedbackPath must fit
    // together as they are.
    const QUrl url(*base + kFeedbackPath);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

// Entries must be lower case and without a dot, because they are compared with the result of
// lowerSuffix and prefixed with "*." for the file dialog.
const QStringList& ZQUserFeekbackWindowController::fileFormats()
{
    static const QStringList formats{"jpg", "jpeg", "png", "gif", "bmp", "tiff", "tif", "psd", "svg",
                                     "pdf", "mp4", "mov", "avi", "mkv", "wmv", "flv", "mpg", "3gp",
                                     "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "rtf", "nfo"};
    return formats;
}

// A hand-written text for the help pop-up, not derived from fileFormats(). A format added to or
// removed from that list has to be changed here too.
QString ZQUserFeekbackWindowController::fileFormatsString()
{
    return QStringLiteral("jpg, jpeg, png, gif, bmp, tiff, tif, psd, svg, pdf, mp4, mov, avi, mkv, wmv, flv, mpg, "
                          "3gp, doc, docx, xls,xlsx, ppt, pptx, txt, rtf, nfo");
}

// Steps of 1024 with one decimal, starting at K: 512 bytes give 0.5 K, 1536 give 1.5 K, and
// 5242880 are 5120 K and so give 5.0 M. The decimal separator follows the default locale.
QString ZQUserFeekbackWindowController::fileSizeString(double bytes)
{
    const double kilobytes = bytes / 1024;
    double number = kilobytes;
    QString unit = QStringLiteral("K");
    if (kilobytes >= 1024 * 1024) {
        number = kilobytes / (1024 * 1024);
        unit = QStringLiteral("G");
    } else if (kilobytes >= 1024) {
        number = kilobytes / 1024;
        unit = QStringLiteral("M");
    }
    return QLocale().toString(number, 'f', 1) + QLatin1Char(' ') + unit;
}

bool ZQUserFeekbackWindowController::isValidEmail(const QString& email)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return email.size() <= ZQUserFbEmailItemView::kMaxLength && pattern.match(email).hasMatch();
}

// Joins the type key, the app version and the system details into one line. Before the window is
// loaded there is no type view, and the type part stays empty.
QString ZQUserFeekbackWindowController::feedbackTitle() const
{
    const QString type = typeItemView_ ? typeItemView_->typeKey() : QString();
    // Only the leading numeric part is parsed and missing parts count as 0: "14.5" becomes
    // "14.5.0", and a text that starts with no number becomes "0.0.0".
    const QVersionNumber os = QVersionNumber::fromString(QSysInfo::productVersion());
    const QString osVersion = QStringLiteral("%1.%2.%3")
                                  .arg(QString::number(os.majorVersion() < 0 ? 0 : os.majorVersion()),
                                       QString::number(os.minorVersion() < 0 ? 0 : os.minorVersion()),
                                       QString::number(os.microVersion() < 0 ? 0 : os.microVersion()));
    return type + QStringLiteral(";OrloPDF - ") + ZQTools::getAppVersion() + QLatin1Char(';')
           + ZQTools::getRawSystemInfo() + QStringLiteral(" - ") + osVersion;
}

// Builds the widgets only; callbacks, texts and colours follow in windowDidLoad and showWindow.
// The views are children of the content view, so they are destroyed with it and the member
// pointers do not own them.
QWidget* ZQUserFeekbackWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // updateViewColor selects the window by this object name in its style sheet, so the two must
    // change together.
    window->setObjectName(QStringLiteral("ZQUserFeekbackWindow"));
    // Without this attribute a QWidget subclass may not paint the background given by a style
    // sheet.
    window->setAttribute(Qt::WA_StyledBackground);
    QWidget* content = window->contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    emailItemView_ = new ZQUserFbEmailItemView(content);
    typeItemView_ = new ZQUserFbTypeItemView(content);
    despItemView_ = new ZQUserFbDespItemView(content);
    listHeaderItemView_ = new ZQUserFbListHeaderItemView(content);
    listItemView_ = new ZQUserListItemView(content);
    listItemView_->setMinimumHeight(120);
    column->addWidget(emailItemView_);
    column->addWidget(typeItemView_);
    // Spare height is shared 2 to 1 between the description and the attachment list; the other
    // items keep their own height.
    column->addWidget(despItemView_, 2);
    column->addWidget(listHeaderItemView_);
    column->addWidget(listItemView_, 1);
    auto* buttons = new QHBoxLayout;
    m_cancelButton = new QPushButton(appLocalizedString(QStringLiteral("Cancel")), content);
    m_comfirmButton = new QPushButton(appLocalizedString(QStringLiteral("Submit")), content);
    m_comfirmButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_comfirmButton);
    column->addLayout(buttons);
    window->resize(560, 640);
    return window;
}

void ZQUserFeekbackWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Feedback for OrloPDF")));
    QWidget::setTabOrder(emailItemView_->textfiled, despItemView_->textView);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQUserFeekbackWindowController::cancelButtonAction);
    connect(m_comfirmButton, &QPushButton::clicked, this, &ZQUserFeekbackWindowController::comfirmButtonAction);
    listItemView_->hideTip();
    // The callbacks are stored in views, so they hold a guarded pointer and do nothing once the
    // controller is gone.
    QPointer<ZQUserFeekbackWindowController> self = this;
    listHeaderItemView_->helpHoverCallback = [self](ZQCoverAction action) {
        if (!self)
            return;
        if (action == ZQCoverAction::enter)
            self->showHelpPopover();
        else if (action == ZQCoverAction::exit)
            self->closeHelpPopover();
    };
    // Only Add is handled here; check and help clicks are ignored, as the check box is read at
    // submission and the help opens on hover.
    listHeaderItemView_->itemClick = [self](int value) {
        if (self && value == ZQUserFbListHeaderItemView::add && self->openPanel)
            self->addChosenFiles(self->openPanel(self->window()));
    };
    listItemView_->itemClick = [self](int row) {
        // The row can index filePaths_ directly because updateFileList leaves exactly the listed
        // paths in it. The range test covers a click that arrives with an outdated row.
        if (self && row >= 0 && row < self->filePaths_.size()) {
            self->filePaths_.removeAt(row);
            self->updateFileList();
        }
    };
    // Asks only whether there is room for at least one more file. A drop that brings too many is
    // accepted and then cut down by updateFileList.
    listItemView_->validateDropCallback = [self](const QMimeData*) {
        return self && self->filePaths_.size() < kMaxFiles;
    };
    listItemView_->acceptDropCallback = [self](const QMimeData* data) { return self && self->acceptDrop(data); };
    typeItemView_->davBoBox->setCurrentIndex(0);
    updateViewColor();
}

// Safe to call at any time: without a loaded window there is nothing to colour, and windowDidLoad
// calls it again once the views exist.
void ZQUserFeekbackWindowController::updateViewColor()
{
    if (!isWindowLoaded())
        return;
    const bool dark = ZQAppearance::isDarkMode();
    const QColor background = dark ? QColor(40, 40, 40) : QColor(Qt::white);
    const QColor fill = dark ? QColor(110, 109, 112) : QColor(Qt::white);
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    window()->setStyleSheet(QStringLiteral("QWidget#ZQUserFeekbackWindow { background: %1; } QLabel, QCheckBox { color: %2; }")
                                .arg(background.name(), text.name()));
    emailItemView_->setFill(fill);
    // The border colour is written as alpha, red, green, blue: 14 hexadecimal is an alpha of 20
    // out of 255 on black, a faint line.
    despItemView_->box->setStyleSheet(QStringLiteral("QFrame#box { border: 0.5px solid #14000000; border-radius: 5px; background: %1; }"
                                                     " QPlainTextEdit { color: %2; }")
                                          .arg(fill.name(), text.name()));
    emailItemView_->textfiled->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(text.name()));
    // An empty style sheet in light mode removes the dark one and gives the combo box its native
    // look back.
    typeItemView_->davBoBox->setStyleSheet(dark ? QStringLiteral("QComboBox { background: %1; color: white; }").arg(fill.name())
                                                : QString());
    listItemView_->setTipColor(dark ? QColor(231, 56, 91) : QColor(0xFE, 0xE4, 0xEC));
}

// Waits before repainting, and the dark mode state is read when the timer fires, not when the
// change is announced.
void ZQUserFeekbackWindowController::updateUIThemeColor()
{
    QPointer<ZQUserFeekbackWindowController> self = this;
    QTimer::singleShot(kThemeDelayMs, this, [self] {
        if (self)
            self->updateViewColor();
    });
}

// Prefills the form on each showing. The e-mail is overwritten with the member's address, or
// emptied when nobody is logged in; a description typed earlier is left alone. typeString must be
// set before the call.
void ZQUserFeekbackWindowController::showWindow()
{
    // The first call to window() loads the form, so the item views used below exist from here on.
    QWidget* shown = window();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        shown->move(screen->availableGeometry().center() - shown->rect().center());
    const ZQMemberInfo& member = ZQMemberInfo::shared();
    const std::optional<QString> email = member.isLogin && member.model ? member.model->email : std::nullopt;
    emailItemView_->textfiled->setText(email.value_or(QString()));
    typeItemView_->setTypeText(typeString);
    shown->show();
    shown->raise();
    shown->activateWindow();
}

// Refreshes the list even when the path is refused, which also takes down a tip still showing.
void ZQUserFeekbackWindowController::addFilePath(const QString& path)
{
    if (passesAddTests(path))
        filePaths_.append(path);
    updateFileList();
}

// Skips passesAddTests; the size and count limits are still applied by updateFileList.
void ZQUserFeekbackWindowController::addChosenFiles(const QStringList& paths)
{
    // The open panel's own choice: what it lets through is listed as chosen.
    filePaths_.append(paths);
    updateFileList();
}

// Answers true as soon as the data hold URLs, even if each of them is then refused. Remote URLs
// are passed over, so a mixed drop still adds its local files.
bool ZQUserFeekbackWindowController::acceptDrop(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return false;
    for (const QUrl& url : data->urls()) {
        if (!url.isValid() || !url.isLocalFile())
            continue;
        // Dropped files pass the tests of addFilePath, so one file is never listed twice.
        const QString path = url.toLocalFile();
        if (passesAddTests(path))
            filePaths_.append(path);
    }
    updateFileList();
    return true;
}

// Empties the attachments only; the description and the log path are handled by finishSubmission.
void ZQUserFeekbackWindowController::clear()
{
    filePaths_.clear();
    updateFileList();
}

// Brings filePaths_ and the visible rows into agreement: reads sizes afresh, drops what exceeds
// the limits, shows at most one tip and switches the Add button. It must run after each change of
// filePaths_.
void ZQUserFeekbackWindowController::updateFileList()
{
    // Called for its effect alone: it builds the window, without which listItemView_ would not
    // exist yet.
    if (!isWindowLoaded())
        window();
    listItemView_->hideTip();
    QList<ZQUserFbListModel> rows;
    // Survivors are collected separately because the loop walks filePaths_ by index; removing
    // entries on the way would shift the positions still to come.
    QStringList kept;
    bool tooLarge = false;
    bool tooMany = false;
    for (qsizetype position = 0; position < filePaths_.size(); ++position) {
        const QString& path = filePaths_.at(position);
        ZQUserFbListModel model;
        model.filePath = path;
        model.fileName = QFileInfo(path).fileName();
        const QFileInfo info(path);
        model.fileSize = info.exists() ? double(info.size()) : 0;
        // An oversized file is skipped and the loop goes on, so the files after it still get their
        // turn.
        if (model.fileSize >= kMaxFileBytes) {
            tooLarge = true;
            continue;
        }
        // Position is zero-based: with a limit of 10, positions 0 to 9 may stay and position 10
        // ends the loop, dropping the rest unread.
        if (position >= kMaxFiles) {
            tooMany = true;
            break;
        }
        model.fileSizeString = fileSizeString(model.fileSize);
        rows.append(model);
        kept.append(path);
    }
    filePaths_ = kept;
    // When both limits were hit, the tip about the number of files wins.
    if (tooMany)
        listItemView_->showTip(appLocalizedString(QStringLiteral("Add failed: upload up to 10 files")));
    else if (tooLarge)
        listItemView_->showTip(appLocalizedString(QStringLiteral("Add failed: attachment size cannot exceed 20M")));
    listHeaderItemView_->addButton->setEnabled(rows.size() < kMaxFiles);
    listItemView_->datas = rows;
    listItemView_->reloadList();
}

void ZQUserFeekbackWindowController::showHelpPopover()
{
    // Repeated enter events while the pop-up is open must not stack a second one.
    if (popover_)
        return;
    auto* popover = new ZQUserFbHelpPopController(fileFormatsString(), ZQAppearance::isDarkMode(), window());
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // The size has to be settled before the move, which uses the pop-up's height.
    popover->adjustSize();
    QWidget* anchor = listHeaderItemView_->helpButton;
    // Places it 4 pixels right of the button and centred on it: for a button 16 high and a pop-up
    // 80 high the offset is -32, so it starts 32 pixels above the button's top.
    popover->move(anchor->mapToGlobal(QPoint(anchor->width() + 4, (anchor->height() - popover->height()) / 2)));
    popover->show();
    popover_ = popover;
}

void ZQUserFeekbackWindowController::closeHelpPopover()
{
    // Closing also deletes the widget, because of WA_DeleteOnClose, so the pointer is cleared
    // right after and must not be used again.
    if (popover_)
        popover_->close();
    popover_ = nullptr;
}

// Only hides the window: the typed description is still there on the next showing, while
// showFeedbackWindow clears the attachments.
void ZQUserFeekbackWindowController::cancelButtonAction()
{
    window()->hide();
}

// Checks in order connection, e-mail and description, and stops at the first failure with its
// message. Only when these pass does the form enter the loading state and the upload begin.
void ZQUserFeekbackWindowController::comfirmButtonAction()
{
    QWidget* content = static_cast<ZQBaseWindow*>(window())->contentView();
    const bool withLog = listHeaderItemView_->checkButton->isChecked();
    if (withLog) {
        if (const std::optional<QString> made = logFileMaker ? logFileMaker() : std::nullopt)
            logPath_ = made;
    } else {
        logPath_.reset();
    }
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
    // Only a definite "not reachable" stops here. An empty optional, meaning the state is unknown,
    // differs from false and lets the submission go on.
    if (NetworkChecker::reachability() == std::optional<bool>(false)) {
        CustomAlertView::showToast(
            appLocalizedString(QStringLiteral("Please make sure your internet connection is available.")), content);
        return;
    }
    const QString email = emailItemView_->textfiled->text();
    if (email.isEmpty()) {
        emailItemView_->showError(appLocalizedString(QStringLiteral("Please enter your email")));
        return;
    }
    if (!isValidEmail(email)) {
        emailItemView_->showError(appLocalizedString(QStringLiteral("Please enter valid email")));
        return;
    }
    if (despItemView_->textView->toPlainText().isEmpty()) {
        despItemView_->showError();
        return;
    }
    ZQViewExtensions::beginLoading(content);
    // Blocks a second submission while this one runs; finishSubmission enables the button again.
    m_comfirmButton->setEnabled(false);
    m_sending = true;
    // The log is added to a copy, so it never appears as a row, cannot be deleted there and does
    // not count towards kMaxFiles.
    QStringList files = filePaths_;
    if (withLog && logPath_ && !logPath_->isEmpty())
        files.append(*logPath_);
    uploadFeedback(files);
}

// Collects the field texts here, before leaving the main thread, since widgets may only be used on
// it. The background work gets copies and reaches the form again only through finishSubmission.
void ZQUserFeekbackWindowController::uploadFeedback(const QStringList& files)
{
    QList<std::pair<QString, QByteArray>> fields{
        {QStringLiteral("email"), emailItemView_->textfiled->text().toUtf8()},
        {QStringLiteral("title"), feedbackTitle().toUtf8()},
        {QStringLiteral("content"), despItemView_->textView->toPlainText().toUtf8()},
        {QStringLiteral("unique_sn"), platformUUIDString().toUtf8()},
    };
    const std::optional<QUrl> address = feedbackURL();
    QPointer<ZQUserFeekbackWindowController> self = this;
    if (!address) {
        // Without an address the failure is reported from the event loop, so finishSubmission
        // never runs inside this call, whichever way is taken.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->finishSubmission(judgeReply(std::nullopt));
        });
        return;
    }
    const QUrl url = *address;
    // The files are read away from the window; a file that cannot be read is left out.
    orlo::GlobalQueue::async([self, files, fields, url] {
        // Shared ownership keeps the bytes alive for addFiles, which may be used after this block
        // has returned.
        auto read = std::make_shared<QList<ReadFile>>();
        for (const QString& path : files) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                read->append({QFileInfo(path).fileName(), file.readAll()});
        }
        auto addFiles = [read](QHttpMultiPart& form) {
            for (const ReadFile& entry : std::as_const(*read)) {
                QHttpPart part;
                QString name = entry.name;
                // A double quote would end the quoted filename early and break the header, so a
                // name like a"b.txt is sent as a_b.txt.
                name.replace(QLatin1Char('"'), QLatin1Char('_'));
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"files[]\"; filename=\"%1\"").arg(name));
                part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
                part.setBody(entry.bytes);
                form.append(part);
            }
        };
        ZQAIRequestServer::shared().postForm(
            url, fields, addFiles, {},
            [self](const std::optional<QJsonValue>& reply, const std::optional<QString>& error) {
                if (error)
                    qInfo().noquote() << "Feedback:" << *error;
                ResultWrapper result = judgeReply(reply);
                // Nothing came back: the user hears why, and the form keeps what was typed.
                if (!reply && error && !error->isEmpty())
                    result.content = appLocalizedString(QStringLiteral("Your feedback could not be sent:")) +
                                     QLatin1Char(' ') + *error;
                // Back to the main queue, as finishSubmission touches widgets. The guarded pointer
                // is tested there, just before its use.
                orlo::MainQueue::async([self, result] {
                    if (self)
                        self->finishSubmission(result);
                });
            });
    });
}

// Turns the reply into success or failure: only code 200 succeeds. A missing reply, or one that is
// not an object, becomes a failure with the unknown-error text.
ResultWrapper ZQUserFeekbackWindowController::judgeReply(const std::optional<QJsonValue>& reply)
{
    if (!reply)
        return ResultWrapper::initWithSuccess(false, ZQAIRequestServerManager::kUnknownError);
    const QJsonObject object = reply->toObject();
    const QJsonValue codeValue = object.value(QLatin1String("code"));
    // Accepts whole numbers only. For 200.5 toInt() gives 0, which differs from the value, so the
    // fallback 6005 is used; the string "200" ends there too. The fallback matches neither 200 nor
    // 501 and thus counts as an ordinary failure.
    const int code = codeValue.isDouble() && codeValue.toDouble() == double(codeValue.toInt()) ? codeValue.toInt() : 6005;
    const QJsonValue messageValue = object.value(QLatin1String("message"));
    const QString message = messageValue.isString() ? messageValue.toString() : ZQAIRequestServerManager::kUnknownError;
    if (code == 200) {
        ResultWrapper result = ResultWrapper::initWithSuccessResultData(true, object);
        return result;
    }
    ResultWrapper result = ResultWrapper::initWithSuccessResultData(false, object);
    // For code 501 the content is the number as text, whatever message came with it; other codes
    // pass the server's message on.
    result.content = code == 501 ? QStringLiteral("501") : message;
    return result;
}

// Ends the loading state whatever the outcome. A failure only shows its text and leaves the form
// filled for another try; a success empties and hides the form after a delay.
void ZQUserFeekbackWindowController::finishSubmission(const ResultWrapper& result)
{
    QWidget* content = static_cast<ZQBaseWindow*>(window())->contentView();
    ZQViewExtensions::endLoading(content);
    m_comfirmButton->setEnabled(true);
    m_sending = false;
    if (!result.success) {
        CustomAlertView::showToast(result.content, content);
    } else {
        CustomAlertView::showToast(appLocalizedString(QStringLiteral("Thank you for your feedback! Customer service will "
                                                                     "feedback to your email within 1 working day")),
                                   content);
        QPointer<ZQUserFeekbackWindowController> self = this;
        // The toast sits on the window's content, so hiding at once would take it away unread.
        QTimer::singleShot(kResetDelayMs, this, [self] {
            if (!self)
                return;
            self->despItemView_->textView->clear();
            self->clear();
            // Deletes only the generated log; the user's own attachments are merely unlisted.
            // After a failed submission this step is not reached.
            if (self->logPath_ && !self->logPath_->isEmpty() && QFileInfo::exists(*self->logPath_))
                QFile::remove(*self->logPath_);
            self->logPath_.reset();
            self->window()->hide();
        });
    }
    // Called right after the outcome is shown, so on success the listener runs before the delayed
    // reset.
    if (submissionEnded)
        submissionEnded(result);
}

// The order matters: showWindow reads typeString, and clear drops attachments from an earlier
// showing before new ones are added. A single filePath takes precedence, and filePaths is then
// ignored.
void ZQUserFeekbackHanddler::showFeedbackWindow(const QString& type, const std::optional<QString>& filePath,
                                                const std::optional<QStringList>& filePaths)
{
    ZQUserFeekbackWindowController& controller = ZQUserFeekbackWindowController::shared();
    controller.typeString = type;
    controller.showWindow();
    controller.clear();
    if (filePath) {
        controller.addFilePath(*filePath);
    } else if (filePaths) {
        for (const QString& path : *filePaths)
            controller.addFilePath(path);
    }
}
