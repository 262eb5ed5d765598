/*
 * A loopback HTTP server, built on cpp-httplib, that answers every GET and POST from a map of page
 * paths to file contents and records each request. The handler first lets an offered upgrade
 * answer its two paths. Otherwise it builds a ServedRequest and verifies it when options are set,
 * and a refusal gives 403. It then serves the page or 404. Both routes end in Record, which, under
 * the mutex, notifies the observer and appends the request. Start binds and listens on its own
 * thread; Stop, or the destructor, stops the server and joins that thread.
 */
#include "lib/ReferenceServer.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zr::tools {
namespace {

constexpr int kForbidden = 403;
constexpr int kNotFound = 404;

// Chosen by suffix only; every path not ending in .js or .css is served as UTF-8 HTML.
std::string ContentTypeOf(const std::string& path) {
    if (path.ends_with(".js")) {
        return "application/javascript";
    }
    if (path.ends_with(".css")) {
        return "text/css";
    }
    return "text/html; charset=utf-8";
}

}  // namespace

// Reads every regular file under the folder, recursively and in binary. Each is keyed by "/" plus
// its path relative to the folder, with forward slashes; e.g. folder/exam/a.html becomes
// "/exam/a.html". The directory iterator throws if the folder cannot be read.
PageMap LoadPageFolder(const std::filesystem::path& folder) {
    PageMap pages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        pages["/" + entry.path().lexically_relative(folder).generic_string()] = content.str();
    }
    return pages;
}

namespace {

// The request's header lines as they arrived.
std::string HeaderTextOf(const httplib::Request& request) {
    std::string headerText;
    for (const auto& [name, value] : request.headers) {
        // cpp-httplib adds the peer's address; the browser did not send it.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
            name == "LOCAL_PORT") {
            continue;
        }
        // One "name: value" line with CRLF per header; VerifyServedRequest later parses this text
        // back with ParseHeaderBlock.
        headerText.append(name).append(": ").append(value).append("\r\n");
    }
    return headerText;
}

}  // namespace

ReferenceServer::ReferenceServer(PageMap pages, std::function<VerifyOptions()> verifyOptions)
    : m_pages(std::move(pages)),
      m_verifyOptions(std::move(verifyOptions)),
      m_server(std::make_unique<httplib::Server>()) {
    // Runs on the server's threads, not the caller's; recorded requests are shared only through
    // Record's lock.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        // Checked first, so the upgrade paths take precedence over pages at the same path; other
        // requests fall through.
        if (m_upgrade && AnswerUpgrade(request, response)) {
            return;
        }
        ServedRequest served =
            Receive(request.method, request.target, HeaderTextOf(request), request.body);
        // Uploaded files are attached after Receive, so verification sees only the method, target,
        // headers and body.
        for (const auto& [field, file] : request.files) {
            served.files.push_back({field, file.filename, file.content});
        }
        if (served.refusal) {
            response.status = kForbidden;
            response.set_content("<html><body>refused: " + *served.refusal + "</body></html>",
                                 "text/html");
        } else if (const auto page = m_pages.find(request.path); page != m_pages.end()) {
            response.status = 200;
            response.set_content(page->second, ContentTypeOf(request.path));
        } else {
            response.status = kNotFound;
            response.set_content("<html><body>not here</body></html>", "text/html");
        }
        Record(std::move(served));
    };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
}

void ReferenceServer::OfferUpgrade(UpgradeOffer offer) {
    m_upgrade = std::move(offer);
}

bool ReferenceServer::AnswerUpgrade(const httplib::Request& request, httplib::Response& response) {
    // Recorded with verified false: upgrade traffic is never passed to the verify options.
    ServedRequest served{request.method,
                         request.target,
                         Url(request.target),
                         HeaderTextOf(request),
                         request.body,
                         {},
                         false,
                         std::nullopt,
                         std::nullopt};
    if (request.method == "POST" && request.path == kUpgradeCheckPath) {
        // Points the browser at this server's installer path and passes on the offer's delay.
        response.set_content(UpgradeAnswerText(Url(kInstallerPath), m_upgrade->delayDays),
                             "text/plain");
        served.upgrade = "upgrade check: " + request.body;
    } else if (request.method == "GET" && request.path == kInstallerPath) {
        const std::string& installer = m_upgrade->installer;
        // dropAfterBytes caps the bytes sent; e.g. a 1000-byte installer with a limit of 300
        // announces 1000 and sends 300. Without a limit, or with a larger one, the whole installer
        // is sent.
        const std::size_t sent =
            std::min(installer.size(), m_upgrade->dropAfterBytes.value_or(installer.size()));
        // The whole length is announced; a dropped connection ends after `sent` bytes.
        response.set_content_provider(
            installer.size(), "application/octet-stream",
            [this, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // Returning false at `sent` ends the transfer short of the announced length.
                if (offset >= sent) {
                    return false;
                }
                sink.write(m_upgrade->installer.data() + offset, std::min(length, sent - offset));
                return true;
            });
        served.upgrade = "installer: " + std::to_string(sent) + " of " +
                         std::to_string(installer.size()) + " bytes";
    } else {
        // Any other method or path returns false, so the normal handler serves it.
        return false;
    }
    Record(std::move(served));
    return true;
}

void ReferenceServer::Record(ServedRequest served) {
    // The observer runs while the lock is held, so its calls are serialized with each other and
    // with requests().
    const std::lock_guard lock(m_mutex);
    if (m_observer) {
        m_observer(served);
    }
    m_requests.push_back(std::move(served));
}

ReferenceServer::~ReferenceServer() {
    Stop();
}

bool ReferenceServer::Start(int port) {
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else if (m_server->bind_to_port("127.0.0.1", port)) {
        m_port = port;
    } else {
        m_port = -1;
    }
    if (m_port <= 0) {
        return false;
    }
    // Listening runs on m_thread, so Start returns at once; Url can use the bound port from then
    // on.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    return true;
}

void ReferenceServer::Stop() {
    m_server->stop();
    // Joining only when joinable lets the destructor call Stop again after an explicit Stop.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void ReferenceServer::Wait() {
    // Blocks until the listening thread ends, that is, until Stop runs elsewhere or listening
    // fails.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string ReferenceServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void ReferenceServer::OnRequest(std::function<void(const ServedRequest&)> observer) {
    const std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

std::vector<ServedRequest> ReferenceServer::requests() const {
    const std::lock_guard lock(m_mutex);
    // A copy taken under the lock, so callers can read it while requests keep arriving.
    return m_requests;
}

ServedRequest ReferenceServer::Receive(const std::string& method, const std::string& target,
                                       const std::string& headerText,
                                       const std::string& body) const {
    ServedRequest served{method, target, Url(target),  headerText,  body,
                         {},     false,  std::nullopt, std::nullopt};
    // m_verifyOptions is called for every request, so the options can change between requests;
    // verified marks that the check ran, and refusal holds its reason.
    if (m_verifyOptions) {
        served.verified = true;
        served.refusal = VerifyServedRequest(served, m_verifyOptions());
    }
    return served;
}

std::string DescribeUploadedFiles(const ServedRequest& request) {
    // E.g. one file gives " [upload: a.txt, 12 bytes]"; the result is empty when there are no
    // files.
    std::string text;
    for (const UploadedFile& file : request.files) {
        text.append(" [").append(file.field).append(": ").append(file.fileName).append(", ");
        text.append(std::to_string(file.content.size())).append(" bytes]");
    }
    return text;
}

std::optional<std::string> VerifyServedRequest(const ServedRequest& request,
                                               const VerifyOptions& options) {
    // Checks the full URL built from the target, with the header lines parsed back out of their
    // text.
    return VerifyRequest(request.url, ParseHeaderBlock(request.headerText), options);
}

}  // namespace zr::tools
