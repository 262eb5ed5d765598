// A document template: which document, frame and view classes go together, and the resource
// id of the frame (title, menu, accelerators). It makes documents and the frames that show them.
#pragma once

#include <vector>

#include "framework/CCmdTarget.h"

namespace zr {

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                 const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);

    // The document named `pathName` (a new one for null), shown in a frame; null on failure.
    virtual CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) = 0;
    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    virtual std::vector<CDocument*> GetDocuments() const = 0;
    virtual void CloseAllDocuments(BOOL endSession);
    virtual BOOL SaveAllModified();

    // A new document of the template's class, added to the template; null when the class
    // cannot be created.
    CDocument* CreateNewDocument();
    // A new frame with its view for `document`; null when it cannot be made (the frame has
    // then destroyed itself).
    CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

    inline static const CRuntimeClass runtimeClass{"CDocTemplate", &CCmdTarget::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

}  // namespace zr
