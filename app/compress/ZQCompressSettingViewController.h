#pragma once

#include "compress/ZQCompressSettingModel.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class ZQCompressSettingTableView;

// The "Advanced Optimization" sheet: edits the custom compression settings in place. Save stores
// them as the user's custom settings and hands back to the presenter; Cancel only hands back.
// Two warnings (fonts unembedded, few discard options) show as toasts, each once per run.
class ZQCompressSettingViewController : public QDialog {
    Q_OBJECT
public:
    // The few-options warning shows while fewer than this many discard options are chosen.
    static constexpr int kFewOptionsLimit = 7;
    static constexpr int kToastMs = 3000;

    explicit ZQCompressSettingViewController(QWidget* parent = nullptr);

    std::function<void(ZQCompressSettingViewController*)> cancelAction;
    std::function<void(ZQCompressSettingViewController*)> doneAction;

    const std::shared_ptr<ZQCompressSettingModel>& model() const { return m_model; }
    // The model the sheet and its rows edit (the presenter's own object).
    void setModel(const std::shared_ptr<ZQCompressSettingModel>& model);
    ZQCompressSettingTableView* settingView() const { return m_settingView; }

    void checkSettingWarnings();
    void doneButtonAction();
    void cancelButtonAction();
    void updateUILanguage();

    QList<QLabel*> toastViews() const { return m_toastViews; }
    QPushButton* doneButton() const { return m_doneButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void showWarningToast(const QString& key);
    void hideWarningToast(QLabel* toast);
    void relayoutWarningToasts();

    std::shared_ptr<ZQCompressSettingModel> m_model;
    QLabel* m_titleLabel = nullptr;
    ZQCompressSettingTableView* m_settingView = nullptr;
    QPushButton* m_doneButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QList<QLabel*> m_toastViews;
};
