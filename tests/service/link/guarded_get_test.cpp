// Every exchange is one guarded GET: the URL as composed, the reply cut by position,
// and on any failure the one connection message, once, with nothing of the failed
// reply kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/os/end_signals.h"
#include "support/form_environment.h"

namespace {

using testing_support::ConnectionBox;
using testing_support::FormEnvironment;
using testing_support::ReplyFault;
using Box = ui::HeadlessBackend::Box;

// Each test gets a fresh FormEnvironment and the form it creates; env is declared before form, so
// it is constructed first and already exists when env.Create() runs in form's initializer.
class GuardedGetTest : public ::testing::Test {
protected:
    FormEnvironment env;
    DOVEREForm* form = env.Create();

    void SetUp() override {
        // Creating the form must show no message box; TakeBoxes also empties the list, so each
        // test's box checks see only the boxes that test raised.
        ASSERT_TRUE(env.Headless().TakeBoxes().empty());
        // Clearing the recorded request targets before each test body lets checks such as
        // Methods().size() == 1 count only the requests the test itself makes.
        env.Service().ClearRequestTargets();
    }
};

TEST_F(GuardedGetTest, TheSendersRestoreTheResultObject) {
    struct SendCase {
        const char* body;
        const char* reply_text;
    };
    // A reply is cut by position: the 11-byte prefix {"result":[ and the 2-byte suffix ]} are
    // dropped, so {"result":[{"a":1}]} leaves {"a":1}; a body shorter than the prefix, such as {},
    // is kept whole.
    const SendCase cases[] = {
        {R"({"result":[{"a":1}]})", R"({"a":1})"},
        {R"({"result":[{}]})", "{}"},
        {"{}", "{}"},  // under 11 bytes
        {R"({"result":[{"t":"x y"}]})", R"({"t":"x y"})"},
    };
    for (const SendCase& c : cases) {
        // A scripted reply serves one request, so it is queued again before the catalogue request,
        // and ReplyText is cleared so the second check cannot pass on the run's leftover text.
        env.Service().FailNextRequest(ReplyFault(c.body));
        EXPECT_TRUE(form->SendRunRequest());
        EXPECT_EQ(form->ReplyText, c.reply_text) << c.body;
        env.Service().FailNextRequest(ReplyFault(c.body));
        form->ReplyText.clear();
        EXPECT_TRUE(form->SendCatalogueRequest());
        EXPECT_EQ(form->ReplyText, c.reply_text) << c.body;
    }
    // Successful exchanges show no box and keep no client object once they end.
    EXPECT_TRUE(env.Headless().Boxes().empty());
    EXPECT_EQ(form->HttpClient, nullptr);
}

TEST_F(GuardedGetTest, ARunRequestGoesOutAsOnePathSegmentUnchanged) {
    // The tail holds quotes, braces, a space and about 3000 digits, all of which must reach the
    // service verbatim after RUN_ZORV_PROJECT/ and appear verbatim after host, port 8080 and
    // kRunPath in RequestUrl.
    std::string request = R"({"Client_Information":{"ClientID":"","cfg":"Diagonal"},"FRAME":{"H_col":4000)";
    request += std::string(3000, '7') + R"(,"UB_Upper_Beam":"UB 914x419"}})";
    form->UrlTail = request;
    form->SendRunRequest();
    ASSERT_EQ(env.Methods().size(), 1u);
    EXPECT_EQ(env.Methods()[0], "RUN_ZORV_PROJECT/" + request);
    EXPECT_EQ(form->RequestUrl, "http://" ZORV_SERVICE_HOST ":8080" + std::string(service_link::kRunPath) + request);
}

TEST_F(GuardedGetTest, TheWindowShowsTheRunBeforeItsRequestGoesOut) {
    struct Seen {
        std::string lamp;
        TCursor cursor;
        bool edit_enabled;
        TColor edit_color;
        std::size_t requests;
    };
    std::vector<Seen> seen;
    // Records the window's state at each forced paint, together with how many requests had gone
    // out by then, so the order of paint and request can be checked.
    env.Headless().SetOnPaintNow([&] {
        seen.push_back({form->Panel_RUN->Caption(), form->Cursor(), form->LabeledEdit_H_col->Enabled(),
                        form->LabeledEdit_H_col->Color(), env.Methods().size()});
    });
    // Typing 1 after the field's 4000 makes 40001, which the run's checks reject before any paint
    // or request.
    ui::UserTypeText(form->LabeledEdit_H_col, "1");  // 40001: out of range
    ui::UserPressEnter(form->LabeledEdit_H_col);
    EXPECT_TRUE(seen.empty()) << "a run stopped by its checks sends nothing and waits for nothing";
    // Discards the message the rejected value raised.
    env.Headless().TakeBoxes();

    // Backspace restores 4000, so this Enter starts a run that passes its checks.
    ui::UserKeyPress(form->LabeledEdit_H_col, '\b');
    ui::UserPressEnter(form->LabeledEdit_H_col);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].lamp, "RUN");
    EXPECT_EQ(seen[0].cursor, crHourGlass);
    EXPECT_FALSE(seen[0].edit_enabled) << "the edit is disabled for its run";
    EXPECT_EQ(seen[0].edit_color, clMaroon) << "and shows its value committed";
    EXPECT_EQ(seen[0].requests, 0u) << "before the request";
    ASSERT_EQ(env.Methods().size(), 1u);
    EXPECT_EQ(env.Methods()[0].rfind("RUN_ZORV_PROJECT/", 0), 0u);
}

TEST_F(GuardedGetTest, AnyFailureShowsTheConnectionMessageOnceAndKeepsTheLastReply) {
    struct FailureCase {
        const char* what;
        zorv_service::Fault fault;
    };
    // One fault for each way an exchange can fail: the connection closes without a reply, the
    // status is 500, the body stops after 5 bytes, or the body is too large.
    zorv_service::Fault closed;
    closed.close_without_reply = true;
    zorv_service::Fault status;
    status.status = 500;
    zorv_service::Fault cut;
    cut.cut_body_after = 5;
    // 64 MiB and one byte.
    const zorv_service::Fault huge = ReplyFault("{\"result\":[{}]}" + std::string(67'108'865 - 15, ' '));
    const FailureCase cases[] = {
        {"no reply", closed}, {"an error status", status}, {"a body cut short", cut}, {"a body over 64 MiB", huge}};
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ReplyText is preset so the later check proves nothing of the failed reply was written to
        // it; RequestUrl is still composed before the exchange fails.
        form->ReplyText = "kept";
        form->UrlTail = "{}";
        env.Service().FailNextRequest(c.fault);
        EXPECT_FALSE(form->SendRunRequest());
        EXPECT_EQ(env.Headless().TakeBoxes(),
                  std::vector<Box>{testing_support::ErrorBox("[Error] Check the connection(Port: 80,8080,8081)!")});
        EXPECT_EQ(form->ReplyText, "kept");
        EXPECT_EQ(form->RequestUrl, "http://" ZORV_SERVICE_HOST ":8080" + std::string(service_link::kRunPath) + "{}");
        EXPECT_EQ(form->HttpClient, nullptr);
    }
}

TEST_F(GuardedGetTest, AFailureOfTheCallersUseOfTheReplyIsAFailedExchange) {
    form->ReplyText = "kept";
    // An exception thrown by the caller's reply handler is caught by GuardedGet and handled like a
    // transport failure: it returns false, shows one connection box and leaves ReplyText
    // untouched.
    EXPECT_FALSE(form->GuardedGet(service_link::kServerVersionPath, "", [](const std::string&) {
        throw jsonxx::MissingKey("tc", "a number");
    }));
    EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{ConnectionBox()});
    EXPECT_EQ(form->ReplyText, "kept");
}

TEST_F(GuardedGetTest, ACtrlCMeanwhileIsToldWhatTheWindowWaitsFor) {
    // On the terminal, a first Ctrl-C says the window closes only after this wait.
    struct Case {
        std::string path;
        std::string said;
    };
    const Case cases[] = {
        {form->RunPath, "the design under way"},
        {service_link::kServerVersionPath, "the design service's answer"},
        {form->CataloguePath, "the design service's answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string said = "(none)";
        // The notice is read from inside the handler, while GuardedGet is still waiting; the run
        // path and the two query paths give different texts.
        EXPECT_TRUE(form->GuardedGet(c.path, "", [&](const std::string&) {
            if (const char* what = os::EndSignalNoticeNow()) said = what;
        }));
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(os::EndSignalNoticeNow(), nullptr) << "the notice ends with the wait";
    }
}

TEST_F(GuardedGetTest, QueriesTakeTheStringValueWithoutItsQuotes) {
    // FailMethod scripts the reply for the named method; the query cuts {"result":["1.2.3"]} down
    // to "1.2.3" and then drops the enclosing quotes.
    env.Service().FailMethod("Get_Server_Version", ReplyFault(R"({"result":["1.2.3"]})"));
    form->QueryServerVersion();
    EXPECT_EQ(form->Label_Server_Version->Caption(), "1.2.3");
    EXPECT_EQ(form->ReplyText, "1.2.3");
    EXPECT_EQ(form->QueryPath, service_link::kServerVersionPath);

    env.Service().FailMethod("Get_Random_Client_ID", ReplyFault(R"({"result":["abc"]})"));
    const std::string caption = form->Caption();
    // A successful identifier query stores the identifier and appends " : " followed by it to the
    // window caption.
    form->QueryRandomClientId();
    EXPECT_EQ(form->ClientId, "abc");
    EXPECT_EQ(form->Caption(), caption + " : abc");
    EXPECT_TRUE(env.Headless().Boxes().empty());

    // A failed query leaves its members as they were.
    zorv_service::Fault status;
    status.status = 404;
    // A 404 for the same method makes the next query fail, so the values from the earlier success
    // must survive it.
    env.Service().FailMethod("Get_Random_Client_ID", status);
    form->QueryRandomClientId();
    EXPECT_EQ(form->ClientId, "abc");
    EXPECT_EQ(form->Caption(), caption + " : abc");
    EXPECT_EQ(env.Headless().Boxes(), std::vector<Box>{ConnectionBox()});
}

TEST_F(GuardedGetTest, RemovalsNameTheClientAndKeepTheReplyUntrimmed) {
    form->ClientIp = "10.0.0.6";
    form->ClientId = "ABC";
    form->RemoveClientFiles();
    // The files removal names the client as ClientIp, a hyphen and ClientId; with an empty
    // identifier the hyphen still goes out.
    EXPECT_EQ(env.Methods().back(), "Remove_Random_Client_FILES/10.0.0.6-ABC");
    EXPECT_EQ(form->RemovePath, service_link::kRemoveClientFilesPath);
    // The removal's ReplyText keeps the closing ]} of the body, unlike the run and catalogue
    // replies, which are cut.
    EXPECT_TRUE(form->ReplyText.ends_with("]}")) << form->ReplyText;

    form->ClientId = "";
    form->RemoveClientFiles();
    EXPECT_EQ(env.Methods().back(), "Remove_Random_Client_FILES/10.0.0.6-");

    form->ClientId = "ABC";
    form->RemoveClientId();
    EXPECT_EQ(env.Methods().back(), "Remove_Random_Client_ID/ABC");
    EXPECT_EQ(form->ClientId, "ABC") << "the identifier stays for the life of the window";
    EXPECT_TRUE(env.Headless().Boxes().empty());
}

TEST_F(GuardedGetTest, TheHiddenClearButtonRemovesTheClientsFiles) {
    // Calls the click handler directly; it sends the same files removal, built from the form's
    // current ClientIp and ClientId.
    form->Button14Click(form->Button14);
    EXPECT_EQ(env.Methods().back(), "Remove_Random_Client_FILES/" + form->ClientIp + "-" + form->ClientId);
}

// The start-up queries, the catalogues and the removals wait 3 s to connect and in
// all; design runs keep the client's limits (here wider than the program's own).
TEST_F(GuardedGetTest, QueriesAndRemovalsWaitShortRunsLong) {
    // Client limits of 20 s to connect and 90 s in all for this scope, differing from the fixed 3
    // s of the short exchanges so that the two kinds are told apart.
    http::ScopedTimeouts wide(20000, 90000);
    struct Case {
        const char* name;
        std::function<void()> call;
        long connect_ms, total_ms;
    };
    const Case cases[] = {
        {"client identifier", [&] { form->QueryRandomClientId(); }, 3000, 3000},
        {"server version", [&] { form->QueryServerVersion(); }, 3000, 3000},
        {"latest client version", [&] { form->CheckLatestClientVersion(); }, 3000, 3000},
        {"cross-type classes", [&] { form->LoadCrossTypeSections(); }, 3000, 3000},
        {"single-plate classes", [&] { form->LoadSinglePlateSections(); }, 3000, 3000},
        {"universal beams", [&] { form->LoadUniversalBeams(); }, 3000, 3000},
        {"universal columns", [&] { form->LoadUniversalColumns(); }, 3000, 3000},
        {"removal of the files", [&] { form->RemoveClientFiles(); }, 3000, 3000},
        {"removal of the identifier", [&] { form->RemoveClientId(); }, 3000, 3000},
        {"run request", [&] { form->SendRunRequest(); }, 20000, 90000},
        {"design button", [&] { ui::UserClick(form->Button_Refresh); }, 20000, 90000},
    };
    for (const Case& c : cases) {
        // Resetting before each call keeps a previous case's recorded limits from satisfying this
        // one.
        http::ResetLastTimeoutsForTests();
        c.call();
        EXPECT_EQ(http::LastTimeoutsForTests().connect_ms, c.connect_ms) << c.name;
        EXPECT_EQ(http::LastTimeoutsForTests().total_ms, c.total_ms) << c.name;
    }
}

// On the wire: a query answered after 1.5 s is heard, one not answered within 3 s is
// given up, and a run waits past that.
TEST_F(GuardedGetTest, ASlowServiceFailsAQueryButAnswersARun) {
    // Builds a scripted reply that the service holds back for ms milliseconds before answering.
    const auto slow = [](int ms, std::string body) {
        zorv_service::Fault fault = ReplyFault(std::move(body));
        fault.delay = std::chrono::milliseconds(ms);
        return fault;
    };
    env.Service().FailNextRequest(slow(1500, R"({"result":["S-after-1.5-s"]})"));
    form->QueryServerVersion();
    EXPECT_TRUE(env.Headless().TakeBoxes().empty());
    EXPECT_EQ(form->Label_Server_Version->Caption(), "S-after-1.5-s");

    env.Service().FailNextRequest(slow(4000, R"({"result":["S-after-4-s"]})"));
    const auto start = std::chrono::steady_clock::now();
    form->QueryServerVersion();
    // An elapsed time under 3800 ms shows the query gave up at its 3 s limit instead of waiting
    // out the full 4 s delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3800));
    EXPECT_EQ(env.Headless().TakeBoxes(), std::vector<Box>{ConnectionBox()});
    EXPECT_EQ(form->Label_Server_Version->Caption(), "S-after-1.5-s") << "kept";

    // The same 4 s delay is within a run's limits, so the run succeeds and its reply is cut as
    // usual.
    env.Service().FailNextRequest(slow(4000, R"({"result":[{"a":4}]})"));
    EXPECT_TRUE(form->SendRunRequest());
    EXPECT_EQ(form->ReplyText, R"({"a":4})");
    EXPECT_TRUE(env.Headless().Boxes().empty());
}

// An identifier that the service handed out too long to send back: the removal fails
// as any failed exchange does, and nothing goes out in its place.
TEST_F(GuardedGetTest, ARemovalTooLongToSendFailsAndSendsNothing) {
    // An identifier of 8,000,001 characters makes the removal target too long to send; the queued
    // reply is never consumed and no request is recorded.
    form->ClientId = std::string(8'000'001, 'I');
    form->ReplyText = "kept";
    env.Service().FailNextRequest(ReplyFault(R"({"result":["removed"]})"));
    form->RemoveClientId();
    EXPECT_EQ(env.Headless().TakeBoxes(), std::vector<Box>{ConnectionBox()});
    EXPECT_TRUE(env.Methods().empty());
    EXPECT_EQ(form->ReplyText, "kept");
    EXPECT_EQ(form->HttpClient, nullptr);
}

}  // namespace
