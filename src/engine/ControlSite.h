// Where the control lives: its host's site. The site answers ambient properties and offers, or
// not, the host interfaces; a site that offers none is the class library's default site, on
// which the engine uses its own menus, boxes and script-error dialog and pages have no external
// object.
#pragma once

#include "engine/AmbientProperties.h"
#include "engine/DocHostShowUI.h"
#include "engine/DocHostUIHandler.h"
#include "engine/OleCommandTarget.h"

namespace zr::engine {

class ControlSite {
public:
    virtual ~ControlSite() = default;

    // True when the site answered `id`, with the answer in `value`.
    virtual bool OnAmbientProperty(DISPID id, Variant* value) {
        (void)id;
        (void)value;
        return false;
    }
    // The site's host interfaces, or null when it offers none.
    virtual DocHostUIHandler* docHostUIHandler() { return nullptr; }
    virtual DocHostShowUI* docHostShowUI() { return nullptr; }
    virtual OleCommandTarget* commandTarget() { return nullptr; }
};

}  // namespace zr::engine
