#pragma once

#include "menus/ComponentGroup.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QUrl>
#include <QWidget>

class ComponentButton;
class ZQHomeOpenView;

class ZQHomeOpenViewDelegate {
public:
    virtual ~ZQHomeOpenViewDelegate() = default;
    virtual void homeOpenViewDidChooseFileURL(ZQHomeOpenView*, const QUrl&) {}
};

// "Open PDF" and "Create PDF" on the home tab: the first asks for PDF files and hands each to the
// delegate, the second drops down the ways to make a new document, which the browser window runs.
class ZQHomeOpenView : public QWidget, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit ZQHomeOpenView(QWidget* parent = nullptr);
    ~ZQHomeOpenView() override;

    QWidget* contendView = nullptr;
    ComponentButton* openFileButton = nullptr;
    ComponentButton* createFileButton = nullptr;
    ComponentGroup* groupView = nullptr;
    ZQHomeOpenViewDelegate* delegate = nullptr;

    void setUpButtonProperty();
    void updateUILanguage();
    void updateUIThemeColor();
    void openFileAction();
    void createFileAction();
    void showGroupView();
    void removeGroupView();
    // The create list's entries, a divider at position 4.
    static QList<std::shared_ptr<ComponentMenuitemProperty>> createItems();
    // Runs the create choice at the position (what choosing it in the list does).
    void chooseCreateItem(int position);

    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

private:
    ZQAppearanceHooks m_hooks;
};
