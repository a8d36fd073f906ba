// Raw jobs. A job being written lives in "<id>.SPL.part" in the spool folder; when the
// document ends it becomes "<id>.SPL", described by "<id>.SHD" (written after it, so a
// description always has its data). An aborted job leaves nothing behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/fileapi.h"
#include "platform/host/paths.h"
#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/systime.h"
#include "spooler_internal.h"

namespace kv::spool {

// StartDocPrinterW fills this in, StartPagePrinter and WritePrinter count pages and bytes in it,
// and EndDocPrinter has it written out by Describe. From then on CompletedJobs rebuilds it from
// the description file whenever jobs are listed.
struct JobRecord {
  DWORD id = 0;
  std::u16string printer, document, datatype, user, machine, print_processor, driver, output_file;
  std::vector<uint8_t> devmode;
  DWORD pages = 0;
  DWORD status = 0;
  uint64_t size = 0;
  // A FILETIME as one number: units of 100 nanoseconds since 1601, in UTC.
  uint64_t submitted = 0;
};

// Shared by the map of jobs in progress and the printer handle that writes it. A job deleted from
// elsewhere is just marked cancelled; its file is closed and removed through the handle, which may
// still be using the descriptor.
struct JobInProgress {
  JobRecord record;
  int fd = -1;
  std::string part_path;
  bool cancelled = false;
};

namespace {

// Guards the jobs in progress and every field of them.
std::mutex g_jobs_lock;
// Never destroyed: a job may end while the process exits.
std::map<DWORD, std::shared_ptr<JobInProgress>>& InProgress() {
  static auto* jobs = new std::map<DWORD, std::shared_ptr<JobInProgress>>;
  return *jobs;
}
// The last number given out by this process. It stays put when jobs are removed, so a new job does
// not take the number of a cancelled one that is still in the map.
DWORD g_last_id = 0;

std::string SpoolFolder() {
  std::string dir = kv::host::ToHostPath(kSpoolDirectory);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// Pads the number to five digits, so job 7 with "SPL" gives "/00007.SPL". Larger numbers simply
// take more digits.
std::string JobFile(const std::string& folder, DWORD id, const char* ext) {
  char name[32];
  std::snprintf(name, sizeof(name), "/%05u.%s", id, ext);
  return folder + name;
}

// The job number a spool file name starts with; 0 when it is not one.
DWORD IdOf(const std::string& name) {
  // Digits must be followed by a dot: "00007.SPL.part" gives 7, while "7" and ".SPL" give 0. The
  // bound lets the value grow to 999999999 at most, which fits a DWORD; a longer number stops at a
  // digit instead of the dot and gives 0.
  DWORD id = 0;
  size_t i = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && id < 100000000) id = id * 10 + (name[i++] - '0');
  return i && i < name.size() && name[i] == '.' ? id : 0;
}

// Includes "." and ".." and part files; callers sort these out with IdOf and HasSuffix. A folder
// that cannot be opened gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
    ::closedir(d);
  }
  return out;
}

bool HasSuffix(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// ---- The description file: "key=value" lines of UTF-8 text -------------------------------

std::string Escape(std::u16string_view s) {
  std::string out;
  for (char c : ToUtf8(s)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::u16string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. An unknown escape yields its
    // second character.
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += s[i];
    }
  }
  return FromUtf8(out);
}

// Writes one line per field in a form ParseDescription reads back. Text goes through Escape;
// numbers are decimal and the device mode is hexadecimal, so neither can contain a line feed.
std::string Describe(const JobRecord& r) {
  std::string out;
  auto line = [&](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\n"; };
  line("JobId", std::to_string(r.id));
  line("Printer", Escape(r.printer));
  line("Document", Escape(r.document));
  line("Datatype", Escape(r.datatype));
  line("User", Escape(r.user));
  line("Machine", Escape(r.machine));
  line("PrintProcessor", Escape(r.print_processor));
  line("Driver", Escape(r.driver));
  line("OutputFile", Escape(r.output_file));
  line("Pages", std::to_string(r.pages));
  line("Status", std::to_string(r.status));
  line("Size", std::to_string(r.size));
  line("Submitted", std::to_string(r.submitted));
  std::string hex;
  static const char kDigits[] = "0123456789abcdef";
  for (uint8_t b : r.devmode) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  line("DevMode", hex);
  return out;
}

// Tolerant by design of the loop: lines without an equals sign and unknown keys are passed over,
// missing fields keep their defaults, and the last line needs no line feed. Only a nonzero JobId
// is required for success.
bool ParseDescription(const std::string& text, JobRecord& r) {
  size_t start = 0;
  bool have_id = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Splitting at the first equals sign leaves others in the value, so a document named "a=b"
    // survives.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // Text that is not a number reads as 0, which for JobId means that the description is
    // rejected.
    auto number = [&] { return std::strtoull(value.c_str(), nullptr, 10); };
    if (key == "JobId") {
      r.id = static_cast<DWORD>(number());
      have_id = r.id != 0;
    } else if (key == "Printer") r.printer = Unescape(value);
    else if (key == "Document") r.document = Unescape(value);
    else if (key == "Datatype") r.datatype = Unescape(value);
    else if (key == "User") r.user = Unescape(value);
    else if (key == "Machine") r.machine = Unescape(value);
    else if (key == "PrintProcessor") r.print_processor = Unescape(value);
    else if (key == "Driver") r.driver = Unescape(value);
    else if (key == "OutputFile") r.output_file = Unescape(value);
    else if (key == "Pages") r.pages = static_cast<DWORD>(number());
    else if (key == "Status") r.status = static_cast<DWORD>(number());
    else if (key == "Size") r.size = number();
    else if (key == "Submitted") r.submitted = number();
    else if (key == "DevMode") {
      // A damaged device mode is dropped; the job itself is still there.
      auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      };
      r.devmode.clear();
      // Takes two digits at a time, the high one first: "4a" gives 4 * 16 + 10 = 74. An odd digit
      // at the end is ignored.
      for (size_t i = 0; i + 1 < value.size(); i += 2) {
        const int high = digit(value[i]), low = digit(value[i + 1]);
        if (high < 0 || low < 0) {
          r.devmode.clear();
          break;
        }
        r.devmode.push_back(static_cast<uint8_t>(high * 16 + low));
      }
    }
  }
  return have_id;
}

bool ReadAll(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[8192];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof(buf))) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  // The loop ends with 0 at the end of the file and with a negative number on an error, so a
  // partly read file returns false even though out already holds some of it.
  return n == 0;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
// interrupted write is repeated. On false, errno is that of the failed write, which WritePrinter
// uses to pick its error. A size of 0 succeeds without a write.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Replaces the description of a job as one step.
bool WriteDescription(const std::string& folder, const JobRecord& r) {
  const std::string final_path = JobFile(folder, r.id, "SHD");
  // The part file ends in ".SHD.part", which CompletedJobs does not take for a description, so a
  // half-written one is not read as a job.
  const std::string part = final_path + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string text = Describe(r);
  // The text is flushed before the rename, so the final name is not given to contents that have
  // yet to reach the disk.
  const bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(part.c_str(), final_path.c_str()) != 0) {
    ::unlink(part.c_str());
    return false;
  }
  return true;
}

// The folder itself is the list of completed jobs, so jobs of other processes that spool there
// appear too. An empty printer name selects the jobs of every printer.
std::vector<JobRecord> CompletedJobs(const std::u16string& printer) {
  const std::string folder = SpoolFolder();
  std::vector<JobRecord> out;
  for (const auto& name : FolderNames(folder)) {
    if (!HasSuffix(name, ".SHD") || !IdOf(name)) continue;
    std::string text;
    JobRecord r;
    struct stat st;
    // The number in the text must match the one in the file name, and the data file must exist. A
    // description that fails one of these tests is skipped, not deleted.
    if (!ReadAll(folder + "/" + name, text) || !ParseDescription(text, r) || r.id != IdOf(name) ||
        ::stat(JobFile(folder, r.id, "SPL").c_str(), &st) != 0)
      continue;
    if (!printer.empty() && !EqualNoCase(r.printer, printer)) continue;
    out.push_back(std::move(r));
  }
  // Directory order is arbitrary, so the sort is what gives stable job positions.
  std::sort(out.begin(), out.end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
  return out;
}

// The printer's jobs, those in progress in this process and the completed ones, by id.
// Called with g_jobs_lock held.
std::vector<JobRecord> JobsOf(const std::u16string& printer) {
  std::vector<JobRecord> out = CompletedJobs(printer);
  for (const auto& [id, job] : InProgress())
    if (!job->cancelled && EqualNoCase(job->record.printer, printer)) out.push_back(job->record);
  std::sort(out.begin(), out.end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
  return out;
}

void RemoveJobFiles(const std::string& folder, DWORD id) {
  ::unlink(JobFile(folder, id, "SHD").c_str());  // the description first: no job without data
  ::unlink(JobFile(folder, id, "SPL").c_str());
}

// A new job number and its data file, created exclusively so that another process
// spooling to the same folder cannot take the same number. Called with g_jobs_lock held.
DWORD CreateJobFile(std::string& part_path, int& fd) {
  const std::string folder = SpoolFolder();
  DWORD id = g_last_id;
  // Part files and descriptions count as well as data files, so the search starts above the
  // highest number in use. With 00003.SPL and 00005.SPL.part present, the first number tried is 6.
  for (const auto& name : FolderNames(folder)) id = std::max(id, IdOf(name));
  for (int attempt = 0; attempt < 1000; ++attempt) {
    ++id;
    part_path = JobFile(folder, id, "SPL") + ".part";
    // O_EXCL makes the open fail if another process has just taken the number; the loop then tries
    // the next one. Other errors end the search at once, and 0 stands for failure.
    fd = ::open(part_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      g_last_id = id;
      return id;
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

// Called with g_jobs_lock held. Erasing drops the map's reference, so the caller must hold its own
// for as long as job is used. An empty part_path means that the file has already been renamed and
// there is nothing to unlink here.
void Discard(JobInProgress& job) {
  if (job.fd >= 0) ::close(job.fd);
  job.fd = -1;
  if (!job.part_path.empty()) ::unlink(job.part_path.c_str());
  InProgress().erase(job.record.id);
}

uint64_t Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  // The high half is widened before the shift, which would otherwise be done in 32 bits.
  return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

// ---- Job records for GetJobW and EnumJobsW --------------------------------------------------

void FillJob(Packer& pk, size_t index, DWORD level, const JobRecord& r, DWORD position) {
  SYSTEMTIME submitted{};
  // The low 32 bits come first in a FILETIME; the cast cuts off the high half, which the shift
  // supplies.
  const FILETIME ft{static_cast<DWORD>(r.submitted), static_cast<DWORD>(r.submitted >> 32)};
  FileTimeToSystemTime(&ft, &submitted);
  const std::u16string machine = u"\\\\" + r.machine;
  if (level == 1) {
    JOB_INFO_1W j{};
    j.JobId = r.id;
    j.pPrinterName = pk.String(r.printer);
    j.pMachineName = pk.String(machine);
    j.pUserName = pk.String(r.user);
    j.pDocument = pk.String(r.document);
    j.pDatatype = pk.String(r.datatype);
    j.Status = r.status;
    j.Priority = DEF_PRIORITY;
    j.Position = position;
    j.TotalPages = r.pages;
    j.PagesPrinted = (r.status & JOB_STATUS_PRINTED) ? r.pages : 0;
    j.Submitted = submitted;
    pk.Record(index, j);
    return;
  }
  JOB_INFO_2W j{};
  j.JobId = r.id;
  j.pPrinterName = pk.String(r.printer);
  j.pMachineName = pk.String(machine);
  j.pUserName = pk.String(r.user);
  j.pDocument = pk.String(r.document);
  j.pNotifyName = pk.String(r.user);
  j.pDatatype = pk.String(r.datatype);
  j.pPrintProcessor = pk.String(r.print_processor);
  j.pParameters = pk.String(u"");
  j.pDriverName = pk.String(r.driver);
  j.pDevMode = pk.DevMode(r.devmode);
  j.Status = r.status;
  j.Priority = DEF_PRIORITY;
  j.Position = position;
  j.TotalPages = r.pages;
  // The field has 32 bits, so a job of 5 GiB is reported as 4294967295 bytes instead of a wrapped
  // number.
  j.Size = static_cast<DWORD>(std::min<uint64_t>(r.size, 0xFFFFFFFFu));
  j.Submitted = submitted;
  j.PagesPrinted = (r.status & JOB_STATUS_PRINTED) ? r.pages : 0;
  pk.Record(index, j);
}

DWORD FailJob(DWORD error) {
  SetLastError(error);
  return 0;
}

// The handle's job, or the error for a handle without one.
std::shared_ptr<JobInProgress> JobOf(PrinterHandle& h, DWORD& error) {
  error = h.job ? ERROR_SUCCESS : ERROR_SPL_NO_STARTDOC;
  return h.job;
}

}  // namespace

// Takes g_jobs_lock but not the handle's lock, which AbortPrinter already holds when it calls
// this. The handle's reference is dropped after Discard, because it keeps the job alive during
// that call.
void AbortJob(PrinterHandle& handle) {
  if (!handle.job) return;
  std::lock_guard lock(g_jobs_lock);
  Discard(*handle.job);
  handle.job.reset();
}

void RemoveJobsOf(const std::u16string& printer) {
  std::lock_guard lock(g_jobs_lock);
  // Jobs being written are marked and not discarded, because their handles still hold the
  // descriptor. Completed jobs have no such user, so their files go at once.
  for (auto& [id, job] : InProgress())
    if (EqualNoCase(job->record.printer, printer)) job->cancelled = true;
  const std::string folder = SpoolFolder();
  for (const auto& r : CompletedJobs(printer)) RemoveJobFiles(folder, r.id);
}

void RemoveAllJobs() {
  std::lock_guard lock(g_jobs_lock);
  for (auto& [id, job] : InProgress()) job->cancelled = true;
  const std::string folder = SpoolFolder();
  // Matches on the number alone, so data, descriptions and part files all go. Other names in the
  // folder are left.
  for (const auto& name : FolderNames(folder))
    if (IdOf(name)) ::unlink((folder + "/" + name).c_str());
}

DWORD JobCount(const std::u16string& printer) {
  std::lock_guard lock(g_jobs_lock);
  return static_cast<DWORD>(JobsOf(printer).size());
}

}  // namespace kv::spool

using namespace kv::spool;

// Settles the job's properties first, then creates the file and enters the job in the map and the
// handle. A failed check therefore leaves no file behind. Returns the job number, or 0 with the
// last error set.
DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return FailJob(error);
  if (!(h->granted & PRINTER_ACCESS_USE)) return FailJob(ERROR_ACCESS_DENIED);
  if (Level != 1) return FailJob(ERROR_INVALID_LEVEL);
  if (!pDocInfo) return FailJob(ERROR_INVALID_PARAMETER);
  DOC_INFO_1W doc;
  std::memcpy(&doc, pDocInfo, sizeof(doc));

  PrinterSettings s;
  ProcessorRecord proc;
  if (!ReadPrinterSettings(h->printer, s)) return FailJob(ERROR_INVALID_PRINTER_NAME);
  if (!ReadProcessor(s.print_processor, proc)) return FailJob(ERROR_UNKNOWN_PRINTPROCESSOR);
  JobRecord r;
  // The data type comes from the document, else from the handle, else from the printer's settings.
  // The result is checked against the processor whichever of them supplied it.
  r.datatype = WStr(doc.pDatatype);
  if (r.datatype.empty()) r.datatype = h->datatype;
  if (r.datatype.empty()) r.datatype = s.datatype;
  if (!ProcessorHasDatatype(proc, r.datatype)) return FailJob(ERROR_INVALID_DATATYPE);
  r.printer = h->printer.FullName();
  r.document = WStr(doc.pDocName);
  r.output_file = WStr(doc.pOutputFile);
  r.user = UserName();
  r.machine = MachineName();
  r.print_processor = proc.name;
  r.driver = s.driver;
  // The device mode falls back in the same way: the handle's, then the user's own for this
  // printer, then the printer's default.
  r.devmode = h->devmode;
  if (r.devmode.empty()) r.devmode = ReadPerUserDevMode(h->printer);
  if (r.devmode.empty()) r.devmode = s.devmode;
  r.status = JOB_STATUS_SPOOLING;
  r.submitted = Now();

  // The handle's lock is taken before g_jobs_lock, here and in the other calls that need both.
  // Taking them the other way round could deadlock.
  std::lock_guard handle_lock(h->lock);
  if (h->job) return FailJob(ERROR_INVALID_PRINTER_STATE);  // one document at a time
  auto job = std::make_shared<JobInProgress>();
  std::lock_guard lock(g_jobs_lock);
  r.id = CreateJobFile(job->part_path, job->fd);
  if (!r.id) return FailJob(ERROR_WRITE_FAULT);
  job->record = std::move(r);
  InProgress()[job->record.id] = job;
  h->job = job;
  return job->record.id;
}

BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  // The handle's lock guards which job the handle has; the job's fields need g_jobs_lock as well.
  std::lock_guard handle_lock(h->lock);
  auto job = JobOf(*h, error);
  if (!job) return Finish(error);
  std::lock_guard lock(g_jobs_lock);
  if (job->cancelled) return Finish(ERROR_PRINT_CANCELLED);
  // Pages are counted when they start, so EndPagePrinter has nothing to add and merely checks that
  // there is a job.
  ++job->record.pages;
  return TRUE;
}

BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  std::lock_guard handle_lock(h->lock);
  return JobOf(*h, error) ? TRUE : Finish(error);
}

BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  if (pcWritten) *pcWritten = 0;
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  // A null buffer is accepted with a length of 0, which writes nothing and succeeds.
  if (!pcWritten || (!pBuf && cbBuf)) return Finish(ERROR_INVALID_PARAMETER);
  std::lock_guard handle_lock(h->lock);
  auto job = JobOf(*h, error);
  if (!job) return Finish(error);
  std::lock_guard lock(g_jobs_lock);
  // This is where a writer learns that its job was deleted; the job stays on the handle until the
  // document is ended or aborted.
  if (job->cancelled) return Finish(ERROR_PRINT_CANCELLED);
  if (!WriteAll(job->fd, pBuf, cbBuf)) return Finish(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
  // Grows after a complete write, so a failed call adds nothing to the size and reports 0 bytes
  // written.
  job->record.size += cbBuf;
  *pcWritten = cbBuf;
  return TRUE;
}

// Flushes and closes the data, gives it its final name, then writes the description that makes the
// job visible as completed. g_jobs_lock is held throughout, so listings see the job either in
// progress or completed.
BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  std::lock_guard handle_lock(h->lock);
  auto job = JobOf(*h, error);
  if (!job) return Finish(error);
  // The handle is free for a new document whatever the outcome below. The local job keeps the
  // object alive for the rest of the call.
  h->job.reset();
  std::lock_guard lock(g_jobs_lock);
  if (job->cancelled) {  // deleted while it was written: nothing is kept
    Discard(*job);
    return TRUE;
  }
  const std::string folder = SpoolFolder();
  const std::string data_path = JobFile(folder, job->record.id, "SPL");
  // Drops the spooling mark and keeps a pause: spooling and paused becomes paused and printed.
  job->record.status = (job->record.status & JOB_STATUS_PAUSED) | JOB_STATUS_PRINTED;
  // A write error can surface as late as the flush or the close, so both results decide whether
  // the data counts as saved.
  const bool ok = ::fsync(job->fd) == 0 && ::close(job->fd) == 0;
  job->fd = -1;
  if (!ok || ::rename(job->part_path.c_str(), data_path.c_str()) != 0) {
    Discard(*job);
    return Finish(ERROR_WRITE_FAULT);
  }
  // The part file no longer exists under this name. Clearing the path stops Discard from unlinking
  // it, so a failure below removes the data under its final name instead.
  job->part_path.clear();
  if (!WriteDescription(folder, job->record)) {
    ::unlink(data_path.c_str());
    Discard(*job);
    return Finish(ERROR_WRITE_FAULT);
  }
  // From here on the files on disk stand for the job.
  InProgress().erase(job->record.id);
  return TRUE;
}

BOOL WINAPI AbortPrinter(HANDLE hPrinter) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  std::lock_guard handle_lock(h->lock);
  if (!JobOf(*h, error)) return Finish(error);
  AbortJob(*h);
  return TRUE;
}

BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  if (!pcbNeeded) return Finish(ERROR_INVALID_PARAMETER);
  if (Level != 1 && Level != 2) return Finish(ERROR_INVALID_LEVEL);
  std::vector<JobRecord> jobs;
  {
    // The lock covers taking the list alone; packing then works on copies, without holding up
    // writers.
    std::lock_guard lock(g_jobs_lock);
    jobs = JobsOf(h->printer.FullName());
  }
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].id != JobId) continue;
    const size_t fixed = Level == 1 ? sizeof(JOB_INFO_1W) : sizeof(JOB_INFO_2W);
    // The list is sorted by number, so the index plus 1 is the job's place in the printer's queue.
    return Finish(Pack(fixed, pJob, cbBuf, pcbNeeded,
                       [&](Packer& pk) { FillJob(pk, 0, Level, jobs[i], static_cast<DWORD>(i + 1)); }));
  }
  return Finish(ERROR_INVALID_PARAMETER);
}

BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                      LPDWORD pcbNeeded, LPDWORD pcReturned) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  if (!pcbNeeded || !pcReturned) return Finish(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1 && Level != 2) return Finish(ERROR_INVALID_LEVEL);
  std::vector<JobRecord> jobs;
  {
    std::lock_guard lock(g_jobs_lock);
    jobs = JobsOf(h->printer.FullName());
  }
  // Both limits are clamped to the list. With 5 jobs, FirstJob 3 and NoJobs 10, first is 3 and
  // count is 2, and the records carry positions 4 and 5. A FirstJob past the end succeeds with no
  // records.
  const size_t first = std::min<size_t>(FirstJob, jobs.size());
  const size_t count = std::min<size_t>(NoJobs, jobs.size() - first);
  const size_t fixed = (Level == 1 ? sizeof(JOB_INFO_1W) : sizeof(JOB_INFO_2W)) * count;
  DWORD rc = Pack(fixed, pJob, cbBuf, pcbNeeded, [&](Packer& pk) {
    for (size_t i = 0; i < count; ++i) FillJob(pk, i, Level, jobs[first + i], static_cast<DWORD>(first + i + 1));
  });
  if (rc == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(count);
  return Finish(rc);
}

// Finds the job among those in progress, then among the completed ones, and edits its record in
// place. A job in progress keeps the change in memory until EndDocPrinter writes it out; a
// completed one has its description rewritten here. Level 0 brings no record, just a command.
BOOL WINAPI SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  if (Level > 2) return Finish(ERROR_INVALID_LEVEL);
  if (Level && !pJob) return Finish(ERROR_INVALID_PARAMETER);
  if (Command > JOB_CONTROL_LAST_PAGE_EJECTED) return Finish(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(g_jobs_lock);
  const std::u16string printer = h->printer.FullName();
  // Points into live or into completed, so both are declared outside the blocks that fill them and
  // the vector must not change while record is in use.
  JobRecord* record = nullptr;
  std::shared_ptr<JobInProgress> live;
  auto it = InProgress().find(JobId);
  if (it != InProgress().end() && !it->second->cancelled && EqualNoCase(it->second->record.printer, printer)) {
    live = it->second;
    record = &live->record;
  }
  std::vector<JobRecord> completed;
  if (!record) {
    completed = CompletedJobs(printer);
    for (auto& r : completed)
      if (r.id == JobId) record = &r;
  }
  if (!record) return Finish(ERROR_INVALID_PARAMETER);

  if (Level) {
    LPWSTR document;  // the same place in both records
    // The document name is the one field taken from the caller's record; changes to the others
    // have no effect. A null pointer leaves the name as it is.
    std::memcpy(&document, pJob + offsetof(JOB_INFO_1W, pDocument), sizeof(document));
    static_assert(offsetof(JOB_INFO_1W, pDocument) == offsetof(JOB_INFO_2W, pDocument), "pDocument place");
    if (document) record->document = WStr(document);
  }
  const std::string folder = SpoolFolder();
  switch (Command) {
    case JOB_CONTROL_PAUSE: record->status |= JOB_STATUS_PAUSED; break;
    case JOB_CONTROL_RESUME: record->status &= ~JOB_STATUS_PAUSED; break;
    case JOB_CONTROL_CANCEL:
    case JOB_CONTROL_DELETE:
      if (live) {
        live->cancelled = true;  // its handle's next write fails; its end keeps nothing
      } else {
        RemoveJobFiles(folder, record->id);
      }
      // Leaves before the description is written, which would otherwise bring back the file just
      // removed.
      return TRUE;
    // The remaining commands, 0 among them, are accepted without a change of status.
    default: break;
  }
  if (!live && !WriteDescription(folder, *record)) return Finish(ERROR_WRITE_FAULT);
  return TRUE;
}

// ---- Host controls ----------------------------------------------------------------------------

namespace kv::host {

// Lists completed jobs alone; one still being written does not appear. Each entry carries the path
// of its data file, which ReadSpooledJob opens.
std::vector<SpooledJob> ListSpooledJobs(const std::u16string& printer) {
  std::vector<SpooledJob> out;
  std::lock_guard lock(g_jobs_lock);
  const std::string folder = SpoolFolder();
  for (const auto& r : CompletedJobs(printer)) {
    SpooledJob j;
    j.id = r.id;
    j.printer = r.printer;
    j.document = r.document;
    j.datatype = r.datatype;
    j.user = r.user;
    j.output_file = r.output_file;
    j.pages = r.pages;
    j.status = r.status;
    j.submitted = r.submitted;
    j.size = r.size;
    j.data_path = JobFile(folder, r.id, "SPL");
    out.push_back(std::move(j));
  }
  return out;
}

// The lock is released again before the data is read. False means that the job is unknown or that
// its data could not be read to the end.
bool ReadSpooledJob(DWORD id, std::string& data) {
  for (const auto& j : ListSpooledJobs())
    if (j.id == id) return ReadAll(j.data_path, data);
  return false;
}

}  // namespace kv::host
