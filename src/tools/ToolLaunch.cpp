/*
 * Turns a tool-list entry into a launch plan. plan resolves the command and asks PluginFile
 * whether it names a plug-in's "plugin.ini"; if so, it swaps in the plug-in's script or program.
 * It then decides between running a program and opening a document. The other static helpers are
 * the steps plan uses and touch nothing but their arguments and the Context callbacks, so they can
 * be called alone.
 */
#include "tools/ToolLaunch.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"

namespace tarnel {

std::string ToolLaunchPlan::resolveCommand(std::string_view command, const Context& context) {
    std::string c = ascii::trim(command);
    if (!c.empty() && c.front() == '"')
        c.erase(0, 1);
    if (!c.empty() && c.back() == '"')
        c.pop_back();
    // Expansion runs only when the command begins with '%'; an unknown name, a lone '%' or an
    // empty "%%" is copied as it stands. With TOOLS set to "/opt/t", "%TOOLS%/x" gives "/opt/t/x".
    if (!c.empty() && c.front() == '%' && context.environment) {
        std::string out;
        for (std::size_t i = 0; i < c.size();) {
            const std::size_t end = c[i] == '%' ? c.find('%', i + 1) : std::string::npos;
            if (end != std::string::npos && end > i + 1) {
                const std::string name = c.substr(i + 1, end - i - 1);
                if (const auto value = context.environment(name)) {
                    out += *value;
                    i = end + 1;
                    continue;
                }
            }
            out += c[i++];
        }
        c = std::move(out);
    }
    // programFolder already ends with '/', so "./tool" becomes that folder plus "tool".
    if (c.rfind("./", 0) == 0 || c.rfind(".\\", 0) == 0)
        c = context.programFolder + c.substr(2);
    return c;
}

std::vector<std::string> ToolLaunchPlan::splitArguments(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char ch : text) {
        // A quote opens a word even with nothing in it, so a "b c" "" gives three words: "a", "b
        // c" and an empty one.
        if (ch == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string ToolLaunchPlan::pageArgument(std::string_view pageUrl) {
    if (!url::hasScheme(pageUrl, "file"))
        return std::string(pageUrl);
    // Five characters skip "file:", leaving either "//host/path" or a bare path.
    std::string_view rest = pageUrl.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest.remove_prefix(2);
        // "file://localhost/x" and "file:///x" name the same local file; another host stays an address.
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && ascii::lower(host) != "localhost")
            return std::string(pageUrl);
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    }
    const std::size_t cut = rest.find_first_of("?#");
    return url::percentDecode(rest.substr(0, cut));
}

std::vector<std::string> ToolLaunchPlan::substitute(std::vector<std::string> arguments,
                                                    std::string_view token, std::string_view value) {
    // The search resumes after the inserted value, so a value that itself holds the token is not
    // replaced again.
    for (std::string& a : arguments)
        for (std::size_t at = a.find(token); at != std::string::npos; at = a.find(token, at + value.size()))
            a.replace(at, token.size(), value);
    return arguments;
}

std::string ToolLaunchPlan::folderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

ToolLaunch ToolLaunchPlan::plan(const ExternalTool& entry, std::string_view pageUrl, const Context& context,
                                bool forAutoStart) {
    ToolLaunch launch;
    // A separator or a blank command plans Nothing.
    if (entry.separator() || ascii::trim(entry.command).empty())
        return launch;
    std::string program = resolveCommand(entry.command, context);
    switch (PluginFile::kindOf(program)) {
    case PluginKind::Script: {
        if (forAutoStart)
            return launch;
        const auto info = PluginFile::read(program);
        if (!info || info->fileName.empty())
            return launch;
        launch.kind = ToolLaunch::Kind::Script;
        launch.scriptFile = folderOf(program) + info->fileName;
        return launch;
    }
    case PluginKind::Program: {
        const auto info = PluginFile::read(program);
        if (!info || info->fileName.empty())
            return launch;
        program = folderOf(program) + info->fileName;
        break;
    }
    case PluginKind::None:
        break;
    }
    // Only '/' counts here, so a path written with backslashes alone is taken as a bare name; bare
    // names skip the isProgram check and are always planned as programs.
    const bool bareName = program.find('/') == std::string::npos;
    launch.program = program;
    if (!bareName && context.isProgram && !context.isProgram(program)) {
        // A document: the desktop's opener picks the program for it.
        launch.kind = ToolLaunch::Kind::Open;
        launch.workingFolder = folderOf(program);
        return launch;
    }
    launch.kind = ToolLaunch::Kind::Program;
    if (forAutoStart)
        return launch;
    // A folder of 0 or 1 characters falls back to the program's own folder.
    launch.workingFolder = entry.folder.size() >= 2 ? entry.folder : folderOf(program);
    launch.arguments = substitute(splitArguments(entry.parameters), "$current_url", pageArgument(pageUrl));
    return launch;
}

} // namespace tarnel
