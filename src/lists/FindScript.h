#pragma once
#include "lists/PageFindState.h"

#include <string>
#include <string_view>

namespace tarnel {

// The script that finds and marks a keyword in a page. It is one fixed text run in the program's isolated
// script world; the keyword and the choices reach it only as JSON data handed to it, never as script text.
// Each returns the number of occurrences the page holds (the number unmarked, for an unmarking).
class FindScript {
  public:
    // Counts the occurrences.
    static std::string count(std::string_view keyword, FindOptions options);
    // Selects occurrence index (0-based) and scrolls it to the top of the view.
    static std::string select(std::string_view keyword, FindOptions options, int index);
    // Marks every occurrence (yellow behind red), or takes the marks away. The old marks always go first.
    static std::string highlight(std::string_view keyword, FindOptions options, bool mark);
    // Takes the marks and the selection away.
    static std::string clear();

    // The text as a JSON string, quotes included.
    static std::string json(std::string_view text);

  private:
    static std::string call(std::string_view op, std::string_view keyword, FindOptions options, int index,
                            bool mark);
};

} // namespace tarnel
