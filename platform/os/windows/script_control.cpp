// The system's VBScript engine hosted in this process through its Active
// Scripting interfaces, with a site of our own (script_site.h). The engine is
// 64-bit on the systems we support, so a 64-bit program can host it.
#include "platform/os/script_control.h"

#include "platform/os/windows/windows_api.h"

#include <activscp.h>
#include <objbase.h>

#include "platform/os/windows/script_site.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// The class of the system's VBScript engine.
constexpr CLSID kVbScriptEngine = {0xb54f3741, 0x5b07, 0x11cf, {0xa4, 0xb0, 0x00, 0xaa, 0x00, 0x4a, 0x55, 0xe8}};

// An interface pointer released at the end of its scope.
template <class Interface>
struct Held {
  Interface* p = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p != nullptr) p->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&p); }
};

// The engine made, given our site and started with nothing loaded: from here
// on code it is given runs at once.
bool StartEngine(Held<IActiveScript>& engine, Held<IActiveScriptParse>& parser, ScriptSite* site) {
  return SUCCEEDED(CoCreateInstance(kVbScriptEngine, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IActiveScript),
                                    engine.Out())) &&
         SUCCEEDED(engine.p->QueryInterface(__uuidof(IActiveScriptParse), parser.Out())) &&
         SUCCEEDED(engine.p->SetScriptSite(site)) && SUCCEEDED(parser.p->InitNew()) &&
         SUCCEEDED(engine.p->SetScriptState(SCRIPTSTATE_CONNECTED));
}

// Parses and runs the code as the global code, from line 0. The engine
// reports a syntax or run-time error to the site and returns a failure; an
// error it did not report comes back as an exception or a code alone.
void RunCode(IActiveScriptParse* parser, const ScriptSite& site, const std::string& code,
             ScriptControlOutcome& outcome) {
  const std::wstring text = Wide(code);
  EXCEPINFO exception{};
  HRESULT result = parser->ParseScriptText(text.c_str(), nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISVISIBLE,
                                           nullptr, &exception);
  const std::string thrown = TakeExceptionText(exception, result);
  outcome.ran = SUCCEEDED(result) && !site.HasError();
  if (outcome.ran) return;
  outcome.error = site.HasError() ? site.Error() : thrown;
  outcome.line = site.Line();
}

void Run(const std::string& code, ScriptControlOutcome& outcome) {
  ScriptSite* site = new ScriptSite;
  {
    Held<IActiveScript> engine;
    Held<IActiveScriptParse> parser;
    if (StartEngine(engine, parser, site)) {
      outcome.started = true;
      RunCode(parser.p, *site, code, outcome);
    } else {
      outcome.error = "the system's VBScript engine is not available";
    }
    if (engine.p != nullptr) engine.p->Close();  // gives back the engine's hold on the site
  }
  site->Release();
}

}  // namespace

bool ScriptControlAvailable() {
  LPOLESTR name = nullptr;
  const bool registered = SUCCEEDED(ProgIDFromCLSID(kVbScriptEngine, &name));
  CoTaskMemFree(name);
  return registered;
}

ScriptControlOutcome RunVbScriptCode(const std::string& code) {
  ScriptControlOutcome outcome;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Run(code, outcome);
  if (SUCCEEDED(com)) CoUninitialize();
  return outcome;
}

}  // namespace velva::os
