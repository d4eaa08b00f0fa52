/*
 * Builds the two page scripts as text. collect() wraps the shared field walk in a function that
 * returns the listed fields as a JSON string. apply() turns a fill plan into a JSON object and
 * passes it as the argument of a function that runs the same walk. Since both call the same
 * fields(), a plan's field index refers to the position collect() reported, and apply() skips any
 * entry whose kind or name no longer matches that position.
 */
#include "tools/FormScript.h"

#include "base/ScriptText.h"

namespace tarnel {

namespace {

// Defines fields(): the walked list of elements and what each is.
constexpr std::string_view kWalk = R"JS(
function kindOf(e) {
  var tag = e.tagName;
  if (tag === 'TEXTAREA') return 'textarea';
  if (tag === 'SELECT') return 'select';
  if (tag !== 'INPUT') return null;
  var t = String(e.type).toLowerCase();
  if (t === 'radio' || t === 'checkbox') return 'option';
  if (['submit', 'button', 'reset', 'image', 'file', 'hidden'].indexOf(t) >= 0) return null;
  return 'text';
}
function fields() {
  var out = [];
  var all = document.getElementsByTagName('*');
  for (var i = 0; i < all.length; ++i) {
    var e = all[i];
    var k = kindOf(e);
    if (!k || e.disabled || e.getClientRects().length === 0) continue;
    if (getComputedStyle(e).visibility === 'hidden') continue;
    out.push({e: e, k: k});
  }
  return out;
}
)JS";

// Gives the same kind names that kindOf() gives in the script, so apply()'s f.k !== a.k test
// compares like with like.
std::string kindName(FormField::Kind kind) {
    switch (kind) {
    case FormField::Kind::Text:
        return "text";
    case FormField::Kind::TextArea:
        return "textarea";
    case FormField::Kind::Option:
        return "option";
    case FormField::Kind::Select:
        return "select";
    }
    return "text";
}

} // namespace

std::string FormScript::json(std::string_view text) {
    return "\"" + script::escape(text, script::kStringLiteral) + "\"";
}

std::string FormScript::collect() {
    return "(function () {" + std::string(kWalk) + R"JS(
  return JSON.stringify(fields().map(function (f) {
    var e = f.e;
    return {k: f.k, n: String(e.name || ''), v: f.k === 'text' || f.k === 'textarea' ? String(e.value) : '',
            t: f.k === 'option' ? String(e.type).toLowerCase() : '', c: !!e.checked,
            s: f.k === 'select' ? e.selectedIndex : -1};
  }));
})())JS";
}

std::string FormScript::apply(const FormWalk::FillPlan& plan) {
    // An absent submitFormOf becomes -1; list[-1] is undefined in the script, so no form is
    // submitted.
    std::string data =
        "{\"submit\":" + (plan.submitFormOf ? std::to_string(*plan.submitFormOf) : "-1") + ",\"actions\":[";
    bool first = true;
    for (const FormWalk::Action& a : plan.actions) {
        if (!first)
            data += ',';
        first = false;
        // For example, field 3 named "user" of kind Text with value "bob" and selected 0 adds
        // {"i":3,"n":"user","k":"text","v":"bob","c":false,"s":0}.
        data += "{\"i\":" + std::to_string(a.field) + ",\"n\":" + json(a.name) +
                ",\"k\":" + json(kindName(a.kind)) + ",\"v\":" + json(a.value) +
                ",\"c\":" + (a.checked ? "true" : "false") + ",\"s\":" + std::to_string(a.selected) + "}";
    }
    data += "]}";
    // The data text closes the call, so the function is invoked with plan bound to it. Submission
    // waits on setTimeout, so the count of fields set is returned first.
    return "(function (plan) {" + std::string(kWalk) + R"JS(
  var list = fields();
  var done = 0;
  plan.actions.forEach(function (a) {
    var f = list[a.i];
    if (!f || f.k !== a.k || String(f.e.name || '') !== a.n) return;
    var e = f.e;
    if (a.k === 'text' || a.k === 'textarea') e.value = a.v;
    else if (a.k === 'option') e.checked = a.c;
    else e.selectedIndex = a.s;
    e.dispatchEvent(new Event('input', {bubbles: true}));
    e.dispatchEvent(new Event('change', {bubbles: true}));
    ++done;
  });
  var s = list[plan.submit];
  if (s && s.e.form) {
    var form = s.e.form;
    // Through the prototype: a field named "submit" or "requestSubmit" hides the form's own methods.
    var proto = HTMLFormElement.prototype;
    setTimeout(function () {
      if (proto.requestSubmit) proto.requestSubmit.call(form); else proto.submit.call(form);
    }, 0);
  }
  return done;
})()JS" + data +
           ")";
}

} // namespace tarnel
