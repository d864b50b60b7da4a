/*
 * Drives a WebClient by hand against a scripted local server and a temporary folder tree. A
 * request made with get() sits idle until the client is pumped, so the tests pump once, or until
 * done, and then read error, status and body from the request. The short time-outs and the
 * 1000-byte body limit from fast_settings let the failure cases end quickly. Server-side counters
 * show what reached the network, which the request alone cannot tell. The second fixture covers
 * local files and the folders a client may read.
 */
#include "engine/io/web_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <filesystem>
#include <fstream>

#include "local_http_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::LocalHttpServer;

// Shared by the client settings and the canned bodies, so the at-limit and over-limit cases stay
// one byte apart. The expected error texts spell out 1000 and must change along with it.
constexpr std::size_t body_limit = 1000;

// A stalled transfer ends after about a second under these values, well inside the 5 s that the
// tests are ready to pump.
WebRequestSettings fast_settings() {
    WebRequestSettings settings;
    settings.connect_timeout = 1000ms;
    settings.low_speed_limit = 1;
    settings.low_speed_time = 1s;
    settings.total_timeout = 1500ms;
    settings.max_body_bytes = body_limit;
    return settings;
}

// The parentheses matter: braces would select the initializer-list constructor instead of the
// count-and-character one.
std::string repeated(std::size_t size) { return std::string(size, 'x'); }

// Members are destroyed in reverse order: the last request, then the client, then the server, so
// the client is gone before the server it talks to.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.add_response("/hello", "200 OK", "hello world", "Content-Type: text/plain\r\n");
        std::string binary;
        // Covers each byte value from 0 to 255, including the zero byte that would cut short a C
        // string.
        for (int i = 0; i < 256; ++i) {
            binary.push_back(static_cast<char>(i));
        }
        server.add_response("/binary", "200 OK", binary);
        server.add_response("/missing", "404 Not Found", "no such page");
        server.add_response("/forbidden", "403 Forbidden", "");
        server.add_response("/broken", "500 Internal Server Error", "");
        server.add("/hang", [](LocalHttpServer& s, int socket) { s.stall(socket); });
        server.add_response("/at-limit", "200 OK", repeated(body_limit));
        server.add_response("/big-with-length", "200 OK", repeated(body_limit + 1));
        server.add_response("/big-without-length", "200 OK", repeated(64 * 1024), "", false);
        // Writes the chunked framing by hand: "400" is the chunk size in hexadecimal, 1024 bytes,
        // so the first chunk alone already passes the 1000-byte limit. The 64 chunks add up to
        // 65536 bytes, and the zero-size chunk ends the body.
        server.add("/big-chunked", [](LocalHttpServer&, int socket) {
            std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            for (int i = 0; i < 64; ++i) {
                response += "400\r\n" + repeated(0x400) + "\r\n";
            }
            response += "0\r\n\r\n";
            LocalHttpServer::send_all(socket, response);
        });
        server.add_response("/redirect-hello", "302 Found", "", "Location: /hello\r\n");
        server.add_response("/redirect-loop", "302 Found", "", "Location: /redirect-loop\r\n");
        // The ftp and gopher redirects point back at this server's own port, so following one
        // would show up as an extra accepted connection.
        server.add_response("/redirect-ftp", "302 Found", "",
                            "Location: ftp://127.0.0.1:" + std::to_string(server.port()) + "/hello\r\n");
        server.add_response("/redirect-gopher", "302 Found", "",
                            "Location: gopher://127.0.0.1:" + std::to_string(server.port()) + "/hello\r\n");
        // A file target needs no connection, so the connection count cannot reveal it; the check
        // for an empty body does.
        server.add_response("/redirect-file", "302 Found", "", "Location: file:///etc/passwd\r\n");
    }

    // Pumps like the frame loop until done; the bound only keeps a broken build from hanging.
    const WebRequest& fetch(const std::string& url) {
        // The returned reference points into last, and the next fetch replaces that request.
        // Finish with one result before fetching another.
        last = client.get(url);
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
        EXPECT_TRUE(client.pump_until_done(*last, 5s)) << url;
        return *last;
    }

    LocalHttpServer server;
    WebClient client{fast_settings()};
    std::shared_ptr<WebRequest> last;
};

TEST_F(WebRequestTest, FetchesBodyAsBytesAndText) {
    const WebRequest& request = fetch(server.url("/hello"));
    EXPECT_EQ(request.error(), "");
    EXPECT_TRUE(request.succeeded());
    EXPECT_EQ(request.http_status(), 200);
    EXPECT_EQ(request.text(), "hello world");
    const std::string expected = "hello world";
    EXPECT_EQ(request.bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(client.active_count(), 0u);
}

TEST_F(WebRequestTest, BinaryBodyKeepsEveryByte) {
    const WebRequest& request = fetch(server.url("/binary"));
    ASSERT_EQ(request.error(), "");
    // Fatal on a wrong size, since the loop below indexes up to 255.
    ASSERT_EQ(request.bytes().size(), 256u);
    for (int i = 0; i < 256; ++i) {
        // The bytes are unsigned, so 200 compares equal to 200; as signed chars it would read as
        // -56.
        EXPECT_EQ(request.bytes()[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(request.text().size(), 256u);
}

// get() queues the request without opening a connection, yet the request already counts as active.
TEST_F(WebRequestTest, NothingHappensBeforeThePump) {
    auto request = client.get(server.url("/hello"));
    EXPECT_FALSE(request->is_done());
    EXPECT_EQ(server.accepted(), 0);
    EXPECT_EQ(client.active_count(), 1u);
}

// A completed exchange with an error status still counts as a failure: the error text is the
// status line as received, and the number stays available separately.
TEST_F(WebRequestTest, HttpErrorStatusIsAnErrorWithItsStatusLine) {
    struct Case {
        const char* path;
        long status;
        const char* error;
    };
    for (const Case& c :
         {Case{"/missing", 404, "HTTP/1.1 404 Not Found"}, Case{"/forbidden", 403, "HTTP/1.1 403 Forbidden"},
          Case{"/broken", 500, "HTTP/1.1 500 Internal Server Error"}}) {
        const WebRequest& request = fetch(server.url(c.path));
        EXPECT_EQ(request.error(), c.error) << c.path;
        EXPECT_EQ(request.http_status(), c.status) << c.path;
        EXPECT_FALSE(request.succeeded()) << c.path;
    }
    EXPECT_EQ(last->text(), "");  // the 500 carried no body
}

TEST_F(WebRequestTest, ErrorBodyIsKept) { EXPECT_EQ(fetch(server.url("/missing")).text(), "no such page"); }

TEST_F(WebRequestTest, RedirectIsFollowed) {
    const WebRequest& request = fetch(server.url("/redirect-hello"));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.text(), "hello world");
}

// The address redirects to itself, so nothing but the client's own redirect limit can end the
// chain.
TEST_F(WebRequestTest, RedirectLoopStopsAfterTheLimit) {
    const WebRequest& request = fetch(server.url("/redirect-loop"));
    EXPECT_NE(request.error().find("redirect"), std::string::npos) << request.error();
    EXPECT_EQ(server.accepted(), 6);  // the first request and five redirects
}

TEST_F(WebRequestTest, ServerThatNeverAnswersTimesOut) {
    struct Case {
        const char* name;
        WebRequestSettings settings;
    };
    // Two separate rules can end a silent transfer, so each case pushes the other rule beyond the
    // 5 s bound. In the first, the total of 10 s is out of reach and the 1 s low-speed rule has to
    // act; in the second, low speed needs 30 s and the 300 ms total has to act.
    WebRequestSettings slow_speed = fast_settings();
    slow_speed.total_timeout = 10s;  // only the low-speed rule can end it in time
    WebRequestSettings total = fast_settings();
    total.low_speed_time = 30s;  // only the total time-out can end it in time
    total.total_timeout = 300ms;
    for (const Case& c : {Case{"low speed", slow_speed}, Case{"total", total}}) {
        WebClient own_client(c.settings);
        auto request = own_client.get(server.url("/hang"));
        own_client.pump();
        EXPECT_FALSE(request->is_done()) << c.name;  // the pump did not wait for the answer
        ASSERT_TRUE(own_client.pump_until_done(*request, 5s)) << c.name;
        EXPECT_NE(request->error(), "") << c.name;
        // No status line ever arrived, so the status stays 0.
        EXPECT_EQ(request->http_status(), 0) << c.name;
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsAnError) {
    // Takes a port from a server that is destroyed as the lambda returns, which leaves a valid
    // port number with no listener behind it.
    const int closed_port = [] {
        LocalHttpServer gone;
        return gone.port();
    }();
    const WebRequest& request = fetch("http://127.0.0.1:" + std::to_string(closed_port) + "/hello");
    EXPECT_NE(request.error(), "");
}

TEST_F(WebRequestTest, BodyOverTheLimitIsRefused) {
    // The limit has to hold however the size is learned: 1001 bytes with a length, 65536 bytes
    // without one, and a chunked body whose total shows up only as it arrives.
    for (const char* path : {"/big-with-length", "/big-without-length", "/big-chunked"}) {
        const WebRequest& request = fetch(server.url(path));
        EXPECT_EQ(request.error(), "response body is larger than the limit of 1000 bytes") << path;
        // Bytes received before the limit was hit are dropped, so a caller does not see a
        // truncated body.
        EXPECT_TRUE(request.bytes().empty()) << path;
    }
}

// The limit is inclusive: 1000 bytes pass, while the 1001 of the test above fail.
TEST_F(WebRequestTest, BodyAtTheLimitIsAccepted) {
    const WebRequest& request = fetch(server.url("/at-limit"));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.bytes().size(), body_limit);
}

TEST_F(WebRequestTest, AbandonedRequestIsCancelledAndReleased) {
    auto request = client.get(server.url("/hang"));
    // Pump until the request has reached the server, so the transfer is truly under way.
    for (int i = 0; i < 200 && server.requests() == 0; ++i) {
        client.pump();
        usleep(5000);
    }
    ASSERT_EQ(server.requests(), 1);
    ASSERT_FALSE(request->is_done());

    // Dropping this pointer destroys the request, and the count falls at once, before another
    // pump. The client therefore must not keep a request alive on its own.
    request.reset();
    EXPECT_EQ(client.active_count(), 0u);
    client.pump();  // a pump after the release must not touch the freed request
    // The transfer's connection is closed, not left for the server to time out.
    for (int i = 0; i < 200 && server.closed_by_client() == 0; ++i) {
        usleep(5000);
    }
    EXPECT_EQ(server.closed_by_client(), 1);
}

// Same rule for a local read: a request dropped before its first pump leaves nothing queued, and
// the pump that follows has to cope with that.
TEST_F(WebRequestTest, AbandonedFileRequestIsForgotten) {
    auto request = client.get("/etc/hostname");
    request.reset();
    EXPECT_EQ(client.active_count(), 0u);
    client.pump();
}

TEST_F(WebRequestTest, ClosingTheClientFinishesLiveRequests) {
    // Held by pointer so the client can be destroyed while the request lives on. Closing must mark
    // the request done with an error, or its holder would wait for an answer that cannot come.
    auto own_client = std::make_unique<WebClient>(fast_settings());
    auto request = own_client->get(server.url("/hang"));
    own_client->pump();
    own_client.reset();
    EXPECT_TRUE(request->is_done());
    EXPECT_EQ(request->error(), "web client closed before the request finished");
}

TEST_F(WebRequestTest, DisallowedSchemesAreRefusedWithoutAFetch) {
    const std::string port = std::to_string(server.port());
    // The addresses with a port aim at the running server, so an attempted fetch would raise its
    // accepted count. The upper-case FTP entry checks that the scheme is compared without regard
    // to case.
    for (const std::string& url :
         {"ftp://127.0.0.1:" + port + "/hello", "gopher://127.0.0.1:" + port + "/hello",
          std::string("market://details?id=com.example.app"), std::string("data:text/plain,hi"),
          std::string("FTP://127.0.0.1:" + port + "/hello")}) {
        auto request = client.get(url);
        client.pump();
        ASSERT_TRUE(request->is_done()) << url;
        EXPECT_NE(request->error().find("unsupported URL scheme"), std::string::npos) << request->error();
        EXPECT_TRUE(request->bytes().empty()) << url;
    }
    EXPECT_EQ(server.accepted(), 0);
}

// The scheme rule applies to redirect targets as well as to the address first asked for.
TEST_F(WebRequestTest, RedirectToADisallowedSchemeIsRefused) {
    for (const char* path : {"/redirect-ftp", "/redirect-gopher", "/redirect-file"}) {
        const WebRequest& request = fetch(server.url(path));
        EXPECT_NE(request.error(), "") << path;
        EXPECT_TRUE(request.bytes().empty()) << path << ": " << request.text().substr(0, 40);
    }
    EXPECT_EQ(server.accepted(), 3);  // the redirects themselves, nothing they point to
}

// Local reads on a client that may read `folder` (and `other`), beside a folder it may not read.
class WebRequestFileTest : public ::testing::Test {
protected:
    WebRequestFileTest() {
        // The client member is built before this body runs, so it receives the allowed folders
        // before they exist on disk.
        for (const auto& f : {folder, other, outside}) std::filesystem::create_directories(f);
        // The explicit length of 13 (7 + 1 + 5) keeps the zero byte and what follows it. The
        // temporary stream is closed at the end of the statement, so the file is complete before a
        // test reads it.
        std::ofstream(file, std::ios::binary) << std::string("picture\0bytes", 13);
        std::ofstream(outside / "secret.txt") << "secret";
    }
    ~WebRequestFileTest() override { std::filesystem::remove_all(base); }

    static WebRequestSettings local_settings(std::vector<std::filesystem::path> folders) {
        WebRequestSettings settings = fast_settings();
        settings.local_folders = std::move(folders);
        return settings;
    }

    // The paths below are built from this one, and the client from them, so the declaration order
    // has to stay. The process id keeps parallel runs apart.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("wf_web_file_" + std::to_string(::getpid()));
    const std::filesystem::path folder = base / "StreamingAssets";
    const std::filesystem::path other = base / "persistent";
    const std::filesystem::path outside = base / "elsewhere";
    const std::filesystem::path file = folder / "ConsentS1.jpg";
    WebClient client{local_settings({folder, other})};
};

TEST_F(WebRequestFileTest, FileAddressesAndPlainPathsAreRead) {
    const std::string path = file.string();  // absolute, starts with "/"
    // As path starts with a slash, the second form has four slashes after the colon; it must reach
    // the same file as the others.
    for (const std::string& url : {"file://" + path, "file:///" + path, "file://localhost" + path, path}) {
        auto request = client.get(url);
        EXPECT_FALSE(request->is_done()) << url;  // read at the next pump, not at once
        client.pump();
        ASSERT_TRUE(request->is_done()) << url;
        EXPECT_EQ(request->error(), "") << url;
        EXPECT_EQ(request->text(), std::string("picture\0bytes", 13)) << url;
        // A local read involves no HTTP exchange, so the status is 0 even on success.
        EXPECT_EQ(request->http_status(), 0) << url;
    }
}

TEST_F(WebRequestFileTest, MissingFileFolderAndOversizedFileAreErrors) {
    // One byte over the limit, 1001 bytes, to show that local files obey the same bound as
    // downloads.
    std::ofstream(folder / "big.bin", std::ios::binary) << repeated(body_limit + 1);
    struct Case {
        std::string url;
        std::string error_part;
    };
    // The folder case exists on disk, so it has to be turned down for its kind and not as missing.
    for (const Case& c : {Case{"file://" + (folder / "absent.jpg").string(), "No such file or directory"},
                          Case{(folder / "absent.jpg").string(), "No such file or directory"},
                          Case{"file://" + folder.string(), "not a regular file"},
                          Case{(folder / "big.bin").string(), "larger than the limit of 1000 bytes"}}) {
        auto request = client.get(c.url);
        client.pump();
        ASSERT_TRUE(request->is_done()) << c.url;
        EXPECT_NE(request->error().find(c.error_part), std::string::npos) << c.url << ": " << request->error();
        EXPECT_TRUE(request->bytes().empty()) << c.url;
    }
}

// A local address reads only inside the allowed folders, however it is spelled.
TEST_F(WebRequestFileTest, FilesOutsideTheAllowedFoldersAreRefused) {
    // The link's own path lies inside an allowed folder but its target does not, so the check has
    // to follow links before it compares.
    std::filesystem::create_symlink(outside / "secret.txt", folder / "link.txt");
    // This name begins with the allowed folder's full name. A plain string prefix test would
    // accept it, so paths must be compared by whole components.
    std::filesystem::create_directories(base / "StreamingAssetsX");
    std::ofstream(base / "StreamingAssetsX" / "a.txt") << "next door";
    std::ofstream(other / "cache.png") << "cached";
    const std::string secret = (outside / "secret.txt").string();
    // The bare file name is refused although an allowed folder holds such a file: relative paths
    // are not looked up there.
    for (const std::string& url :
         {secret, "file://" + secret, "file:///" + secret, (folder / ".." / "elsewhere" / "secret.txt").string(),
          "file://" + (folder / "link.txt").string(), (base / "StreamingAssetsX" / "a.txt").string(),
          std::string("ConsentS1.jpg"), std::string("/etc/passwd"), std::string("file:///etc/passwd")}) {
        auto request = client.get(url);
        client.pump();
        ASSERT_TRUE(request->is_done()) << url;
        EXPECT_NE(request->error().find("is outside the folders local addresses may read"), std::string::npos)
            << url << ": " << request->error();
        EXPECT_TRUE(request->bytes().empty()) << url;
    }
    // Both allowed folders read, through ".." that stays inside too.
    for (const std::string& url :
         {"file://" + (other / "cache.png").string(), (folder / ".." / "persistent" / "cache.png").string()}) {
        auto request = client.get(url);
        client.pump();
        EXPECT_EQ(request->error(), "") << url;
        EXPECT_EQ(request->text(), "cached") << url;
    }
    // A client allowed no folder reads no local file.
    WebClient closed{fast_settings()};
    auto request = closed.get(file.string());
    closed.pump();
    EXPECT_NE(request->error().find("is outside"), std::string::npos) << request->error();
}

// A FIFO in an allowed folder is refused without waiting for a writer. Should the read block
// anyway, a helper thread opens the other end after a while, so the test fails instead of hanging.
TEST_F(WebRequestFileTest, AFifoIsRefusedWithoutBlockingTheFrame) {
    const std::filesystem::path fifo = folder / "pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Atomic because the test thread and the helper both use these flags while the pump may be
    // running.
    std::atomic<bool> pumped{false};
    std::atomic<bool> rescued{false};
    std::thread rescuer([&] {
        // Waits at most 200 times 10 ms, about two seconds, and leaves early once the pump has
        // returned.
        for (int i = 0; i < 200 && !pumped; ++i) std::this_thread::sleep_for(10ms);
        if (!pumped) {
            rescued = true;
            // Opening the write end releases a reader stuck in open, and closing it again gives
            // that reader end of file.
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd >= 0) ::close(fd);
        }
    });
    auto request = client.get("file://" + fifo.string());
    client.pump();
    pumped = true;
    // The join has to come before the ASSERT below: a fatal failure returns from the test, and
    // destroying a thread that is still joinable ends the whole process.
    rescuer.join();
    EXPECT_FALSE(rescued) << "the pump blocked on the FIFO";
    ASSERT_TRUE(request->is_done());
    EXPECT_NE(request->error().find("not a regular file"), std::string::npos) << request->error();
}

}  // namespace
}  // namespace engine
