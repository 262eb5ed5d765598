#include "bridge/Upgrade.h"

#include <memory>
#include <optional>
#include <string>

#include "app/PlatformProbes.h"
#include "common/ResourceString.h"
#include "bridge/MainFrame.h"
#include "bridge/UpgradeAnswer.h"
#include "bridge/UpgradeCheckDate.h"
#include "bridge/UpgradeDownload.h"
#include "framework/AfxInet.h"
#include "framework/CWinApp.h"
#include "platform/Kernel.h"
#include "platform/Runtime.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr UINT kAnswerReadBuffer = 10240;
// An endpoint answers with two short lines; more than this is not read.
constexpr std::size_t kLongestAnswer = 64 * 1024;
constexpr DWORD_PTR kContext = 1;

// The answer's lines, each followed by "\r\n".
std::string ReadAnswer(CHttpFile& request) {
    request.SetReadBufferSize(kAnswerReadBuffer);
    std::string answer;
    std::string line;
    while (answer.size() < kLongestAnswer &&
           request.ReadString(line, kLongestAnswer - answer.size())) {
        answer += line;
        answer += "\r\n";
    }
    return answer;
}

// Asks the endpoint; stores the next-check date the answer sets.
UpgradeAnswer AskEndpoint(CInternetSession& session, const WebAddress& endpoint,
                          const UpgradeCheckDateStore& store, const COleDateTime& now) {
    const std::unique_ptr<CHttpConnection> connection =
        session.GetHttpConnection(endpoint.server.c_str(), endpoint.port);
    const std::unique_ptr<CHttpFile> request = connection->OpenRequest(
        CHttpConnection::HTTP_VERB_POST, endpoint.object.c_str(), nullptr, kContext, nullptr,
        nullptr, INTERNET_FLAG_EXISTING_CONNECT | (endpoint.secure ? INTERNET_FLAG_SECURE : 0));
    const std::string headers =
        LoadResourceString(resources::IDS_FORM_CONTENT_TYPE_HEADER) + "\r\n";
    std::string body =
        "PRODUCT_ID=1&LANGUAGE=" + LoadResourceString(resources::IDS_UPGRADE_LANGUAGE) +
        "&VERSION=" + GetFileVersionText();
    request->SendRequest(headers.c_str(), static_cast<DWORD>(headers.size()), body.data(),
                         static_cast<DWORD>(body.size()));
    const UpgradeAnswer answer = ParseUpgradeAnswer(ReadAnswer(*request));
    if (answer.delay && *answer.delay != 0) {
        store.WriteNextCheck(now, *answer.delay);
    }
    return answer;
}

}  // namespace

void RunUpgradeCheck(CMainFrame& frame) {
    const ScopedLocale timeLocale(CRT_LC_TIME, LOCALE_USER_DEFAULT);
    std::optional<CWaitCursor> waitCursor(std::in_place);
    const COleDateTime now = COleDateTime::GetCurrentTime();

    std::string stored;
    const UpgradeCheckDateStore store = UpgradeCheckDateStore::Open(stored);
    if (!stored.empty()) {
        COleDateTime next;
        if (next.ParseDateTime(stored.c_str(), VAR_DATEVALUEONLY, LANG_USER_DEFAULT) &&
            now < next) {
            return;  // no check before that day
        }
    }
    if (InternetAttemptConnect(0) != ERROR_SUCCESS) {
        return;
    }
    // Only a web server is asked.
    const std::string endpointAddress = ReadUpgradeUrl();
    WebAddress endpoint;
    if (endpointAddress.empty() || !SplitWebAddress(endpointAddress, endpoint)) {
        return;
    }
    if (!InternetCheckConnectionA(endpointAddress.c_str(), 0, 0) &&
        GetLastError() == ERROR_NOT_CONNECTED) {
        return;
    }
    try {
        CInternetSession session(nullptr, kContext, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr,
                                 0);
        const UpgradeAnswer answer = AskEndpoint(session, endpoint, store, now);
        waitCursor.reset();
        // A delay of 0 means: nothing now, and ask again next time.
        if (answer.delay && *answer.delay == 0) {
            return;
        }
        // Only a web address is downloaded.
        WebAddress installer;
        if (!answer.installerAddress || !SplitWebAddress(*answer.installerAddress, installer)) {
            return;
        }
        OfferAndInstall(frame, session, store, now, answer, installer);
    } catch (const CInternetException&) {
        store.Delete();
    }
}

}  // namespace zr
