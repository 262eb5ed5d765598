// A view made from a dialog template (its controls laid out by the template), or, without a
// template, a plain view that creates its own child windows.
#pragma once

#include "framework/CView.h"

namespace zr {

class CFormView : public CView {
public:
    // `templateId` 0: no template.
    explicit CFormView(UINT templateId = 0) : m_nIDTemplate(templateId) {}

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, CCreateContext* context = nullptr) override;
    // With a template, dialog keys (Tab, Enter, Escape) move between its controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

    inline static const CRuntimeClass runtimeClass{"CFormView", &CView::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
    UINT m_nIDTemplate;
};

}  // namespace zr
