#pragma once

#include "framework/CDocTemplate.h"

namespace zr {

// The template of a program with one document at a time, shown in the main frame.
class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    // Makes the document and its frame (the first becomes the main window), then opens or
    // starts the document and gives the frame its initial update.
    CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    std::vector<CDocument*> GetDocuments() const override;

    inline static const CRuntimeClass runtimeClass{"CSingleDocTemplate",
                                                   &CDocTemplate::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

}  // namespace zr
