// Our side of a hosted script engine: the site the engine talks back to. It
// names no items (the code sees only the engine's own functions, CreateObject
// among them), lets message boxes open without an owner window, and keeps the
// first error the engine reports, with its line.
#pragma once

#include "platform/os/windows/windows_api.h"

#include <activscp.h>

#include <string>

namespace velva::os {

class ScriptSite final : public IActiveScriptSite, public IActiveScriptSiteWindow {
 public:
  // Made with one reference, which the maker gives back with Release.
  ScriptSite() = default;
  ScriptSite(const ScriptSite&) = delete;
  ScriptSite& operator=(const ScriptSite&) = delete;

  // True once the engine has reported an error.
  bool HasError() const { return hasError_; }
  // The engine's description of its first error (UTF-8); never empty once reported.
  const std::string& Error() const { return error_; }
  // The line of that error in the code, from 1; 0 when the engine gave none.
  int Line() const { return line_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IActiveScriptSite
  HRESULT STDMETHODCALLTYPE GetLCID(LCID* locale) override;
  HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** type) override;
  HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR* version) override;
  HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT* result, const EXCEPINFO* exception) override;
  HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE state) override;
  HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError* error) override;
  HRESULT STDMETHODCALLTYPE OnEnterScript() override;
  HRESULT STDMETHODCALLTYPE OnLeaveScript() override;

  // IActiveScriptSiteWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;

 private:
  ~ScriptSite() = default;

  LONG references_ = 1;
  bool hasError_ = false;
  std::string error_;
  int line_ = 0;
};

// The text of an exception the engine or a component raised: its description,
// or its code (else `fallback`) when it has none. Fills in a deferred
// description first and frees the exception's texts.
std::string TakeExceptionText(EXCEPINFO& exception, HRESULT fallback);

}  // namespace velva::os
