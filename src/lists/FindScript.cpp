/*
 * Builds the JavaScript text that finds a keyword in a page. Each public method calls call with an
 * operation name, and call appends the options, index and mark flag as one JSON object to a fixed
 * function expression. In the page, that function collects the visible text nodes under the body.
 * It folds their text into one string, recording each character's node and offset. It then finds
 * non-overlapping occurrences and counts, selects or wraps them in mark elements.
 */
#include "lists/FindScript.h"

#include "base/ScriptText.h"

namespace tarnel {

namespace {

// The module: a function of one argument, the JSON object built below.
constexpr std::string_view kModule = R"JS((function (args) {
  'use strict';
  var HL = 'data-tarnel-highlight';
  var SKIP = {SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEXTAREA: 1, TEMPLATE: 1};
  function unmark() {
    document.querySelectorAll('mark[' + HL + ']').forEach(function (m) {
      var p = m.parentNode;
      while (m.firstChild) p.insertBefore(m.firstChild, m);
      p.removeChild(m);
      p.normalize();
    });
  }
  function textNodes() {
    var out = [];
    if (!document.body) return out;
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode: function (n) {
        var p = n.parentElement;
        if (!p || SKIP[p.tagName] || p.getClientRects().length === 0) return NodeFilter.FILTER_REJECT;
        return NodeFilter.FILTER_ACCEPT;
      }
    });
    for (var n; (n = walker.nextNode());) out.push(n);
    return out;
  }
  function wordChar(c) { return c !== undefined && /[\p{L}\p{N}_]/u.test(c); }
  // Runs of white space count as one space (a selection's line breaks match the page's own spacing), and
  // without match case every letter as its lower case: fold() gives the text searched, with each of its
  // characters' node and offset.
  function fold(text, at, out) {
    for (var i = 0; i < text.length; ++i) {
      var c = text[i];
      if (/\s/.test(c)) {
        if (out.text.length === 0 || out.text[out.text.length - 1] === ' ') continue;
        c = ' ';
      } else if (!args.matchCase) {
        var lower = c.toLowerCase();
        if (lower.length === 1) c = lower;
      }
      out.text += c;
      if (at) out.pos.push([at, i]);
    }
  }
  function occurrences(nodes) {
    var hay = {text: '', pos: []};
    nodes.forEach(function (n, k) {
      fold(n.data, k + 1, hay);
    });
    var needle = {text: '', pos: []};
    fold(args.keyword, 0, needle);
    var key = needle.text.trim();
    var found = [];
    if (!key) return found;
    for (var i = hay.text.indexOf(key); i !== -1; i = hay.text.indexOf(key, i + key.length)) {
      var end = i + key.length;
      if (args.wholeWord && (wordChar(hay.text[i - 1]) || wordChar(hay.text[end]))) continue;
      var first = hay.pos[i], last = hay.pos[end - 1];
      // Node index, offset: from the first character to just after the last.
      found.push([first[0] - 1, first[1], last[0] - 1, last[1] + 1]);
    }
    return found;
  }
  var nodes = textNodes();
  var found = occurrences(nodes);
  if (args.op === 'count') return found.length;
  if (args.op === 'clear') {
    unmark();
    var s = getSelection();
    if (s) s.removeAllRanges();
    return 0;
  }
  if (args.op === 'select') {
    if (args.index < 0 || args.index >= found.length) return found.length;
    var m = found[args.index];
    var range = document.createRange();
    range.setStart(nodes[m[0]], m[1]);
    range.setEnd(nodes[m[2]], m[3]);
    var sel = getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
    var r = range.getBoundingClientRect();
    var dx = r.left < 0 || r.right > innerWidth ? r.left - 20 : 0;
    window.scrollBy(dx, r.top - 20);
    return found.length;
  }
  if (args.op === 'highlight') {
    unmark();
    if (!args.mark) return found.length;
    nodes = textNodes();
    found = occurrences(nodes);
    // From the last occurrence back: splitting a text node keeps the earlier part in the node itself, so
    // the places of the occurrences before stay right.
    for (var k = found.length - 1; k >= 0; --k) {
      var f = found[k];
      for (var j = f[2]; j >= f[0]; --j) {
        var from = j === f[0] ? f[1] : 0;
        var to = j === f[2] ? f[3] : nodes[j].data.length;
        if (to <= from) continue;
        var piece = nodes[j];
        if (from > 0) piece = piece.splitText(from);
        if (to - from < piece.data.length) piece.splitText(to - from);
        var mark = document.createElement('mark');
        mark.setAttribute(HL, '');
        mark.setAttribute('style', 'background-color: yellow !important; color: red !important');
        piece.parentNode.insertBefore(mark, piece);
        mark.appendChild(piece);
      }
    }
    if (found.length) {
      var first = document.querySelector('mark[' + HL + ']');
      if (first) first.scrollIntoView({block: 'start'});
    }
    return found.length;
  }
  return -1;
}))JS";

} // namespace

std::string FindScript::json(std::string_view text) {
    // Escapes the text through script::escape in its string-literal mode and adds the surrounding
    // quotes.
    return '"' + script::escape(text, script::kStringLiteral) + '"';
}

std::string FindScript::call(std::string_view op, std::string_view keyword, FindOptions options, int index,
                             bool mark) {
    // Every field is present on each call. Strings pass through json, and the booleans and the
    // index are written as JSON literals.
    std::string args = "{\"op\":" + json(op) + ",\"keyword\":" + json(keyword) +
                       ",\"matchCase\":" + (options.matchCase ? "true" : "false") +
                       ",\"wholeWord\":" + (options.wholeWord ? "true" : "false") +
                       ",\"index\":" + std::to_string(index) + ",\"mark\":" + (mark ? "true" : "false") + "}";
    // The module text is a parenthesized function expression, so appending "(args)" calls it. The
    // script's value is the function's return: the occurrence count, 0 for clear, -1 for an
    // unknown op. In the page, white space runs fold to one space and, without matchCase, letters
    // fold to lower case. wholeWord skips a hit whose neighbours are letters, digits or '_'. An
    // index outside the occurrences selects nothing. highlight collects the nodes again after
    // unmarking, since unmarking merges split text nodes.
    return std::string(kModule) + "(" + args + ")";
}

std::string FindScript::count(std::string_view keyword, FindOptions options) {
    // count reads neither the index nor the mark flag; -1 and false only fill the fields.
    return call("count", keyword, options, -1, false);
}

std::string FindScript::select(std::string_view keyword, FindOptions options, int index) {
    // index is 0-based, in the order the occurrences appear in the page's text nodes.
    return call("select", keyword, options, index, false);
}

std::string FindScript::highlight(std::string_view keyword, FindOptions options, bool mark) {
    // With mark false, the old marks go and no new ones are made.
    return call("highlight", keyword, options, -1, mark);
}

std::string FindScript::clear() {
    // The empty keyword still runs a search, which finds nothing, before the clear op removes the
    // marks and the selection.
    return call("clear", "", {}, -1, false);
}

} // namespace tarnel
