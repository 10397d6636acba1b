#include "sync/DavXml.h"

#include <cstdlib>
#include <utility>

namespace rilo {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.' || c == ':';
}

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

void AppendUtf8(std::string* out, unsigned long c) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

using Scope = std::vector<std::pair<std::string, std::string>>;  // prefix -> URI, innermost last

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool Document(XmlElement* root, std::string* error) {
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) p_ = 3;
        if (!Misc()) return Fail(error);
        if (p_ >= s_.size() || s_[p_] != '<') return Fail(error, "no root element");
        Scope scope;
        if (!Element(root, &scope, 1)) return Fail(error);
        if (!Misc()) return Fail(error);
        if (p_ != s_.size()) return Fail(error, "text after the root element");
        return true;
    }

private:
    bool Fail(std::string* error, const char* why = nullptr) {
        if (why && problem_.empty()) problem_ = why;
        *error = "XML: " + (problem_.empty() ? std::string("malformed") : problem_) + " near byte " +
                 std::to_string(p_);
        return false;
    }
    bool Bad(const char* why) {
        if (problem_.empty()) problem_ = why;
        return false;
    }
    bool Starts(const char* literal) const { return s_.compare(p_, std::char_traits<char>::length(literal), literal) == 0; }
    bool SkipPast(const char* end) {
        const std::size_t at = s_.find(end, p_);
        if (at == std::string::npos) return Bad("unterminated markup");
        p_ = at + std::char_traits<char>::length(end);
        return true;
    }
    void Spaces() {
        while (p_ < s_.size() && IsSpace(s_[p_])) ++p_;
    }
    // Comments, processing instructions and white space between the top-level parts.
    bool Misc() {
        for (;;) {
            Spaces();
            if (Starts("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (Starts("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (Starts("<!")) {
                return Bad("document type declarations are not accepted");
            } else {
                return true;
            }
        }
    }
    bool Name(std::string* name) {
        const std::size_t start = p_;
        while (p_ < s_.size() && IsNameChar(s_[p_])) ++p_;
        if (p_ == start) return Bad("a name was expected");
        name->assign(s_, start, p_ - start);
        return true;
    }
    bool Entity(std::string* out) {
        const std::size_t end = s_.find(';', p_);
        if (end == std::string::npos || end - p_ > 12) return Bad("malformed entity");
        const std::string name = s_.substr(p_ + 1, end - p_ - 1);
        p_ = end + 1;
        if (name == "lt") *out += '<';
        else if (name == "gt") *out += '>';
        else if (name == "amp") *out += '&';
        else if (name == "quot") *out += '"';
        else if (name == "apos") *out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
                return Bad("malformed character reference");
            }
            const unsigned long c = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
            if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Bad("invalid character reference");
            AppendUtf8(out, c);
        } else {
            return Bad("unknown entity");
        }
        return true;
    }
    bool Resolve(const std::string& qname, const Scope& scope, bool attribute, std::string* ns, std::string* local) {
        const std::size_t colon = qname.find(':');
        const std::string prefix = colon == std::string::npos ? std::string() : qname.substr(0, colon);
        *local = colon == std::string::npos ? qname : qname.substr(colon + 1);
        if (local->empty() || local->find(':') != std::string::npos) return Bad("malformed name");
        if (prefix.empty() && attribute) {
            ns->clear();
            return true;
        }
        for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
            if (it->first == prefix) {
                *ns = it->second;
                return true;
            }
        }
        if (prefix.empty()) {
            ns->clear();
            return true;
        }
        if (prefix == "xml") {
            *ns = "http://www.w3.org/XML/1998/namespace";
            return true;
        }
        return Bad("undeclared namespace prefix");
    }

    bool Element(XmlElement* element, Scope* scope, int depth) {
        if (depth > kMaxXmlDepth) return Bad("elements nested too deep");
        ++p_;  // '<'
        std::string qname;
        if (!Name(&qname)) return false;
        const std::size_t scopeSize = scope->size();
        bool empty = false;
        for (;;) {
            const std::size_t before = p_;
            Spaces();
            if (p_ >= s_.size()) return Bad("unterminated start tag");
            if (Starts("/>")) {
                p_ += 2;
                empty = true;
                break;
            }
            if (s_[p_] == '>') {
                ++p_;
                break;
            }
            if (p_ == before) return Bad("attributes must be separated by spaces");
            std::string attribute;
            if (!Name(&attribute)) return false;
            Spaces();
            if (p_ >= s_.size() || s_[p_] != '=') return Bad("'=' expected");
            ++p_;
            Spaces();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) return Bad("quoted value expected");
            const char quote = s_[p_++];
            std::string value;
            while (p_ < s_.size() && s_[p_] != quote) {
                if (s_[p_] == '<') return Bad("'<' in an attribute value");
                if (s_[p_] == '&') {
                    if (!Entity(&value)) return false;
                } else {
                    value += s_[p_++];
                }
            }
            if (p_ >= s_.size()) return Bad("unterminated attribute value");
            ++p_;
            if (attribute == "xmlns") scope->emplace_back(std::string(), value);
            else if (attribute.compare(0, 6, "xmlns:") == 0) scope->emplace_back(attribute.substr(6), value);
            else if (attribute.find(':') == std::string::npos) element->attributes.emplace_back(attribute, value);
        }
        if (!Resolve(qname, *scope, false, &element->ns, &element->name)) return false;
        if (!empty && !Content(element, qname, scope, depth)) return false;
        scope->resize(scopeSize);
        return true;
    }

    bool Content(XmlElement* element, const std::string& qname, Scope* scope, int depth) {
        for (;;) {
            if (p_ >= s_.size()) return Bad("unterminated element");
            const char c = s_[p_];
            if (c == '&') {
                if (!Entity(&element->text)) return false;
            } else if (c != '<') {
                element->text += c;
                ++p_;
            } else if (Starts("<![CDATA[")) {
                const std::size_t end = s_.find("]]>", p_ + 9);
                if (end == std::string::npos) return Bad("unterminated CDATA section");
                element->text.append(s_, p_ + 9, end - p_ - 9);
                p_ = end + 3;
            } else if (Starts("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (Starts("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (Starts("</")) {
                p_ += 2;
                std::string closing;
                if (!Name(&closing)) return false;
                if (closing != qname) return Bad("end tag does not match its start tag");
                Spaces();
                if (p_ >= s_.size() || s_[p_] != '>') return Bad("'>' expected");
                ++p_;
                return true;
            } else if (Starts("<!")) {
                return Bad("declarations are not accepted inside elements");
            } else {
                element->children.emplace_back();
                if (!Element(&element->children.back(), scope, depth + 1)) return false;
            }
        }
    }

    const std::string& s_;
    std::size_t p_ = 0;
    std::string problem_;
};

}  // namespace

const XmlElement* XmlElement::Child(const char* ns_, const char* name_) const {
    for (const XmlElement& child : children) {
        if (child.ns == ns_ && child.name == name_) return &child;
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(const char* ns_, const char* name_) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children) {
        if (child.ns == ns_ && child.name == name_) found.push_back(&child);
    }
    return found;
}

std::string XmlElement::Attribute(const char* name_) const {
    for (const auto& attribute : attributes) {
        if (attribute.first == name_) return attribute.second;
    }
    return std::string();
}

std::string XmlElement::Href() const {
    const XmlElement* href = Child(kDavNs, "href");
    return href ? Trim(href->text) : std::string();
}

bool ParseXml(const std::string& text, XmlElement* root, std::string* error) {
    XmlElement parsed;
    Reader reader(text);
    if (!reader.Document(&parsed, error)) return false;
    *root = std::move(parsed);
    return true;
}

const XmlElement* DavResponse::Prop(const char* ns, const char* name) const {
    for (const XmlElement& prop : props) {
        if (prop.ns == ns && prop.name == name) return &prop;
    }
    return nullptr;
}

std::string DavResponse::PropText(const char* ns, const char* name) const {
    const XmlElement* prop = Prop(ns, name);
    return prop ? Trim(prop->text) : std::string();
}

int StatusLineCode(const std::string& line) {
    const std::string t = Trim(line);
    const std::size_t space = t.find(' ');
    if (t.compare(0, 5, "HTTP/") != 0 || space == std::string::npos || t.size() < space + 4) return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (t[i] < '0' || t[i] > '9') return 0;
        code = code * 10 + (t[i] - '0');
    }
    return code;
}

bool ParseMultistatus(const std::string& text, std::vector<DavResponse>* responses, std::string* error) {
    XmlElement root;
    if (!ParseXml(text, &root, error)) return false;
    if (root.ns != kDavNs || root.name != "multistatus") {
        *error = "the answer is not a WebDAV multistatus";
        return false;
    }
    std::vector<DavResponse> out;
    for (const XmlElement* response : root.Children(kDavNs, "response")) {
        DavResponse r;
        r.href = response->Href();
        if (r.href.empty()) continue;  // nothing can be done with a response that names nothing
        if (const XmlElement* status = response->Child(kDavNs, "status")) r.status = StatusLineCode(status->text);
        for (const XmlElement* propstat : response->Children(kDavNs, "propstat")) {
            const XmlElement* status = propstat->Child(kDavNs, "status");
            const XmlElement* prop = propstat->Child(kDavNs, "prop");
            if (!status || !prop || StatusLineCode(status->text) / 100 != 2) continue;
            for (const XmlElement& p : prop->children) r.props.push_back(p);
        }
        out.push_back(std::move(r));
    }
    *responses = std::move(out);
    return true;
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace rilo
