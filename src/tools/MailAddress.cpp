/*
 * Builds mailto addresses with a percent-encoded subject and body, and derives the subject for
 * mailing a page from its address or its title.
 */
#include "tools/MailAddress.h"

#include "base/UrlUtil.h"
#include "tools/ToolLaunch.h"

namespace tarnel {

std::string MailAddress::linkMail(std::string_view subject, std::string_view body) {
    return "mailto:?subject=" + url::percentEncode(subject) + "&body=" + url::percentEncode(body);
}

std::string MailAddress::subjectFor(std::string_view pageUrl, std::string_view title) {
    if (url::hasScheme(pageUrl, "file"))
        return ToolLaunchPlan::pageArgument(pageUrl);
    std::string subject(title);
    // Only "file:" and "http:" titles are reduced. "http:abc" has no '/', so all of it stays as
    // the segment and becomes "http_abc.htm".
    if (url::startsWithNoCase(subject, "file:") || url::startsWithNoCase(subject, "http:")) {
        if (!subject.empty() && subject.back() == '/')
            subject.pop_back();
        subject = subject.substr(subject.find_last_of('/') + 1);
        for (char& c : subject)
            if (c == ':')
                c = '_';
    }
    return subject + ".htm";
}

} // namespace tarnel
