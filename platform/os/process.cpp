/*
 * Backs the three Run functions and holds the table of named child functions. Each Run function
 * starts a Process and, if the start fails, returns only its start error. Otherwise it hands the
 * process to Finish, which waits, kills it on time-out and copies out how it ended and what it
 * captured.
 */
#include "platform/os/process.h"

#include <map>

namespace velva::os {

namespace {

ProcessResult Finish(Process& process, int timeoutMs) {
  ProcessResult result;
  result.started = true;
  // Wait also returns false on a termination request when the command asked for that; this is
  // reported as timedOut too.
  if (!process.Wait(timeoutMs)) {
    result.timedOut = true;
    process.Kill();
  }
  result.end = process.End();
  result.output = process.Output();
  result.errors = process.Errors();
  return result;
}

std::map<std::string, ChildFunction>& ChildFunctions() {
  // A function-local static is built on first call, so registrations from other files' static
  // constructors find it whatever order those run in.
  static std::map<std::string, ChildFunction> functions;  // filled before main, read afterwards
  return functions;
}

}  // namespace

bool RegisterChildFunction(const std::string& name, ChildFunction body) {
  ChildFunctions()[name] = body;
  return true;
}

ChildFunction FindChildFunction(const std::string& name) {
  auto found = ChildFunctions().find(name);
  return found == ChildFunctions().end() ? nullptr : found->second;
}

ProcessResult RunNamedFunctionInChild(const std::string& name, const std::vector<std::string>& arguments,
                                      int timeoutMs, const ProcessCommand& streams) {
  Process process;
  if (!process.StartNamedFunction(name, arguments, streams)) {
    ProcessResult result;
    result.startError = process.StartError();
    return result;
  }
  return Finish(process, timeoutMs);
}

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
