// The signing requests' records from the server's JSON, the local task model and the document
// checks of a request.

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskManager.h"
#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how JSON for signing requests turns into records and what the task model accepts. Most
// decoding checks start from one complete detail object, alter one spot in it and ask whether
// decoding still succeeds, so a failure points at that spot. Other tests hand finished replies
// straight to the manager's apply functions, with no network involved, and look at what the task
// or the list holds afterwards. The list test works on a shared manager, so it empties the list
// before it starts. The document test builds real PDFs and adds them one after another, and its
// expected counts depend on that order.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

QJsonObject accessInfo()
{
    QJsonObject info;
    // The keys come from the record type itself, so a newly required key enters the fixture
    // without an edit here. Only "void_" is true, which lets a test notice a value read from the
    // wrong key.
    for (const QString& key : ZQSignTask_access_info::keys())
        info.insert(key, key == QLatin1String("void_"));
    return info;
}

// A detail with every key, nested records and lists filled.
QJsonObject fullDetail()
{
    QJsonObject detail = parse(R"({
        "metadata": {"vexoUserId": "u-1"},
        "thumbnail": {"original": {"cover_175": "a", "cover_50": "b", "cover_275": "c"}},
        "file_name": "Lease.pdf", "created_at": 1700000000, "task_id": 42,
        "file_mission_info": {"file_mission_id": 7, "status": "done"},
        "last_modified_at": 1700003600, "has_order": true, "owned_by_me": true,
        "current_stage_infos": [{"stage_id": 3, "email": "ann@example.com", "name": "Ann"},
                                {"stage_id": 4, "email": "bob@example.com", "name": "Bob"}],
        "read_only": false, "last_modified_by_owner": true,
        "details": [{"sequence": 1, "name": "Ann", "email": "ann@example.com", "status": "waiting"}],
        "task_setting": {"forgetRemind": true, "receiverLang": "en", "ownerInformable": false,
                         "expireRemind": true, "ccInfos": [{"name": "Cy", "email": "cy@example.com"}]},
        "sign_type": "order", "status": "inSigning"})");
    // Added separately because the JSON text above has no access record; without it the checks on
    // its keys would have nothing to alter.
    detail.insert(QStringLiteral("access_info"), accessInfo());
    return detail;
}

using Change = std::function<void(QJsonObject&)>;

// Changes the object at a path of keys and list indexes ("task_setting/ccInfos/0").
void at(QJsonObject& root, const QStringList& path, const std::function<void(QJsonObject&)>& change)
{
    // The end of the path means that this object is the target. A change to a top-level key such
    // as "task_id" arrives here at once, because its path has no leading parts.
    if (path.isEmpty()) {
        change(root);
        return;
    }
    const QString key = path.first();
    QJsonValue child = root.value(key);
    // QJson containers hand out copies, so an altered child has to be written back at each level
    // on the way out. A list uses up two path parts, its key and an index: for
    // "task_setting/ccInfos/0/email" the call for "ccInfos" also takes "0" and passes on an empty
    // path. The indexed element must already exist.
    if (child.isArray() && path.size() > 1) {
        QJsonArray list = child.toArray();
        const int index = path[1].toInt();
        QJsonObject element = list[index].toObject();
        at(element, path.mid(2), change);
        list[index] = element;
        root.insert(key, list);
        return;
    }
    // A child that is missing or is not an object turns into an empty object here, so the
    // write-back below puts an object under that key.
    QJsonObject object = child.toObject();
    at(object, path.mid(1), change);
    root.insert(key, object);
}

// Splits off the last part as the key to write and leaves the rest as the way to its parent:
// "details/0/sequence" gives the parts "details" and "0" and the key "sequence". The returned
// function owns copies of all three, so it can sit in a table and run later. An existing value is
// replaced, a new key is added.
Change set(const QString& path, const QJsonValue& value)
{
    QStringList parts = path.split(QLatin1Char('/'));
    const QString last = parts.takeLast();
    return [parts, last, value](QJsonObject& root) { at(root, parts, [&](QJsonObject& o) { o.insert(last, value); }); };
}

// Works like set() but takes the key out altogether, which is a different case from leaving the
// key there with a null value.
Change drop(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    const QString last = parts.takeLast();
    return [parts, last](QJsonObject& root) { at(root, parts, [&](QJsonObject& o) { o.remove(last); }); };
}

// One row of the table: the change is applied to a full, valid detail, and decodes says whether
// the result must still be accepted. The name is a std::string because some rows build theirs at
// run time.
struct DetailCase {
    std::string name;
    Change change;
    bool decodes;
};

}  // namespace

TEST(SignTaskRecordsTest, DetailDecodesEveryMember)
{
    const std::optional<ZQSignTask_Detail> detail = ZQSignTask_Detail::decode(fullDetail());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->file_name, QStringLiteral("Lease.pdf"));
    EXPECT_EQ(detail->created_at, 1700000000);
    EXPECT_EQ(detail->task_id, 42);
    EXPECT_EQ(detail->last_modified_at, 1700003600);
    EXPECT_TRUE(detail->has_order);
    ASSERT_TRUE(detail->current_stage_infos);
    ASSERT_EQ(detail->current_stage_infos->size(), 2);
    // Looks at the second stage rather than the first, so a decoder that repeated the first
    // element or lost the order would be noticed.
    EXPECT_EQ(detail->current_stage_infos->at(1)->stage_id, 4);
    EXPECT_EQ(detail->current_stage_infos->at(1)->name, QStringLiteral("Bob"));
    ASSERT_TRUE(detail->access_info);
    // One true and one false value are read, so an access record that answered the same for each
    // key would fail one of the two lines.
    EXPECT_TRUE(detail->access_info->value(QStringLiteral("void_")));
    EXPECT_FALSE(detail->access_info->value(QStringLiteral("edit")));
    ASSERT_TRUE(detail->task_setting);
    ASSERT_EQ(detail->task_setting->ccInfos.size(), 1);
    EXPECT_EQ(detail->task_setting->ccInfos[0]->email, QStringLiteral("cy@example.com"));
    EXPECT_EQ(detail->thumbnail->original->cover_275, QStringLiteral("c"));
    EXPECT_EQ(detail->file_mission_info->file_mission_id, 7);
    EXPECT_EQ(detail->details->at(0).sequence, 1);
    EXPECT_EQ(detail->status, QStringLiteral("inSigning"));
}

// The rows fix these rules: unknown keys are ignored, an optional key may be missing, and a value
// of the wrong type makes the whole detail fail however deep it lies. A whole number may be
// written as 2.0, but 1.5 is refused, and so is 1e19, which is above the 64-bit limit of about
// 9.22e18.
TEST(SignTaskRecordsTest, DetailRulesAsATable)
{
    // A vector rather than a fixed array, because the loops further down append rows for the
    // record keys and the access keys.
    std::vector<DetailCase> cases = {
        {"unknown keys at every level", [](QJsonObject& o) {
             set("extra", 1)(o);
             set("task_setting/ccInfos/0/extra", true)(o);
             set("access_info/void", true)(o);
             set("thumbnail/original/extra", "x")(o);
         }, true},
        {"no optional keys at all", [](QJsonObject& o) {
             // The keys not removed here are the four booleans has_order, owned_by_me, read_only
             // and last_modified_by_owner. They are required, and each has a failing row of its
             // own further down.
             for (const char* key : {"metadata", "thumbnail", "file_name", "created_at", "task_id", "file_mission_info",
                                     "last_modified_at", "current_stage_infos", "details", "access_info", "task_setting",
                                     "sign_type", "status"})
                 o.remove(QLatin1String(key));
         }, true},
        {"nulls in optional keys", [](QJsonObject& o) {
             for (const char* key : {"status", "file_name", "created_at", "task_setting", "details", "access_info"})
                 o.insert(QLatin1String(key), QJsonValue::Null);
             set("task_setting/receiverLang", QJsonValue::Null);
         }, true},
        {"an empty stage list", set("current_stage_infos", QJsonArray()), true},
        {"an empty copy-recipient list", set("task_setting/ccInfos", QJsonArray()), true},
        {"a signer line that is an empty object", set("details", QJsonArray{QJsonObject()}), true},
        {"an integer written as 2.0", set("task_id", 2.0), true},
        {"2^63-1 as an integer", [](QJsonObject& o) {
             // The number is swapped in the JSON text, so that it reaches the decoder through the
             // parser as a server's number would. The search text relies on toJson() writing its
             // default indented form with a space after the colon; in the compact form nothing
             // would match and the row would test plain 42.
             o = QJsonDocument::fromJson(QJsonDocument(o).toJson().replace("\"task_id\": 42", "\"task_id\": 9223372036854775807")).object();
         }, true},
        {"2^63 as an integer", [](QJsonObject& o) {
             // One more than the largest signed 64-bit value. It has to be refused, not rounded or
             // clamped to the limit.
             o = QJsonDocument::fromJson(QJsonDocument(o).toJson().replace("\"task_id\": 42", "\"task_id\": 9223372036854775808")).object();
         }, false},
        {"a float for an integer", set("created_at", 1.5), false},
        {"digits in a string for a time", set("created_at", "1700000000"), false},
        {"a number for a boolean", set("has_order", 1), false},
        {"a string for a boolean", set("read_only", "false"), false},
        {"a number for a text", set("file_name", 12), false},
        {"an object for a list", set("details", QJsonObject()), false},
        {"a list for a record", set("metadata", QJsonArray()), false},
        {"null in a required boolean", set("owned_by_me", QJsonValue::Null), false},
        {"no has_order", drop("has_order"), false},
        {"no owned_by_me", drop("owned_by_me"), false},
        {"no read_only", drop("read_only"), false},
        {"no last_modified_by_owner", drop("last_modified_by_owner"), false},
        {"access_info says void instead of void_", [](QJsonObject& o) {
             // The first row of the table shows that an extra "void" does no harm, so the failure
             // here comes from the missing "void_" alone: the plain spelling is not taken in its
             // place.
             drop("access_info/void_")(o);
             set("access_info/void", true)(o);
         }, false},
        {"a number among the access booleans", set("access_info/download", 0), false},
        {"a stage without a name", drop("current_stage_infos/1/name"), false},
        {"a stage id as a float", set("current_stage_infos/0/stage_id", 3.25), false},
        {"settings without ccInfos", drop("task_setting/ccInfos"), false},
        {"settings without forgetRemind", drop("task_setting/forgetRemind"), false},
        {"a copy recipient whose e-mail is a number", set("task_setting/ccInfos/0/email", 5), false},
        {"a bad cover text deep inside", set("thumbnail/original/cover_50", false), false},
        {"a bad signer line sequence", set("details/0/sequence", "1"), false},
        {"a stage list element that is no object", set("current_stage_infos", QJsonArray{1}), false},
        {"a mission id over 64 bits", set("file_mission_info/file_mission_id", 1e19), false},
    };
    // Each of these keys holds a nested record and may be left out, but a text in its place is a
    // wrong type and fails the whole detail.
    for (const std::string key : {"metadata", "thumbnail", "file_mission_info"})
        cases.push_back({"a string for " + key, set(QString::fromStdString(key), "x"), false});
    // Uses the same key list as the fixture, so each access key is shown to be required on its
    // own, including ones added later.
    for (const QString& key : ZQSignTask_access_info::keys()) {
        cases.push_back({"access_info without " + key.toStdString(), drop(QStringLiteral("access_info/") + key), false});
    }
    for (const DetailCase& c : cases) {
        // Each row gets a fresh detail, so that changes do not pile up from one row to the next.
        QJsonObject json = fullDetail();
        c.change(json);
        EXPECT_EQ(ZQSignTask_Detail::decode(json).has_value(), c.decodes) << c.name;
    }
}

// A null status ends up absent, not as an empty text. An empty object among the signer lines keeps
// its place in the list, so the size is 1 while its members are absent.
TEST(SignTaskRecordsTest, NullsAndEmptyElementsLeaveMembersAbsent)
{
    QJsonObject json = fullDetail();
    json.insert(QStringLiteral("status"), QJsonValue::Null);
    json.insert(QStringLiteral("details"), QJsonArray{QJsonObject()});
    const std::optional<ZQSignTask_Detail> detail = ZQSignTask_Detail::decode(json);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->status);
    ASSERT_EQ(detail->details->size(), 1);
    EXPECT_FALSE(detail->details->at(0).sequence);
    EXPECT_FALSE(detail->details->at(0).name);
}

TEST(SignTaskRecordsTest, IntegersAtTheEdgesOf64Bits)
{
    // The values are given as JSON text so that the parser's own number handling is part of the
    // check. 9007199254740993 is 2^53 + 1; a detour through a double would turn it into
    // 9007199254740992. 1e3 counts as an integer because its value is whole, while true and "7"
    // are not converted.
    const struct {
        const char* json;
        std::optional<int64_t> value;
    } cases[] = {
        {R"({"v": 9223372036854775807})", INT64_MAX},
        {R"({"v": -9223372036854775808})", INT64_MIN},
        {R"({"v": 9007199254740993})", 9007199254740993LL},  // beyond a double's exact range
        {R"({"v": 9223372036854775808})", std::nullopt},
        {R"({"v": 1.5})", std::nullopt},
        {R"({"v": "7"})", std::nullopt},
        {R"({"v": true})", std::nullopt},
        {R"({"v": 1e3})", 1000},
    };
    // Whole optionals are compared, so a row with nullopt demands that no value comes back, and a
    // 0 would not pass for it.
    for (const auto& c : cases)
        EXPECT_EQ(signTaskInteger(parse(c.json).value(QStringLiteral("v"))), c.value) << c.json;
}

TEST(SignTaskRecordsTest, DownloadLinkAndAuditTrails)
{
    EXPECT_EQ(ZQSignTask_DownloadLink::decode(parse(R"({"task": "https://x/y"})"))->task, QStringLiteral("https://x/y"));
    // An object without the link still decodes and leaves the link absent; a link of the wrong
    // type or a list instead of an object, as in the next two lines, gives no record at all.
    EXPECT_FALSE(ZQSignTask_DownloadLink::decode(parse(R"({})"))->task);
    EXPECT_FALSE(ZQSignTask_DownloadLink::decode(parse(R"({"task": 3})")));
    EXPECT_FALSE(ZQSignTask_DownloadLink::decode(QJsonValue(QJsonArray())));

    const std::optional<ZQSignTask_AuditTrails> trails =
        ZQSignTask_AuditTrails::decode(parse(R"({"current_page": 1, "total_count": 9, "total_pages": 2, "items": []})"));
    ASSERT_TRUE(trails);
    EXPECT_EQ(trails->total_count, 9);
    // Each of the three counters is left out once, since all are required. The last two texts show
    // that neither a fraction nor a null is accepted for the page number.
    for (const char* json : {R"({"total_count": 9, "total_pages": 2})", R"({"current_page": 1, "total_pages": 2})",
                             R"({"current_page": 1, "total_count": 9})",
                             R"({"current_page": 1.5, "total_count": 9, "total_pages": 2})",
                             R"({"current_page": null, "total_count": 9, "total_pages": 2})"})
        EXPECT_FALSE(ZQSignTask_AuditTrails::decode(parse(json))) << json;
}

// The parts of one reply are stored independently: a detail that does not decode leaves the old
// detail alone, while a good link in the same reply still replaces the old link.
TEST(SignTaskRecordsTest, ADetailReplyKeepsEachEarlierRecordThatFailsToDecode)
{
    auto task = std::make_shared<ZQSignTask>();
    ZQSignTaskServerReply first;
    first.payload.insert(QStringLiteral("detail"), QJsonObject{{QStringLiteral("data"), fullDetail()}});
    first.payload.insert(QStringLiteral("downloadLink"),
                         QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("task"), "https://a/1"}}}});
    // An entry with a message but no "data", so there is nothing in it to decode; the completion
    // must run all the same.
    first.payload.insert(QStringLiteral("auditTrails"), QJsonObject{{QStringLiteral("msg"), "no data"}});
    int called = 0;
    ZQSignTaskManager::applyTaskDetail(task, true, first, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(task->detail->task_id, 42);
    EXPECT_EQ(task->downloadLink->task, QStringLiteral("https://a/1"));
    // Kept as a pointer for a later comparison. The second reply says nothing about audit trails,
    // so the task must still hold exactly what it holds now.
    const std::shared_ptr<ZQSignTask_AuditTrails> trails = task->auditTrails;

    QJsonObject broken = fullDetail();
    // has_order is required, so this detail fails as a whole. The new task_id of 99 would give
    // away a decoder that stored the members it could read before failing.
    broken.remove(QStringLiteral("has_order"));
    broken.insert(QStringLiteral("task_id"), 99);
    ZQSignTaskServerReply second;
    second.payload.insert(QStringLiteral("detail"), QJsonObject{{QStringLiteral("data"), broken}});
    second.payload.insert(QStringLiteral("downloadLink"),
                          QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("task"), "https://a/2"}}}});
    ZQSignTaskManager::applyTaskDetail(task, true, second, [&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_EQ(task->detail->task_id, 42) << "a detail that fails keeps the earlier one";
    EXPECT_EQ(task->downloadLink->task, QStringLiteral("https://a/2"));
    EXPECT_EQ(task->auditTrails, trails);

    ZQSignTaskManager::applyTaskDetail(task, false, first, [&] { ++called; });
    EXPECT_EQ(called, 3);
    EXPECT_EQ(task->downloadLink->task, QStringLiteral("https://a/2")) << "a failed reply stores nothing";
}

TEST(SignTaskRecordsTest, TaskListReplies)
{
    ZQSignTaskManager& manager = ZQSignTaskManager::shared();
    // The manager is shared by the whole process, and entries left by earlier code would upset the
    // counts below.
    manager.signTaskList.clear();
    ZQSignTaskServerReply reply;
    // List entries are read more leniently than a full detail: they need none of the required
    // booleans, and a member of the wrong type is left out while the entry stays. So the third
    // entry survives although both of its values are unusable.
    reply.payload = parse(R"({"tasks": [
        {"file_name": "A.pdf", "created_at": 1700000000, "last_modified_at": 1700000100, "status": "completed", "task_id": 5},
        {"file_name": "B.pdf", "created_at": "1700000000", "status": "inSigning"},
        {"task_id": 1.5, "status": 3}]})");
    int redraws = 0;
    manager.applyTaskList(true, reply, [&] { ++redraws; });
    ASSERT_EQ(manager.signTaskList.size(), 3);
    EXPECT_EQ(manager.signTaskList[0]->detail->task_id, 5);
    EXPECT_EQ(manager.signTaskList[0]->detail->last_modified_at, 1700000100);
    EXPECT_FALSE(manager.signTaskList[1]->detail->created_at) << "a time given as text is left out";
    EXPECT_FALSE(manager.signTaskList[1]->detail->task_id);
    EXPECT_FALSE(manager.signTaskList[2]->detail->task_id);
    EXPECT_FALSE(manager.signTaskList[2]->detail->status);

    // A malformed list is refused as a whole and the three earlier entries stay. The last text
    // shows that one element that is no object is enough, even after a good one.
    for (const char* bad : {R"({})", R"({"tasks": {}})", R"({"tasks": [1]})", R"({"tasks": [{}, "x"]})"}) {
        ZQSignTaskServerReply malformed;
        malformed.payload = parse(bad);
        manager.applyTaskList(true, malformed, [&] { ++redraws; });
        EXPECT_EQ(manager.signTaskList.size(), 3) << bad;
    }
    manager.applyTaskList(false, reply, [&] { ++redraws; });
    // One call for the good list, four for the malformed ones and one for the failed reply: the
    // redraw runs even when the list has not changed.
    EXPECT_EQ(redraws, 6);

    ZQSignTaskServerReply none;
    none.payload = parse(R"({"tasks": []})");
    // An empty list is a valid answer and clears the entries, unlike the malformed ones above. An
    // empty completion must be accepted as well.
    manager.applyTaskList(true, none, {});
    EXPECT_TRUE(manager.signTaskList.isEmpty());
}

TEST(SignTaskRecordsTest, SignersAndCopyRecipients)
{
    ZQSignTask task;
    // A task without signers is not valid, so validity is more than the lack of a bad entry.
    EXPECT_FALSE(task.signersIsValid());
    const struct {
        const char* name;
        const char* email;
        bool valid;
    } cases[] = {
        {"Ann", "ann@example.com", true}, {" ", "a@b.cd", true},          {"", "ann@example.com", false},
        {"Ann", "", false},               {"Ann", "a@b.c", false},         {"Ann", " a@b.cd", false},
        {"Ann", "a@bcd", false},          {"Ann", "a b@c.de", false},      {"Ann", "a@b.cd\n", false},
    };
    for (const auto& c : cases) {
        auto signer = std::make_shared<ZQSigner>();
        signer->name = QString::fromLatin1(c.name);
        signer->email = QString::fromLatin1(c.email);
        // Replaces the list instead of adding to it, so each verdict depends on this one signer
        // alone.
        task.signers = {signer};
        EXPECT_EQ(task.signersIsValid(), c.valid) << c.name << " <" << c.email << ">";
    }
    auto good = std::make_shared<ZQSigner>();
    good->name = QStringLiteral("Bob");
    good->email = QStringLiteral("bob@example.org");
    // A copy is a separate object that keeps the same signerID, so the ID cannot be used to tell
    // the two apart.
    const std::shared_ptr<ZQSigner> copy = good->copy();
    EXPECT_EQ(copy->signerID, good->signerID);
    EXPECT_NE(copy.get(), good.get());
    // "yyyyMMddHHmmss" and a number from 1 to 1000.
    const int random = good->signerID.mid(14).toInt();
    EXPECT_TRUE(good->signerID.left(14).toLongLong() > 0 && random >= 1 && random <= 1000) << good->signerID.toStdString();

    // A new task has no settings record: the recipient comes back but is not kept.
    const std::shared_ptr<ZQSignTask_ccInfo> cc = task.addCCInfo(QStringLiteral("Cy"), QStringLiteral("cy@x.io"));
    EXPECT_EQ(cc->name, QStringLiteral("Cy"));
    EXPECT_FALSE(task.detail->task_setting);
    task.detail->task_setting = ZQSignTask_setting();
    // Once a settings record exists the recipient is kept, even with a null name and address:
    // adding does not check them.
    task.addCCInfo(QString(), QString());
    ASSERT_EQ(task.detail->task_setting->ccInfos.size(), 1);
    EXPECT_EQ(task.detail->task_setting->ccInfos[0]->name, QString());
}

TEST(SignTaskRecordsTest, AddingDocuments)
{
    orlo::test::FixtureFolder folder;
    const std::filesystem::path plain = folder.makePdf("plain.pdf", 3);
    const QString path = QString::fromStdString(plain.string());
    const QString locked =
        QString::fromStdString(folder.encrypt(plain, "locked.pdf", "user1", "owner1", 256).string());
    // The user password is empty, so this PDF opens without asking for one and only restricts
    // printing. It is expected to be refused just like the file that needs a password.
    const QString permissions =
        QString::fromStdString(folder.encrypt(plain, "perm.pdf", "", "owner1", 128, {"--print=none"}).string());
    folder.writeFile("notes.txt", "not a pdf");
    const QString text = QString::fromStdString(folder.file("notes.txt").string());

    auto task = std::make_shared<ZQSignTask>();
    QStringList refusals;
    // The callback is expected for refusals only, so a call that reports success fails the test.
    // The keys are collected in order, which lets one comparison check both the reasons and their
    // sequence.
    const auto add = [&](const QString& file) {
        ZQSignTaskFile::makeFiles(file, task, [&](bool success, const QString& key) {
            EXPECT_FALSE(success);
            refusals.append(key);
        });
    };
    add(path);
    ASSERT_EQ(task->files.size(), 1);
    EXPECT_EQ(task->files[0]->pageCount, 3);
    EXPECT_EQ(task->files[0]->fileName, QStringLiteral("plain.pdf"));
    add(path);
    add(locked);
    add(permissions);
    EXPECT_EQ(refusals, (QStringList{ZQSignTaskFile::kSameFileError, ZQSignTaskFile::kFileLockError,
                                     ZQSignTaskFile::kFileLockError}));
    // A file that is not a PDF is still added, with no pages and no file name, and it takes up one
    // of the ten places.
    add(text);
    ASSERT_EQ(task->files.size(), 2);
    EXPECT_EQ(task->files[1]->pageCount, 0);
    EXPECT_FALSE(task->files[1]->fileName);

    // A name spelled decomposed ("e" and a combining acute) is the composed one already taken;
    // only its text is compared, so the second spelling need not exist.
    refusals.clear();
    const QString composed = QString::fromStdString(folder.makePdf("caf\u00e9.pdf", 1).string());
    add(composed);
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    // If both spellings were the same text, the next call would only repeat the plain duplicate
    // check and prove nothing about normalization.
    ASSERT_NE(decomposed, composed);
    add(decomposed);
    EXPECT_EQ(refusals, QStringList{ZQSignTaskFile::kSameFileError});
    ASSERT_EQ(task->files.size(), 3);

    // The same document under another path is another document; the tenth is taken, the
    // eleventh refused, and a locked one is still reported as locked.
    refusals.clear();
    // Three files are in the task already (plain.pdf, notes.txt and the accented one), so seven
    // more reach the limit of ten.
    for (int i = 0; i < 7; ++i) {
        const std::string name = "copy" + std::to_string(i) + ".pdf";
        std::filesystem::copy_file(plain, folder.file(name));
        add(QString::fromStdString(folder.file(name).string()));
    }
    EXPECT_EQ(task->files.size(), 10);
    EXPECT_TRUE(refusals.isEmpty());
    std::filesystem::copy_file(plain, folder.file("eleventh.pdf"));
    add(QString::fromStdString(folder.file("eleventh.pdf").string()));
    // The task is full, yet the reason given is the lock, so the lock has to be checked before the
    // count. Swapping the two checks would report the count here.
    add(locked);
    EXPECT_EQ(refusals, (QStringList{ZQSignTaskFile::kMaxCountError, ZQSignTaskFile::kFileLockError}));
    EXPECT_EQ(task->files.size(), 10);
}

// For each enumeration a known raw value gives its member, and a value outside the range, such as
// 6 just after viewDetails or a negative one, gives nothing.
TEST(SignTaskRecordsTest, EnumerationsFromRawValues)
{
    EXPECT_EQ(signViewTypeFromRaw(5), ZQSignViewType::viewDetails);
    EXPECT_FALSE(signViewTypeFromRaw(6));
    EXPECT_EQ(signFormFieldTypeFromRaw(4), ZQSignFormFieldType::image);
    EXPECT_FALSE(signFormFieldTypeFromRaw(-1));
    EXPECT_EQ(signerActionTypeFromRaw(8), ZQSignerActionType::reviewed);
    EXPECT_FALSE(signerActionTypeFromRaw(9));
}
