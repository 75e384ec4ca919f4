// The HTTP client against the real local service over loopback.
#include "platform/http/TDSHTTP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <new>
#include <stdexcept>

#include "design_service/local_service.h"
#include "platform/text/exception.h"
#include "support/scoped_environment.h"

namespace {

using testing_support::GetText;
using testing_support::kServiceRoot;
using testing_support::LocalService;
using testing_support::ScopedEnvironment;
using namespace testing_support;  // the fault helpers
using zorv_service::Fault;

const std::string kPath = "/datasnap/rest/TServerMethods1/";

// Each case pairs the URL handed to the client with the target the service records, which is kPath
// plus the same method tail; bytes that URLs usually escape (quotes, braces, spaces, '?', '%')
// must arrive exactly as sent.
TEST(TDSHTTP, SendsTheRequestTargetUnchangedAndNoFragment) {
    LocalService service;
    const std::string json = "{\"Client_Information\":{\"ClientID\":\"A B\",\"Name\":\"x?y\"},\"n\":[1,2.5,-3E-5]}";
    const std::string long_json = "{\"k\":\"" + std::string(6000, 'v') + " end\"}";
    struct Case {
        std::string sent, arrives;
    };
    const Case cases[] = {
        {kServiceRoot + "RUN_ZORV_PROJECT/" + json, kPath + "RUN_ZORV_PROJECT/" + json},
        {kServiceRoot + "RUN_ZORV_PROJECT/" + long_json, kPath + "RUN_ZORV_PROJECT/" + long_json},
        {kServiceRoot + "RUN_ZORV_PROJECT/{\"a\":\"b#c\"}", kPath + "RUN_ZORV_PROJECT/{\"a\":\"b"},
        {kServiceRoot + "Get_tcBc_Colls_for_Cross_Type/", kPath + "Get_tcBc_Colls_for_Cross_Type/"},
        {kServiceRoot + "Remove_Random_Client_FILES/-", kPath + "Remove_Random_Client_FILES/-"},
        {kServiceRoot + "Get_Server_Version/%7B?a=1&b", kPath + "Get_Server_Version/%7B?a=1&b"},
    };
    for (const Case& c : cases) {
        // Cleared per case so the comparison below sees only this case's single request.
        service->ClearRequestTargets();
        GetText(c.sent);
        ASSERT_EQ(service->RequestTargets(), std::vector<std::string>{c.arrives});
    }
}

TEST(TDSHTTP, FillsTheStreamWithTheBodyOnly) {
    LocalService service;
    // The fault answers the next request with this body, so the first Get must deliver its bytes
    // unaltered, leading non-ASCII bytes included, and with no headers.
    service->FailNextRequest(BodyFault(std::string("\xEF\xBB\xBF{\"result\":[\"x\"]}\n", 19)));
    TDSHTTP client;
    std::vector<unsigned char> stream = {'o', 'l', 'd'};
    client.Get(kServiceRoot + "Get_Server_Version/", stream);
    EXPECT_EQ(std::string(stream.begin(), stream.end()), std::string("\xEF\xBB\xBF{\"result\":[\"x\"]}\n", 19));

    // No fault is queued now, so the service gives its normal version reply; the stream must hold
    // only that, not "old" or the first body in front of it.
    client.Get(kServiceRoot + "Get_Server_Version/", stream);  // replaced, not appended
    EXPECT_EQ(std::string(stream.begin(), stream.end()), "{\"result\":[\"S1.0.0-local\"]}");
}

// Needs no service: only the option set is exercised, and hoKeepOrigProtocol must be absent until
// added with operator<<.
TEST(TDSHTTP, OptionSetStartsEmptyAndTakesKeepOrigProtocol) {
    TDSHTTP client;
    EXPECT_FALSE(client.HTTPOptions.Contains(hoKeepOrigProtocol));
    client.HTTPOptions << hoKeepOrigProtocol;
    EXPECT_TRUE(client.HTTPOptions.Contains(hoKeepOrigProtocol));
}

// Every failure is an Exception, and the stream keeps what it held.
TEST(TDSHTTP, EveryFailureThrowsAndLeavesTheStreamAlone) {
    // First argument is the connect limit, second the whole-request limit (see the scope test
    // below), so the 5000 ms delay case fails after 400 ms.
    http::ScopedTimeouts quick(2000, 400);
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        std::string method;
        std::string message_part;
    };
    const Case cases[] = {
        {"unknown method", std::nullopt, "No_Such_Method/", "404 Not Found"},
        {"server error", StatusFault(500), "Get_Server_Version/", "500 Internal Server Error"},
        {"error with a JSON body", StatusFault(503, "{\"result\":[\"busy\"]}"), "Get_Server_Version/",
         "503"},
        {"redirect not followed", StatusFault(302), "Get_Server_Version/", "302"},
        {"first status past success", StatusFault(300, "{\"result\":[\"x\"]}"), "Get_Server_Version/", "300"},
        {"closed without reply", CloseFault(), "Get_Server_Version/", "without a reply"},
        {"body cut short", CutFault(10), "Get_tcBc_Colls_for_Cross_Type/SN490B", "cut short"},
        {"cut to nothing", CutFault(0), "Get_Server_Version/", "cut short"},
        {"no reply in time", DelayFault(5000), "Get_Server_Version/", "within 400 ms"},
    };
    LocalService service;
    for (const Case& c : cases) {
        // Drops any fault a previous case left unused, so each case meets only its own fault.
        service->ClearFaults();
        // Cases without a fault rely on the service itself, e.g. its 404 for an unknown method.
        if (c.fault) service->FailNextRequest(*c.fault);
        TDSHTTP client;
        std::vector<unsigned char> stream = {'k', 'e', 'p', 't'};
        try {
            client.Get(kServiceRoot + c.method, stream);
            // ADD_FAILURE rather than FAIL, so the stream check below still runs for a case that
            // wrongly succeeds.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Exception& e) {
            // Only a part of the message is matched, e.g. "503" for a 503 whose body is valid
            // JSON, which must still be an error.
            EXPECT_NE(e.Message().find(c.message_part), std::string::npos) << c.name << ": " << e.Message();
        }
        EXPECT_EQ(std::string(stream.begin(), stream.end()), "kept") << c.name;
    }
}

// A client's own limit shortens the defaults and never lengthens them.
TEST(TDSHTTP, AClientsOwnTimeOutAppliesWhenItIsTheShorter) {
    struct Case {
        long default_ms, own_ms;
        const char* message_part;
    };
    // Own limit 0 leaves the default (400 ms); 300 under a 20000 default gives 300; 3000 over a
    // 400 default still gives 400, the shorter one.
    const Case cases[] = {
        {400, 0, "within 400 ms"},
        {20000, 300, "within 300 ms"},
        {400, 3000, "within 400 ms"},
    };
    LocalService service;
    for (const Case& c : cases) {
        // Declared inside the loop so each case's defaults end with its iteration.
        http::ScopedTimeouts limits(2000, c.default_ms);
        service->FailNextRequest(DelayFault(5000));
        TDSHTTP client;
        client.ResponseTimeout = c.own_ms;
        std::vector<unsigned char> stream;
        const auto start = std::chrono::steady_clock::now();
        try {
            client.Get(kServiceRoot + "Get_Server_Version/", stream);
            ADD_FAILURE() << c.own_ms << ": no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.message_part), std::string::npos) << e.Message();
        }
        // With a 5000 ms delay queued, finishing under 2500 ms shows the limit cut the wait short
        // instead of waiting out the reply.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500)) << c.own_ms;
    }
}

TEST(TDSHTTP, RefusedConnectionIsAnError) {
    // Sends connections for localhost:8080 to a local port where nothing listens; the message must
    // still name localhost:8080, the host asked for, not the mapped port.
    http::ScopedConnectTo route({"localhost:8080:127.0.0.1:" + std::to_string(ClosedPort())});
    try {
        GetText(kServiceRoot + "Get_Server_Version/");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("could not connect to localhost:8080"), std::string::npos) << e.Message();
    }
}

// The program reads no configuration: a proxy named in the environment, here one
// where nothing listens, is not asked.
TEST(TDSHTTP, GoesStraightToTheServiceWhateverTheProxyVariablesSay) {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // A list never moves its elements on emplace_back, so no ScopedEnvironment is ever moved or
    // copied after it is built.
    std::list<ScopedEnvironment> variables;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) variables.emplace_back(name, proxy);
    // std::nullopt is passed for the no_proxy variables, so they cannot exempt localhost and hide
    // a proxy being used.
    for (const char* name : {"no_proxy", "NO_PROXY"}) variables.emplace_back(name, std::nullopt);
    LocalService service;
    EXPECT_EQ(GetText(kServiceRoot + "Get_Server_Version/"), "{\"result\":[\"S1.0.0-local\"]}");
    // The service seeing the request proves it went straight there; a proxy at the closed port
    // would have failed the GET.
    EXPECT_EQ(service->RequestTargets(), std::vector<std::string>{kPath + "Get_Server_Version/"});
}

TEST(TDSHTTP, UrlWithLineBreakIsRefusedBeforeAnythingIsSent) {
    LocalService service;
    for (const std::string& tail : std::vector<std::string>{"Remove_Random_Client_ID/a\r\nX-Injected: 1", "Remove_Random_Client_ID/a\nb",
                             "Remove_Random_Client_ID/a\rb", std::string("Remove_Random_Client_ID/a\0b", 27)}) {
        EXPECT_THROW(GetText(kServiceRoot + tail), Exception);
    }
    // The next good request is the first the service sees.
    GetText(kServiceRoot + "Get_Server_Version/");
    // Exactly one target means none of the four refused URLs reached the service.
    EXPECT_EQ(service->RequestTargets(), std::vector<std::string>{kPath + "Get_Server_Version/"});
}

TEST(TDSHTTP, ConnectToMappingAndTimeoutsAreRestoredAfterTheirScope) {
    const auto before = http::CurrentTimeouts();
    // Outside any scope these are the program's defaults: 5000 ms to connect and 60000 ms in all.
    EXPECT_EQ(before.connect_ms, 5000) << "the program's own limits";
    EXPECT_EQ(before.total_ms, 60000);
    {
        http::ScopedTimeouts quick(10, 20);
        http::ScopedConnectTo route({"a:1:b:2"});
        EXPECT_EQ(http::CurrentTimeouts().total_ms, 20);
        // ConnectToForTests shows the mapping the scope installed; it must be empty again once the
        // scope closes.
        EXPECT_EQ(http::ConnectToForTests(), std::vector<std::string>{"a:1:b:2"});
    }
    EXPECT_EQ(http::CurrentTimeouts().total_ms, before.total_ms);
    EXPECT_TRUE(http::ConnectToForTests().empty());
}

// A target that libcurl will not send as given must not go out as something else:
// over its option limit it used to be dropped, and the GET went out as "/".
TEST(TDSHTTP, ATargetTooLongToSendRaisesAndNothingGoesOut) {
    LocalService service;
    struct Case {
        std::size_t bytes;
        const char* message_part;
    };
    // The cases fall on both sides of the limit: 2,000,000 bytes fail while libcurl builds the
    // request, 8,000,001 and 9,000,000 are refused before that.
    const Case cases[] = {
        {2'000'000, "HTTP GET failed"},  // longer than libcurl builds a request head
        {8'000'001, "the request target was refused"},
        {9'000'000, "the request target was refused"},
    };
    for (const Case& c : cases) {
        service->ClearRequestTargets();
        // Were anything sent, whatever its target, it would get a 200 answer.
        service->FailNextRequest(BodyFault("{\"result\":[\"removed\"]}"));
        // The tail, "Remove_Random_Client_ID/" plus c.bytes 'I's, is over c.bytes long, so every
        // case is past its bound.
        const std::string tail = "Remove_Random_Client_ID/" + std::string(c.bytes, 'I');
        TDSHTTP client;
        std::vector<unsigned char> stream = {'k', 'e', 'p', 't'};
        try {
            client.Get(kServiceRoot + tail, stream);
            ADD_FAILURE() << c.bytes << ": no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.message_part), std::string::npos) << c.bytes << ": " << e.Message();
        }
        EXPECT_EQ(std::string(stream.begin(), stream.end()), "kept") << c.bytes;
        EXPECT_TRUE(service->RequestTargets().empty()) << c.bytes;
        // The fault was never used, so it is cleared here before the next case queues its own.
        service->ClearFaults();
    }
}

// 64 MiB is the most a reply may hold, whether its head announces the length or not.
TEST(TDSHTTP, AReplyOverSixtyFourMebibytesIsRefused) {
    // 64 × 1024 × 1024 = 67,108,864 bytes, the largest reply taken.
    constexpr std::size_t kMiB64 = 67'108'864;
    using zorv_service::BodyFraming;
    const struct {
        const char* name;
        BodyFraming framing;
    } cases[] = {
        {"with its length", BodyFraming::Length},
        {"in chunks", BodyFraming::Chunked},
        {"ended by the close", BodyFraming::Close},
    };
    LocalService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body(kMiB64, 'b');
        // A distinct last byte shows that the whole body arrived, not just the right count.
        body.back() = 'e';
        service->FailNextRequest(FramedFault(body, c.framing));
        TDSHTTP client;
        std::vector<unsigned char> stream;
        client.Get(kServiceRoot + "Get_Server_Version/", stream);
        ASSERT_EQ(stream.size(), kMiB64) << "a reply of exactly the limit is taken whole";
        EXPECT_EQ(stream.back(), 'e');

        // One byte more (67,108,865) must be refused under each framing: a declared length,
        // chunks, or the end of the connection.
        body.push_back('b');
        // Moving is fine because body is rebuilt on the next iteration.
        service->FailNextRequest(FramedFault(std::move(body), c.framing));
        stream = {'k', 'e', 'p', 't'};
        try {
            client.Get(kServiceRoot + "Get_Server_Version/", stream);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("larger than 67108864 bytes"), std::string::npos) << e.Message();
        }
        // A refused reply must not leave even a partial 64 MiB in the stream.
        EXPECT_TRUE(std::string(stream.begin(), stream.end()) == "kept") << "the stream holds " << stream.size();
    }
}

// What a callback throws never crosses libcurl: it ends the GET as the client's error.
TEST(TDSHTTP, AFailureInsideAReplyCallbackIsTheClientsError) {
    struct Case {
        const char* name;
        http::ReplyPart part;
        std::function<void()> fail;
        const char* message_part;
    };
    const Case cases[] = {
        {"no memory for a header", http::ReplyPart::Header, [] { throw std::bad_alloc(); }, "not enough memory"},
        {"no memory for the body", http::ReplyPart::Body, [] { throw std::bad_alloc(); }, "not enough memory"},
        {"another failure in the body", http::ReplyPart::Body, [] { throw std::length_error("vector"); },
         "could not be stored"},
    };
    LocalService service;
    for (const Case& c : cases) {
        // The hook captures c by reference, which stays valid because cases outlives the loop; it
        // throws only for the reply part the case names.
        http::SetReceiveHookForTests([&c](http::ReplyPart part) {
            if (part == c.part) c.fail();
        });
        TDSHTTP client;
        std::vector<unsigned char> stream = {'k', 'e', 'p', 't'};
        try {
            client.Get(kServiceRoot + "Get_Server_Version/", stream);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.message_part), std::string::npos) << c.name << ": " << e.Message();
            // The message must name the host as well as the cause.
            EXPECT_NE(e.Message().find("localhost:8080"), std::string::npos) << c.name << ": " << e.Message();
        }
        EXPECT_EQ(std::string(stream.begin(), stream.end()), "kept") << c.name;
    }
    // Removed so later requests, including the check below, run without a hook; the check shows
    // the client still works after a callback failed.
    http::SetReceiveHookForTests(nullptr);
    EXPECT_EQ(GetText(kServiceRoot + "Get_Server_Version/"), "{\"result\":[\"S1.0.0-local\"]}");
}

}  // namespace
