#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>

#include <functional>

class QColorDialog;
class QFontDialog;

// The application's one colour panel: a window that stays open beside the document and sends
// each colour picked to its current target. The target is whoever took the panel last; a
// target that is gone receives nothing. A page editing view that lets go of the panel leaves
// it closed, without a target.
class ZQSharedColorPanel {
public:
    using Action = std::function<void(const QColor&)>;
    static ZQSharedColorPanel& shared();

    // `willClose`, when given, runs once the panel is closed while that target still holds it.
    void setTarget(QObject* target, Action action, std::function<void()> willClose = {});
    QObject* target() const { return m_target; }
    QColor color() const;
    void setColor(const QColor& color);
    void setShowsAlpha(bool shows);
    bool showsAlpha() const;
    void orderFront();
    void close();
    bool isVisible() const;
    // Moves the panel's top-left corner there (global, y down), keeping its size.
    void setFrameOrigin(const QPoint& origin);
    // What a pick in the panel does: the target's action with the colour.
    void send(const QColor& color);

private:
    ZQSharedColorPanel() = default;
    QColorDialog* dialog();
    QPointer<QColorDialog> m_dialog;
    QPointer<QObject> m_target;
    Action m_action;
    std::function<void()> m_willClose;
    QColor m_color = Qt::black;
    bool m_showsAlpha = true;
};

// The application's one font panel, the same way: its target converts its own fonts with
// `convertFont`, which gives the panel's family and size.
class ZQSharedFontPanel {
public:
    using Action = std::function<void()>;
    static ZQSharedFontPanel& shared();

    void setTarget(QObject* target, Action action);
    QObject* target() const { return m_target; }
    QFont convertFont(const QFont& font) const;
    QFont selectedFont() const { return m_font; }
    void setSelectedFont(const QFont& font) { m_font = font; }
    void orderFront();
    bool isVisible() const;
    void send(const QFont& font);

private:
    ZQSharedFontPanel() = default;
    QFontDialog* dialog();
    QPointer<QFontDialog> m_dialog;
    QPointer<QObject> m_target;
    Action m_action;
    QFont m_font;
};
