// What a frame is given when a document template makes it: the view class to create in it, the
// document the view shows, and the template.
#pragma once

namespace zr {

struct CRuntimeClass;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

}  // namespace zr
