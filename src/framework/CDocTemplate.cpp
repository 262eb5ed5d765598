#include "framework/CDocTemplate.h"

#include "framework/CCreateContext.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"

namespace zr {

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId),
      m_pDocClass(documentClass),
      m_pFrameClass(frameClass),
      m_pViewClass(viewClass) {}

void CDocTemplate::AddDocument(CDocument* document) {
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document) {
    document->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL /*endSession*/) {
    for (CDocument* document : GetDocuments()) {
        document->OnCloseDocument();
    }
}

BOOL CDocTemplate::SaveAllModified() {
    for (CDocument* document : GetDocuments()) {
        if (!document->SaveModified()) {
            return FALSE;
        }
    }
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr) {
        return nullptr;
    }
    CObject* object = m_pDocClass->CreateObject();
    auto* document = dynamic_cast<CDocument*>(object);
    if (document == nullptr) {
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
    if (m_pFrameClass == nullptr) {
        return nullptr;
    }
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (frame == nullptr) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        return nullptr;  // the frame deleted itself with its window
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
    frame->InitialUpdateFrame(document, makeVisible);
}

}  // namespace zr
