/*
 * Checks the IPC wire formats without running an application. It covers reading scheme requests
 * into calls, the screen that answers malformed or non-POST requests by itself, and reading
 * newline-separated messages. It also covers writing answers and message replies, the
 * bracket-depth limit, and the writer of JSON.parse expressions. Most tests start from one
 * well-formed request or message and vary a single part.
 */
#include <gtest/gtest.h>

#include "vinca/ipc_answer.hpp"
#include "vinca/ipc_request.hpp"
#include "vinca/json_nesting.hpp"
#include "vinca/json_literal.hpp"

namespace {

using vinca::SchemeRequest;

// A well-formed POST with every required header. The error id is the largest value that fits in 32
// bits, and an extra header checks case-insensitive lookup.
SchemeRequest call(std::string uri, std::string body = "{}", std::string content_type = "application/json")
{
    return {"POST", std::move(uri),
        {{"Content-Type", std::move(content_type)}, {"Origin", "https://127.0.0.1:8443"}, {"Vinca-Callback", "12"},
            {"Vinca-Error", "4294967295"}, {"Vinca-Invoke-Key", "key"}, {"X-Extra", "1"}},
        std::move(body), "main", "https://127.0.0.1:8443/"};
}

// Returns "(none)" when the header is absent, so tests can assert that it is missing. The name
// must match exactly, and the first match wins.
std::string header(const vinca::SchemeResponse& response, std::string_view name)
{
    for (const auto& [key, value] : response.headers) {
        if (key == name)
            return value;
    }
    return "(none)";
}

TEST(SchemeInvoke, ReadsACall)
{
    auto parsed = vinca::parse_scheme_invoke(call("ipc://localhost/plugin%3Aopener%7Copen_url", R"({"url":"x"})"));
    ASSERT_TRUE(parsed);
    const vinca::InvokeRequest& invoke = parsed.value();
    EXPECT_EQ(invoke.cmd, "plugin:opener|open_url");
    EXPECT_EQ(invoke.callback, 12u);
    EXPECT_EQ(invoke.error, 4294967295u);
    EXPECT_EQ(invoke.invoke_key, "key");
    EXPECT_EQ(std::get<nlohmann::json>(invoke.body), nlohmann::json({{"url", "x"}}));
    EXPECT_EQ(invoke.header("x-extra"), "1") << "headers are found without regard to case";
}

TEST(SchemeInvoke, ReadsBodiesByContentType)
{
    struct Case {
        std::string body;
        const char* content_type;
        vinca::InvokeBody expected;
    };
    // JSON content types, with or without parameters, and text/plain parse as JSON, and an empty
    // JSON body becomes null. Octet-stream is matched regardless of case and keeps the raw bytes,
    // even when they look like JSON.
    const Case cases[] = {
        {"{}", "application/json", nlohmann::json::object()},
        {"[1,2]", "application/json; charset=utf-8", nlohmann::json::array({1, 2})},
        {"\"text\"", "text/plain", nlohmann::json("text")},
        {"", "application/json", nlohmann::json()},
        {std::string("\x01\x00\xff", 3), "application/octet-stream", vinca::Bytes{1, 0, 255}},
        {"{}", "Application/Octet-Stream", vinca::Bytes{'{', '}'}},
        {"", "application/octet-stream", vinca::Bytes{}},
    };
    for (const Case& c : cases) {
        auto parsed = vinca::parse_scheme_invoke(call("ipc://localhost/cmd", c.body, c.content_type));
        ASSERT_TRUE(parsed) << c.content_type;
        EXPECT_EQ(parsed.value().body, c.expected) << c.content_type;
    }
}

TEST(SchemeInvoke, AnswersWhatIsNoCall)
{
    struct Case {
        SchemeRequest request;
        int status;
        const char* text;
    };
    auto without = [](const char* name) {
        SchemeRequest request = call("ipc://localhost/cmd");
        std::erase_if(request.headers, [&](const auto& header) { return header.first == name; });
        return request;
    };
    auto with_method = [](const char* method) {
        SchemeRequest request = call("ipc://localhost/cmd");
        request.method = method;
        return request;
    };
    // Changes the value of the header named exactly this way. It adds nothing when the header is
    // absent.
    auto with_header = [](const char* name, const char* value) {
        SchemeRequest request = call("ipc://localhost/cmd");
        for (auto& header : request.headers) {
            if (header.first == name)
                header.second = value;
        }
        return request;
    };
    SchemeRequest no_webview = call("ipc://localhost/cmd");
    no_webview.webview_label.clear();
    // The method is compared case-sensitively, so "post" is refused. Missing headers give 500, and
    // so do ids that are negative, overflow 32 bits or carry trailing characters. A bad percent
    // escape gives 400 with text the test leaves unchecked.
    const Case cases[] = {
        {with_method("GET"), 405, "only POST and OPTIONS are allowed"},
        {with_method("PUT"), 405, "only POST and OPTIONS are allowed"},
        {with_method("post"), 405, "only POST and OPTIONS are allowed"},
        {no_webview, 500, "failed to acquire webview reference"},
        {without("Vinca-Invoke-Key"), 500, "missing Vinca-Invoke-Key header"},
        {without("Origin"), 500, "missing Origin header"},
        {without("Vinca-Callback"), 500, "missing Vinca-Callback header"},
        {without("Vinca-Error"), 500, "missing Vinca-Error header"},
        {with_header("Vinca-Callback", "-1"), 500, "invalid Vinca-Callback header"},
        {with_header("Vinca-Error", "4294967296"), 500, "invalid Vinca-Error header"},
        {with_header("Vinca-Error", "7x"), 500, "invalid Vinca-Error header"},
        {call("ipc://localhost/cmd", "{"), 400, "the request body is not valid JSON"},
        {call("ipc://localhost/cmd", std::string(300, '{')), 400, "the request body nests deeper than 256 levels"},
        {call("ipc://localhost/bad%zzescape"), 400, nullptr},
    };
    // As the receiver reads a request: the screen, then the rest once the key matched.
    auto answer_for = [](const SchemeRequest& request) -> std::optional<vinca::SchemeResponse> {
        // The screen's error is a complete answer. It is not a failure of the check.
        if (auto key = vinca::screen_scheme_invoke(request); !key)
            return key.error();
        if (auto parsed = vinca::parse_scheme_invoke(request); !parsed)
            return parsed.error();
        return std::nullopt;
    };
    for (const Case& c : cases) {
        auto answer_or_call = answer_for(c.request);
        ASSERT_TRUE(answer_or_call) << c.status;
        const vinca::SchemeResponse& answer = *answer_or_call;
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.mime_type, "text/plain");
        if (c.text) {
            EXPECT_EQ(answer.body, c.text);
        }
        EXPECT_EQ(header(answer, "Vinca-Response"), "(none)") << "the page's failure callback runs";
        EXPECT_EQ(header(answer, "Access-Control-Allow-Origin"), "*") << "the page can read the text";
    }

    // The screen answers a preflight itself with 200, an empty body and permission for any header,
    // so it never reaches parsing.
    auto preflight = vinca::screen_scheme_invoke(with_method("OPTIONS"));
    ASSERT_FALSE(preflight);
    EXPECT_EQ(preflight.error().status, 200);
    EXPECT_EQ(preflight.error().body, "");
    EXPECT_EQ(preflight.error().headers,
        (std::vector<std::pair<std::string, std::string>>{{"Access-Control-Allow-Headers", "*"}}));
}

TEST(MessageInvoke, ReadsACall)
{
    // Key, document address, head, then the body. The body runs to the end and may span several
    // lines.
    const char* message = "key\nvinca://localhost/a\n"
                          R"(["plugin:opener|open_url",1,2,{"headers":{"A":"b"}}])"
                          "\n{\"url\":\n\"x\"}";
    EXPECT_EQ(vinca::message_invoke_key(message), "key");
    auto parsed = vinca::parse_message_invoke(message);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed.value().cmd, "plugin:opener|open_url");
    EXPECT_EQ(parsed.value().callback, 1u);
    EXPECT_EQ(parsed.value().error, 2u);
    EXPECT_EQ(parsed.value().invoke_key, "key");
    EXPECT_EQ(parsed.value().sender, "vinca://localhost/a");
    EXPECT_EQ(std::get<nlohmann::json>(parsed.value().body), nlohmann::json({{"url", "x"}}))
        << "the body is the rest, line breaks and all";
    EXPECT_EQ(parsed.value().header("a"), "b");

    // An empty final line gives a null body, and null options give no headers.
    auto bare = vinca::parse_message_invoke("k\nu\n[\"c\",1,2,null]\n");
    ASSERT_TRUE(bare) << bare.error().message;
    EXPECT_TRUE(std::get<nlohmann::json>(bare.value().body).is_null());
    EXPECT_TRUE(bare.value().headers.empty());
}

TEST(MessageInvoke, FindsTheKeyOnlyOnTheFirstLine)
{
    // The key is whatever precedes the first newline, up to 64 characters. A message without a
    // newline, or a key of 65 characters, gives no key, while an empty first line gives an empty
    // key.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"abc\nu\n[]\n{}", "abc"},
        {"\nu", ""},
        {"abc", std::nullopt},
        {std::string(64, 'k') + "\n", std::string(64, 'k')},
        {std::string(65, 'k') + "\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [message, key] : cases)
        EXPECT_EQ(vinca::message_invoke_key(message), key) << message;
}

TEST(MessageInvoke, SaysWhyABadMessageIsNoCall)
{
    const std::string start = "k\nu\n";
    // The head must be a four-element array. The ids must be non-negative integers that fit in 32
    // bits, so strings and fractions fail. The body must be exactly one JSON value, and invalid
    // UTF-8 in the head counts as invalid JSON.
    const std::pair<std::string, const char*> cases[] = {
        {"", "the message lacks its key, document address or head"},
        {"k\nu", "the message lacks its key, document address or head"},
        {start + "{\n", "the message's head is not valid JSON"},
        {start + R"({"cmd":"c"})" + "\n", "the message's head is not [command, callback id, error id, options]"},
        {start + R"(["c",1,2])" + "\n", "the message's head is not [command, callback id, error id, options]"},
        {start + R"([5,1,2,null])" + "\n", "the message has no command name"},
        {start + R"(["c",-1,2,null])" + "\n", "the message has no valid callback ids"},
        {start + R"(["c",1,4294967296,null])" + "\n", "the message has no valid callback ids"},
        {start + R"(["c",1,2.5,null])" + "\n", "the message has no valid callback ids"},
        {start + R"(["c","1",2,null])" + "\n", "the message has no valid callback ids"},
        {start + R"(["c",1,2,[]])" + "\n", "the message's options are not an object"},
        {start + R"(["c",1,2,{"headers":[]}])" + "\n", "the message's headers are not an object"},
        {start + R"(["c",1,2,{"headers":{"a":1}}])" + "\n", "the message's header a is not a string"},
        {start + R"(["c",1,2,null])" + "\n{} {}", "the message's body is not valid JSON"},
        {start + R"(["c",1,2,null])" + "\n1,\"x\":2", "the message's body is not valid JSON"},
        {start + R"(["c",1,2,null])" + "\n" + std::string(1000000, '['),
            "the message's body nests deeper than 256 levels"},
        {start + std::string(1000, '[') + "\n", "the message's head nests deeper than 256 levels"},
        {start + R"(["c",1,2,null])" + "\n\"" + std::string(vinca::max_call_size, 'x') + "\"",
            "the message is larger than 16777216 bytes"},
        {start + "[\"\xff\xfe\",1,2,null]\n", "the message's head is not valid JSON"},
    };
    for (const auto& [message, reason] : cases) {
        auto parsed = vinca::parse_message_invoke(message);
        ASSERT_FALSE(parsed) << message.substr(0, 100);
        EXPECT_EQ(parsed.error().message, reason) << message.substr(0, 100);
    }
}

TEST(IpcAnswer, TellsTheOutcomeAndTheKindOfValue)
{
    using Outcome = vinca::InvokeResponse::Outcome;
    // An answer carries its outcome in Vinca-Response and exposes that header to the page through
    // CORS.
    auto ok = vinca::ipc_answer({Outcome::Ok, nlohmann::json{{"a", 1}}});
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.mime_type, "application/json");
    EXPECT_EQ(ok.body, R"({"a":1})");
    EXPECT_EQ(header(ok, "Vinca-Response"), "ok");
    EXPECT_EQ(header(ok, "Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(header(ok, "Access-Control-Expose-Headers"), "Vinca-Response");

    // An error text is sent JSON-encoded, as a quoted string.
    auto refused = vinca::ipc_answer({Outcome::Error, "Command x not allowed by ACL"});
    EXPECT_EQ(refused.mime_type, "application/json");
    EXPECT_EQ(refused.body, R"("Command x not allowed by ACL")");
    EXPECT_EQ(header(refused, "Vinca-Response"), "error");

    // Bytes go out raw as octet-stream.
    auto bytes = vinca::ipc_answer({Outcome::Ok, std::vector<std::uint8_t>{0, 255}});
    EXPECT_EQ(bytes.mime_type, "application/octet-stream");
    EXPECT_EQ(bytes.body, std::string("\0\xff", 2));

    auto invalid_text = vinca::ipc_answer({Outcome::Ok, std::string("bad \xff byte")});
    // The invalid byte becomes U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(invalid_text.body, "\"bad \xEF\xBF\xBD byte\"") << "invalid UTF-8 is replaced, not fatal";
}

TEST(IpcAnswer, RepliesToMessagesWithTheOutcomeAndTheValue)
{
    using Outcome = vinca::InvokeResponse::Outcome;
    // A reply is the outcome digit followed by the JSON value. Bytes become an array of numbers
    // and null becomes "null".
    EXPECT_EQ(vinca::ipc_message_reply({Outcome::Ok, nlohmann::json{{"a", "b"}}}), R"(1{"a":"b"})");
    EXPECT_EQ(vinca::ipc_message_reply({Outcome::Error, "it's"}), R"(0"it's")");
    EXPECT_EQ(vinca::ipc_message_reply({Outcome::Ok, std::vector<std::uint8_t>{1, 255}}), "1[1,255]");
    EXPECT_EQ(vinca::ipc_message_reply({Outcome::Ok, nullptr}), "1null");
}

TEST(JsonNesting, CountsBracketsOutsideStrings)
{
    // The depth limit here is 2. Brackets inside strings do not count. In ["\\", [[1]]] the
    // escaped backslash ends before the closing quote, so the outer brackets reach depth 3. Only
    // the depth is checked and balance is not, so "]]]][[" passes.
    const std::pair<std::string, bool> cases[] = {
        {"[[1]]", true},
        {"[[[1]]]", false},
        {R"({"a":{"b":1}})", true},
        {R"({"a":[{"b":1}]})", false},
        {R"(["[[[[", "\"[[["])", true},
        {R"(["\\", [[1]]])", false},
        {"]]]][[", true},
        {std::string(1000000, '['), false},
    };
    for (const auto& [text, within] : cases)
        EXPECT_EQ(vinca::json_nesting_within(text, 2), within) << text.substr(0, 40);
}

TEST(JsonParseCall, EscapesBackslashesAndSingleQuotes)
{
    // The JSON is wrapped in JSON.parse('...') with backslashes and single quotes escaped for the
    // string literal. So a\b, which is "a\\b" in JSON, becomes "a\\\\b", while U+2028 is kept as
    // it is.
    const std::pair<nlohmann::json, const char*> cases[] = {
        {"macos", R"(JSON.parse('"macos"'))"},
        {"it's", R"(JSON.parse('"it\'s"'))"},
        {"a\\b", R"(JSON.parse('"a\\\\b"'))"},
        {"line\nbreak", R"(JSON.parse('"line\\nbreak"'))"},
        {"quote\"", R"(JSON.parse('"quote\\""'))"},
        {nlohmann::json{{"pattern", "brownfield"}}, R"(JSON.parse('{"pattern":"brownfield"}'))"},
        {"\u2028", "JSON.parse('\"\u2028\"')"},
    };
    for (const auto& [value, expression] : cases) {
        auto written = vinca::json_parse_expression(value);
        ASSERT_TRUE(written);
        EXPECT_EQ(written.value(), expression);
    }
    // Invalid UTF-8 cannot be written, so the result is an error.
    EXPECT_FALSE(vinca::json_parse_expression(std::string("\xff")));
}

} // namespace
