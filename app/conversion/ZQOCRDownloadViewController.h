#pragma once

// The component download sheet: one row per component still to install, downloads through the
// shared download manager, marks a failed row, retries the failed ones, and tells its opener
// when every component is installed.

#include "conversion/ZQResourceDownloadManager.h"

#include "widgets/base/ZQNBaseViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

class ZQOCRDownloadView;

class ZQOCRDownloadViewController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit ZQOCRDownloadViewController(QObject* parent = nullptr);
    ~ZQOCRDownloadViewController() override;

    QPointer<ZQOCRDownloadView> progressView;
    // Set by the opener: ends the sheet; runs when every component is installed.
    std::function<void(ZQOCRDownloadViewController*)> closeAction;
    std::function<void(ZQOCRDownloadViewController*)> completionAction;
    // The components still to install, in row order.
    QList<ZQResourceDownloadType> types;

    void viewDidLoad() override;
    void bindViewActions();
    void reloadRows();
    void startDownload(const QList<ZQResourceDownloadType>& newTypes);

    // The row name of a component; empty for none.
    static QString rowName(ZQResourceDownloadType type);
    // What a failed row says of a transfer that did not go through (no network, a server that
    // cannot be found or reached, no answer in time); empty when the transfer went through.
    static QString cause(QNetworkReply::NetworkError transferError);

protected:
    QWidget* loadView() override;

private:
    void download();
    // Counts the reports of one round; a round that was cancelled or replaced no longer counts.
    int m_round = 0;
};
