#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// One form field of a page, in document order, as the page script reports it (only visible, enabled
// fields are reported).
struct FormField {
    enum class Kind { Text, TextArea, Option, Select };
    Kind kind = Kind::Text;
    std::string name;
    std::string value; // text input and text area
    std::string type;  // option button: "radio" or "checkbox"
    bool checked = false;
    int selected = -1; // select box: the selected index, -1 for none
};

// What saving keeps and filling changes, by the walk over the fields of a page.
class FormWalk {
  public:
    struct Entry {
        std::string name; // the element's name, as the page has it
        std::string value;
    };
    struct SavePlan {
        std::vector<Entry> entries; // one per name, in the order the names first appear
        int count = 0;              // what the status bar reports
    };
    // Text inputs and text areas with a name and a value; check boxes "1"/"0"; select boxes the selected
    // index; a radio group (all buttons of one name, wherever they stand) the index of its checked button
    // within the group, "-1" when none is checked.
    static SavePlan save(const std::vector<FormField>& fields);

    struct Action {
        size_t field = 0; // index into the walked fields
        std::string name;
        FormField::Kind kind = FormField::Kind::Text;
        std::string value; // text input and text area
        bool checked = false;
        int selected = -1;
    };
    struct FillPlan {
        std::vector<Action> actions;
        int count = 0;
        // The field whose form is submitted: the first one with a stored value, when submitting.
        std::optional<size_t> submitFormOf;
    };
    // stored gives the value kept under an element name (nothing or empty: the element is left alone).
    static FillPlan fill(const std::vector<FormField>& fields,
                         const std::function<std::optional<std::string>(const std::string& name)>& stored,
                         bool autoSubmit);
};

} // namespace tarnel
