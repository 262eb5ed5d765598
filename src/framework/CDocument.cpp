#include "framework/CDocument.h"

#include <algorithm>

#include "framework/AfxMessageBox.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"

namespace zr {

CDocument::~CDocument() {
    for (CView* view : m_viewList) {
        view->m_pDocument = nullptr;
    }
    m_viewList.clear();
    if (m_pDocTemplate != nullptr) {
        m_pDocTemplate->RemoveDocument(this);
    }
}

void CDocument::SetTitle(LPCSTR title) {
    m_strTitle = title != nullptr ? title : "";
}

void CDocument::SetPathName(LPCSTR pathName, BOOL /*addToRecentFiles*/) {
    m_strPathName = pathName != nullptr ? pathName : "";
    const std::size_t separator = m_strPathName.find_last_of("\\/");
    SetTitle(separator == std::string::npos ? m_strPathName.c_str()
                                            : m_strPathName.c_str() + separator + 1);
}

void CDocument::AddView(CView* view) {
    if (view == nullptr ||
        std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) {
        return;
    }
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    const auto found = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (found == m_viewList.end()) {
        return;
    }
    m_viewList.erase(found);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        if (view != sender) {
            view->OnUpdate(sender, hint, hintObject);
        }
    }
}

void CDocument::OnChangedViewList() {
    if (m_bAutoDelete && m_viewList.empty()) {
        OnCloseDocument();
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR /*pathName*/) {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR /*pathName*/) {
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // The views' frames go first; the document must not delete itself while they do.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        if (CFrameWnd* frame = view->GetParentFrame()) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view whose window was already gone leaves the list here.
        if (!m_viewList.empty() && m_viewList.front() == view) {
            RemoveView(view);
        }
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) {
        delete this;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* /*frame*/) {
    return SaveModified();
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) {
        return TRUE;
    }
    const std::string name = m_strTitle.empty() ? "Untitled" : m_strTitle;
    const std::string prompt = "Save changes to " + name + "?";
    switch (AfxMessageBox(prompt.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            return OnSaveDocument(m_strPathName.c_str());
        default:
            return TRUE;
    }
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo)
               ? TRUE
               : FALSE;
}

}  // namespace zr
