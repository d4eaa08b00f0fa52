/*
 * Decides a page's download flags from the locality of the addresses it moves between, reads the
 * floating-advertisement killer from its file, and builds the JavaScript source texts that are run
 * in pages. AdElementUrlsScript and BlankElementsScript work as a pair. The first returns one
 * address per element matched by "iframe,img,embed,object". The second takes chosen positions in
 * that list, with the addresses seen there, and replaces only the elements that still match.
 * Outside text is embedded in these scripts only through JsStringLiteral.
 */
#include "filter/ContentRules.h"

#include "base/Ascii.h"
#include "base/ScriptText.h"
#include "base/UrlUtil.h"
#include "view/PageUrl.h"

namespace tarnel {

namespace {

bool sameSite(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (a.size() == b.size())
        return false;
    std::string_view shorter = a.size() < b.size() ? a : b;
    std::string_view longer = a.size() < b.size() ? b : a;
    return longer.substr(0, shorter.size()) == shorter;
}

} // namespace

std::string LocalNetworkPrefixOf(std::string_view address) {
    int parts[4] = {};
    int count = 0;
    int digits = 0;
    for (char c : address) {
        if (c >= '0' && c <= '9') {
            if (count >= 4 || ++digits > 3)
                return {};
            parts[count] = parts[count] * 10 + (c - '0');
        } else if (c == '.' && digits > 0 && count < 3) {
            // A dot is taken only after at least one digit and while fewer than three dots have
            // been seen, so empty parts and a fifth part are refused.
            ++count;
            digits = 0;
        } else {
            return {};
        }
    }
    if (count != 3 || digits == 0)
        return {};
    // Checked after the loop, because three digits alone allow values up to 999.
    for (int p : parts)
        if (p > 255)
            return {};
    return "http://" + std::to_string(parts[0]) + "." + std::to_string(parts[1]) + ".";
}

// The new address is normalised before it is compared with previousUrl, which is used as given.
// Localities are the integer values of ClassifyUrlLocality and are only compared by number here.
int LocalityDownloadFlags(int downAll, std::string_view newUrl, std::string_view previousUrl, int effective,
                          int saved, std::string_view localNetworkPrefix) {
    if (downAll == 0)
        return effective;
    const std::string normalised = normalisePageUrl(newUrl);
    const int n = static_cast<int>(ClassifyUrlLocality(normalised, localNetworkPrefix));
    const int p = static_cast<int>(ClassifyUrlLocality(previousUrl, localNetworkPrefix));
    using download::kAllowAll;

    // Staying on the same site, or arriving at locality 0: locality 3 restores the saved flags;
    // downAll 1 grants kAllowAll only to locality 0, and downAll 2 to localities 0 and 1, with the
    // rest getting saved; any other downAll keeps effective. Example: downAll 2 and new locality 1
    // on the same site give kAllowAll.
    if (sameSite(normalised, previousUrl) || n == 0) {
        if (n == 3)
            return saved;
        if (downAll == 1)
            return n == 0 ? kAllowAll : saved;
        if (downAll == 2)
            return n == 0 || n == 1 ? kAllowAll : saved;
        return effective;
    }
    // A move to another site and another locality falls back to the saved flags in three cases: to
    // 2 from 0 under downAll 1, to 2 from 0 or 1 under downAll 2, and to 1 from 0 under downAll 1.
    // Every other move keeps the effective flags.
    if (n != p) {
        if (n == 2 && ((downAll == 1 && p == 0) || (downAll == 2 && p < 2)))
            return saved;
        if (n == 1 && downAll == 1 && p == 0)
            return saved;
    }
    return effective;
}

// A missing text, or one under 40 characters, gives the built-in killer with parseError left
// false.
KillerScript ParseKillerFile(const std::optional<std::string>& fileText) {
    KillerScript builtin{"javascript", BuiltinKillerScript(), false, false};
    if (!fileText || fileText->size() < 40)
        return builtin;
    const std::string& text = *fileText;
    const std::string lower = ascii::lower(text);
    // The first '<', the first '>' and the first "</script>" of the lowered copy must come in that
    // order. Their positions are then used on the original text, so the returned script keeps its
    // case.
    std::size_t open = lower.find('<');
    std::size_t close = lower.find('>');
    std::size_t end = lower.find("</script>");
    if (open != std::string::npos && close != std::string::npos && open < close && end != std::string::npos &&
        end > 0 && end > close) {
        std::string tag = lower.substr(open, close - open);
        std::string language;
        // The tag text starts at '<', so a match of "javascript" always lies past position 0.
        // "javascript" wins when the tag names several languages.
        std::size_t js = tag.find("javascript");
        if (js != std::string::npos && js > 0)
            language = "javascript";
        else if (tag.find("jscript") != std::string::npos)
            language = "jscript";
        else if (tag.find("vbscript") != std::string::npos)
            language = "vbscript";
        // Only script the engine can run counts; anything else is a parse failure.
        if (!language.empty() && language != "vbscript")
            return {language, text.substr(close + 1, end - close - 1), true, false};
    }
    // Reached when the delimiters are missing or out of order, when the tag names no known
    // language, or when it names vbscript.
    builtin.parseError = true;
    return builtin;
}

std::string BuiltinKillerScript() {
    // Does nothing on hosts named google. followed by letters and dots, and swallows the page's
    // error events in the capture phase. It watches absolutely positioned visible div, span, img,
    // object and embed elements, spans with an inline left, .swf embeds and objects of one
    // classid. A watched element is hidden, once, when the left or top declarations in its style
    // change. Added elements are scanned together with their parent.
    return R"JS((function () {
  if (/(^|\.)google\.[a-z.]+$/.test(location.hostname)) return;
  window.addEventListener('error', function (e) { e.preventDefault(); }, true);
  var watched = new WeakSet();
  function suspect(el) {
    var tag = el.tagName.toLowerCase();
    var cs = getComputedStyle(el);
    if ((tag === 'div' || tag === 'span' || tag === 'img' || tag === 'object' || tag === 'embed') &&
        cs.position === 'absolute' && cs.display !== 'none') return true;
    if (tag === 'span' && el.style.left && el.style.left !== 'auto') return true;
    if (tag === 'embed' && String(el.getAttribute('src') || '').indexOf('.swf') >= 0) return true;
    if (tag === 'object' && /d27cdb6e-ae6d-11cf-96b8-444553540000/i.test(el.getAttribute('classid') || ''))
      return true;
    return false;
  }
  var moving = new MutationObserver(function (records) {
    records.forEach(function (r) {
      var el = r.target;
      var before = r.oldValue || '';
      var now = el.getAttribute('style') || '';
      if (!watched.has(el)) return;
      var pos = function (s) { return (s.match(/(left|top)\s*:[^;]*/gi) || []).join(';'); };
      if (pos(before) !== pos(now) || /move/i.test(r.attributeName)) {
        watched.delete(el);
        el.style.display = 'none';
      }
    });
  });
  function scan(root) {
    var all = root.querySelectorAll ? root.querySelectorAll('div,span,img,object,embed,layer') : [];
    for (var i = 0; i < all.length; ++i) {
      var el = all[i];
      if (!watched.has(el) && suspect(el)) {
        watched.add(el);
        moving.observe(el, {attributes: true, attributeOldValue: true,
                            attributeFilter: ['style', 'left', 'top']});
      }
    }
  }
  scan(document);
  new MutationObserver(function (records) {
    records.forEach(function (r) {
      r.addedNodes.forEach(function (n) { if (n.nodeType === 1) { scan(n); if (n.parentNode) scan(n.parentNode); } });
    });
  }).observe(document.documentElement, {childList: true, subtree: true});
})();)JS";
}

std::string AdElementUrlsScript() {
    // There is one entry per element, empty when the element has no address, so positions match
    // the same query in BlankElementsScript. An object's address is its movie param's value, else
    // its data attribute; an address that URL cannot parse stays as written.
    return R"JS((function () {
  var out = [];
  var els = document.querySelectorAll('iframe,img,embed,object');
  for (var i = 0; i < els.length; ++i) {
    var el = els[i], u = '';
    if (el.tagName.toLowerCase() === 'object') {
      var movie = el.querySelector('param[name=movie i]');
      u = movie ? movie.getAttribute('value') : (el.getAttribute('data') || '');
    } else {
      u = el.getAttribute('src') || '';
    }
    if (u) { try { u = new URL(u, document.baseURI).href; } catch (e) {} }
    out.push(u || '');
  }
  return out;
})())JS";
}

std::string BlankElementsScript(const std::vector<std::pair<int, std::string>>& targets,
                                std::string_view blankContent) {
    // Builds the targets as an array of [position, address] pairs, such as [[3,"..."],[7,"..."]].
    // Each address goes through JsStringLiteral, as does the blank content.
    std::string list = "[";
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i)
            list += ',';
        list += "[" + std::to_string(targets[i].first) + "," + JsStringLiteral(targets[i].second) + "]";
    }
    // In the page, targets are walked from last to first. Each element whose recomputed address
    // still equals the recorded one is replaced by the nodes parsed from the blank content, or
    // simply removed when that content yields no nodes. The script returns how many elements it
    // replaced.
    list += "]";
    // The urls are those the collecting script reported, so a page that changed in between is left alone.
    return "(function(){var blank=" + JsStringLiteral(blankContent) + ";var targets=" + list +
           R"JS(;
  var els = document.querySelectorAll('iframe,img,embed,object');
  var done = 0;
  for (var t = targets.length - 1; t >= 0; --t) {
    var el = els[targets[t][0]];
    if (!el) continue;
    var u = el.tagName.toLowerCase() === 'object'
      ? ((el.querySelector('param[name=movie i]') || {getAttribute: function () { return el.getAttribute('data'); }}).getAttribute('value') || el.getAttribute('data') || '')
      : (el.getAttribute('src') || '');
    try { u = new URL(u, document.baseURI).href; } catch (e) {}
    if (u !== targets[t][1]) continue;
    var span = document.createElement('span');
    span.innerHTML = blank;
    el.replaceWith.apply(el, Array.prototype.slice.call(span.childNodes));
    ++done;
  }
  return done;
})())JS";
}

// Images still loading, or finished with no natural width while having a src attribute, get src
// cleared and set back, which starts their load again.
std::string ReloadImagesScript() {
    return R"JS((function () {
  var imgs = document.images;
  for (var i = 0; i < imgs.length; ++i) {
    var img = imgs[i];
    if (!img.complete || (img.complete && img.naturalWidth === 0 && img.getAttribute('src'))) {
      var s = img.src;
      img.src = '';
      img.src = s;
    }
  }
})())JS";
}

// The escaped text wrapped in double quotes; BlankElementsScript embeds addresses and blank
// content in script source this way.
std::string JsStringLiteral(std::string_view text) {
    return "\"" + script::escape(text, script::kStringLiteral) + "\"";
}

} // namespace tarnel
