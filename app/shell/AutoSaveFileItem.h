#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

// One row of the recovery sheet: a copy's file name and autosave time, and its tick, which adds
// the copy to the manager's ticked copies or takes it out.
class AutoSaveFileItem : public QWidget {
    Q_OBJECT
public:
    explicit AutoSaveFileItem(QWidget* parent = nullptr);

    static constexpr int kRowHeight = 32;
    static constexpr int kDateWidth = 120;

    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path);
    void setLineColor(const QColor& color);
    // A one-point line of the list, as the rows and the header draw them.
    static QWidget* lineView(QWidget* parent, Qt::Orientation orientation);
    // Called after the tick changed the ticked copies.
    std::function<void()> stateHandle;

    void checkBtnAction();

    QPointer<QWidget> contendView;
    QPointer<QLabel> pathLbl;
    QPointer<QLabel> dateLbl;
    QPointer<QCheckBox> checkBtn;
    QPointer<QWidget> headerLineView1, headerLineView2, headerLineView3;

private:
    QString m_filePath;
};
