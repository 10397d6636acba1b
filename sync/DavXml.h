// The XML of WebDAV answers: a small namespace-aware reader (elements, text, CDATA, the five
// entities and character references; no DTD) and the multistatus body read from it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rilo {

constexpr const char* kDavNs = "DAV:";
constexpr const char* kCalDavNs = "urn:ietf:params:xml:ns:caldav";

struct XmlElement {
    std::string ns;    // the namespace URI, "" for none
    std::string name;  // local name
    std::string text;  // the element's own character data, concatenated
    std::vector<std::pair<std::string, std::string>> attributes;  // unprefixed ones: name, value
    std::vector<XmlElement> children;

    std::string Attribute(const char* name) const;

    const XmlElement* Child(const char* ns, const char* name) const;
    std::vector<const XmlElement*> Children(const char* ns, const char* name) const;
    // The text of the first `href` child, trimmed; "" when there is none.
    std::string Href() const;
};

// Deeper nesting is refused: a WebDAV answer nests a dozen levels at most.
constexpr int kMaxXmlDepth = 64;

// False with `error` for anything that is not one well-formed document.
bool ParseXml(const std::string& text, XmlElement* root, std::string* error);

// One <response> of a multistatus: its href and the properties that came with status 200.
struct DavResponse {
    std::string href;
    int status = 0;  // the response's own status, 0 when it has propstats instead
    std::vector<XmlElement> props;

    const XmlElement* Prop(const char* ns, const char* name) const;
    std::string PropText(const char* ns, const char* name) const;  // trimmed
};

// The responses of a 207 body; false with `error` when it is not a multistatus document.
bool ParseMultistatus(const std::string& text, std::vector<DavResponse>* responses, std::string* error);

// "HTTP/1.1 404 Not Found" -> 404; 0 when malformed.
int StatusLineCode(const std::string& line);

// Text with &, <, > and quotes written as entities.
std::string XmlEscape(const std::string& text);

}  // namespace rilo
