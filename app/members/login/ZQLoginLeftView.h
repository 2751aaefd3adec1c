#pragma once

#include <QLabel>
#include <QWidget>

// The decorated column on the left of the login window's pages: a background picture with an
// illustration, a title, up to two description lines and the block that presents the web
// console for teams. The views only build and place their parts; the login page base gives the
// fonts, colours and the console texts, each page its pictures, title and lines.

// One console feature: a 20 x 20 icon and a name of at most two lines.
class ZQLoginLeftAdminConsoleItemView : public QWidget {
    Q_OBJECT
public:
    explicit ZQLoginLeftAdminConsoleItemView(QWidget* parent = nullptr);
    QLabel* iconIv = nullptr;
    QLabel* titleLabel = nullptr;
    void setTitle(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTitle();
    QString m_title;
};

// One description line with an optional 4 x 4 bullet.
class ZQLoginLeftDespItemView : public QWidget {
    Q_OBJECT
public:
    explicit ZQLoginLeftDespItemView(QWidget* parent = nullptr);
    QWidget* pointV = nullptr;
    QLabel* titleLabel = nullptr;
    bool showPoint() const { return m_showPoint; }
    void setShowPoint(bool show);
    void updatePointLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_showPoint = false;
    bool m_placed = false;  // no place for the parts until the page sets showPoint
};

// The console block: a title tab of three pictures under its title, four features in two rows.
class ZQLoginLeftAdminConsoleView : public QWidget {
    Q_OBJECT
public:
    explicit ZQLoginLeftAdminConsoleView(QWidget* parent = nullptr);
    QLabel* backGroundIv = nullptr;
    QLabel* topLeftIv = nullptr;
    QLabel* topCenterIv = nullptr;
    QLabel* topRightIv = nullptr;
    QLabel* titleLabel = nullptr;
    ZQLoginLeftAdminConsoleItemView* itemView1 = nullptr;
    ZQLoginLeftAdminConsoleItemView* itemView2 = nullptr;
    ZQLoginLeftAdminConsoleItemView* itemView3 = nullptr;
    ZQLoginLeftAdminConsoleItemView* itemView4 = nullptr;
    // Fits the tab to a title of that width; the right end overlaps the middle by 1.2 % of it.
    void updateTitleWidth(qreal width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutParts();
    qreal m_titleWidth = -1;  // the title's own width until the first call
};

class ZQLoginLeftView : public QWidget {
    Q_OBJECT
public:
    explicit ZQLoginLeftView(QWidget* parent = nullptr);
    QLabel* backGroundIv = nullptr;
    QLabel* iconIv = nullptr;
    QLabel* titleLabel = nullptr;
    ZQLoginLeftDespItemView* despItemView = nullptr;
    ZQLoginLeftDespItemView* despItemView2 = nullptr;
    ZQLoginLeftAdminConsoleView* adminConsoleView = nullptr;
    void layoutParts();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The picture of the app's image resources by name; an empty picture when there is none.
QPixmap zqLoginImage(const QString& name);
