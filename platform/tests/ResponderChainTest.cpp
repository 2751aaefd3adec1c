#include "platform/ResponderChain.h"

#include <QAction>
#include <QObject>

#include <gtest/gtest.h>

using namespace orlo;

namespace {

// Answers the actions it is given; `valid` decides whether they may run now.
class Link : public Responder {
public:
    Link(QStringList actions, bool valid) : m_actions(std::move(actions)), valid(valid) {}
    bool respondsToAction(const MenuItemRef& item) const override { return m_actions.contains(item.action); }
    bool validateAction(QAction&) override
    {
        ++validations;
        return valid;
    }
    void performAction(QAction&) override { ++performed; }

    QStringList m_actions;
    bool valid;
    int validations = 0;
    int performed = 0;
};

// A focus object that is a link itself, inside a parent that is one too.
class FocusLink : public QObject, public Link {
public:
    FocusLink(QStringList actions, bool valid, QObject* parent = nullptr) : QObject(parent), Link(std::move(actions), valid) {}
};

QAction* item(QObject& owner, const QString& action)
{
    auto* made = new QAction(&owner);
    MenuValidation::setItem(*made, action);
    return made;
}

}  // namespace

TEST(ResponderChainTest, TheNearestLinkThatAnswersIsTheTarget)
{
    FocusLink window({"copy:", "print:"}, true);
    QObject plain(&window);  // no link: skipped
    FocusLink field({"copy:"}, false, &plain);
    Link document({"print:", "save:"}, true);
    Link application({"quit:", "print:"}, true);

    const QList<Responder*> links = ResponderChain::chain(&field, {&document, nullptr, &application, &window});
    ASSERT_EQ(links.size(), 4);  // field, window, document, application; the window once
    EXPECT_EQ(links[0], static_cast<Responder*>(&field));
    EXPECT_EQ(links[1], static_cast<Responder*>(&window));

    struct Case {
        const char* action;
        Responder* target;
        bool enabled;
    };
    for (const Case& c : std::vector<Case>{{"copy:", &field, false},  // the field answers and says no
                                           {"print:", &window, true},
                                           {"save:", &document, true},
                                           {"quit:", &application, true},
                                           {"nobody:", nullptr, false}}) {
        QObject owner;
        QAction* action = item(owner, c.action);
        EXPECT_EQ(ResponderChain::target(links, MenuValidation::itemOf(*action)), c.target) << c.action;
        EXPECT_EQ(ResponderChain::validate(links, *action), c.enabled) << c.action;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.action;
    }
}

TEST(ResponderChainTest, PerformingValidatesAgainFirst)
{
    Link document({"save:"}, true);
    QObject owner;
    QAction* save = item(owner, "save:");
    EXPECT_TRUE(ResponderChain::perform({&document}, *save));
    EXPECT_EQ(document.performed, 1);
    // What was valid when the menu showed is asked again when the key is pressed.
    document.valid = false;
    EXPECT_FALSE(ResponderChain::perform({&document}, *save));
    EXPECT_EQ(document.performed, 1);
    EXPECT_EQ(document.validations, 2);
    EXPECT_FALSE(ResponderChain::perform({}, *save));
}
