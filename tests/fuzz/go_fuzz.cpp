// The Go command: the input is the text typed into the address box; its first byte picks the held keys.
#include "FuzzSupport.h"
#include "lists/AliasTable.h"
#include "lists/GoCommand.h"

#include <map>

using namespace tarnel;
using fuzz::check;

namespace {

// Both statics are built on the first call and then shared by every run. The aliases are declared
// first because the context keeps a pointer to them, and as function statics they live for the
// whole process, so that pointer stays valid.
const GoContext& context() {
    static const AliasTable aliases = [] {
        AliasTable t;
        t.set("g", "http://search.example/");
        t.set("ex", "example.org");
        t.set("self", "%HOME%");
        return t;
    }();
    static const GoContext c = [] {
        GoContext c;
        c.aliases = &aliases;
        // Three engine keywords are given; the template of "bad" is a lone "%", with no
        // placeholder after it.
        c.engines = {
            {"gg", "http://search.example/?q=%s"}, {"wiki", "http://wiki.example/%u/"}, {"bad", "%"}};
        // Names are looked up in a fixed map. An unknown name gives nullopt, EMPTY gives an empty
        // string and LOOP's value names LOOP itself. std::less<> lets find take the string_view
        // without building a std::string.
        c.env = [](std::string_view name) -> std::optional<std::string> {
            static const std::map<std::string, std::string, std::less<>> vars = {
                {"HOME", "/home/me"}, {"TOOLS", "C:\\tools"}, {"EMPTY", ""}, {"LOOP", "%LOOP%"}};
            const auto it = vars.find(name);
            return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        c.outside.programFolder = "C:\\Tarnel\\";
        // Any text that ends in ".zip" counts as a download type.
        c.outside.isDownloadType = [](std::string_view text) { return text.ends_with(".zip"); };
        return c;
    }();
    return c;
}

void checkAction(const GoAction& a, std::string_view typed) {
    // Every kind other than Nothing and Outside navigates, and the check ties that to a non-empty
    // url in both directions.
    const bool navigates = a.kind != GoActionKind::Nothing && a.kind != GoActionKind::Outside;
    check(navigates == !a.url.empty(), "an action navigates exactly when it has an address", typed);
    if (a.kind == GoActionKind::Search)
        check(a.historyText.empty() && (a.searchMode == 1 || a.searchMode == 4),
              "a search leaves the history", typed);
    if (a.kind == GoActionKind::Outside)
        check(a.outside.handled(), "an outside action has an outside decision", typed);
}

void checkOutside(std::string_view text, const OutsideSettings& settings) {
    // The same text and settings are decided twice, once as page text and once as typed text, so
    // the two sources can be held to different rules.
    const OutsideDecision page = TryOpenOutside(text, TextSource::Page, settings, context().env);
    check(page.kind != OutsideKind::RunProgram, "page text never starts a program", text);
    if (page.kind == OutsideKind::ShellOpen)
        check(page.needsConfirmation, "page text asks before the file manager opens it", text);
    const OutsideDecision typed = TryOpenOutside(text, TextSource::Typed, settings, context().env);
    if (typed.kind == OutsideKind::RunProgram)
        check(typed.needsConfirmation && typed.argv.size() == 1, "a program starts only when confirmed",
              text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no key byte to read, and inputs over 4096 bytes are skipped.
    if (size == 0 || size > 4096)
        return 0;
    // The low three bits of the first byte become the held keys; for example 0x05 sets the first
    // and third. The rest of the input is the typed text.
    const GoKeys keys{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    const std::string_view typed = fuzz::textOf(data + 1, size - 1);
    checkAction(DecideGo(typed, keys, context()), typed);
    checkAction(DecidePick(typed, context()), typed);

    OutsideSettings settings = context().outside;
    // Bits 3, 4 and 5 of the same byte set the three outside settings, so one byte picks both the
    // keys and the settings.
    settings.openFolderOut = data[0] & 8;
    settings.ftpOpenType = data[0] & 16;
    settings.managerIndex = data[0] & 32;
    checkOutside(typed, settings);

    // An empty lookup gives no variable a value, so expanding must return the text unchanged.
    check(ExpandPercentVars(typed, {}) == typed, "no variables, no change", typed);
    // The result is not checked; the call only has to return for the looping and empty variables.
    ExpandPercentVars(typed, context().env);
    // Without any '%' the text holds no %s placeholder, so substitution has nothing to replace.
    if (typed.find('%') == std::string_view::npos)
        check(SubstituteKeyword(typed, "x y") == typed, "a template without %s is kept", typed);
    return 0;
}
