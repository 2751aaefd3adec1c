#pragma once

#include "platform/NotificationCenter.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QTextEdit;

// A small framed box with an information mark and a read-only tip, for the digital-ID screens.
// The owner writes the tip into textView(); the box keeps its look, its layout and its theme.
// A long tip scrolls inside the box without a visible scroller. Main thread.
class ZQNSignatureTipCommonView : public QWidget {
    Q_OBJECT
public:
    explicit ZQNSignatureTipCommonView(QWidget* parent = nullptr);

    QLabel* iconImageView() const { return m_iconImageView; }
    QScrollArea* scrollView() const { return m_scrollView; }
    // Selectable, not editable.
    QTextEdit* textView() const { return m_textView; }

    // Re-applies the theme's fill, border and text colours; run on every appearance change.
    void updateUI();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpViews();

    QLabel* m_iconImageView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QTextEdit* m_textView = nullptr;
    double m_radius = 0;
    QColor m_fill;
    QColor m_border;
    orlo::ObserverToken m_appearanceToken;
};
