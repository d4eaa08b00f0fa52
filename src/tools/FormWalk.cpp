/*
 * Turns the fields a page reports into stored name/value entries, and turns stored values back
 * into per-field actions. save keeps one entry per name, in first-seen order. fill looks up each
 * field's name through the stored callback. Both walk radio buttons in document order and number
 * the buttons of each name from 0, so the index save writes for a group is the one fill compares
 * against when it picks the button to check.
 */
#include "tools/FormWalk.h"

#include "platform/ProfileFile.h"

#include <map>

namespace tarnel {

FormWalk::SavePlan FormWalk::save(const std::vector<FormField>& fields) {
    SavePlan plan;
    std::map<std::string, size_t> at;      // name -> its entry
    std::map<std::string, int> radioIndex; // radio group name -> index of the last button seen
    // The first value put under a name appends an entry and a later one overwrites it in place, so
    // the order is first appearance and the last value wins. Two text fields named q holding a
    // then b leave one entry q=b, while count rises twice.
    const auto put = [&](const std::string& name, std::string value) {
        auto [it, added] = at.emplace(name, plan.entries.size());
        if (added)
            plan.entries.push_back({name, std::move(value)});
        else
            plan.entries[it->second].value = std::move(value);
    };
    for (const FormField& f : fields) {
        if (f.name.empty())
            continue;
        switch (f.kind) {
        case FormField::Kind::Text:
        case FormField::Kind::TextArea:
            if (!f.value.empty()) {
                put(f.name, f.value);
                ++plan.count;
            }
            break;
        case FormField::Kind::Option:
            // The group's first button writes "0" or "-1"; later buttons overwrite it only when
            // checked, with their position in the group. Buttons unchecked, checked, unchecked
            // leave "1", and the whole group adds 1 to count, not 3.
            if (f.type == "radio") {
                auto group = radioIndex.find(f.name);
                if (group == radioIndex.end()) {
                    radioIndex.emplace(f.name, 0);
                    put(f.name, f.checked ? "0" : "-1");
                    ++plan.count;
                } else {
                    ++group->second;
                    if (f.checked)
                        put(f.name, std::to_string(group->second));
                }
            } else {
                put(f.name, f.checked ? "1" : "0");
                ++plan.count;
            }
            break;
        case FormField::Kind::Select:
            put(f.name, std::to_string(f.selected));
            ++plan.count;
            break;
        }
    }
    return plan;
}

FormWalk::FillPlan
FormWalk::fill(const std::vector<FormField>& fields,
               const std::function<std::optional<std::string>(const std::string& name)>& stored,
               bool autoSubmit) {
    FillPlan plan;
    std::map<std::string, int> radioIndex;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FormField& f = fields[i];
        if (f.name.empty())
            continue;
        const std::optional<std::string> value = stored(f.name);
        if (!value || value->empty())
            continue;
        Action a{i, f.name, f.kind, {}, false, -1};
        bool act = true;
        switch (f.kind) {
        case FormField::Kind::Text:
        case FormField::Kind::TextArea:
            a.value = *value;
            break;
        case FormField::Kind::Option: {
            const int n = ProfileFile::parseInt(*value, 0);
            if (f.type == "radio") {
                // emplace reports whether this is the name's first button, and later buttons step
                // the counter, so each button gets its index. Only the button whose index equals
                // the stored number gets an action, always one that checks it: a stored "1" acts
                // on the second button alone.
                auto [group, first] = radioIndex.emplace(f.name, 0);
                if (!first)
                    ++group->second;
                act = n >= 0 && n == group->second;
                a.checked = true;
            } else {
                a.checked = n != 0;
            }
            break;
        }
        case FormField::Kind::Select:
            a.selected = ProfileFile::parseInt(*value, -1);
            break;
        }
        if (act) {
            plan.actions.push_back(std::move(a));
            ++plan.count;
        }
        // A radio button left unchecked still had a stored value: its form is the one submitted.
        if (autoSubmit && !plan.submitFormOf)
            plan.submitFormOf = i;
    }
    return plan;
}

} // namespace tarnel
