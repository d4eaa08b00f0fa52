#pragma once
#include "tools/FormWalk.h"

#include <string>
#include <string_view>

namespace tarnel {

// The scripts that read and fill a page's form fields. Both are fixed texts run in the program's isolated
// script world; what a fill sets reaches the page only as JSON data, never as script text. Both walk the
// same list: every input (other than buttons, files and hidden ones), text area and select box of the top
// document, in document order, that is shown and enabled.
class FormScript {
  public:
    // Returns the fields as a JSON text: [{"k":"text|textarea|option|select","n":name,"v":value,"t":type,
    // "c":checked,"s":selectedIndex}, ...].
    static std::string collect();
    // Sets what the plan says (firing input and change events on each field changed) and submits the
    // planned field's form; returns the number of fields set.
    static std::string apply(const FormWalk::FillPlan& plan);

    // The text as a JSON string, quotes included.
    static std::string json(std::string_view text);
};

} // namespace tarnel
