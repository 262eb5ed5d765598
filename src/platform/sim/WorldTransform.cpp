#include "platform/sim/WorldTransform.h"

#include <algorithm>
#include <cmath>

namespace zr::sim {

bool IsIdentity(const XFORM& transform) {
    return transform.eM11 == 1.0F && transform.eM12 == 0.0F && transform.eM21 == 0.0F &&
           transform.eM22 == 1.0F && transform.eDx == 0.0F && transform.eDy == 0.0F;
}

POINT ToDevice(const XFORM& transform, double x, double y) {
    const double deviceX = x * transform.eM11 + y * transform.eM21 + transform.eDx;
    const double deviceY = x * transform.eM12 + y * transform.eM22 + transform.eDy;
    return {static_cast<LONG>(std::lround(deviceX)), static_cast<LONG>(std::lround(deviceY))};
}

bool Invert(const XFORM& transform, XFORM& inverse) {
    const double determinant = static_cast<double>(transform.eM11) * transform.eM22 -
                               static_cast<double>(transform.eM12) * transform.eM21;
    if (std::fabs(determinant) < 1e-12) {
        return false;
    }
    const double m11 = transform.eM22 / determinant;
    const double m12 = -transform.eM12 / determinant;
    const double m21 = -transform.eM21 / determinant;
    const double m22 = transform.eM11 / determinant;
    inverse.eM11 = static_cast<float>(m11);
    inverse.eM12 = static_cast<float>(m12);
    inverse.eM21 = static_cast<float>(m21);
    inverse.eM22 = static_cast<float>(m22);
    inverse.eDx = static_cast<float>(-(transform.eDx * m11 + transform.eDy * m21));
    inverse.eDy = static_cast<float>(-(transform.eDx * m12 + transform.eDy * m22));
    return true;
}

RECT DeviceBounds(const XFORM& transform, const RECT& logical) {
    const POINT corners[] = {ToDevice(transform, logical.left, logical.top),
                             ToDevice(transform, logical.right, logical.top),
                             ToDevice(transform, logical.left, logical.bottom),
                             ToDevice(transform, logical.right, logical.bottom)};
    RECT bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& corner : corners) {
        bounds.left = std::min(bounds.left, corner.x);
        bounds.top = std::min(bounds.top, corner.y);
        bounds.right = std::max(bounds.right, corner.x);
        bounds.bottom = std::max(bounds.bottom, corner.y);
    }
    return bounds;
}

}  // namespace zr::sim
