#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QPointer>

#include <functional>

class AutoSaveFileItem;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The recovery sheet: the copies an earlier run left in the autosave folder, each with its
// autosave time and a tick, and the choice between dropping them all (Cancel) and keeping the
// ticked ones (Save as). It reads the copies and the ticks from the autosave manager and changes
// only the ticks; the presenting tab ends the sheet from its handlers.
class AutoSavePopController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit AutoSavePopController(QObject* parent = nullptr);

    // Offers the copies an earlier run left as a sheet on `host` (owned by `owner`), unless
    // there are none or they are offered already; autosave waits until the sheet is answered.
    // Cancel drops them all, as the sheet says; Save as moves the ticked ones into a folder the
    // user chooses and keeps the others, and any that could not be moved, for the next start.
    static QPointer<AutoSavePopController> offerCopies(QWidget* host, QObject* owner);

    static inline const QString kWindowName = QStringLiteral("AutoSavePopController");
    using Handle = std::function<void(AutoSavePopController*)>;
    void setCancelHandle(Handle handle) { m_cancelHandle = std::move(handle); }
    void setConfirmHandle(Handle handle) { m_confirmHandle = std::move(handle); }

    void cancelAction();
    void saveAsAction();
    void headerCheckBtnAction();
    void refreshSaveBtnState();
    void updateViewColor();
    // Rebuilds the rows from the manager's copies.
    void reloadData();
    const QList<AutoSaveFileItem*>& items() const { return m_items; }

    QPointer<QLabel> titleLbl;
    QPointer<QWidget> tableBGView;
    QPointer<QWidget> headerView;
    QPointer<QLabel> headerNameLbl;
    QPointer<QLabel> headerDateLbl;
    QPointer<QWidget> headerLineView1, headerLineView2;
    QPointer<QCheckBox> headerCheckBtn;
    QPointer<QScrollArea> collectionView;
    QPointer<QPushButton> cancelBtn;
    QPointer<QPushButton> saveAsBtn;

protected:
    QWidget* loadWindow() override;
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

private:
    Handle m_cancelHandle;
    Handle m_confirmHandle;
    QPointer<QVBoxLayout> m_rows;
    QList<AutoSaveFileItem*> m_items;
    QColor m_lineColor;
};
