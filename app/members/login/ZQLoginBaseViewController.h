#pragma once

#include "account/ZQMemberInfo.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QPointer>
#include <QString>

#include <functional>

class ZQLoginLeftView;
class ZQOtherLoginView;

// The base of the login window's pages: it owns their left panel and their provider buttons,
// gives both their fixed fonts, colours and pictures, sets their texts on each language change,
// and hands a provider press to the window through thirdLoginBlock. A page places the two blocks
// in its own boxes in its setupUI().
class ZQLoginBaseViewController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit ZQLoginBaseViewController(QObject* parent = nullptr);
    ~ZQLoginBaseViewController() override;

    std::function<void(thirdLoginType)> thirdLoginBlock;
    // Made on first use.
    ZQLoginLeftView* leftView();
    ZQOtherLoginView* otherLoginView();

    virtual void setupUI();
    virtual void gooleLoginAction();
    virtual void appleLoginAction();
    virtual void microLoginAction();

    // The format with the highlight in its placeholder ("%@"), as rich text in the panel's blue;
    // the first occurrence of the highlight in bold.
    static QString makeAgreementText(const QString& format, const QString& highlight);

protected:
    void viewDidLoad() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

private:
    QPointer<ZQLoginLeftView> m_leftView;
    QPointer<ZQOtherLoginView> m_otherLoginView;
};
