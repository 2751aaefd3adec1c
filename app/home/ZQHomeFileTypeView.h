#pragma once

#include <QWidget>

#include <functional>

class ComponentNavBarItem;

// The switch between "Recent Files" and "Agreement" (the signing requests) on the home tab. It
// shows the owner's choice after reloadData and reports clicks; the owner decides.
class ZQHomeFileTypeView : public QWidget {
    Q_OBJECT
public:
    explicit ZQHomeFileTypeView(QWidget* parent = nullptr);

    ComponentNavBarItem* recentFilesItem = nullptr;
    ComponentNavBarItem* agreementItem = nullptr;
    std::function<void(int)> editHandle;
    bool showRecentFiles = true;

    void reloadData();
    void itemClick(ComponentNavBarItem* sender);
};

// The empty view below a section of the home screen's lists; it leaves room and shows nothing
// of its own (the chooser draws its divider in it).
class ZQHomeFilesEmptyHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit ZQHomeFilesEmptyHeaderView(QWidget* parent = nullptr);
    QWidget* footerDivider = nullptr;
    // Puts a fresh divider 16 points down across the view.
    void resetFooterDivider();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
