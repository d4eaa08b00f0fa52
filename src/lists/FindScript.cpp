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
  function occurrences(nodes) {
    var text = '', starts = [];
    nodes.forEach(function (n) { starts.push(text.length); text += n.data; });
    var hay = args.matchCase ? text : text.toLowerCase();
    var needle = args.matchCase ? args.keyword : args.keyword.toLowerCase();
    // Lower case of a few letters changes the length: then only exact case is reliable.
    if (hay.length !== text.length || needle.length !== args.keyword.length) {
      hay = text;
      needle = args.keyword;
    }
    var found = [];
    if (!needle) return {found: found, starts: starts};
    for (var i = hay.indexOf(needle); i !== -1; i = hay.indexOf(needle, i + needle.length)) {
      var end = i + needle.length;
      if (args.wholeWord && (wordChar(text[i - 1]) || wordChar(text[end]))) continue;
      found.push([i, end]);
    }
    return {found: found, starts: starts};
  }
  function nodeAt(starts, offset) {
    var lo = 0, hi = starts.length - 1;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (starts[mid] <= offset) lo = mid; else hi = mid - 1;
    }
    return lo;
  }
  var nodes = textNodes();
  var occ = occurrences(nodes);
  var found = occ.found, starts = occ.starts;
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
    var a = nodeAt(starts, m[0]), b = nodeAt(starts, m[1] - 1);
    var range = document.createRange();
    range.setStart(nodes[a], m[0] - starts[a]);
    range.setEnd(nodes[b], m[1] - starts[b]);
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
    occ = occurrences(nodes);
    found = occ.found;
    starts = occ.starts;
    for (var k = found.length - 1; k >= 0; --k) {
      var f = found[k];
      for (var j = nodeAt(starts, f[1] - 1); j >= 0 && starts[j] + nodes[j].data.length > f[0]; --j) {
        var from = Math.max(f[0] - starts[j], 0);
        var to = Math.min(f[1] - starts[j], nodes[j].data.length);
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
    return '"' + script::escape(text, script::kStringLiteral) + '"';
}

std::string FindScript::call(std::string_view op, std::string_view keyword, FindOptions options, int index,
                             bool mark) {
    std::string args = "{\"op\":" + json(op) + ",\"keyword\":" + json(keyword) +
                       ",\"matchCase\":" + (options.matchCase ? "true" : "false") +
                       ",\"wholeWord\":" + (options.wholeWord ? "true" : "false") +
                       ",\"index\":" + std::to_string(index) + ",\"mark\":" + (mark ? "true" : "false") + "}";
    return std::string(kModule) + "(" + args + ")";
}

std::string FindScript::count(std::string_view keyword, FindOptions options) {
    return call("count", keyword, options, -1, false);
}

std::string FindScript::select(std::string_view keyword, FindOptions options, int index) {
    return call("select", keyword, options, index, false);
}

std::string FindScript::highlight(std::string_view keyword, FindOptions options, bool mark) {
    return call("highlight", keyword, options, -1, mark);
}

std::string FindScript::clear() {
    return call("clear", "", {}, -1, false);
}

} // namespace tarnel
