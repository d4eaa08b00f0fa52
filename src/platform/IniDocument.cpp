#include "platform/IniDocument.h"

#include "base/Ascii.h"

#include <algorithm>

namespace tarnel {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string unquote(std::string_view v) {
    v = trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// A header is "[name]" with optional blanks around; text after "]" is ignored as the system does.
std::optional<std::string> headerName(std::string_view line) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::string(trim(t.substr(1, close - 1)));
}

} // namespace

std::string IniDocument::fold(std::string_view name) {
    return ascii::lower(name);
}

IniDocument IniDocument::parse(std::string_view text) {
    // Every leading UTF-8 byte-order mark goes, not just one: a tool that adds its own mark to a file that
    // has one leaves two, and the second, left on the first line, would hide the first section header.
    // A save writes one mark back when the file had any, so the file keeps its form and its meaning.
    IniDocument doc;
    doc.byteOrderMark_ = text.starts_with("\xEF\xBB\xBF");
    while (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // The line ends a save writes are those of the file's first line.
    if (const size_t lf = text.find('\n'); lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r')
        doc.crlf_ = true;
    doc.sections_.push_back(Section{}); // lines before the first header
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // Every CR before the LF belongs to the line end ("\r\r\n" comes from a CR LF file converted
        // twice): one kept as text would be written back as a line end and lost on the next read, so the
        // file would change with every save.
        while (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = end + 1;
        if (auto name = headerName(raw)) {
            Section s;
            s.name = *name;
            s.hasHeader = true;
            s.lines.push_back(Line{std::string(raw), {}, 0});
            doc.sections_.push_back(std::move(s));
            continue;
        }
        Line line{std::string(raw), {}, 0};
        std::string_view t = trim(raw);
        size_t eq = raw.find('=');
        if (!t.empty() && t.front() != ';' && eq != std::string_view::npos) {
            std::string_view key = trim(raw.substr(0, eq));
            if (!key.empty()) {
                line.key = std::string(key);
                line.valueAt = eq + 1;
            }
        }
        doc.sections_.back().lines.push_back(std::move(line));
    }
    for (auto& s : doc.sections_)
        doc.reindex(s);
    doc.rebuildSectionIndex();
    return doc;
}

void IniDocument::reindex(Section& s) {
    s.index.clear();
    for (size_t i = 0; i < s.lines.size(); ++i)
        if (!s.lines[i].key.empty())
            s.index.try_emplace(fold(s.lines[i].key), i);
}

void IniDocument::rebuildSectionIndex() {
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].hasHeader)
            sectionIndex_.try_emplace(fold(sections_[i].name), i);
}

std::string IniDocument::serialize() const {
    std::string out = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    const std::string_view end = crlf_ ? "\r\n" : "\n";
    for (const auto& s : sections_)
        for (const auto& l : s.lines) {
            out += l.text;
            out += end;
        }
    return out;
}

IniDocument::Section* IniDocument::find(std::string_view section) {
    auto it = sectionIndex_.find(fold(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::find(std::string_view section) const {
    auto it = sectionIndex_.find(fold(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    auto it = s->index.find(fold(key));
    if (it == s->index.end())
        return std::nullopt;
    const Line& l = s->lines[it->second];
    return unquote(std::string_view(l.text).substr(l.valueAt));
}

bool IniDocument::hasSection(std::string_view section) const {
    return find(section) != nullptr;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    const Section* s = find(section);
    if (!s)
        return out;
    for (size_t i = 0; i < s->lines.size(); ++i) {
        const Line& l = s->lines[i];
        if (!l.key.empty() && s->index.at(fold(l.key)) == i)
            out.push_back(l.key);
    }
    return out;
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].hasHeader && sectionIndex_.at(fold(sections_[i].name)) == i)
            out.push_back(sections_[i].name);
    return out;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = find(section);
    if (!s) {
        // Keep a blank line between sections, as hand-written files have. A document made empty, not
        // parsed, has no lines before its first section.
        if (!sections_.empty()) {
            Section& last = sections_.back();
            if (!last.lines.empty() && !trim(last.lines.back().text).empty())
                last.lines.push_back(Line{});
        }
        Section fresh;
        fresh.name = std::string(section);
        fresh.hasHeader = true;
        fresh.lines.push_back(Line{"[" + std::string(section) + "]", {}, 0});
        sections_.push_back(std::move(fresh));
        sectionIndex_.try_emplace(fold(section), sections_.size() - 1);
        s = &sections_.back();
    }
    auto it = s->index.find(fold(key));
    if (it != s->index.end()) {
        Line& l = s->lines[it->second];
        l.text = l.text.substr(0, l.valueAt) + std::string(value);
        return;
    }
    // Append after the section's last non-blank line so trailing blank lines stay between sections.
    size_t at = s->lines.size();
    while (at > 1 && trim(s->lines[at - 1].text).empty())
        --at;
    Line l{std::string(key) + "=" + std::string(value), std::string(key), key.size() + 1};
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
    if (at == s->lines.size() - 1) {
        s->index.try_emplace(fold(key), at);
    } else {
        reindex(*s);
    }
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
    Section* s = find(section);
    if (!s)
        return false;
    const std::string name = fold(key);
    if (!s->index.contains(name))
        return false;
    // Every line of the key goes, or a later duplicate would be read in its place.
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && fold(l.key) == name; });
    reindex(*s);
    return true;
}

bool IniDocument::removeSection(std::string_view section) {
    // With only the first removed, a later duplicate would become the one read, and a list rewritten after
    // the removal would land in it beside its stale keys.
    const std::string name = fold(section);
    const auto removed =
        std::erase_if(sections_, [&](const Section& s) { return s.hasHeader && fold(s.name) == name; });
    if (removed == 0)
        return false;
    rebuildSectionIndex();
    return true;
}

} // namespace tarnel
