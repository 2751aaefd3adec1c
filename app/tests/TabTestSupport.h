/*
 * Builds a tab model filled with titled tabs and turns what it asks and announces into short
 * strings a test can compare. Strip ties the parts together: the model puts its questions to a
 * TestDelegate, which answers from plain fields, while a NotificationLog writes down the
 * notifications. Tab titles stand for the tabs in both records. The log listens at the default
 * notification center without naming a sender, so a second model alive in the same test can add
 * lines to it.
 */
#pragma once

#include "platform/NotificationCenter.h"
#include "tabs/HBDocumentViewController.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"
#include "tabs/HBTabStripModel.h"
#include "tabs/HBTabStripModelDelegate.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace tabtest {

using namespace HBTabNotifications;

// A document controller whose quick tour can be switched on, and which logs the tab model's calls.
class FakeDocumentController : public HBDocumentViewController {
public:
    // Logged as "hide", not under the method's own name; comparisons with calls need the short
    // form.
    void hideMeasureFloatingWindows() override { calls.push_back("hide"); }
    void changeSelectedTab() override { calls.push_back("changeSelectedTab"); }
    bool isShowQuickTour() const override { return quickTour; }
    QString documentFilePath() const override { return filePath; }

    bool quickTour = false;
    QString filePath;
    std::vector<std::string> calls;
};

// Contents whose document controller is a fake the test can reach through document, both to set
// its fields and to read its calls. Without one, mainViewController() returns null, which is how a
// tab with no document looks to the model.
class TestContents : public HBTabContents {
public:
    static std::shared_ptr<TestContents> make(const QString& title, const std::shared_ptr<HBTabContents>& base = {},
                                              bool withDocument = false)
    {
        std::shared_ptr<TestContents> contents(new TestContents(base));
        contents->setTitle(title);
        if (withDocument)
            contents->document = std::make_unique<FakeDocumentController>();
        return contents;
    }
    // The contents keep ownership; the pointer is good as long as they live and document is not
    // replaced.
    HBDocumentViewController* mainViewController() const override { return document.get(); }
    std::unique_ptr<FakeDocumentController> document;

private:
    explicit TestContents(const std::shared_ptr<HBTabContents>& base) : HBTabContents(base) {}
};

// Answers from its public fields, which a test may change between calls, and lists the questions
// in asked in the order they came. canCloseTab() and canDuplicateContentsAt() answer without
// leaving a line.
class TestDelegate : public HBTabStripModelDelegate {
public:
    bool canCloseContentsAt(int32_t index) override
    {
        asked.push_back("canClose " + std::to_string(index));
        return canClose;
    }
    bool runUnloadListenerBeforeClosing(const std::shared_ptr<HBTabContents>& contents) override
    {
        asked.push_back("runUnload " + contents->title().toStdString());
        return takeOverClose;
    }
    void createHistoricalTab(const std::shared_ptr<HBTabContents>& contents) override
    {
        asked.push_back("history " + contents->title().toStdString());
    }
    void addBlankTabAtIndex(int32_t index, bool foreground) override
    {
        // For example, index 2 in the foreground gives "addBlank 2 fg".
        asked.push_back("addBlank " + std::to_string(index) + (foreground ? " fg" : " bg"));
    }
    bool canCloseTab() override { return closeTabAllowed; }
    bool canDuplicateContentsAt(int32_t) override { return false; }

    bool canClose = true;
    bool takeOverClose = false;
    bool closeTabAllowed = true;
    // Strip's constructor empties the notification log but not this list, so anything asked while
    // the tabs were put in is still here.
    std::vector<std::string> asked;
};

// A key missing from the user info gives an invalid QVariant, which converts to a null pointer and
// so to "-". A selection with no tab before it therefore reads "Selected t0@0 from -".
inline std::string titleOf(const QVariant& value)
{
    const auto contents = value.value<std::shared_ptr<HBTabContents>>();
    return contents ? contents->title().toStdString() : std::string("-");
}

// Every notification of the tab package, as one short line each, in posting order.
class NotificationLog {
public:
    NotificationLog()
    {
        // The callback holds this, so the log must stay at the address where it was built, and so
        // must a Strip that contains it.
        m_token = orlo::NotificationCenter::defaultCenter().addObserver(
            QString(), nullptr, [this](const orlo::Notification& n) { record(n); });
    }
    // Hands over the lines and leaves the log empty, so a second call returns just what was posted
    // since the first.
    std::vector<std::string> take() { return std::exchange(m_lines, {}); }

private:
    void record(const orlo::Notification& n)
    {
        // Other parts of the program may post to the same center; names without this prefix are
        // dropped.
        if (!n.name.startsWith("HBTab"))
            return;
        const QVariantMap& u = n.userInfo;
        // A missing index reads as 0, so "@0" can also mean that the notification carried none.
        const std::string index = std::to_string(u.value(HBTabIndexUserInfoKey).toInt());
        // The new contents come before the old in a selection: "Selected t1@1 from t0 gesture". A
        // move takes its title from the new-contents key and reads "Moved t2 2->0". DidClose has
        // its title from the sending object itself, which must be an HBTabContents for the cast to
        // hold.
        std::string line;
        if (n.name == HBTabInsertedNotification)
            line = "Inserted " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index +
                   (u.value(HBTabForegroundUserInfoKey).toBool() ? " fg" : " bg");
        else if (n.name == HBTabSelectedNotification)
            line = "Selected " + titleOf(u.value(HBTabNewContentsUserInfoKey)) + "@" + index + " from " +
                   titleOf(u.value(HBTabContentsUserInfoKey)) +
                   (u.value(HBTaUserGestureUserInfoKey).toBool() ? " gesture" : "");
        else if (n.name == HBTabMovedNotification)
            line = "Moved " + titleOf(u.value(HBTabNewContentsUserInfoKey)) + " " + index + "->" +
                   std::to_string(u.value(HBTabToIndexUserInfoKey).toInt());
        else if (n.name == HBTabReplacedNotification)
            line = "Replaced " + titleOf(u.value(HBTabContentsUserInfoKey)) + "->" +
                   titleOf(u.value(HBTabNewContentsUserInfoKey)) + "@" + index;
        else if (n.name == HBTabClosingNotification)
            line = "Closing " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index + " path=" +
                   u.value(HBTabContentsFilePathKey).toString().toStdString();
        else if (n.name == HBTabDetachedNotification)
            line = "Detached " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index;
        else if (n.name == HBTabStripEmptyNotification)
            line = "StripEmpty";
        else if (n.name == HBTabChangedNotification)
            line = "Changed " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index + " type " +
                   std::to_string(u.value(HBTaOptionsInfoKey).toInt());
        else if (n.name == HBTabMiniStateChangedNotification)
            line = "Mini " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index;
        else if (n.name == HBTabPinnedStateChangedNotification)
            line = "Pinned " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index + " " +
                   (u.value(HBTaOptionsInfoKey).toBool() ? "on" : "off");
        else if (n.name == HBTabBlockedStateChangedNotification)
            line = "Blocked " + titleOf(u.value(HBTabContentsUserInfoKey)) + "@" + index + " " +
                   (u.value(HBTaOptionsInfoKey).toBool() ? "on" : "off");
        else if (n.name == HBTabContentsDidCloseNotification)
            line = "DidClose " + static_cast<const HBTabContents*>(n.object)->title().toStdString();
        else if (n.name == HBTabStripModelDeletedNotification)
            line = "ModelDeleted";
        else
            line = n.name.toStdString();
        // A name in the package without a branch of its own arrives here as its full name, so an
        // unexpected notification shows up in a comparison instead of vanishing.
        m_lines.push_back(line);
    }

    orlo::ObserverToken m_token;
    std::vector<std::string> m_lines;
};

// A model over a test delegate, with tabs "t0".."t<n-1>" (the first `pinned` of them pinned)
// and the given one active; the log starts empty.
struct Strip {
    explicit Strip(int count, int active = -1, int pinned = 0, bool withDocuments = false)
        : delegate(std::make_shared<TestDelegate>()), model(std::make_unique<HBTabStripModel>(delegate))
    {
        for (int i = 0; i < count; ++i) {
            auto contents = TestContents::make(QString("t%1").arg(i), nullptr, withDocuments);
            tabs.push_back(contents);
            // Index i equals the number of tabs already in, so each goes to the end and the pinned
            // ones come first. Strip(4, 2, 1) pins t0, adds t1 to t3 with no flags and then
            // selects t2.
            model->insertTabContents(contents, i, i < pinned ? HBTabAddTypes::Pinned : 0);
        }
        // A negative active skips the selection and leaves whatever the insertions made of it.
        if (active >= 0)
            model->selectTabContentsAtIndex(active, false);
        log.take();
    }

    // Read from the model, so the order follows moves and closes, unlike that of tabs.
    QStringList titles() const
    {
        QStringList list;
        for (int32_t i = 0; i < model->count(); ++i)
            list << model->tabContentsAtIndex(i)->title();
        return list;
    }
    std::string activeTitle() const
    {
        const auto active = model->activeTabContents();
        return active ? active->title().toStdString() : std::string("-");
    }

    // Declared before the model so that it already records when the model is made and is destroyed
    // after it; a test can reset model and still read what its end posted.
    NotificationLog log;
    std::shared_ptr<TestDelegate> delegate;
    std::unique_ptr<HBTabStripModel> model;
    // In order of insertion: tabs[1] stays "t1" wherever the model moves it. The shared ownership
    // keeps a tab readable after the model has let go of it.
    std::vector<std::shared_ptr<TestContents>> tabs;
};

using Lines = std::vector<std::string>;

}  // namespace tabtest
