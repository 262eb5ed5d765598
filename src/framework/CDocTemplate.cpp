#include "framework/CDocTemplate.h"

#include "framework/CCreateContext.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"

namespace zr {
namespace {

// A new object of `cls`, when that class can be created and is a `T`.
template <class T>
T* CreateAs(const CRuntimeClass* cls) {
    CObject* object = cls != nullptr ? cls->CreateObject() : nullptr;
    auto* created = dynamic_cast<T*>(object);
    if (created == nullptr) {
        delete object;
    }
    return created;
}

}  // namespace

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
    auto* document = CreateAs<CDocument>(m_pDocClass);
    if (document == nullptr) {
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
    auto* frame = CreateAs<CFrameWnd>(m_pFrameClass);
    if (frame == nullptr) {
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
