#include "browser/ASBDoc.h"

#include "framework/AfxState.h"

namespace zr {

CASBDoc::CASBDoc() {
    EnableAutomation();
    AfxOleLockApp();
}

CASBDoc::~CASBDoc() {
    AfxOleUnlockApp();
}

BOOL CASBDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

}  // namespace zr
