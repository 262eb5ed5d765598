#include "engine/sim/CandidateActions.h"

#include <functional>
#include <vector>

#include "engine/sim/AsciiText.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ScriptedUser.h"

namespace zr::engine::sim {
namespace {

// Every page of the control, the top one first, then its frames depth-first.
void CollectPages(BrowsingContext& context, std::vector<std::shared_ptr<SimDocument>>& pages) {
    if (auto document = context.document()) {
        pages.push_back(document);
    }
    for (const auto& child : context.children()) {
        CollectPages(*child, pages);
    }
}

FoundElement FindFirst(SimBrowser& browser, const std::function<bool(const DomNode&)>& match) {
    std::vector<std::shared_ptr<SimDocument>> pages;
    CollectPages(browser.top(), pages);
    for (const auto& page : pages) {
        auto found = page->tree().Elements(match);
        if (!found.empty()) {
            return {page, found.front()};
        }
    }
    return {};
}

}  // namespace

FoundElement CandidateActions::FindById(std::string_view id) const {
    return FindFirst(m_browser, [id](const DomNode& node) {
        const std::string* value = node.Attribute("id");
        return value != nullptr && *value == id;
    });
}

FoundElement CandidateActions::FindByText(std::string_view text) const {
    return FindFirst(m_browser, [text](const DomNode& node) {
        if (node.Is("a") && node.HasAttribute("href")) {
            return TrimBlanks(node.TextContent()) == text;
        }
        if (node.Is("button")) {
            return TrimBlanks(node.TextContent()) == text;
        }
        if (node.Is("input")) {
            const std::string type = node.ControlType();
            return (type == "submit" || type == "button" || type == "reset") &&
                   TrimBlanks(node.Value()) == text;
        }
        return false;
    });
}

bool CandidateActions::Click(std::string_view idOrText) {
    FoundElement element = FindById(idOrText);
    if (!element) {
        element = FindByText(idOrText);
    }
    if (!element) {
        return false;
    }
    if (element.node->IsFocusable()) {
        element.document->Focus(element.node);
    }
    element.document->Click(*element.node);
    return true;
}

bool CandidateActions::Focus(std::string_view id) {
    FoundElement element = FindById(id);
    if (!element || !element.node->IsFocusable()) {
        return false;
    }
    element.document->Focus(element.node);
    return true;
}

void CandidateActions::Type(std::string_view text) {
    zr::sim::Desktop& desktop = zr::sim::Desktop::Current();
    zr::sim::BatonGuard guard(desktop.baton());
    desktop.user().TypeTextNow(text);
}

bool CandidateActions::ChooseFile(std::string_view inputId, std::string fileName,
                                  std::string bytes) {
    FoundElement element = FindById(inputId);
    if (!element || !element.node->Is("input") || element.node->ControlType() != "file") {
        return false;
    }
    element.node->SetFile(std::move(fileName), std::move(bytes));
    return true;
}

bool CandidateActions::Submit(std::string_view formId) {
    FoundElement element = FindById(formId);
    if (!element || !element.node->Is("form")) {
        return false;
    }
    element.document->Submit(*element.node, nullptr, true);
    return true;
}

}  // namespace zr::engine::sim
