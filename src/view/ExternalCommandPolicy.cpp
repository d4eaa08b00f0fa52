/*
 * Sorts the commands a program page asks to run through "tnExec" into three kinds. Clearing
 * commands become Ask, with a question built from the language string and the command's menu
 * label. Page-navigation commands become Run, and every other id keeps the default Refuse.
 */
#include "view/ExternalCommandPolicy.h"

#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"

#include <algorithm>
#include <array>

namespace tarnel {

namespace {
// Clearing commands: they destroy data, so the user confirms each one.
constexpr std::array<int, 7> kAskFirst = {cmd::CleanCookies,    cmd::CleanHistory,        cmd::CleanCache,
                                          cmd::CleanFormData,   cmd::CleanTypedAddresses, cmd::ClearKeywords,
                                          cmd::CleanClosedPages};
// Commands that change nothing outside the browser's own view of pages.
constexpr std::array<int, 9> kHarmless = {cmd::NewBlankPage, cmd::Back,    cmd::Forward,
                                          cmd::Stop,         cmd::Refresh, cmd::GoHome,
                                          cmd::RefreshAll,   cmd::StopAll, cmd::FullScreen};

template <size_t N> bool contains(const std::array<int, N>& a, int id) {
    return std::find(a.begin(), a.end(), id) != a.end();
}
} // namespace

ExternalCommandDecision decideExternalCommand(int commandId) {
    ExternalCommandDecision d;
    if (contains(kAskFirst, commandId)) {
        std::string label(commandLabel(commandId));
        d.kind = ExternalCommandDecision::Kind::Ask;
        d.question = LoadLangString(str::kAskRunPageCommand);
        // Only the first "%1" is replaced; the label is cut before its first "(", or kept whole
        // when it has none. A question without "%1" is left unchanged.
        if (const std::size_t at = d.question.find("%1"); at != std::string::npos)
            d.question.replace(at, 2, label.substr(0, label.find('(')));
    } else if (contains(kHarmless, commandId)) {
        d.kind = ExternalCommandDecision::Kind::Run;
    }
    return d;
}

} // namespace tarnel
