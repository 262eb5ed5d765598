// A reference assessment server on the loopback interface: it answers pages from a folder (or
// from memory) and checks every request's five extra headers and security code as the real
// server does, refusing a request that fails with 403 and the reason. It can also play the
// browser's upgrade endpoint.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/RequestVerifier.h"
#include "lib/UpgradeEndpoint.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zr::tools {

// A file a multipart form post carried.
struct UploadedFile {
    std::string field;
    std::string fileName;
    std::string content;
};

struct ServedRequest {
    std::string method;
    std::string target;      // the request line's target, query included
    std::string url;         // the address the browser asked for, as it computes the code over it
    std::string headerText;  // "Name: value\r\n" lines as they arrived
    std::string body;        // empty for a multipart post, whose parts are in `files`
    std::vector<UploadedFile> files;
    bool verified = false;               // checked on arrival
    std::optional<std::string> refusal;  // why verification failed; empty when it passed
    // A request to the upgrade endpoint, which carries no security code: what it was answered
    // ("upgrade check: <body>", "installer: 307200 of 307200 bytes").
    std::optional<std::string> upgrade;
};

// " [field: name, 48 bytes]" for each file the request uploaded; empty for none.
std::string DescribeUploadedFiles(const ServedRequest& request);

// The verifier's verdict on a request the server received.
std::optional<std::string> VerifyServedRequest(const ServedRequest& request,
                                               const VerifyOptions& options);

// Pages by path ("/start.htm"), each with its HTML.
using PageMap = std::map<std::string, std::string>;

// Every regular file below `folder` as a page at "/" plus its path relative to the folder.
PageMap LoadPageFolder(const std::filesystem::path& folder);

class ReferenceServer {
public:
    // `verifyOptions` gives the time the request time is checked against, asked per request;
    // a request that fails is answered 403 with the reason. Without it the server only records
    // what arrived, for the caller to verify later: the verifier's crypto runs on the simulated
    // desktop, whose browser thread waits inside a seam call for the server's answer.
    ReferenceServer(PageMap pages, std::function<VerifyOptions()> verifyOptions = {});
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // Plays the browser's upgrade endpoint as well (before Start): the check at /upgrade is
    // answered with /asbupgrade.exe on this server and the offer's delay.
    void OfferUpgrade(UpgradeOffer offer);
    // Listens on 127.0.0.1 at `port` (0: any free port) on a thread of its own; false when the
    // port cannot be bound.
    bool Start(int port = 0);
    void Stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;

    std::vector<ServedRequest> requests() const;
    // Called on the server's thread after each request has been answered.
    void OnRequest(std::function<void(const ServedRequest&)> observer);
    // Blocks until the server stops (for the command line).
    void Wait();

private:
    ServedRequest Receive(const std::string& method, const std::string& target,
                          const std::string& headerText, const std::string& body) const;
    void Record(ServedRequest served);
    // Answers a request to the upgrade endpoint; false for any other request.
    bool AnswerUpgrade(const httplib::Request& request, httplib::Response& response);

    PageMap m_pages;
    std::optional<UpgradeOffer> m_upgrade;
    std::function<VerifyOptions()> m_verifyOptions;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<ServedRequest> m_requests;
    std::function<void(const ServedRequest&)> m_observer;
};

}  // namespace zr::tools
