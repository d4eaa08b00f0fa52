#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class AliasTable;
class ProfileFile;

// Where a text to open came from. Page texts (selected text, dropped links, collector lines, stored group
// and favorite files) are written by strangers, so they never start a program.
enum class TextSource { Typed, Page };

// Which outside program would take a text.
enum class OutsideKind {
    None,            // not for outside: open it as a page
    DownloadManager, // a monitored download type
    FtpProgram,      // the external FTP program
    ShellOpen,       // a local folder, UNC path, "file:" or "shell:" text for the file manager
    RunProgram,      // a local program, started from argv without any shell
    Refused,         // a program named by page text: neither started nor opened as a page
};

struct OutsideDecision {
    OutsideKind kind = OutsideKind::None;
    std::string target;            // the text after "%VAR%" and ".\" expansion
    std::vector<std::string> argv; // RunProgram: the program and its arguments
    bool needsConfirmation = false;
    // True when the text must not be opened as a page.
    bool handled() const { return kind != OutsideKind::None; }
};

struct OutsideSettings {
    bool openFolderOut = false; // "OpenFolderOut"
    bool ftpOpenType = false;   // "FtpOpenType" non-zero
    bool managerIndex = false;  // "ManagerIndex" non-zero
    std::function<bool(std::string_view)> isDownloadType;
    std::string programFolder; // with its trailing separator
};

// The value of an environment variable, or nothing when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// "%NAME%" replaced by the variable's value; unknown names and a lone '%' stay as written. No length limit.
std::string ExpandPercentVars(std::string_view text, const EnvLookup& env);

OutsideDecision TryOpenOutside(std::string_view text, TextSource source, const OutsideSettings& settings,
                               const EnvLookup& env);

// The "Domains" section: prefix and suffix around a bare name for Ctrl, Shift and Ctrl+Shift with Enter.
struct CompletionAffixes {
    std::string ce1 = "http://www.";
    std::string ce2 = ".com";
    std::string se1 = "http://www.";
    std::string se2 = ".net";
    std::string cse1 = "http://www.";
    std::string cse2 = ".com.cn";

    static CompletionAffixes load(const ProfileFile& ini);
};

// A search engine as the keyword search sees it: its name and a URL with "%s" (or "%u") for the terms.
struct SearchEngineKeyword {
    std::string name;
    std::string urlTemplate;
};

// The terms percent-encoded as UTF-8 in place of every "%u", or of every "%s" when there is no "%u"
// (SubstituteSearchTerms without a legacy character set).
std::string SubstituteKeyword(std::string_view urlTemplate, std::string_view terms);

struct GoKeys {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

struct GoContext {
    const AliasTable* aliases = nullptr;
    bool useAlias = true; // "UseAlias"
    std::vector<SearchEngineKeyword> engines;
    CompletionAffixes affixes;
    OutsideSettings outside;
    EnvLookup env;
};

enum class GoActionKind {
    Nothing,          // empty text
    Outside,          // see GoAction::outside
    Alias,            // navigate to an alias's URL
    KeywordSearch,    // navigate to an engine's URL with the terms
    AffixCompletion,  // a bare name completed with the Ctrl / Shift affixes
    SchemeCompletion, // "http://" or "ftp://" put in front
    Navigate,         // navigate to the text as typed
    Search,           // hand the text to the search bar
};

struct GoAction {
    GoActionKind kind = GoActionKind::Nothing;
    std::string url;         // what to navigate to; for Search the text to search for
    std::string historyText; // what the typed history records; empty when it is not touched
    int searchMode = 0;      // Search: 1 runs the search, 4 highlights the words in the page
    bool newWindow = false;  // Alt was held
    OutsideDecision outside;
};

// Enter in the address box: what to do with the typed text and the held keys.
GoAction DecideGo(std::string_view typed, GoKeys keys, const GoContext& context);
// An entry picked from the address box's list: opened as listed (outside hand-off and an engine error
// page's target aside), without aliases, keywords or completion; the list stays as it is.
GoAction DecidePick(std::string_view listed, const GoContext& context);

// A text dropped on the address box, with the keys held: Ctrl searches with the chosen engines, Ctrl and
// Shift highlight it in the page, Shift only puts it in the box, no key opens it. Script, data and mail
// addresses are refused (Nothing); an alias stands for its address when aliases are on.
struct BarDrop {
    enum class Kind { Refuse, Open, Search, Highlight, Fill } kind = Kind::Refuse;
    std::string text;
};
BarDrop DecideAddressBarDrop(std::string_view dropped, GoKeys keys, bool useAlias, const AliasTable* aliases);

} // namespace tarnel
