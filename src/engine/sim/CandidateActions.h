// What a candidate does in a control's pages, for tests and scenarios: click a link or button,
// focus a field, type, choose a file, submit a form. Elements are found in the top page first,
// then in its frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zr::engine::sim {

class DomNode;
class SimBrowser;
class SimDocument;

struct FoundElement {
    std::shared_ptr<SimDocument> document;
    DomNode* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

class CandidateActions {
public:
    explicit CandidateActions(SimBrowser& browser) : m_browser(browser) {}

    FoundElement FindById(std::string_view id) const;
    // A link by its text, a button by its value or text (surrounding blanks ignored).
    FoundElement FindByText(std::string_view text) const;

    // Clicks the element with this id, else the link or button with this text; false when there
    // is none. The element takes the focus first when it can.
    bool Click(std::string_view idOrText);
    bool Focus(std::string_view id);
    // Types through the desktop's keyboard: the key messages reach the control's window, which
    // must have the focus, and become characters in the focused element as the thread's
    // message loop runs.
    void Type(std::string_view text);
    bool ChooseFile(std::string_view inputId, std::string fileName, std::string bytes);
    // Submits the form with this id as its submit button would (the submit event first).
    bool Submit(std::string_view formId);

private:
    SimBrowser& m_browser;
};

}  // namespace zr::engine::sim
