// A document: the data that views show. This library's documents read and write no files (they
// have no serialization): opening one by name only records the name.
#pragma once

#include <string>
#include <vector>

#include "framework/CCmdTarget.h"

namespace zr {

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const std::string& GetPathName() const { return m_strPathName; }
    // Records the document's file; its title becomes the file's name.
    virtual void SetPathName(LPCSTR pathName, BOOL addToRecentFiles = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // --- Views ---------------------------------------------------------------------------------
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Tells every view but `sender` that the document changed.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // The last view went away: an auto-deleting document closes.
    virtual void OnChangedViewList();

    // --- Life ------------------------------------------------------------------------------------
    virtual BOOL OnNewDocument();
    // Opens the document `pathName` names. Nothing is read: the name is only recorded.
    virtual BOOL OnOpenDocument(LPCSTR pathName);
    // Saves to `pathName`. Nothing is written; the document is no longer modified.
    virtual BOOL OnSaveDocument(LPCSTR pathName);
    // Destroys the frames of the views, then (when auto-deleting) the document itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Whether the frame may close: asks to save a modified document.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Asks the user about a modified document: false when the user cancels.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* /*frame*/) {}

    // The document first, then its template.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

    inline static const CRuntimeClass runtimeClass{"CDocument", &CCmdTarget::runtimeClass,
                                                   &CreateObjectOf<CDocument>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string m_strTitle;
    std::string m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
};

}  // namespace zr
