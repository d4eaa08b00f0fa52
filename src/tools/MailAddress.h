#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// "mailto:" addresses the program hands to the mail program.
class MailAddress {
  public:
    // "mailto:?subject=…&body=…" with both values percent-encoded (RFC 6068: every byte but the
    // unreserved ones, so '&', '=', '?', '#' and line breaks stay inside their value).
    static std::string linkMail(std::string_view subject, std::string_view body);
    // The subject of a page sent by mail: the local path of a "file:" page; else the title, or for a
    // title that is itself an address, its last path segment with ':' as '_'; ".htm" after a non-file one.
    static std::string subjectFor(std::string_view pageUrl, std::string_view title);
};

} // namespace tarnel
