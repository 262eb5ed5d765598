// The document of the browser's single-document frame. It holds no data; it keeps the
// application alive for as long as it exists.
#pragma once

#include "framework/CDocument.h"

namespace zr {

class CASBDoc : public CDocument {
public:
    CASBDoc();
    ~CASBDoc() override;

    BOOL OnNewDocument() override;

    inline static const CRuntimeClass runtimeClass{"CASBDoc", &CDocument::runtimeClass,
                                                   &CreateObjectOf<CASBDoc>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

}  // namespace zr
