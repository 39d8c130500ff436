/*
 * Implements the site that the Active Scripting engine calls back into, and turns COM exception
 * records into text. The site answers only for IUnknown, IActiveScriptSite and
 * IActiveScriptSiteWindow, counts references with interlocked operations and deletes itself when
 * the count reaches zero. It provides no named items, no owner window and no locale of its own. It
 * records only the first script error and its line, so the caller can read them after the run.
 */
#include "platform/os/windows/script_site.h"

#include <oleauto.h>

#include <climits>
#include <cstdio>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

std::string CodeText(HRESULT code) {
  char text[24];
  // "error 0x" plus 8 hex digits and the NUL need 17 of the 24 bytes.
  std::snprintf(text, sizeof text, "error 0x%08lX", static_cast<unsigned long>(code));
  return text;
}

}  // namespace

std::string TakeExceptionText(EXCEPINFO& exception, HRESULT fallback) {
  if (exception.pfnDeferredFillIn != nullptr) {
    // The fields may be filled only on demand, so the fill-in runs before any field is read, and
    // it is cleared so it never runs twice.
    exception.pfnDeferredFillIn(&exception);
    exception.pfnDeferredFillIn = nullptr;
  }
  std::string text;
  // With no description, the exception's own code is used, or the fallback when that code is 0; a
  // fallback of E_FAIL gives error 0x80004005.
  if (exception.bstrDescription != nullptr && SysStringLen(exception.bstrDescription) > 0)
    text = Utf8(std::wstring(exception.bstrDescription, SysStringLen(exception.bstrDescription)));
  else
    text = CodeText(exception.scode != 0 ? exception.scode : fallback);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  // The freed strings are set to null so that a second call or later cleanup does not free them
  // again.
  exception.bstrSource = exception.bstrDescription = exception.bstrHelpFile = nullptr;
  return text;
}

HRESULT ScriptSite::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  // IUnknown is handed out as the IActiveScriptSite pointer, so every query for it returns the
  // same address.
  if (id == __uuidof(IUnknown) || id == __uuidof(IActiveScriptSite))
    *object = static_cast<IActiveScriptSite*>(this);
  else if (id == __uuidof(IActiveScriptSiteWindow))
    *object = static_cast<IActiveScriptSiteWindow*>(this);
  else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG ScriptSite::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

ULONG ScriptSite::Release() {
  LONG left = InterlockedDecrement(&references_);
  // The object deletes itself at zero, so it must have been created with new.
  if (left == 0) delete this;
  return ULONG(left);
}

HRESULT ScriptSite::GetLCID(LCID*) { return E_NOTIMPL; }  // the user's locale

HRESULT ScriptSite::GetItemInfo(LPCOLESTR, DWORD, IUnknown** item, ITypeInfo** type) {
  if (item != nullptr) *item = nullptr;
  if (type != nullptr) *type = nullptr;
  // No named items are added to the engine, so every lookup is answered as not found.
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT ScriptSite::GetDocVersionString(BSTR* version) {
  if (version != nullptr) *version = nullptr;
  return E_NOTIMPL;
}

HRESULT ScriptSite::OnScriptTerminate(const VARIANT*, const EXCEPINFO*) { return S_OK; }
HRESULT ScriptSite::OnStateChange(SCRIPTSTATE) { return S_OK; }
HRESULT ScriptSite::OnEnterScript() { return S_OK; }
HRESULT ScriptSite::OnLeaveScript() { return S_OK; }

// The engine stops the code after an error it reports here; the first error
// is the one that explains the rest.
HRESULT ScriptSite::OnScriptError(IActiveScriptError* error) {
  // Later errors are acknowledged but ignored.
  if (error == nullptr || hasError_) return S_OK;
  EXCEPINFO exception{};
  HRESULT read = error->GetExceptionInfo(&exception);
  error_ = SUCCEEDED(read) ? TakeExceptionText(exception, E_FAIL) : CodeText(read);
  DWORD context = 0;
  ULONG line = 0;  // from 0, as the code was given from line 0
  LONG column = 0;
  // The engine counts lines from 0, while line_ counts from 1. A position that cannot be read, or
  // would not fit an int, leaves line_ unchanged.
  if (SUCCEEDED(error->GetSourcePosition(&context, &line, &column)) && line < ULONG(INT_MAX)) line_ = int(line) + 1;
  hasError_ = true;
  return S_OK;
}

// Message boxes of the code open on their own, owned by no window.
HRESULT ScriptSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = nullptr;
  return S_OK;
}

HRESULT ScriptSite::EnableModeless(BOOL) { return S_OK; }

}  // namespace velva::os
