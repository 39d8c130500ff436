// Argument parsing and the five dvpack commands.
#include "tools/pack/dvpack_cli.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>

#include "installer/package/package_format.h"
#include "installer/package/package_reader.h"
#include "installer/uninstall_data/first_uninstall_data.h"
#include "platform/os/file_time.h"
#include "tools/pack/package_writer.h"

namespace velva::pack {
namespace {

// Printed by RunDvpack only for exit code 2, which means a valued option is missing its value or
// the command is unknown. A command that finds its own arguments wrong returns 1 and prints just
// its own message.
constexpr const char* kUsage =
    "usage: dvpack create [--store] OUT FOLDER\n"
    "       dvpack list FILE\n"
    "       dvpack extract FILE DIR\n"
    "       dvpack installer --stub INSTALL --payload FOLDER -o OUT [--store]\n"
    "       dvpack uninstall-data --name N --version V [--no-del-all] [--mutex M] [--script] [--first FILE] FOLDER\n";

// Options ("--x value" or "--flag") and positional arguments of one command.
struct Args {
  // Every argument that is not an option, in order. A lone "-" counts as positional because an
  // option needs at least two characters.
  std::vector<std::string> positional;
  // Keys are kept in the order given, and a flag has an empty value. A repeated option is stored
  // each time, but Flag and Value only ever see its first occurrence.
  std::vector<std::pair<std::string, std::string>> options;
  // Set when an option that takes a value is the last argument, so there is nothing left to
  // consume.
  bool bad = false;

  // True for any option present, valued or not. This is how UninstallData checks that --name and
  // --version were passed at all.
  bool Flag(const std::string& name) const {
    for (const auto& [k, v] : options)
      if (k == name) return true;
    return false;
  }
  // Returns an empty string both for an absent option and for one given an empty value; a caller
  // that must tell these apart uses Flag.
  std::string Value(const std::string& name) const {
    for (const auto& [k, v] : options)
      if (k == name) return v;
    return "";
  }
};

// Index 0 is the command and is skipped. Only names listed in valued consume the next argument,
// whatever it looks like: "-o --store" sets -o to "--store". Any other dash argument becomes a
// flag, and each command silently ignores flags it does not know.
Args Parse(const std::vector<std::string>& args, const std::vector<std::string>& valued) {
  Args a;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (s.size() < 2 || s[0] != '-') {
      a.positional.push_back(s);
    } else if (std::find(valued.begin(), valued.end(), s) != valued.end()) {
      if (i + 1 >= args.size()) a.bad = true;
      else a.options.push_back({s, args[++i]});
    } else {
      a.options.push_back({s, ""});
    }
  }
  return a;
}

// Always exit code 1, so RunDvpack does not add the usage text.
int Fail(std::ostream& err, const std::string& message) {
  err << "dvpack: " << message << "\n";
  return 1;
}

void WarnSkipped(const std::vector<std::string>& skipped, std::ostream& err) {
  for (const std::string& path : skipped) err << "dvpack: left out (not a file or folder): " << path << "\n";
}

// A package time in UTC; every 64-bit value has its date (up to year 60056).
std::string TimeText(uint64_t ticks) {
  os::CalendarTime t = os::UtcCalendarTime(os::FileTimeFromTicks(ticks));
  // 48 bytes hold a five-digit year plus the five two-digit fields with room to spare.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(t.year), t.month,
                t.day, t.hour, t.minute, t.second);
  return buf;
}

int Create(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 2) return Fail(err, "create needs OUT and FOLDER");
  PackOptions options;
  options.store = a.Flag("--store");
  std::string error;
  std::vector<std::string> skipped;
  // skipped is filled even when creation fails, so the warnings are printed before the error.
  bool ok = CreatePackageFile(a.positional[0], a.positional[1], options, skipped, error);
  WarnSkipped(skipped, err);
  if (!ok) return Fail(err, error);
  out << "wrote " << a.positional[0] << "\n";
  return 0;
}

int List(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1) return Fail(err, "list needs FILE");
  // The reader keeps one current package, and its entries and error text are read through
  // CurrentPackage after opening.
  bool ok = installer::OpenPackage(a.positional[0]);
  const installer::PackageState& st = installer::CurrentPackage();
  // A failure without error text from the reader is reported as "no package".
  if (!ok) return Fail(err, st.error.empty() ? "no package in " + a.positional[0] : st.error);
  out << "kind        size      stored  last write (UTC)     name\n";
  for (const installer::PackageEntry& e : st.entries) {
    out << (e.kind == installer::kKindFolder ? "dir " : "file") << std::setw(12) << e.size << std::setw(12)
        << e.storedSize << "  " << TimeText(e.lastWriteTime) << "  " << e.name << "\n";
  }
  out << st.entries.size() << " entries, " << st.totalSize << " bytes\n";
  installer::ClosePackage();
  return 0;
}

int Extract(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 2) return Fail(err, "extract needs FILE and DIR");
  const installer::PackageState& st = installer::CurrentPackage();
  // st refers to the reader's state, so the checks below see what extraction and closing left in
  // it.
  if (!installer::OpenPackage(a.positional[0]))
    return Fail(err, st.error.empty() ? "no package in " + a.positional[0] : st.error);
  installer::ExtractPackage(a.positional[1], "");
  installer::ClosePackage();
  // A package error returns 1 before any per-file report. Otherwise each entry that could not be
  // written is named, and any such entry also gives 1.
  if (!st.error.empty()) return Fail(err, st.error);
  for (const std::string& name : st.unwritten) err << "dvpack: could not write " << name << "\n";
  if (!st.unwritten.empty()) return 1;
  out << "extracted " << st.entries.size() << " entries into " << a.positional[1] << "\n";
  return 0;
}

int Installer(const Args& a, std::ostream& out, std::ostream& err) {
  std::string stub = a.Value("--stub"), payload = a.Value("--payload"), output = a.Value("-o");
  // Positional arguments are refused because this command takes all of its inputs as options.
  if (stub.empty() || payload.empty() || output.empty() || !a.positional.empty())
    return Fail(err, "installer needs --stub, --payload and -o");
  PackOptions options;
  options.store = a.Flag("--store");
  std::string error;
  std::vector<std::string> skipped;
  bool ok = CreateInstaller(stub, payload, output, options, skipped, error);
  WarnSkipped(skipped, err);
  if (!ok) return Fail(err, error);
  out << "wrote " << output << "\n";
  return 0;
}

int UninstallData(const Args& a, std::ostream& out, std::ostream& err) {
  // Flag only checks presence. Since --name and --version are valued, each always carries the
  // following argument, which may still be empty.
  if (a.positional.size() != 1 || !a.Flag("--name") || !a.Flag("--version"))
    return Fail(err, "uninstall-data needs --name, --version and FOLDER");
  installer::FirstUninstallData d;
  d.toolVersion = kDvpackVersion;
  d.progName = a.Value("--name");
  d.version = a.Value("--version");
  d.noDelAll = a.Flag("--no-del-all");
  d.mutexString = a.Value("--mutex");
  d.script = a.Flag("--script");
  const std::string& folder = a.positional[0];
  // Fills d.files and d.dirs from the folder before the first-file reordering below.
  if (!installer::ListInstalledItems(folder, d.files, d.dirs)) return Fail(err, "not a folder: " + folder);
  // The uninstaller checks the first file to know the program is there: the
  // program file leads, the others keep their order.
  if (a.Flag("--first")) {
    auto first = std::find(d.files.begin(), d.files.end(), a.Value("--first"));
    if (first == d.files.end()) return Fail(err, "--first names no file of " + folder + ": " + a.Value("--first"));
    // Moves the chosen file to the front while the rest keep their order. Example: files {a, b, c,
    // d} with --first c become {c, a, b, d}. The name must match an entry exactly as
    // ListInstalledItems spells it.
    std::rotate(d.files.begin(), first, first + 1);
  }
  // The data file is written inside the listed folder itself.
  std::string path = folder + "/uninstall.dat";
  if (!installer::SaveFirstUninstallData(d, path)) return Fail(err, "cannot write " + path);
  out << "wrote " << path << "\n";
  return 0;
}

}  // namespace

int RunDvpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args[0] is the command, because main drops the program name.
  const std::string command = args.empty() ? "" : args[0];
  Args a = Parse(args, {"--stub", "--payload", "-o", "--name", "--version", "--mutex", "--first"});
  // The value 2 remains for a bad option or an unknown command, and only that case prints the
  // usage.
  int code = 2;
  if (a.bad) code = 2;
  else if (command == "create") code = Create(a, out, err);
  else if (command == "list") code = List(a, out, err);
  else if (command == "extract") code = Extract(a, out, err);
  else if (command == "installer") code = Installer(a, out, err);
  else if (command == "uninstall-data") code = UninstallData(a, out, err);
  if (code == 2) err << kUsage;
  return code;
}

}  // namespace velva::pack
