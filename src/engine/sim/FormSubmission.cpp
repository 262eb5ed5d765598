#include "engine/sim/FormSubmission.h"

#include "engine/sim/AsciiText.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/Url.h"

namespace zr::engine::sim {
namespace {

// Text areas send their line breaks as CR LF.
std::string NormalizeLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

FormField TextField(const std::string& name, std::string value) {
    FormField field;
    field.name = name;
    field.value = std::move(value);
    return field;
}

void Collect(const DomNode& node, const DomNode* submitter, std::vector<FormField>& fields) {
    for (const DomNode* child : node.children()) {
        if (!child->IsElement()) {
            continue;
        }
        const std::string* name = child->Attribute("name");
        const bool usable = name != nullptr && !name->empty() && !child->HasAttribute("disabled");
        if (usable && child->Is("input")) {
            const std::string type = child->ControlType();
            if (type == "submit" || type == "image" || type == "button" || type == "reset") {
                if (child == submitter && type != "reset" && type != "button") {
                    fields.push_back(TextField(*name, child->Value()));
                }
            } else if (type == "checkbox" || type == "radio") {
                if (child->checked()) {
                    fields.push_back(TextField(*name, child->Value()));
                }
            } else if (type == "file") {
                FormField field = TextField(*name, child->fileBytes());
                field.isFile = true;
                field.fileName = child->fileName();
                fields.push_back(std::move(field));
            } else {
                fields.push_back(TextField(*name, child->Value()));
            }
        } else if (usable && child->Is("button")) {
            if (child == submitter && child->ControlType() == "submit") {
                fields.push_back(TextField(*name, child->Value()));
            }
        } else if (usable && child->Is("textarea")) {
            fields.push_back(TextField(*name, NormalizeLineBreaks(child->Value())));
        } else if (usable && child->Is("select")) {
            fields.push_back(TextField(*name, child->Value()));
        }
        if (!child->Is("select") && !child->Is("textarea")) {
            Collect(*child, submitter, fields);
        }
    }
}

}  // namespace

std::vector<FormField> CollectFormFields(const DomNode& form, const DomNode* submitter) {
    std::vector<FormField> fields;
    Collect(form, submitter, fields);
    return fields;
}

FormSubmission BuildFormSubmission(const DomNode& form, const DomNode* submitter,
                                   const Url& documentUrl, const std::string& boundarySeed) {
    FormSubmission submission;
    const std::string* target = form.Attribute("target");
    submission.target = target != nullptr ? *target : "";

    const std::string* actionText = form.Attribute("action");
    std::optional<Url> action = actionText != nullptr && !actionText->empty()
                                    ? documentUrl.Resolve(*actionText)
                                    : std::optional<Url>(documentUrl);
    if (!action) {
        action = documentUrl;
    }
    const std::string* methodText = form.Attribute("method");
    const bool post = methodText != nullptr && AsciiLower(*methodText) == "post";
    const std::string* enctypeText = form.Attribute("enctype");
    const std::string enctype = enctypeText != nullptr ? AsciiLower(*enctypeText) : "";
    std::vector<FormField> fields = CollectFormFields(form, submitter);

    NavigationRequest& request = submission.request;
    if (!post) {
        // The fields replace the action's query.
        std::string address = action->WithoutFragment();
        address = address.substr(0, address.find('?'));
        request.url = address + "?" + EncodeQuery(fields);
        return submission;
    }
    request.url = action->WithoutFragment();
    request.method = "POST";
    if (enctype == "multipart/form-data") {
        MultipartBody body = EncodeMultipart(fields, boundarySeed);
        request.body = std::move(body.body);
        request.headers = "Content-Type: " + body.contentType() + "\r\n";
    } else {
        request.body = EncodeUrlEncoded(fields);
        request.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    return submission;
}

}  // namespace zr::engine::sim
