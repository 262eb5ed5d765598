#include "engine/chromium/PageScript.h"

namespace zr::engine::chromium {
namespace {

// Written once: everything it uses is taken before the page can replace it, so that a page
// that redefines XMLHttpRequest, JSON or Array still reaches the host.
constexpr std::string_view kScriptBeforeEndpoint = R"js((function () {
  'use strict';
  var Request = XMLHttpRequest, open = Request.prototype.open, send = Request.prototype.send,
      header = Request.prototype.setRequestHeader, text = Object.getOwnPropertyDescriptor(
          Request.prototype, 'responseText').get,
      stringify = JSON.stringify, parse = JSON.parse, isArray = Array.isArray,
      indirectEval = eval, Proxy_ = Proxy, define = Object.defineProperty, is = Object.is,
      String_ = String, Error_ = Error, Map_ = Map, mapGet = Map.prototype.get,
      mapHas = Map.prototype.has, mapSet = Map.prototype.set, slice = Array.prototype.slice;
  var origin = (location.protocol === 'http:' || location.protocol === 'https:') ?
      location.origin : 'http://127.0.0.1';
  var endpoint = origin + ')js";

// Each request is a synchronous POST whose answer is parsed as JSON, and any codes in its run
// array are evaluated in the global scope through indirect eval before the answer is used. Lookups
// are cached per name, misses included, so each member is asked for once per document. Numbers go
// as text, with negative zero as "-0", and other objects go as their string.
constexpr std::string_view kScriptAfterEndpoint = R"js(';
  function run(answer) {
    var codes = answer && answer.run;
    if (isArray(codes)) {
      for (var i = 0; i < codes.length; i++) { indirectEval(codes[i]); }
    }
  }
  function ask(body) {
    var request = new Request();
    open.call(request, 'POST', endpoint, false);
    header.call(request, 'Content-Type', 'text/plain;charset=UTF-8');
    send.call(request, stringify(body));
    var answer = parse(text.call(request));
    run(answer);
    return answer;
  }
  function tag(value) {
    switch (typeof value) {
      case 'boolean': return {t: 'b', v: value};
      case 'number': return {t: 'n', v: is(value, -0) ? '-0' : String_(value)};
      case 'string': return {t: 's', v: value};
      case 'undefined': return {t: 'e'};
      default: return value === null ? {t: 'z'} : {t: 's', v: String_(value)};
    }
  }
  function untag(value) {
    if (!value || value.t === 'e') { return undefined; }
    if (value.t === 'o' || value.t === 'z') { return null; }
    return value.v;
  }
  function settle(answer) {
    if (typeof answer.error === 'string') { throw new Error_(answer.error); }
    return untag(answer.value);
  }
  var members = new Map_();
  function member(name) {
    if (!mapHas.call(members, name)) {
      var found = ask({op: 'lookup', name: name}).found === true;
      mapSet.call(members, name, found ? function () {
        var args = [];
        for (var i = 0; i < arguments.length; i++) { args.push(tag(arguments[i])); }
        return settle(ask({op: 'call', name: name, args: args}));
      } : undefined);
    }
    return mapGet.call(members, name);
  }
  var external = new Proxy_({}, {
    get: function (target, name) {
      if (typeof name !== 'string') { return undefined; }
      var found = member(name);
      if (found === undefined && (name === 'toString' || name === 'valueOf')) {
        return function () { return '[object]'; };
      }
      return found;
    },
    set: function (target, name, value) {
      if (typeof name !== 'string') { return false; }
      settle(ask({op: 'put', name: name, value: tag(value)}));
      return true;
    },
    has: function (target, name) { return typeof name === 'string' && member(name) !== undefined; }
  });
  try {
    define(window, 'external', {value: external, writable: false, configurable: false,
                                enumerable: true});
  } catch (e) {}
  try {
    ask({op: 'start', url: location.href, top: window === window.top, name: window.name});
  } catch (e) {}
})();)js";

// Evaluated as an expression: null when nothing has focus; otherwise the upper-case tag name, the
// id, the type attribute, whether the element is editable, and whether it is read-only or
// disabled.
constexpr std::string_view kActiveElement = R"js((function () {
  var element = document.activeElement;
  if (!element) { return null; }
  return {tag: String(element.tagName).toUpperCase(), id: element.id || '',
          type: element.getAttribute('type') || '', editable: element.isContentEditable === true,
          readOnly: element.readOnly === true || element.disabled === true};
})())js";

}  // namespace

std::string ReservedPath(std::string_view token) {
    return "/.zeruru-host/" + std::string(token);
}

bool IsReservedRequest(std::string_view url, std::string_view token) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return false;
    }
    const std::size_t path = url.find('/', scheme + 3);
    return path != std::string_view::npos && url.substr(path).starts_with(ReservedPath(token));
}

std::string NewDocumentScript(std::string_view token) {
    std::string script(kScriptBeforeEndpoint);
    // The token lands inside a single-quoted script string, so it must contain no quote, backslash
    // or line break.
    script += ReservedPath(token);
    script += kScriptAfterEndpoint;
    return script;
}

std::string_view ActiveElementExpression() {
    return kActiveElement;
}

}  // namespace zr::engine::chromium
