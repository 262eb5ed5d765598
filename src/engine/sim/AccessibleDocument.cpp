#include "engine/sim/AccessibleDocument.h"

#include "engine/HtmlDocument.h"
#include "engine/sim/SimBrowser.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr::engine::sim {

LRESULT RegisterAccessibleDocument(SimBrowser& browser) {
    std::weak_ptr<HtmlDocument> document = browser.Document();
    if (document.expired()) {
        return 0;
    }
    return zr::sim::Desktop::Current().machine().accessibleObjects().Register(
        [document](const IID& iid, void** object) -> HRESULT {
            auto page = document.lock();
            if (!page) {
                return E_FAIL;
            }
            if (!(iid == IID_IHTMLDocument) && !(iid == IID_IHTMLDocument2)) {
                return E_NOINTERFACE;
            }
            *object = new std::shared_ptr<Dispatch>(std::move(page));
            return S_OK;
        });
}

std::shared_ptr<HtmlDocument> TakeAccessibleDocument(void* object) {
    std::unique_ptr<std::shared_ptr<Dispatch>> reference(
        static_cast<std::shared_ptr<Dispatch>*>(object));
    return QueryInterface<HtmlDocument>(*reference);
}

}  // namespace zr::engine::sim
