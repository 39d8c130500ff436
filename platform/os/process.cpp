#include "platform/os/process.h"

namespace velva::os {

namespace {

ProcessResult Finish(Process& process, int timeoutMs) {
  ProcessResult result;
  result.started = true;
  if (!process.Wait(timeoutMs)) {
    result.timedOut = true;
    process.Kill();
  }
  result.end = process.End();
  result.output = process.Output();
  result.errors = process.Errors();
  return result;
}

}  // namespace

ProcessResult RunProcess(const ProcessCommand& command, int timeoutMs) {
  Process process;
  if (!process.Start(command)) {
    ProcessResult result;
    result.startError = process.StartError();
    return result;
  }
  return Finish(process, timeoutMs);
}

ProcessResult RunFunctionInChild(const std::function<int()>& body, int timeoutMs,
                                 const ProcessCommand& streams) {
  Process process;
  if (!process.StartFunction(body, streams)) {
    ProcessResult result;
    result.startError = process.StartError();
    return result;
  }
  return Finish(process, timeoutMs);
}

}  // namespace velva::os
