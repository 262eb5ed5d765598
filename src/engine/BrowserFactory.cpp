#include "engine/BrowserFactory.h"

#include "engine/HtmlDocument.h"
#include "engine/WebBrowser.h"

namespace zr::engine {
namespace {

// The composition root's choice of engine; tests install theirs through ScopedBrowserFactory.
BrowserFactory* g_installedFactory = nullptr;

}  // namespace

BrowserFactory* InstalledBrowserFactory() {
    return g_installedFactory;
}

void InstallBrowserFactory(BrowserFactory* factory) {
    g_installedFactory = factory;
}

std::unique_ptr<WebBrowser> CreateBrowserControl(const BrowserCreation& creation) {
    if (g_installedFactory == nullptr) {
        return nullptr;
    }
    return g_installedFactory->CreateBrowser(creation);
}

std::shared_ptr<HtmlDocument> DocumentFromAccessibleObject(void* object) {
    if (g_installedFactory == nullptr || object == nullptr) {
        return nullptr;
    }
    return g_installedFactory->DocumentFromAccessibleObject(object);
}

ScopedBrowserFactory::ScopedBrowserFactory(BrowserFactory& factory)
    : m_previous(g_installedFactory) {
    g_installedFactory = &factory;
}

ScopedBrowserFactory::~ScopedBrowserFactory() {
    g_installedFactory = m_previous;
}

}  // namespace zr::engine
