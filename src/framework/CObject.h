// The root of the class library's hierarchy: run-time class information and kind tests.
#pragma once

#include "framework/CRuntimeClass.h"

namespace zr {

class CObject {
public:
    virtual ~CObject() = default;
    CObject& operator=(const CObject&) = delete;

    virtual const CRuntimeClass* GetRuntimeClass() const { return &runtimeClass; }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    inline static const CRuntimeClass runtimeClass{"CObject", nullptr};

protected:
    CObject() = default;
    // Only value types of the library (its exceptions) are copied; windows and command targets
    // delete their copies.
    CObject(const CObject&) = default;
};

}  // namespace zr
