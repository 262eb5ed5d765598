// The control's document object model behind the engine interface: the document, its window,
// the focused element, a location and the frames.
#pragma once

#include "engine/webbrowser/ComDispatch.h"

namespace zr::engine::webbrowser {

class ComHtmlDocument final : public ComDispatchOf<HtmlDocument> {
public:
    explicit ComHtmlDocument(ComPtr<IHTMLDocument2> document);

    std::shared_ptr<HtmlWindow> parentWindow() override;
    std::shared_ptr<HtmlElement> activeElement() override;
    std::shared_ptr<Dispatch> Script() override;
    std::shared_ptr<HtmlFramesCollection> frames() override;
    std::shared_ptr<HtmlLocation> location() override;
    std::u16string url() override;
    std::u16string title() override;
    // The document's command target: print, find, view source, options.
    HRESULT Exec(const GUID* group, DWORD commandId, DWORD options, const Variant* input,
                 Variant* output) override;

private:
    ComPtr<IHTMLDocument2> m_document;
};

class ComHtmlWindow final : public ComDispatchOf<HtmlWindow> {
public:
    explicit ComHtmlWindow(ComPtr<IHTMLWindow2> window);

    HRESULT execScript(std::u16string_view code, std::u16string_view language,
                       Variant* result) override;
    std::shared_ptr<Dispatch> event() override;
    std::shared_ptr<HtmlLocation> location() override;
    std::shared_ptr<HtmlDocument> document() override;
    std::shared_ptr<HtmlFramesCollection> frames() override;
    Variant opener() override;
    HRESULT put_opener(const Variant& opener) override;
    // The window's name ("" for an unnamed one).
    std::u16string name();

private:
    ComPtr<IHTMLWindow2> m_window;
};

class ComHtmlElement final : public ComDispatchOf<HtmlElement> {
public:
    explicit ComHtmlElement(ComPtr<IHTMLElement> element);

    std::u16string tagName() override;
    bool isTextEdit() override;
    std::u16string id() override;

private:
    ComPtr<IHTMLElement> m_element;
};

class ComHtmlLocation final : public ComDispatchOf<HtmlLocation> {
public:
    explicit ComHtmlLocation(ComPtr<IHTMLLocation> location);

    std::u16string toString() override;
    std::u16string href() override;
    HRESULT replace(std::u16string_view url) override;
    HRESULT assign(std::u16string_view url) override;

private:
    ComPtr<IHTMLLocation> m_location;
};

class ComHtmlFrames final : public ComDispatchOf<HtmlFramesCollection> {
public:
    explicit ComHtmlFrames(ComPtr<IHTMLFramesCollection2> frames);

    LONG length() override;
    std::shared_ptr<Dispatch> item(LONG index) override;

private:
    ComPtr<IHTMLFramesCollection2> m_frames;
};

// The control's command target `target` asked to run a command with engine values.
HRESULT ExecCommand(IOleCommandTarget* target, const GUID* group, DWORD commandId, DWORD options,
                    const Variant* input, Variant* output);

}  // namespace zr::engine::webbrowser
