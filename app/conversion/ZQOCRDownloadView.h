#pragma once

// The component download sheet's content: a title, one or two rows (name, received and total
// size, a progress bar, a failure text) and the close, Cancel and Re-Download buttons. It only
// shows and forwards the presses.

#include "widgets/base/BaseXibView.h"

#include <QPointer>

#include <functional>

class ComponentButton;
class ComponentProgressLine;
class QLabel;

class ZQOCRDownloadView : public BaseXibView {
    Q_OBJECT
public:
    explicit ZQOCRDownloadView(QWidget* parent = nullptr);
    ~ZQOCRDownloadView() override;

    QPointer<QLabel> titleLabel;
    QPointer<QLabel> progressTitleLabel;
    QPointer<QLabel> progressNameLabel;
    QPointer<QLabel> progressAlertLabel;
    // The distance Cancel keeps from the right edge: room for Re-Download while a row failed.
    int cancelWidthConstraint = 24;
    QPointer<ComponentProgressLine> progressView;
    QPointer<QWidget> progressItemView2;
    QPointer<QLabel> progressNameLabel2;
    QPointer<QLabel> progressTitleLabel2;
    QPointer<ComponentProgressLine> progressView2;
    QPointer<QLabel> progressAlertLabel2;
    QPointer<ComponentButton> closeButton;
    QPointer<ComponentButton> cancelButton;
    QPointer<ComponentButton> reDownLoadButton;
    // The button area's offset: 0 with one row, 84 with two, 112 once row 2 failed.
    int bottomViewTopConst = 0;
    // The space under each row's bar: 8, or 36 while the row shows its failure.
    int progressBottomConst = 8;
    int progressBottomConst2 = 8;

    std::function<void(ZQOCRDownloadView*)> closeAction;
    std::function<void(ZQOCRDownloadView*)> cancelAction;
    std::function<void(ZQOCRDownloadView*)> reDownLoadAction;

    void setup() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void loadNibContentView() override;

    // Row 0 is the first row; any other index the second. Any thread.
    void updateProgressWithIndex(int index, float value, float totalSize);
    void updateAlertDataWithIndex(int index, bool failure);
    // Shows the row's failure: the cause when one is known (as the user reads it), else that the
    // download failed.
    void failureWithIndex(int index, const QString& cause = QString());
    void recoverStatus();

    void closeButtonAction(ComponentButton* sender);
    void cancelButtonAction(ComponentButton* sender);
    void reDownLoadButtonAction(ComponentButton* sender);

    // Places the parts by the constants above; the height the content needs.
    int layoutParts();

    // The size text of a row: the received and the total size, as the user reads byte counts.
    static QString sizeText(int64_t received, int64_t total);

private:
    void setSubType(ComponentProgressLine* bar, int subType);
    void showFailureText(int index);
    // The height a row's failure text takes beyond its one line.
    int extraFailureHeight(QLabel* alert) const;

    QString m_causes[2];
};
