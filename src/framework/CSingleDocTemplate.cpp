#include "framework/CSingleDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinThread.h"

namespace zr {

CSingleDocTemplate::~CSingleDocTemplate() {
    // A document that outlives its template forgets it.
    if (m_pOnlyDoc != nullptr) {
        m_pOnlyDoc->m_pDocTemplate = nullptr;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* document) {
    CDocTemplate::AddDocument(document);
    m_pOnlyDoc = document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document) {
    CDocTemplate::RemoveDocument(document);
    if (m_pOnlyDoc == document) {
        m_pOnlyDoc = nullptr;
    }
}

std::vector<CDocument*> CSingleDocTemplate::GetDocuments() const {
    if (m_pOnlyDoc == nullptr) {
        return {};
    }
    return {m_pOnlyDoc};
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL makeVisible) {
    CDocument* document = nullptr;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (m_pOnlyDoc != nullptr) {
        // The one document is reused in its frame.
        document = m_pOnlyDoc;
        if (!document->SaveModified()) {
            return nullptr;
        }
        if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->IsFrameWnd()) {
            frame = static_cast<CFrameWnd*>(main);
        }
    } else {
        document = CreateNewDocument();
        created = true;
    }
    if (document == nullptr) {
        return nullptr;
    }
    if (frame == nullptr) {
        // The document must survive its frame's failed creation, so that it is deleted here.
        const BOOL autoDelete = document->m_bAutoDelete;
        document->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(document, nullptr);
        document->m_bAutoDelete = autoDelete;
        if (frame == nullptr) {
            if (created) {
                delete document;
            }
            return nullptr;
        }
    }
    if (pathName == nullptr) {
        if (!document->OnNewDocument()) {
            if (created) {
                frame->DestroyWindow();
            }
            return nullptr;
        }
    } else {
        if (!document->OnOpenDocument(pathName)) {
            if (created) {
                frame->DestroyWindow();
            }
            return nullptr;
        }
        document->SetPathName(pathName);
    }
    CWinThread* thread = AfxGetThread();
    if (created && thread != nullptr && thread->m_pMainWnd == nullptr) {
        thread->m_pMainWnd = frame;
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

}  // namespace zr
