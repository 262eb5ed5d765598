// A running session for the pop-up and frame tests: the exam page and the reference pages served
// by the simulated engine, the start-up warning answered, the loop run past the splash. A
// session a test leaves running ends as the page would end it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationFixture.h"

namespace zr {
class CPopUpDialog;
class CScriptBridge;
class CWebBrowser2;
namespace engine {
class HtmlDocument;
}
namespace engine::sim {
class SimBrowser;
struct HttpRequest;
}  // namespace engine::sim
}  // namespace zr

namespace zr::test {

class SessionFixture : public ApplicationFixture {
protected:
    static constexpr const char* kStartUrl = "https://exam.example/start";

    // Serves `examPage` at the start address and runs the session up to the candidate's turn.
    void Begin(const std::string& examPage = "<html><body><p>Exam</p></body></html>");
    void TearDown() override;

    void Serve(const std::string& url, const std::string& html);
    // The loop for a while: posted closes, paints, page loads, idle work.
    void Run(DWORD milliseconds = 300) { RunSessionFor(app, milliseconds); }
    CScriptBridge& external();
    // Runs script in the exam page.
    void RunExamScript(const std::string& code);
    // Runs script in the page of a pop-up or the frame.
    void RunScriptIn(CWebBrowser2& browser, const std::string& code);
    std::shared_ptr<engine::HtmlDocument> DocumentOf(CWebBrowser2& browser);
    engine::sim::SimBrowser& SimBrowserOf(const CWebBrowser2& browser);
    // The requests the engine sent to `url`, in order.
    std::vector<const engine::sim::HttpRequest*> RequestsTo(const std::string& url);

    // Keys held down in order and released in reverse, through the desktop's keyboard.
    void Press(std::initializer_list<UINT> keys);
    void ClickAt(POINT screen);
    // A click on the caption's close button of the top-level window.
    void ClickCloseButton(HWND window);

    static RECT WindowRect(HWND window);
    static DWORD Style(HWND window);

    CASBApp app;
};

}  // namespace zr::test
