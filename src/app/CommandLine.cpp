/*
 * Turns the argument list into a CommandLine. Three options take the next argument as their value,
 * component-server switches mark a quiet end, and one bare argument becomes the target. Parsing
 * stops at the first error, and the fields filled before it are kept.
 */
#include "app/CommandLine.h"

#include "platform/IniDocument.h"

namespace tarnel {

namespace {
// Accepts "-", "/" or "--" before the word and compares the folded word, so "/RegServer" and
// "--embedding" both match; a lone "-" or "/" is too short.
bool isServerSwitch(const std::string& arg) {
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/'))
        return false;
    std::string word = IniDocument::fold(arg.substr(arg[1] == '-' ? 2 : 1));
    return word == "regserver" || word == "unregserver" || word == "embedding" || word == "automation";
}
} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A missing or empty next argument is an error; otherwise i moves past the value so it is
        // not read again as a target.
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                cl.error = a + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (a == "--profile")
            value(cl.profileDir);
        else if (a == "--screenshot")
            value(cl.screenshot);
        else if (a == "--lang")
            value(cl.languageFile);
        else if (isServerSwitch(a))
            cl.endQuietly = true;
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            cl.error = "unknown option " + a;
        else if (cl.target.empty())
            cl.target = a;
        else
            cl.error = "only one address or file may be given";
        if (!cl.error.empty())
            break;
    }
    return cl;
}

} // namespace tarnel
