// The page's document object model behind the engine interface, read through the browser: a
// frame's document and window, its location and frames, and the focused element (a snapshot
// taken when asked for). Each object names its frame; once the control is gone, each answers
// as an empty page would.
#pragma once

#include <memory>
#include <string>

#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlLocation.h"
#include "engine/HtmlWindow.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::chromium {

struct BrowserLink;

class ChromiumDocument final : public WithMemberTable<HtmlDocument> {
public:
    ChromiumDocument(std::shared_ptr<BrowserLink> link, std::string frameId);

    std::shared_ptr<HtmlWindow> parentWindow() override;
    std::shared_ptr<HtmlElement> activeElement() override;
    std::shared_ptr<Dispatch> Script() override;
    std::shared_ptr<HtmlFramesCollection> frames() override;
    std::shared_ptr<HtmlLocation> location() override;
    std::u16string url() override;
    std::u16string title() override;
    // Print (the engine's box, then a PDF), find, view source and options.
    HRESULT Exec(const GUID* group, DWORD commandId, DWORD options, const Variant* input,
                 Variant* output) override;

    const std::string& frameId() const { return m_frameId; }

private:
    std::shared_ptr<BrowserLink> m_link;
    std::string m_frameId;
};

class ChromiumWindow final : public WithMemberTable<HtmlWindow> {
public:
    ChromiumWindow(std::shared_ptr<BrowserLink> link, std::string frameId);

    HRESULT execScript(std::u16string_view code, std::u16string_view language,
                       Variant* result) override;
    std::shared_ptr<Dispatch> event() override;
    std::shared_ptr<HtmlLocation> location() override;
    std::shared_ptr<HtmlDocument> document() override;
    std::shared_ptr<HtmlFramesCollection> frames() override;
    Variant opener() override;
    HRESULT put_opener(const Variant& opener) override;

private:
    std::shared_ptr<BrowserLink> m_link;
    std::string m_frameId;
};

class ChromiumElement final : public WithMemberTable<HtmlElement> {
public:
    ChromiumElement(std::u16string tagName, std::u16string id, const std::string& type,
                    bool contentEditable);

    std::u16string tagName() override { return m_tagName; }
    bool isTextEdit() override { return m_textEdit; }
    std::u16string id() override { return m_id; }

private:
    std::u16string m_tagName;
    std::u16string m_id;
    bool m_textEdit;
};

class ChromiumLocation final : public WithMemberTable<HtmlLocation> {
public:
    ChromiumLocation(std::shared_ptr<BrowserLink> link, std::string frameId);

    std::u16string toString() override;
    std::u16string href() override { return toString(); }
    HRESULT replace(std::u16string_view url) override;
    HRESULT assign(std::u16string_view url) override;

private:
    std::shared_ptr<BrowserLink> m_link;
    std::string m_frameId;
};

class ChromiumFrames final : public WithMemberTable<HtmlFramesCollection> {
public:
    ChromiumFrames(std::shared_ptr<BrowserLink> link, std::string parentId);

    LONG length() override;
    std::shared_ptr<Dispatch> item(LONG index) override;

private:
    std::shared_ptr<BrowserLink> m_link;
    std::string m_parentId;
};

}  // namespace zr::engine::chromium
