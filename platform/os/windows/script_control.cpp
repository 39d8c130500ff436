// The script control through its automation interface (late bound): the
// system's "MSScriptControl.ScriptControl" with the language "VBScript".
#include "platform/os/script_control.h"

#include "platform/os/windows/windows_api.h"

#include <objbase.h>
#include <oleauto.h>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

constexpr wchar_t kProgId[] = L"MSScriptControl.ScriptControl";

// An automation object released at the end of its scope.
struct Object {
  IDispatch* p = nullptr;
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object() {
    if (p != nullptr) p->Release();
  }
};

// A variant cleared at the end of its scope.
struct Value {
  VARIANT v;
  Value() { VariantInit(&v); }
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value() { VariantClear(&v); }
};

DISPID IdOf(IDispatch* object, const wchar_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISPID_UNKNOWN;
  return id;
}

HRESULT Invoke(IDispatch* object, const wchar_t* name, WORD kind, DISPPARAMS& parameters, VARIANT* result,
               EXCEPINFO* exception = nullptr) {
  DISPID id = IdOf(object, name);
  if (id == DISPID_UNKNOWN) return DISP_E_MEMBERNOTFOUND;
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, exception, nullptr);
}

HRESULT Put(IDispatch* object, const wchar_t* name, VARIANT& value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{&value, &named, 1, 1};
  return Invoke(object, name, DISPATCH_PROPERTYPUT, parameters, nullptr);
}

HRESULT Get(IDispatch* object, const wchar_t* name, Value& out) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return Invoke(object, name, DISPATCH_PROPERTYGET, none, &out.v);
}

bool PutText(IDispatch* object, const wchar_t* name, const std::wstring& text) {
  Value value;
  value.v.vt = VT_BSTR;
  value.v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
  return SUCCEEDED(Put(object, name, value.v));
}

std::string TextOf(const BSTR text) { return text == nullptr ? "" : Utf8(std::wstring(text, SysStringLen(text))); }

// What the control's Error object says about the last error.
void ReadError(IDispatch* control, ScriptControlOutcome& outcome) {
  Value error;
  if (FAILED(Get(control, L"Error", error)) || error.v.vt != VT_DISPATCH || error.v.pdispVal == nullptr) return;
  Value description, line;
  if (SUCCEEDED(Get(error.v.pdispVal, L"Description", description)) && description.v.vt == VT_BSTR &&
      SysStringLen(description.v.bstrVal) > 0)
    outcome.error = TextOf(description.v.bstrVal);
  if (SUCCEEDED(Get(error.v.pdispVal, L"Line", line)) && SUCCEEDED(VariantChangeType(&line.v, &line.v, 0, VT_I4)))
    outcome.line = int(line.v.lVal);
}

void AddCode(IDispatch* control, const std::string& code, ScriptControlOutcome& outcome) {
  Value text;
  text.v.vt = VT_BSTR;
  std::wstring wide = Wide(code);
  text.v.bstrVal = SysAllocStringLen(wide.data(), UINT(wide.size()));
  DISPPARAMS parameters{&text.v, nullptr, 1, 0};
  EXCEPINFO exception{};
  HRESULT result = Invoke(control, L"AddCode", DISPATCH_METHOD, parameters, nullptr, &exception);
  outcome.ran = SUCCEEDED(result);
  if (!outcome.ran) {
    outcome.error = exception.bstrDescription != nullptr ? TextOf(exception.bstrDescription)
                                                         : "error " + std::to_string(unsigned(result));
    ReadError(control, outcome);
  }
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

bool CreateControl(Object& control) {
  CLSID id{};
  if (FAILED(CLSIDFromProgID(kProgId, &id))) return false;
  return SUCCEEDED(
      CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&control.p)));
}

}  // namespace

bool ScriptControlAvailable() {
  CLSID id{};
  return SUCCEEDED(CLSIDFromProgID(kProgId, &id));
}

ScriptControlOutcome RunVbScriptCode(const std::string& code) {
  ScriptControlOutcome outcome;
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    Object control;
    if (!CreateControl(control) || !PutText(control.p, L"Language", L"VBScript")) {
      outcome.error = "the system's script control is not available";
    } else {
      Value noLimit;  // the caller ends the process when the time is up
      noLimit.v.vt = VT_I4;
      noLimit.v.lVal = -1;
      Put(control.p, L"Timeout", noLimit.v);
      outcome.started = true;
      AddCode(control.p, code, outcome);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return outcome;
}

}  // namespace velva::os
