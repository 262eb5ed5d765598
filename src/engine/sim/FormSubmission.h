// What submitting a form sends: its successful controls, encoded as the form's method and
// encoding type say, to its action.
#pragma once

#include <string>
#include <vector>

#include "engine/sim/FormEncoding.h"
#include "engine/sim/NavigationRequest.h"

namespace zr::engine::sim {

class DomNode;
class Url;

struct FormSubmission {
    NavigationRequest request;
    std::string target;  // the form's target attribute
};

// The named, enabled controls of the form in document order; of the buttons only `submitter`.
std::vector<FormField> CollectFormFields(const DomNode& form, const DomNode* submitter);

// GET puts the fields in the action's query; POST sends them as the body with a Content-Type
// header line (urlencoded, or multipart with `boundarySeed` when the form says so).
FormSubmission BuildFormSubmission(const DomNode& form, const DomNode* submitter,
                                   const Url& documentUrl, const std::string& boundarySeed);

}  // namespace zr::engine::sim
