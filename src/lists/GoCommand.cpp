/*
 * Decides what text typed, picked or dropped on the address bar leads to. DecideGo first offers
 * the text to TryOpenOutside, which can hand it to a download manager, an FTP program, the shell
 * or a program run. If that declines, DecideGo unwraps error-page addresses and applies an alias
 * or a search keyword. It then completes the text with a scheme, user-set affixes or a search.
 * DecidePick does only the outside check and the error-page unwrapping. DecideAddressBarDrop maps
 * dropped text and the held keys to one of four bar actions.
 */
#include "lists/GoCommand.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"
#include "lists/AliasTable.h"
#include "lists/SearchTemplates.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cctype>

namespace tarnel {

namespace {

constexpr auto npos = std::string_view::npos;

bool isHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// "localhost:8080", "host:8080/path", "[::1]:8080/": a host and port that only lack "http://".
bool isHostAndPort(std::string_view text) {
    // A bracketed host needs ':' right after ']', so "[::1]" alone fails.
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        return close != npos && close + 1 < text.size() && text[close + 1] == ':';
    }
    size_t colon = text.find(':');
    // A colon at the start, or text that url::isDriveForm accepts, is never a host and port.
    if (colon == npos || colon == 0 || url::isDriveForm(text)) {
        return false;
    }
    // Every character before the colon must be an ASCII letter, digit, '-', '.' or '_', so "a
    // b:80" fails.
    if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isHostChar)) {
        return false;
    }
    return url::portFollows(text, colon);
}

// An engine's error page carries the address that failed after '#'.
std::string extractErrorPageTarget(std::string text) {
    size_t hash = text.find('#');
    if (!url::hasScheme(text, "res") || hash == npos || hash == 0) {
        return text;
    }
    text = text.substr(hash + 1);
    if (url::hasScheme(text, "file")) {
        std::replace(text.begin(), text.end(), '\\', '/');
        if (text.find("file:///") == npos) {
            if (size_t p = text.find("file://"); p != npos) {
                text.replace(p, 7, "file:///");
            }
        }
    }
    return text;
}

// A file name after the last separator, and not a name ending in '.'.
bool namesFile(std::string_view text) {
    // The last '.' must come after the last separator of either kind and must not end the text.
    // "C:\dir\a.txt" names a file; "C:\dir.d\sub" and "a." do not.
    size_t dot = text.rfind('.');
    if (dot == npos || text.back() == '.') {
        return false;
    }
    size_t back = text.rfind('\\');
    size_t slash = text.rfind('/');
    return (back == npos || dot > back) && (slash == npos || dot > slash);
}

} // namespace

std::string ExpandPercentVars(std::string_view text, const EnvLookup& env) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('%', i);
        if (open == npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        // A '%' without a partner is copied along with the rest of the text.
        size_t close = text.find('%', open + 1);
        if (close == npos) {
            out.append(text.substr(open));
            break;
        }
        std::string_view name = text.substr(open + 1, close - open - 1);
        std::optional<std::string> value;
        // An empty name (as in "%%") or a missing lookup counts as unknown.
        if (!name.empty() && env) {
            value = env(name);
        }
        if (value) {
            out.append(*value);
            i = close + 1;
        } else {
            // Unknown: keep the first '%' and try again from the second, which may open a real name.
            out.push_back('%');
            out.append(name);
            i = close;
        }
    }
    return out;
}

OutsideDecision TryOpenOutside(std::string_view input, TextSource source, const OutsideSettings& settings,
                               const EnvLookup& env) {
    OutsideDecision d;
    std::string text = ascii::trim(input);
    if (text.empty()) {
        return d;
    }
    // Handing an address to the user's own download manager or FTP program passes it as data only.
    if (settings.managerIndex && settings.isDownloadType && settings.isDownloadType(text)) {
        d.kind = OutsideKind::DownloadManager;
        d.target = text;
        d.argv = {text};
        return d;
    }
    if (settings.ftpOpenType && (url::hasScheme(text, "ftp") || url::startsWithNoCase(text, "ftp."))) {
        d.kind = OutsideKind::FtpProgram;
        d.target = text;
        d.argv = {text};
        return d;
    }
    // Expansion happens only when the text starts with '%'.
    if (text.front() == '%') {
        text = ExpandPercentVars(text, env);
    }
    if (text.rfind(".\\", 0) == 0) {
        // ".\" is replaced by programFolder as given, so ".\tools\x.exe" becomes programFolder
        // followed by "tools\x.exe".
        text = settings.programFolder + text.substr(2);
    }
    d.target = text;

    // Only text that names no file can open in the shell here; a file name is left to the drive
    // checks below. Text from a page needs confirmation.
    if (settings.openFolderOut && !namesFile(text)) {
        if (url::hasScheme(text, "file") || text.rfind("\\\\", 0) == 0 || url::hasScheme(text, "shell") ||
            url::isDriveForm(text)) {
            d.kind = OutsideKind::ShellOpen;
            d.argv = {text};
            d.needsConfirmation = source == TextSource::Page;
            return d;
        }
    }
    // An ".exe" from a page is refused; a typed one runs after confirmation. Everything else that
    // reaches this point returns with an empty target.
    if (text.size() >= 2 && text[1] == ':') {
        if (!url::isDriveForm(text)) {
            d.target.clear();
            return d;
        }
        if (url::endsWithNoCase(text, ".exe")) {
            if (source == TextSource::Page) {
                d.kind = OutsideKind::Refused;
                return d;
            }
            d.kind = OutsideKind::RunProgram;
            d.argv = {text};
            d.needsConfirmation = true;
            return d;
        }
    }
    d.target.clear();
    return d;
}

CompletionAffixes CompletionAffixes::load(const ProfileFile& ini) {
    CompletionAffixes a;
    // Each key falls back to the value the struct already holds.
    a.ce1 = ini.readString("Domains", "CE1", a.ce1);
    a.ce2 = ini.readString("Domains", "CE2", a.ce2);
    a.se1 = ini.readString("Domains", "SE1", a.se1);
    a.se2 = ini.readString("Domains", "SE2", a.se2);
    a.cse1 = ini.readString("Domains", "CSE1", a.cse1);
    a.cse2 = ini.readString("Domains", "CSE2", a.cse2);
    return a;
}

std::string SubstituteKeyword(std::string_view urlTemplate, std::string_view terms) {
    return SubstituteSearchTerms(urlTemplate, terms);
}

GoAction DecideGo(std::string_view typed, GoKeys keys, const GoContext& context) {
    GoAction action;
    // Alt also matters below, where it blocks the affix completions.
    action.newWindow = keys.alt;
    std::string text = ascii::trim(typed);
    if (text.empty()) {
        return action;
    }
    action.outside = TryOpenOutside(text, TextSource::Typed, context.outside, context.env);
    if (action.outside.handled()) {
        action.kind = GoActionKind::Outside;
        return action;
    }
    text = extractErrorPageTarget(std::move(text));

    GoActionKind kind = GoActionKind::Navigate;
    // Aliases and search keywords apply only without Ctrl and Shift. "g  cats" splits at the first
    // space into keyword "g" and terms "cats", with the extra spaces and tabs dropped. With no
    // engine named "g", the text goes on unchanged.
    if (!keys.ctrl && !keys.shift) {
        const std::string* alias =
            context.useAlias && context.aliases ? context.aliases->find(text) : nullptr;
        if (alias) {
            text = *alias;
            kind = GoActionKind::Alias;
        } else if (size_t space = text.find(' '); space != npos && space > 0) {
            std::string keyword = ascii::trim(std::string_view(text).substr(0, space));
            std::string_view terms = std::string_view(text).substr(space + 1);
            terms.remove_prefix(std::min(terms.find_first_not_of(" \t"), terms.size()));
            for (const SearchEngineKeyword& engine : context.engines) {
                if (engine.name == keyword) {
                    text = SubstituteKeyword(engine.urlTemplate, terms);
                    kind = GoActionKind::KeywordSearch;
                    break;
                }
            }
        }
    }
    text = ascii::trim(text);
    if (text.empty()) {
        return action;
    }

    // A path of this system opens the file it names.
    if (url::isDriveForm(text) && text.find(':') == npos) {
        std::optional<std::string> home = context.env ? context.env("HOME") : std::nullopt;
        action.kind = kind;
        action.url = url::localPathUrl(text, home.value_or(""));
        action.historyText = action.url;
        return action;
    }
    if (isHostAndPort(text)) {
        // An alias or keyword result keeps its own kind; plain text becomes SchemeCompletion.
        action.kind = kind == GoActionKind::Navigate ? GoActionKind::SchemeCompletion : kind;
        action.url = "http://" + text;
        action.historyText = action.url;
        return action;
    }
    // Any other text with a colon after its first character is taken as a full address; only the
    // history copy gets '/' for '\'.
    if (size_t colon = text.find(':'); colon != npos && colon > 0) {
        action.kind = kind;
        action.url = text;
        action.historyText = text;
        std::replace(action.historyText.begin(), action.historyText.end(), '\\', '/');
        return action;
    }

    const CompletionAffixes& a = context.affixes;
    bool completed = true;
    if (keys.ctrl && !keys.shift && !keys.alt) {
        text = a.ce1 + text + a.ce2;
        kind = GoActionKind::AffixCompletion;
    } else if (keys.shift && !keys.ctrl && !keys.alt) {
        text = a.se1 + text + a.se2;
        kind = GoActionKind::AffixCompletion;
    } else if (keys.ctrl && keys.shift && !keys.alt) {
        text = a.cse1 + text + a.cse2;
        kind = GoActionKind::AffixCompletion;
    } else if (ascii::lower(text) == "localhost") {
        text = "http://" + text;
    } else if (url::startsWithNoCase(text, "ftp.")) {
        text = "ftp://" + text;
    } else {
        completed = false;
    }
    if (!completed) {
        // A bare word has no '.' or '/' after its first character and no '\' anywhere. Shift can
        // still be held here only together with Alt, so searchMode 4 means Shift+Alt and 1 means
        // any other case.
        bool bareWord = text.find('.', 1) == npos && text.find('/', 1) == npos && text.find('\\') == npos &&
                        !url::isDriveForm(text);
        bool mailLike = text.find('@', 1) != npos && !LooksLikeUrl(text, false);
        if (bareWord || mailLike) {
            action.kind = GoActionKind::Search;
            action.url = text;
            action.searchMode = keys.shift ? 4 : 1;
            return action;
        }
        if (text.rfind("\\\\", 0) != 0) {
            text = "http://" + text;
        } else {
            action.kind = kind; // a UNC path has no scheme to add
            action.url = text;
            action.historyText = text;
            return action;
        }
    }
    action.kind = kind == GoActionKind::Navigate ? GoActionKind::SchemeCompletion : kind;
    action.url = text;
    action.historyText = text;
    return action;
}

GoAction DecidePick(std::string_view listed, const GoContext& context) {
    GoAction action;
    std::string text(listed);
    // The picked text is checked trimmed but used untrimmed, and no alias or keyword applies.
    if (ascii::trim(text).empty())
        return action;
    action.outside = TryOpenOutside(text, TextSource::Typed, context.outside, context.env);
    if (action.outside.handled()) {
        action.kind = GoActionKind::Outside;
        return action;
    }
    // An error page with nothing after its '#' names no address: there is nothing to open.
    std::string target = extractErrorPageTarget(std::move(text));
    if (ascii::trim(target).empty())
        return action;
    action.kind = GoActionKind::Navigate;
    action.url = std::move(target);
    return action;
}

BarDrop DecideAddressBarDrop(std::string_view dropped, GoKeys keys, bool useAlias,
                             const AliasTable* aliases) {
    BarDrop out;
    std::string text = url::trimForLoad(dropped);
    if (text.empty() || url::isRefusedDropText(text))
        return out;
    // Aliases apply whatever keys are held.
    if (useAlias && aliases) {
        if (const std::string* target = aliases->find(text))
            text = *target;
    }
    out.text = std::move(text);
    // Ctrl+Shift highlights, Ctrl alone searches, Shift alone fills the bar, and no modifier
    // opens.
    if (keys.ctrl)
        out.kind = keys.shift ? BarDrop::Kind::Highlight : BarDrop::Kind::Search;
    else
        out.kind = keys.shift ? BarDrop::Kind::Fill : BarDrop::Kind::Open;
    return out;
}

} // namespace tarnel
