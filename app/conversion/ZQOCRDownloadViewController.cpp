/*
 * Runs the download sheet: startDownload stores the wanted components, sets up the rows and checks
 * the network, then download starts one transfer per component and passes the reports to the row
 * of the same index. Starting and closing both raise m_round, and a network answer, a failure or
 * the end of a round that carries an older number no longer changes the sheet. The list in types
 * gives the row order during a round and is cut down at its end to what was not installed, which
 * is what Re-Download then starts with. Callbacks hold a QPointer because they can outlive the
 * controller.
 */
#include "conversion/ZQOCRDownloadViewController.h"

#include "account/NetworkChecker.h"
#include "account/ZQRequestServer.h"
#include "conversion/ZQOCRDownloadView.h"
#include "shell/AppLocalizedString.h"

#include <QLabel>

#include <memory>

ZQOCRDownloadViewController::ZQOCRDownloadViewController(QObject* parent) : ZQNBaseViewController(parent) {}

ZQOCRDownloadViewController::~ZQOCRDownloadViewController() = default;

QWidget* ZQOCRDownloadViewController::loadView()
{
    progressView = BaseXibView::create<ZQOCRDownloadView>();
    return progressView;
}

void ZQOCRDownloadViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    bindViewActions();
    reloadRows();
}

QString ZQOCRDownloadViewController::rowName(ZQResourceDownloadType type)
{
    switch (type) {
    case ZQResourceDownloadType::layout:
        return appLocalizedString(QStringLiteral("Conversion Component"));
    case ZQResourceDownloadType::ocr:
        return appLocalizedString(QStringLiteral("OCR Component"));
    case ZQResourceDownloadType::none:
        break;
    }
    return {};
}

void ZQOCRDownloadViewController::bindViewActions()
{
    const QPointer<ZQOCRDownloadViewController> self(this);
    auto close = [self](ZQOCRDownloadView*) {
        if (!self)
            return;
        // Raised before the cancel, so that failures the cancel brings about belong to an old
        // round and mark no row.
        ++self->m_round;
        ZQResourceDownloadManager::shared().cancelAllDownloads();
        // Comes last: the opener may delete the controller in it, and nothing here uses self
        // afterwards.
        if (self->closeAction)
            self->closeAction(self);
    };
    progressView->closeAction = close;
    progressView->cancelAction = close;
    progressView->reDownLoadAction = [self](ZQOCRDownloadView*) {
        if (!self)
            return;
        ZQResourceDownloadManager::shared().cancelAllDownloads();
        // After a finished round types holds just the components that failed. If only the second
        // of two failed, it comes back alone as the first row.
        self->startDownload(self->types);
    };
}

void ZQOCRDownloadViewController::reloadRows()
{
    ZQOCRDownloadView* shown = progressView;
    if (!shown)
        return;
    // Clears the failure looks of the last round before the rows are assigned again, since a
    // component can change rows.
    shown->recoverStatus();
    auto name = [](QLabel* label, ZQResourceDownloadType type) {
        if (type != ZQResourceDownloadType::none)
            label->setText(rowName(type));
    };
    if (types.size() == 2) {
        shown->bottomViewTopConst = 84;
        shown->progressItemView2->show();
        name(shown->progressNameLabel, types[0]);
        name(shown->progressNameLabel2, types[1]);
    } else if (types.size() == 1) {
        shown->bottomViewTopConst = 0;
        shown->progressItemView2->hide();
        name(shown->progressNameLabel, types[0]);
    }
    // Needed again although recoverStatus has laid out: that ran before the offset and the second
    // row's visibility were set here.
    shown->layoutParts();
}

void ZQOCRDownloadViewController::startDownload(const QList<ZQResourceDownloadType>& newTypes)
{
    types = newTypes;
    // Must come before reloadRows, which does nothing while progressView is null.
    view();
    reloadRows();
    const int round = ++m_round;
    const QPointer<ZQOCRDownloadViewController> self(this);
    NetworkChecker::isNetworkAvailable([self, round](bool available) {
        // Drops an answer that comes after the sheet was closed or a newer start took over.
        if (!self || self->m_round != round)
            return;
        if (!available) {
            self->showToast(QStringLiteral("Please make sure your internet connection is available."));
            return;
        }
        self->download();
    });
}

// An empty result makes the row show its general failure text instead of a cause.
QString ZQOCRDownloadViewController::cause(QNetworkReply::NetworkError transferError)
{
    if (transferError == QNetworkReply::NoError)
        return {};
    ZQRequestError error;
    error.networkError = transferError;
    return error.connectionProblem();
}

void ZQOCRDownloadViewController::download()
{
    struct Round {
        int pending = 0;
        QList<ZQResourceDownloadType> finished;
    };
    auto state = std::make_shared<Round>();
    const int round = m_round;
    const QPointer<ZQOCRDownloadViewController> self(this);
    // Every report of the round is in: the opener hears of a whole install; what failed stays.
    auto leave = [self, state, round] {
        if (--state->pending > 0 || !self || self->m_round != round)
            return;
        if (state->finished.size() == self->types.size() && self->completionAction)
            self->completionAction(self);
        // The completion may have deleted the controller.
        if (!self)
            return;
        for (const ZQResourceDownloadType type : state->finished)
            self->types.removeOne(type);
    };
    const QList<ZQResourceDownloadType> wanted = types;
    // The extra one is given back by the leave after the loop, so reports that arrive while
    // transfers are still being started cannot end the round early. Two components start at 3;
    // with none, that last leave ends the round at once and completion runs.
    state->pending = int(wanted.size()) + 1;
    for (int index = 0; index < wanted.size(); ++index) {
        const ZQResourceDownloadType type = wanted[index];
        ZQResourceDownloadManager::shared().download(
            type,
            [self, index](double fraction, double total) {
                if (self && self->progressView)
                    self->progressView->updateProgressWithIndex(index, float(fraction), float(total));
            },
            [self, state, leave, index, type, round](bool success, ZQResourceDownloadState,
                                                     QNetworkReply::NetworkError transferError) {
                // Recorded without a look at the round, because the state belongs to this round
                // alone; leave decides whether it still counts.
                if (success)
                    state->finished << type;
                else if (self && self->m_round == round && self->progressView)
                    self->progressView->failureWithIndex(index, cause(transferError));
                leave();
            });
    }
    leave();
}
