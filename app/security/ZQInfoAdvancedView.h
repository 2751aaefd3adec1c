#pragma once

#include <QLabel>
#include <QVariantMap>
#include <QWidget>

#include <optional>

// The Advanced section of the document information: producer, PDF version, location, file size,
// page size and page count. The location shows underlined under the pointer; a click on it
// shows the file in the file manager.
class ZQInfoAdvancedView : public QWidget {
    Q_OBJECT
public:
    explicit ZQInfoAdvancedView(QWidget* parent = nullptr);

    QLabel* titleLabel[6] = {};
    QLabel* titleValueLabel[6] = {};
    std::optional<QVariantMap> info;

    double viewHeight() const { return m_viewHeight; }
    QString filePathString() const { return m_filePathString; }
    // "2.00 KB": two decimals in the user's locale, then the unit.
    static QString fileSizeString(qint64 bytes);
    // Shows the file selected in the desktop's file manager; tests replace it.
    static void (*revealFile)(const QString& path);

    void setupLabels();
    void reloadData();
    double preferredHeight() const;
    void setLocationHovered(bool hovered);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool overLocation(const QPoint& point) const;
    double m_viewHeight = 0;
    QString m_filePathString;
};
