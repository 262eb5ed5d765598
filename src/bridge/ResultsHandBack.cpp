#include "bridge/ResultsHandBack.h"

#include <memory>
#include <string_view>

#include "engine/BrowserFactory.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlLocation.h"
#include "engine/HtmlWindow.h"
#include "platform/Kernel.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/User.h"

namespace zr {
namespace {

constexpr int kClassNameRoom = 50;
constexpr UINT kAnswerTimeoutMs = 1000;

std::string ClassNameOf(HWND window) {
    char name[kClassNameRoom] = {};
    const int length = GetClassNameA(window, name, kClassNameRoom);
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string_view BeforeQuery(std::string_view address) {
    return address.substr(0, address.find('?'));
}

// Loads the results into the window when its address matches; true when it did.
bool RedirectWhenMatching(engine::HtmlWindow& window, std::string_view target,
                          const std::string& results) {
    const std::shared_ptr<engine::HtmlLocation> location = window.location();
    if (location == nullptr) {
        return false;
    }
    const std::string address = WideToAnsi(location->toString());
    if (BeforeQuery(address) != target) {
        return false;
    }
    location->replace(AnsiToWide(results));
    return true;
}

class AccessibilityLibrary {
public:
    AccessibilityLibrary() : m_module(LoadLibraryA("OLEACC.DLL")) {}
    ~AccessibilityLibrary() {
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
    }
    AccessibilityLibrary(const AccessibilityLibrary&) = delete;
    AccessibilityLibrary& operator=(const AccessibilityLibrary&) = delete;

    bool loaded() const { return m_module != nullptr; }
    ObjectFromLresultProc objectFromLresult() const {
        return FunctionCast<ObjectFromLresultProc>(GetProcAddress(m_module, "ObjectFromLresult"));
    }

private:
    HMODULE m_module;
};

// The page shown in a document window, or one of its frames, when its address matches.
bool RedirectDocumentWindow(HWND documentWindow, std::string_view target,
                            const std::string& results) {
    const AccessibilityLibrary library;
    if (!library.loaded()) {
        return false;
    }
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(documentWindow, RegisterWindowMessageA("WM_HTML_GETOBJECT"), 0, 0,
                        SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer);
    const ObjectFromLresultProc objectFromLresult = library.objectFromLresult();
    if (objectFromLresult == nullptr) {
        return false;
    }
    void* object = nullptr;
    if (FAILED(objectFromLresult(static_cast<LRESULT>(answer), engine::IID_IHTMLDocument, 0,
                                 &object))) {
        return false;
    }
    const std::shared_ptr<engine::HtmlDocument> document =
        engine::DocumentFromAccessibleObject(object);
    const auto window = engine::QueryInterface<engine::HtmlWindow>(
        document != nullptr ? document->Script() : nullptr);
    if (window == nullptr) {
        return false;
    }
    if (RedirectWhenMatching(*window, target, results)) {
        return true;
    }
    const std::shared_ptr<engine::HtmlDocument> shown = window->document();
    const auto frames = shown != nullptr ? shown->frames() : nullptr;
    if (frames == nullptr) {
        return false;
    }
    for (LONG index = 0; index < frames->length(); ++index) {
        const auto frame = engine::QueryInterface<engine::HtmlWindow>(frames->item(index));
        if (frame != nullptr && RedirectWhenMatching(*frame, target, results)) {
            return true;
        }
    }
    return false;
}

// The component runtime for this thread while a search runs; every successful initialisation
// is paired with its release.
class ComInitialization {
public:
    ComInitialization() : m_initialized(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComInitialization() {
        if (m_initialized) {
            CoUninitialize();
        }
    }
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;

private:
    bool m_initialized;
};

// Depth first through the window's descendants, each child before its own children.
bool SearchWindow(HWND parent, std::string_view target, const std::string& results) {
    const ComInitialization com;
    for (HWND child = GetTopWindow(parent); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassNameOf(child) == "Internet Explorer_Server" &&
            RedirectDocumentWindow(child, target, results)) {
            return true;
        }
        if (SearchWindow(child, target, results)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HandBackResults(HWND mainWindow, const std::string& results) {
    if (mainWindow == nullptr) {
        return false;
    }
    const std::string_view target = BeforeQuery(results);
    HWND top = mainWindow;
    for (HWND previous = GetWindow(top, GW_HWNDPREV); previous != nullptr;
         previous = GetWindow(top, GW_HWNDPREV)) {
        top = previous;
    }
    // The window at the very top is not examined.
    for (HWND window = GetWindow(top, GW_HWNDNEXT); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        const std::string className = ClassNameOf(window);
        if ((className == "IEFrame" || className == "MozillaWindowClass") &&
            SearchWindow(window, target, results)) {
            return true;
        }
    }
    return false;
}

}  // namespace zr
