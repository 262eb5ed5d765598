// What a candidate does in a Chromium control's page, for tests and scenarios: click a link or
// button, focus a field, type, choose a file, submit a form. Elements are found in the top page
// first, then in its frames; each action runs as the page's own script would run it, with a
// user gesture.
#pragma once

#include <string>
#include <string_view>

namespace zr::engine::chromium {

class ChromiumBrowser;

class ChromiumCandidate {
public:
    explicit ChromiumCandidate(ChromiumBrowser& browser) : m_browser(browser) {}

    // Clicks the element with this id, else the link or button with this text; false when there
    // is none. The element takes the focus first.
    bool Click(std::string_view idOrText);
    bool Focus(std::string_view id);
    // Types into the focused element, as the keyboard would.
    void Type(std::string_view text);
    // Sets the file input's one file: its name and exact bytes.
    bool ChooseFile(std::string_view inputId, std::string_view fileName, std::string_view bytes);
    // Submits the form with this id as its submit button would (the submit event first).
    bool Submit(std::string_view formId);

private:
    // Runs `action` (a function of the element found) on the element; false when none is found.
    bool OnElement(std::string_view key, std::string_view action, std::string_view argument = "");

    ChromiumBrowser& m_browser;
};

}  // namespace zr::engine::chromium
